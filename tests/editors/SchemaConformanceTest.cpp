// Checks every editor's binding module against the official schema of its event: the classes
// reached from the message element declare the schema's attributes and child elements, with the
// same names and in the same order (the order in which the builder creates them), repeated where
// the schema repeats, with a number kind exactly where the schema has an integer type, and
// always written exactly where the schema requires a group that is valid with nothing in it.
#include "AllEditors.h"

#include "OfficialSchema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace esocial {
namespace {

using namespace testsupport;

// The children that every instance of a complex type holds: those neither optional nor one of
// several options of a choice, nor inside a sequence or choice that is.
void requiredOf(xmlNodePtr n, bool optional, std::set<xmlNodePtr>& out) {
    for (xmlNodePtr c = n->children; c; c = c->next) {
        const bool optionalHere = optional || prop(c, "minOccurs") == "0";
        if (isXs(c, "element") && prop(c, "ref").empty()) {
            if (!optionalHere) out.insert(c);
        } else if (isXs(c, "sequence") || isXs(c, "all")) {
            requiredOf(c, optionalHere, out);
        } else if (isXs(c, "choice")) {
            int options = 0;
            for (xmlNodePtr o = c->children; o; o = o->next) options += o->type == XML_ELEMENT_NODE && !isXs(o, "annotation");
            requiredOf(c, optionalHere || options > 1, out);
        }
    }
}

// A choice that must take one of its options, none of which may be left out.
bool hasRequiredChoice(xmlNodePtr n, bool optional) {
    for (xmlNodePtr c = n->children; c; c = c->next) {
        const bool optionalHere = optional || prop(c, "minOccurs") == "0";
        if (optionalHere) continue;
        if (isXs(c, "choice")) {
            bool allRequired = true;
            for (xmlNodePtr o = c->children; o; o = o->next)
                if (o->type == XML_ELEMENT_NODE && !isXs(o, "annotation") && prop(o, "minOccurs") == "0") allRequired = false;
            if (allRequired) return true;
        } else if ((isXs(c, "sequence") || isXs(c, "all")) && hasRequiredChoice(c, false)) {
            return true;
        }
    }
    return false;
}

// A complex element that is valid with nothing typed: no required attribute or choice, and
// every required child is itself such an element.
bool validEmpty(const Schema& schema, xmlNodePtr element) {
    xmlNodePtr ct = schema.complexTypeOf(element);
    if (!ct || hasRequiredChoice(ct, false)) return false;
    std::vector<xmlNodePtr> els, attrs;
    contentOf(ct, els, attrs);
    for (xmlNodePtr a : attrs)
        if (prop(a, "use") == "required") return false;
    std::set<xmlNodePtr> required;
    requiredOf(ct, false, required);
    for (xmlNodePtr r : required)
        if (!validEmpty(schema, r)) return false;
    return true;
}

bool numeric(const std::string& builtin) {
    static const std::set<std::string> ints = {"byte", "short", "int", "integer", "long", "unsignedByte",
                                               "unsignedShort", "unsignedInt", "unsignedLong",
                                               "nonNegativeInteger", "positiveInteger"};
    return ints.count(builtin) > 0;
}

class Comparer {
public:
    Comparer(const Schema& s, const BindingModule& m) : schema_(s) {
        for (const auto* set : m.typeSets)
            for (const auto& t : *set) classes_[t.cls] = &t;
    }
    std::vector<std::string> problems;

