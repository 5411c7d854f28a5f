// Checks every editor's binding module against the official schema of its event: the classes
// reached from the message element declare the schema's attributes and child elements, with the
// same names and in the same order (the order in which the builder creates them), repeated where
// the schema repeats, and with a number kind exactly where the schema has an integer type.
#include "AllEditors.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace esocial {
namespace {

using testsupport::NamedEditor;

const std::string kXs = "http://www.w3.org/2001/XMLSchema";

std::string prop(xmlNodePtr n, const char* name) {
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    std::string s = v ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return s;
}

bool isXs(xmlNodePtr n, const char* local) {
    return n->type == XML_ELEMENT_NODE && n->ns && kXs == reinterpret_cast<const char*>(n->ns->href) &&
           std::string(reinterpret_cast<const char*>(n->name)) == local;
}

xmlNodePtr firstXs(xmlNodePtr parent, const char* local) {
    for (xmlNodePtr c = parent->children; c; c = c->next)
        if (isXs(c, local)) return c;
    return nullptr;
}

std::string unprefixed(const std::string& qname) {
    auto colon = qname.find(':');
    return colon == std::string::npos ? qname : qname.substr(colon + 1);
}

class Schema {
public:
    explicit Schema(const std::string& path)
        : doc_(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS), xmlFreeDoc) {
        if (!doc_) return;
        for (xmlNodePtr c = xmlDocGetRootElement(doc_.get())->children; c; c = c->next) {
            if (isXs(c, "complexType")) complexTypes_[prop(c, "name")] = c;
            if (isXs(c, "simpleType")) simpleTypes_[prop(c, "name")] = c;
            if (isXs(c, "element")) elements_[prop(c, "name")] = c;
        }
    }
    bool loaded() const { return doc_ != nullptr; }
    xmlNodePtr element(const std::string& name) const {
        auto it = elements_.find(name);
        return it == elements_.end() ? nullptr : it->second;
    }
    xmlNodePtr complexTypeOf(xmlNodePtr element) const {
        if (xmlNodePtr ct = firstXs(element, "complexType")) return ct;
        auto it = complexTypes_.find(unprefixed(prop(element, "type")));
        return it == complexTypes_.end() ? nullptr : it->second;
    }
    // The built-in type a simple element or attribute finally rests on ("integer", "string").
    std::string builtinOf(xmlNodePtr n) const {
        for (int depth = 0; depth < 16; ++depth) {
            std::string type = prop(n, "type");
            xmlNodePtr st = firstXs(n, "simpleType");
            if (type.empty() && st) {
                xmlNodePtr r = firstXs(st, "restriction");
                if (!r) return "";
                type = prop(r, "base");
                n = r;
            }
            auto named = simpleTypes_.find(unprefixed(type));
            if (named == simpleTypes_.end()) return unprefixed(type);
            xmlNodePtr r = firstXs(named->second, "restriction");
            if (!r) return "";
            n = r;
            if (!firstXs(r, "simpleType")) return unprefixed(prop(r, "base"));
        }
        return "";
    }

private:
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc_;
    std::map<std::string, xmlNodePtr> complexTypes_, simpleTypes_, elements_;
};

// Element declarations and attributes of a complex type, in document order, through its
// sequences and choices; references to other schemas (ds:Signature) are left out.
void contentOf(xmlNodePtr n, std::vector<xmlNodePtr>& elements, std::vector<xmlNodePtr>& attributes) {
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (isXs(c, "element") && prop(c, "ref").empty()) elements.push_back(c);
        else if (isXs(c, "attribute")) attributes.push_back(c);
        else if (isXs(c, "sequence") || isXs(c, "choice") || isXs(c, "all")) contentOf(c, elements, attributes);
    }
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
        for (std::size_t i = 0; i < els.size(); ++i) {
            const ChildDecl& d = *declEls[i];
            std::string at = where + "/" + d.name;
            std::string max = prop(els[i], "maxOccurs");
            bool repeated = max == "unbounded" || (!max.empty() && max != "0" && max != "1");
            if (repeated != d.repeated) problems.push_back(at + (repeated ? " repeats in the schema" : " does not repeat"));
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
