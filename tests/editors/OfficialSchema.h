// Reading an event's official schema with libxml2, for tests that compare editors with it:
// the named types and elements, the content of a complex type, the declaration that a
// field path names and the facets of a simple type.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace esocial::testsupport {

inline const std::string kXs = "http://www.w3.org/2001/XMLSchema";

inline std::string prop(xmlNodePtr n, const char* name) {
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    std::string s = v ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return s;
}

inline bool isXs(xmlNodePtr n, const char* local) {
    return n->type == XML_ELEMENT_NODE && n->ns && kXs == reinterpret_cast<const char*>(n->ns->href) &&
           std::string(reinterpret_cast<const char*>(n->name)) == local;
}

inline xmlNodePtr firstXs(xmlNodePtr parent, const char* local) {
    for (xmlNodePtr c = parent->children; c; c = c->next)
        if (isXs(c, local)) return c;
    return nullptr;
}

inline std::string unprefixed(const std::string& qname) {
    auto colon = qname.find(':');
    return colon == std::string::npos ? qname : qname.substr(colon + 1);
}

// Element declarations and attributes of a complex type, in document order, through its
// sequences and choices; references to other schemas (ds:Signature) are left out.
inline void contentOf(xmlNodePtr n, std::vector<xmlNodePtr>& elements, std::vector<xmlNodePtr>& attributes) {
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (isXs(c, "element") && prop(c, "ref").empty()) elements.push_back(c);
        else if (isXs(c, "attribute")) attributes.push_back(c);
        else if (isXs(c, "sequence") || isXs(c, "choice") || isXs(c, "all")) contentOf(c, elements, attributes);
    }
}

// What a simple type allows, gathered along its chain of restrictions (-1: not given).
struct Facets {
    std::string builtin;                    // the built-in type it rests on ("string", "decimal")
    int length = -1, maxLength = -1, totalDigits = -1, fractionDigits = -1;
    std::vector<std::string> patterns;      // every one must match
    std::vector<std::string> enumeration;
};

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
    // The message element: the first child element of eSocial.
    xmlNodePtr message() const {
        xmlNodePtr root = element("eSocial");
        xmlNodePtr ct = root ? complexTypeOf(root) : nullptr;
        if (!ct) return nullptr;
        std::vector<xmlNodePtr> els, attrs;
        contentOf(ct, els, attrs);
        return els.empty() ? nullptr : els.front();
    }
    // The declaration a field path names below the message element ("a/b[]/c", "@Id");
    // null when the schema has none.
    xmlNodePtr resolve(const std::string& path) const {
        xmlNodePtr at = message();
        size_t start = 0;
        while (at) {
            const size_t slash = path.find('/', start);
            std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (seg.size() > 2 && seg.compare(seg.size() - 2, 2, "[]") == 0) seg.resize(seg.size() - 2);
            const bool attribute = !seg.empty() && seg[0] == '@';
            if (attribute) seg.erase(0, 1);
            xmlNodePtr ct = complexTypeOf(at);
            if (!ct) return nullptr;
            std::vector<xmlNodePtr> els, attrs;
            contentOf(ct, els, attrs);
            at = nullptr;
            for (xmlNodePtr d : attribute ? attrs : els)
                if (prop(d, "name") == seg) at = d;
            if (slash == std::string::npos) return at;
            start = slash + 1;
        }
        return nullptr;
    }
    // The built-in type a simple element or attribute finally rests on ("integer", "string").
    std::string builtinOf(xmlNodePtr n) const { return facetsOf(n).builtin; }

    Facets facetsOf(xmlNodePtr n) const {
        Facets f;
        for (int depth = 0; depth < 16; ++depth) {
            std::string type = prop(n, "type");
            xmlNodePtr restriction = nullptr;
            if (type.empty()) {
                xmlNodePtr st = isXs(n, "simpleType") ? n : firstXs(n, "simpleType");
                restriction = st ? firstXs(st, "restriction") : nullptr;
            } else {
                auto named = simpleTypes_.find(unprefixed(type));
                if (named == simpleTypes_.end()) {
                    f.builtin = unprefixed(type);
                    return f;
                }
                restriction = firstXs(named->second, "restriction");
            }
            if (!restriction) return f;
            addFacets(restriction, f);
            const std::string base = prop(restriction, "base");
            if (base.empty()) {
                n = firstXs(restriction, "simpleType");
                if (!n) return f;
                continue;
            }
            auto named = simpleTypes_.find(unprefixed(base));
            if (named == simpleTypes_.end()) {
                f.builtin = unprefixed(base);
                return f;
            }
            n = named->second;
        }
        return f;
    }

private:
    static void addFacets(xmlNodePtr restriction, Facets& f) {
        auto number = [](xmlNodePtr c) { return std::stoi(prop(c, "value")); };
        auto tighter = [](int& slot, int v) { slot = slot < 0 ? v : std::min(slot, v); };
        std::string patterns;   // the patterns of one restriction are alternatives
        for (xmlNodePtr c = restriction->children; c; c = c->next) {
            if (isXs(c, "length")) tighter(f.length, number(c));
            else if (isXs(c, "maxLength")) tighter(f.maxLength, number(c));
            else if (isXs(c, "totalDigits")) tighter(f.totalDigits, number(c));
            else if (isXs(c, "fractionDigits")) tighter(f.fractionDigits, number(c));
            else if (isXs(c, "pattern")) patterns += (patterns.empty() ? "" : "|") + ("(" + prop(c, "value") + ")");
            else if (isXs(c, "enumeration") && f.enumeration.empty()) {
                for (xmlNodePtr e = c; e; e = e->next)
                    if (isXs(e, "enumeration")) f.enumeration.push_back(prop(e, "value"));
            }
        }
        if (!patterns.empty()) f.patterns.push_back(patterns);
    }

    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc_;
    std::map<std::string, xmlNodePtr> complexTypes_, simpleTypes_, elements_;
};

}  // namespace esocial::testsupport