    void compare(xmlNodePtr element, const std::string& cls, const std::string& where) {
        auto it = classes_.find(cls);
        if (it == classes_.end()) return problems.push_back(where + ": no class " + cls);
        xmlNodePtr ct = schema_.complexTypeOf(element);
        if (!ct) return problems.push_back(where + ": the schema gives no complex type");
        std::vector<xmlNodePtr> els, attrs;
        contentOf(ct, els, attrs);
        std::vector<const ChildDecl*> declEls, declAttrs;
        for (const auto& c : it->second->children) (c.attribute ? declAttrs : declEls).push_back(&c);

        compareNames(attrs, declAttrs, where + " (" + cls + ") attributes");
        if (!compareNames(els, declEls, where + " (" + cls + ") children")) return;
        std::set<xmlNodePtr> required;
        requiredOf(ct, false, required);
        for (std::size_t i = 0; i < els.size(); ++i) {
            const ChildDecl& d = *declEls[i];
            std::string at = where + "/" + d.name;
            std::string max = prop(els[i], "maxOccurs");
            bool repeated = max == "unbounded" || (!max.empty() && max != "0" && max != "1");
            if (repeated != d.repeated) problems.push_back(at + (repeated ? " repeats in the schema" : " does not repeat"));
            // A group the schema requires that is valid empty must be written even when empty.
            const bool alwaysWritten = !repeated && required.count(els[i]) && validEmpty(schema_, els[i]);
            if (alwaysWritten != d.alwaysWritten)
                problems.push_back(at + (alwaysWritten ? " is required and valid empty: declare it alwaysWritten"
                                                       : " is declared alwaysWritten, but the schema does not require it "
                                                         "or it is not valid empty"));
            if (schema_.complexTypeOf(els[i])) {
                if (d.type.empty()) problems.push_back(at + " is complex in the schema");
                else compare(els[i], d.type, at);
            } else if (!d.type.empty()) {
                problems.push_back(at + " is simple in the schema");
            } else if (numeric(schema_.builtinOf(els[i])) != (d.kind != ValueKind::Text)) {
                problems.push_back(at + ": schema type " + schema_.builtinOf(els[i]) + " disagrees with the value kind");
            }
        }
    }

private:
    bool compareNames(const std::vector<xmlNodePtr>& schema, const std::vector<const ChildDecl*>& decl,
                      const std::string& where) {
        std::string s, d;
        for (auto* n : schema) s += prop(n, "name") + " ";
        for (auto* c : decl) d += c->name + " ";
        if (s == d) return true;
        problems.push_back(where + ": schema [" + s + "] declared [" + d + "]");
        return false;
    }

    const Schema& schema_;
    std::map<std::string, const TypeDecl*> classes_;
};

class EveryEditorSchema : public ::testing::TestWithParam<NamedEditor> {};

TEST_P(EveryEditorSchema, BindingModuleFollowsTheOfficialSchema) {
    const BindingModule* m = GetParam().def->module;
    ASSERT_NE(m, nullptr);
    const std::filesystem::path xsd = std::filesystem::path(ESOCIAL_SHARED_XSD) / "events" / (m->name + ".xsd");
    if (!std::filesystem::exists(xsd)) GTEST_SKIP() << "official schema not available: " << xsd;
    Schema schema(xsd.string());
    ASSERT_TRUE(schema.loaded()) << xsd;
    xmlNodePtr root = schema.element("eSocial");
    ASSERT_NE(root, nullptr);
    xmlNodePtr ct = schema.complexTypeOf(root);
    ASSERT_NE(ct, nullptr);
    std::vector<xmlNodePtr> els, attrs;
    contentOf(ct, els, attrs);
    ASSERT_FALSE(els.empty());
    EXPECT_EQ(prop(els.front(), "name"), m->messageTag);

    Comparer cmp(schema, *m);
    cmp.compare(els.front(), m->messageType, m->messageTag);
    std::string all;
    for (const auto& p : cmp.problems) all += "\n  " + p;
    EXPECT_TRUE(cmp.problems.empty()) << all;
}

INSTANTIATE_TEST_SUITE_P(Registered, EveryEditorSchema, ::testing::ValuesIn(testsupport::allEditors()),
                         [](const ::testing::TestParamInfo<NamedEditor>& p) { return p.param.name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EveryEditorSchema);

}  // namespace
}  // namespace esocial
