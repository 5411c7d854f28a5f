/*
 * Moves values between an editor's grids and an eSocial XML document, guided by declared element
 * classes. Module indexes the classes of one message type; Element and List pair XML nodes with
 * those classes and refuse access that the declarations do not allow. buildDocument runs the field
 * rows in order, taking each value from its grid through conversion to the node its path names.
 * refillGrids replays the same rows to read a document back and reports what no row covers. In
 * both, AddItem rows decide which list item the following rows address, so row order matters.
 * validateFieldTable checks a table against the classes and the form without needing a document.
 */
#include "core/binding/Binding.h"

#include "core/validation/Validation.h"
#include "platform/forms/Widgets.h"

#include <QString>

#include <limits>
#include <set>

namespace esocial::binding {

using xml::XmlError;

// The names serve error messages; the final "?" is reached only by a value outside the
// enumeration.
const char* valueKindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::Text: return "Text";
    case ValueKind::ShortInt: return "ShortInt";
    case ValueKind::Byte: return "Byte";
    case ValueKind::Integer: return "Integer";
    case ValueKind::LongWord: return "LongWord";
    case ValueKind::Int64: return "Int64";
    case ValueKind::Boolean: return "Boolean";
    }
    return "?";
}

namespace {

// Text and Boolean are the kinds left out; getInt and setInt refuse them through this test.
bool isNumber(ValueKind k) {
    return k == ValueKind::ShortInt || k == ValueKind::Byte || k == ValueKind::Integer ||
           k == ValueKind::LongWord || k == ValueKind::Int64;
}

// The values a number kind holds; false for kinds without a bound of their own.
bool rangeOf(ValueKind kind, std::int64_t& lo, std::int64_t& hi) {
    // Int64 takes the default branch along with Text and Boolean. lo and hi are not set then, so a
    // caller must look at the result before using them.
    switch (kind) {
    case ValueKind::ShortInt: lo = -128; hi = 127; return true;
    case ValueKind::Byte: lo = 0; hi = 255; return true;
    case ValueKind::Integer: lo = std::numeric_limits<std::int32_t>::min(); hi = std::numeric_limits<std::int32_t>::max(); return true;
    case ValueKind::LongWord: lo = 0; hi = std::numeric_limits<std::uint32_t>::max(); return true;
    default: return false;
    }
}

// Both ends are allowed: for Byte, 255 passes and 256 throws with "(0..255)" in the message. The
// text is used only for that message, so the user sees what was typed.
void checkRange(ValueKind kind, std::int64_t v, const std::string& text) {
    std::int64_t lo = 0, hi = 0;
    if (!rangeOf(kind, lo, hi))
        return;
    if (v < lo || v > hi)
        throw XmlError("'" + text + "' is out of range for " + valueKindName(kind) + " (" +
                       std::to_string(lo) + ".." + std::to_string(hi) + ")");
}

// Changes only the bytes A to Z, whatever the locale, so the bytes of accented UTF-8 letters pass
// through untouched.
std::string asciiLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Accepts "true" and "false" in any letter case. Other text goes to parseInteger and any non-zero
// number counts as true, so "0" is false and "2" is true.
bool readBool(const std::string& text) {
    const std::string l = asciiLower(text);
    if (l == "true")
        return true;
    if (l == "false")
        return false;
    return xml::parseInteger(text) != 0;
}

// One step of a field path: "name", "name[]" (the current item of a repeated child) or
// "@name" (an attribute, last step only).
struct Seg {
    // The bare name: parsePath has taken off the "@" and the "[]" and recorded them in the two
    // flags.
    std::string name;
    bool item = false;
    bool attr = false;
};

// Splits at each slash: "a/b[]/@c" gives a, then b with item set, then c with attr set. The result
// has at least one step, because an empty path throws, so callers may use back() and size() - 1
// freely.
std::vector<Seg> parsePath(const std::string& path) {
    std::vector<Seg> out;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string s = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Seg seg;
        if (!s.empty() && s[0] == '@') {
            seg.attr = true;
            s.erase(0, 1);
        }
        if (s.size() >= 2 && s.compare(s.size() - 2, 2, "[]") == 0) {
            seg.item = true;
            s.resize(s.size() - 2);
        }
        // One leading "@" and one trailing "[]" are gone by now, so a mark still in the name is
        // misplaced. Empty steps ("a//b", "a/") and an attribute marked as an item ("@a[]") are
        // refused here too.
        if (s.empty() || s.find_first_of("[]@") != std::string::npos || (seg.attr && seg.item))
            throw BindingError("bad path \"" + path + "\"");
        seg.name = s;
        out.push_back(seg);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    for (size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i].attr)
            throw BindingError("bad path \"" + path + "\": an attribute must be the last step");
    return out;
}

// The key of the list named by segs[i]: the path up to it, items of outer lists marked.
std::string listKey(const std::vector<Seg>& segs, size_t i) {
    // The mark of the last step is left out on purpose: AddItem on "a[]/b" and a field at
    // "a[]/b[]/c" must both give the key "a[]/b", or the field would not find the item that the
    // AddItem row opened.
    std::string key;
    for (size_t k = 0; k <= i; ++k) {
        if (k)
            key += '/';
        key += segs[k].name;
        if (k < i && segs[k].item)
            key += "[]";
    }
    return key;
}

// The list an AddItem row opens ("a/b" or "a/b[]").
std::string addItemKey(const std::string& path) {
    // Going through parsePath makes both spellings give one key, without the trailing mark.
    auto segs = parsePath(path);
    return listKey(segs, segs.size() - 1);
}

// Drops the entries of lists nested in items of the given list, as they belong to its previous
// item. For key "a" the prefix is "a[]/", so "a[]/b" goes while "a" itself and "ab" stay. erase
// returns the next iterator, which keeps the loop valid.
template <class Map>
void forgetBeneath(Map& m, const std::string& key) {
    const std::string prefix = key + "[]/";
    for (auto it = m.begin(); it != m.end();) {
        if (it->first.compare(0, prefix.size(), prefix) == 0)
            it = m.erase(it);
        else
            ++it;
    }
}

// A decimal number as the schema reads it: an optional minus sign, digits, and optionally
// a decimal point followed by digits.
void requireDecimal(const std::string& text) {
    // "-0.5" and "12" pass. Empty text, "-", ".5", "5." and "+1" are refused, as digits are needed
    // before the point and after it when there is one.
    size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    const size_t intStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    bool ok = i > intStart;
    if (ok && i < text.size() && text[i] == '.') {
        // Steps over the point before noting the start, so that "5." ends with i equal to
        // fracStart and fails.
        const size_t fracStart = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        ok = i > fracStart;
    }
    // Stopping short of the end means a character that does not belong, such as the comma in "1,5"
    // or a second point.
    if (!ok || i != text.size())
        throw XmlError("'" + text + "' is not a valid decimal value");
}

// Why a row's value cannot be written, in the words the editor's user reads.
std::string valueProblem(const FieldRow& row, const std::string& text, const std::string& engineReason) {
    // Tested before the value kind, so a decimal row gets this wording whichever of the two
    // conversion steps failed.
    if (row.decimal)
        return "não é um número";
    if (!isNumber(row.value))
        return engineReason;
    // Parses the text again to tell text that is no integer from an integer outside the bounds,
    // which need different words. Int64 has no bounds in rangeOf, so it ends with the engine's own
    // reason.
    std::int64_t v = 0;
    try {
        v = xml::parseInteger(text);
    } catch (const XmlError&) {
        return "não é um número inteiro";
    }
    std::int64_t lo = 0, hi = 0;
    if (rangeOf(row.value, lo, hi) && (v < lo || v > hi))
        return "fora do intervalo de " + std::to_string(lo) + " a " + std::to_string(hi);
    return engineReason;
}

// Below every element that the build wrote, adds the groups declared as always written that
// are still absent, each before the first later sibling in declaration order.
void writeRequiredGroups(Element el) {
    // Without a declared class there is no list of children to complete, so the branch is left as
    // it is.
    if (!el.type())
        return;
    const std::vector<ChildDecl>& children = el.type()->children;
    for (size_t i = 0; i < children.size(); ++i) {
        const ChildDecl& d = children[i];
        if (d.attribute || d.type.empty())
            continue;
        // Existing items are completed, but none is created, even when the list is flagged as
        // always written.
        if (d.repeated) {
            List items = el.list(d.name);
            for (int k = 0; k < items.count(); ++k)
                writeRequiredGroups(items.item(k));
            continue;
        }
        if (d.alwaysWritten && el.node().findChild(d.name).isNull()) {
            // A built document holds elements only, so an element's index is its position.
            long long position = -1, at = 0;
            // Finds where the group belongs. With a, b, c declared and only a and c present,
            // adding b passes a (at becomes 1) and stops at c, so position is 1. It stays -1 when
            // no later sibling is present.
            for (const xml::Node& n : el.node().childElements()) {
                for (size_t k = i + 1; k < children.size() && position < 0; ++k)
                    if (!children[k].attribute && children[k].name == n.localName())
                        position = at;
                if (position >= 0)
                    break;
                ++at;
            }
            el.node().insertChild(position, d.name);
        }
        // Also enters a group inserted just above, so required groups nested in it are added in
        // turn. An optional group that is absent gives an empty Element and is not created.
        if (Element child = el.find(d.name))
            writeRequiredGroups(child);
    }
}

}  // namespace

// Gives the form in which a value is written. Text passes unchanged, a Boolean becomes "true" or
// "false", and a number is written again from its parsed value after the range check, so a Byte of
// "300" throws instead of being cut down.
std::string storedText(ValueKind kind, const std::string& text) {
    if (kind == ValueKind::Text)
        return text;
    if (kind == ValueKind::Boolean)
        return readBool(text) ? "true" : "false";
    const std::int64_t v = xml::parseInteger(text);
    checkRange(kind, v, text);
    return std::to_string(v);
}

// ---------------------------------------------------------------------------------------
// Module

Module::Module(const BindingModule& decl) : decl_(decl) {
    // A class declared again in a later set replaces the earlier one, so a module's own set wins
    // over the shared ones. Only addresses are kept: the sets must outlive the Module and must not
    // be resized.
    for (const auto* set : decl.typeSets)
        if (set)
            for (const TypeDecl& t : *set)
                types_[t.cls] = &t;
    // The eSocial element has no class in the sets, so one is made here: the message element
    // first, then Signature when the module has one. This order is the schema order of the root's
    // children.
    root_.cls = "TXMLESocial";
    ChildDecl msg;
    msg.name = decl.messageTag;
    msg.type = decl.messageType;
    root_.children.push_back(msg);
    if (decl.hasSignature) {
        ChildDecl sig;
        sig.name = "Signature";
        sig.type = "TXMLSignatureType";
        root_.children.push_back(sig);
    }
}

const Module& Module::of(const BindingModule& decl) {
    // Keyed by address, and checked by content: a declaration that lived on the stack may
    // share its address with a later one. Modules already handed out are never freed, as
    // elements of live documents point to them.
    static std::map<const BindingModule*, std::vector<std::unique_ptr<Module>>> cache;
    auto& slot = cache[&decl];
    for (const auto& m : slot) {
        const BindingModule& d = m->decl();
        // typeSets is compared by the addresses of the sets, not by their content. That is the
        // right test for reuse, since types_ points into those very sets.
        if (d.name == decl.name && d.ns == decl.ns && d.messageTag == decl.messageTag &&
            d.messageType == decl.messageType && d.hasSignature == decl.hasSignature && d.typeSets == decl.typeSets)
            return *m;
    }
    // Each Module has its own allocation, so references handed out earlier stay valid when the
    // slot's vector grows.
    slot.push_back(std::make_unique<Module>(decl));
    return *slot.back();
}

// Answers null for an unknown class. The root class is tested first because it is held apart from
// types_.
const TypeDecl* Module::type(const std::string& cls) const {
    if (cls == root_.cls)
        return &root_;
    auto it = types_.find(cls);
    return it == types_.end() ? nullptr : it->second;
}

// Collects the classes that children refer to but nothing declares, each once and in alphabetical
// order because of the set.
std::vector<std::string> Module::missingTypes() const {
    std::set<std::string> missing;
    auto scan = [&](const TypeDecl& t) {
        for (const ChildDecl& c : t.children)
            if (!c.type.empty() && !type(c.type) && c.type != "TXMLSignatureType")
                missing.insert(c.type);
    };
    // The root is not in types_, so it needs its own scan; this is what catches an undeclared
    // message class.
    scan(root_);
    for (const auto& [name, t] : types_)
        scan(*t);
    // A module may leave TXMLSignatureType undeclared: the signature is then kept and
    // saved as it is, without accessors.
    return {missing.begin(), missing.end()};
}

// ---------------------------------------------------------------------------------------
// Element

const ChildDecl* Element::findDecl(const std::string& name) const {
    // An Element without a class knows no children. If an attribute and a child element share a
    // name, the one declared first is found.
    if (!type_)
        return nullptr;
    for (const ChildDecl& c : type_->children)
        if (c.name == name)
            return &c;
    return nullptr;
}

// The throwing form of findDecl, so a mistyped name or an Element without a class fails at once
// with the class in the message.
const ChildDecl& Element::decl(const std::string& name) const {
    if (const ChildDecl* d = findDecl(name))
        return *d;
    throw BindingError((type_ ? type_->cls : std::string("an undeclared class")) + " has no child \"" + name + "\"");
}

// The class is null for a simple child and for one whose class is not declared. Such an Element
// still holds its node, but access by name through it throws.
Element Element::wrapChild(const ChildDecl& d, xml::Node n) const {
    const TypeDecl* t = d.type.empty() ? nullptr : module_->type(d.type);
    return Element(module_, t, std::move(n));
}

namespace {
// In this check and the two below, d comes from e's own class, so e.type() is not null. Repeated
// children are refused because they are reached through list().
void requireComplex(const Element& e, const ChildDecl& d) {
    if (d.attribute || d.repeated || d.type.empty())
        throw BindingError(e.type()->cls + ": \"" + d.name + "\" is not a single complex child");
}
void requireSimple(const Element& e, const ChildDecl& d) {
    if (d.attribute || d.repeated || !d.type.empty())
        throw BindingError(e.type()->cls + ": \"" + d.name + "\" is not a simple child element");
}
void requireAttribute(const Element& e, const ChildDecl& d) {
    if (!d.attribute)
        throw BindingError(e.type()->cls + ": \"" + d.name + "\" is not an attribute");
}
}  // namespace

// For a single group only. buildDocument goes down through this call and counts on it for groups
// not yet in the document; find() instead answers an empty Element when the child is absent.
Element Element::get(const std::string& name) {
    const ChildDecl& d = decl(name);
    requireComplex(*this, d);
    return wrapChild(d, node_.child(name));
}

// Only attributes are refused; simple, complex and repeated children are all accepted. The result
// must be tested before use.
Element Element::find(const std::string& name) const {
    const ChildDecl& d = decl(name);
    if (d.attribute)
        throw BindingError(type_->cls + ": \"" + name + "\" is an attribute");
    xml::Node n = node_.findChild(name);
    return n ? wrapChild(d, n) : Element();
}

List Element::list(const std::string& name) {
    const ChildDecl& d = decl(name);
    if (!d.repeated)
        throw BindingError(type_->cls + ": \"" + name + "\" is not repeated");
    return List(*this, &d, name);
}

// For a class that is itself a collection. The item's declaration may be missing, in which case
// items get no class and addText stores their text unconverted. The flag makes itemText return an
// empty string for an empty item, where a list from list() throws.
List Element::items() {
    if (!type_ || type_->itemTag.empty())
        throw BindingError((type_ ? type_->cls : std::string("element")) + " is not a collection type");
    List l(*this, findDecl(type_->itemTag), type_->itemTag);
    l.emptyTextReadsEmpty_ = true;
    return l;
}

// Does not look at the value kind, so it also reads the raw text of a number or Boolean; setText
// is stricter.
std::string Element::getText(const std::string& name) {
    const ChildDecl& d = decl(name);
    requireSimple(*this, d);
    return node_.child(name).text();
}

// Refuses other kinds so that a number or Boolean cannot be written without its conversion and
// range check; setValue is the call for those.
void Element::setText(const std::string& name, const std::string& value) {
    const ChildDecl& d = decl(name);
    requireSimple(*this, d);
    if (d.kind != ValueKind::Text)
        throw BindingError(type_->cls + ": \"" + name + "\" holds " + valueKindName(d.kind) + ", not text");
    node_.child(name).setText(value);
}

std::int64_t Element::getInt(const std::string& name) {
    const ChildDecl& d = decl(name);
    requireSimple(*this, d);
    if (!isNumber(d.kind))
        throw BindingError(type_->cls + ": \"" + name + "\" is not a number");
    std::int64_t v = node_.child(name).intValue();
    // Keeps the low 32 bits as an unsigned number, so a LongWord that reads as -1 comes back as
    // 4294967295. Other kinds are returned as read, with no range check.
    if (d.kind == ValueKind::LongWord)
        v = static_cast<std::uint32_t>(static_cast<std::uint64_t>(v));
    return v;
}

void Element::setInt(const std::string& name, std::int64_t value) {
    const ChildDecl& d = decl(name);
    requireSimple(*this, d);
    if (!isNumber(d.kind))
        throw BindingError(type_->cls + ": \"" + name + "\" is not a number");
    // Checked before the node is touched, so a refused value leaves the element as it was.
    checkRange(d.kind, value, std::to_string(value));
    node_.child(name).setIntValue(value);
}

// Takes text for an attribute or a simple child alike and converts it by the declared kind.
void Element::setValue(const std::string& name, const std::string& text) {
    const ChildDecl& d = decl(name);
    if (d.attribute) {
        node_.setAttribute(name, storedText(d.kind, text));
        return;
    }
    requireSimple(*this, d);
    node_.child(name).setText(storedText(d.kind, text));
}

std::string Element::getAttr(const std::string& name) {
    requireAttribute(*this, decl(name));
    return node_.attribute(name);
}

// Only a Boolean is converted; an attribute of another kind is stored exactly as given, with no
// range check, unlike in setValue.
void Element::setAttr(const std::string& name, const std::string& value) {
    const ChildDecl& d = decl(name);
    requireAttribute(*this, d);
    node_.setAttribute(name, d.kind == ValueKind::Boolean ? storedText(d.kind, value) : value);
}

// Applies the Boolean reading to the attribute's text whatever kind is declared for it.
bool Element::getBool(const std::string& name) {
    requireAttribute(*this, decl(name));
    return readBool(node_.attribute(name));
}

// ---------------------------------------------------------------------------------------
// List

List::List(Element parent, const ChildDecl* item, std::string tag)
    : parent_(std::move(parent)), item_(item), list_(parent_.node(), std::move(tag)) {}

// A missing declaration or a simple item gives an Element without a class, which is good for its
// node and text only.
Element List::wrap(xml::Node n) const {
    const TypeDecl* t = (item_ && !item_->type.empty()) ? parent_.module()->type(item_->type) : nullptr;
    return Element(parent_.module(), t, std::move(n));
}

Element List::item(int index) const { return wrap(list_.item(index)); }
Element List::add() { return wrap(list_.add()); }
Element List::insert(int index) { return wrap(list_.insert(index)); }

// Empty text is an error for a repeated child but a valid value for an item of a collection class,
// as set by items().
std::string List::itemText(int index) const {
    xml::Node n = list_.item(index);
    std::string t = n.text();
    if (t.empty() && !emptyTextReadsEmpty_)
        throw XmlError("Item " + std::to_string(index) + " of \"" + list_.itemTag() + "\" holds no text");
    return t;
}

Element List::addText(const std::string& text) {
    xml::Node n = list_.add();
    // Without a declaration there is no kind to convert by, so the text goes in as given.
    n.setText(item_ ? storedText(item_->kind, text) : text);
    return wrap(n);
}

// ---------------------------------------------------------------------------------------
// Documents

EsocialDocument NewEsocialDocument(const BindingModule& decl) {
    // The returned elements keep a pointer to this Module, which is why it must come from the
    // cache and not be a local object.
    const Module& m = Module::of(decl);
    EsocialDocument d;
    d.doc = xml::Document::create("1.0");
    xml::Node root = d.doc.createDocumentElement("eSocial", decl.ns);
    d.root = Element(&m, &m.root(), root);
    return d;
}

EsocialDocument LoadEsocialDocument(const BindingModule& decl, const std::string& path) {
    const Module& m = Module::of(decl);
    EsocialDocument d;
    d.doc = xml::Document::loadFile(path);
    xml::Node root = d.doc.documentElement();
    // The local name is compared, so a prefixed eSocial is accepted, but the namespace must match
    // exactly. The message element is not checked here; refillGrids returns an empty list when it
    // is absent.
    if (root.isNull() || root.localName() != "eSocial" || root.namespaceURI() != decl.ns) {
        // The root's name and namespace and the name of its first child travel with the error, so
        // the caller can tell which kind of document was opened.
        const std::vector<xml::Node> inside = root.isNull() ? std::vector<xml::Node>() : root.childElements();
        throw OtherDocumentError("\"" + path + "\": the document element is not eSocial in namespace " + decl.ns,
                                 root.isNull() ? std::string() : root.name(),
                                 root.isNull() ? std::string() : root.namespaceURI(),
                                 inside.empty() ? std::string() : inside.front().name());
    }
    d.root = Element(&m, &m.root(), root);
    return d;
}

// ---------------------------------------------------------------------------------------
// Field tables

void buildDocument(const EditorDef& def, EsocialDocument& doc, const GridLookup& grids) {
    if (!def.module)
        throw BindingError("the editor has no binding module");
    std::map<std::string, Element> current;   // open item of each list
    for (const FieldRow& row : def.fields) {
        if (row.op == FieldRow::AddItem) {
            // Creates nothing; it only closes the open item. After AddItem on "dep", the first
            // field written at "dep[]/x" adds an item and later ones reuse it until the next
            // AddItem. Open items of lists nested in the old item are forgotten too, or new values
            // would land under the wrong parent.
            const std::string key = addItemKey(row.path);
            current.erase(key);
            forgetBeneath(current, key);
            continue;
        }
        forms::ValueListEditor* grid = grids(row.grid);
        if (!grid)
            throw BindingError("the form has no grid \"" + row.grid + "\"");
        const QString key = QString::fromStdString(row.key);
        // The converted number is put back into the grid before the check, so the length limit
        // applies to the form that is written and the user sees it too.
        if (row.decimal)
            grid->setValue(key, DecimalPointForm(grid->value(key)));
        // A row that does not pass is skipped before its path is walked, so it creates neither
        // groups nor a list item.
        if (!CheckField(*grid, key, QLatin1Char(row.kind), row.maxLength))
            continue;
        // Convert first: a value that fails leaves no empty group behind.
        const std::string typed = grid->value(key).toStdString();
        std::string stored;
        try {
            // The kind comes from the row, not from the class declaration; validateFieldTable
            // reports rows where the two differ.
            stored = storedText(row.value, typed);
            if (row.decimal)
                requireDecimal(stored);
        } catch (const XmlError& e) {
            // Carries the grid, key and typed text, so the failing row can be pointed out to the
            // user.
            throw FieldError(row, typed, valueProblem(row, typed, e.what()));
        }
        const std::vector<Seg> segs = parsePath(row.path);

        Element el = doc.message();
        for (size_t i = 0; i + 1 < segs.size(); ++i) {
            if (segs[i].item) {
                const std::string lk = listKey(segs, i);
                auto it = current.find(lk);
                // No open item means this is the first field written since the AddItem row, so the
                // item is created now and remembered.
                if (it == current.end())
                    it = current.emplace(lk, el.list(segs[i].name).add()).first;
                el = it->second;
            } else {
                el = el.get(segs[i].name);
            }
        }
        const Seg& last = segs.back();
        if (last.attr) {
            // The text is already converted, so after the check it goes straight to the node.
            requireAttribute(el, el.decl(last.name));
            el.node().setAttribute(last.name, stored);
        } else if (last.item) {
            // The list item is itself the value. The first write adds it; a further row on the
            // same open item replaces its text.
            const std::string lk = listKey(segs, segs.size() - 1);
            auto it = current.find(lk);
            if (it == current.end())
                current.emplace(lk, el.list(last.name).addText(stored));
            else
                it->second.node().setText(stored);
        } else {
            requireSimple(el, el.decl(last.name));
            el.node().child(last.name).setText(stored);
        }
    }
    // Runs after the rows, when it is known which groups they left out. It looks up the message
    // without creating it and starts there, so Signature is not touched.
    if (xml::Node message = doc.root.node().findChild(def.module->messageTag))
        writeRequiredGroups(Element(doc.root.module(), doc.root.module()->type(def.module->messageType), message));
}

// The base class is initialised first, so the message is composed from value before value is moved
// into its member.
FieldError::FieldError(const FieldRow& row, std::string value, const std::string& reason)
    : XmlError(row.grid + " \"" + row.key + "\" = \"" + value + "\": " + reason),
      grid_(row.grid), key_(row.key), value_(std::move(value)), reason_(reason) {}

// Returns the filled elements that the form has no row for, so the caller can tell what the grids
// do not show.
std::vector<UnreadElements> refillGrids(const EditorDef& def, const EsocialDocument& doc, const GridLookup& grids) {
    std::vector<UnreadElements> unread;
    if (!def.module || doc.root.isNull())
        return unread;
    // This test comes before the grids are cleared, so a document without the message leaves the
    // form as it was.
    const xml::Node message = doc.root.node().findChild(def.module->messageTag);
    if (message.isNull())
        return unread;
    // The form is replaced, not merged into: a row the document lacks is left empty.
    for (const FieldRow& row : def.fields)
        if (row.op == FieldRow::Write)
            if (forms::ValueListEditor* grid = grids(row.grid))
                grid->setValue(QString::fromStdString(row.key), QString());

    // Elements are recognised by their raw node address, as several handles may stand for one
    // element.
    std::set<const void*> read;          // elements some row reads or passes through
    std::set<std::string> listPaths;     // the lists whose items the form holds, from below the root
    auto mark = [&](const xml::Node& n) { read.insert(n.raw()); };
    mark(message);
    std::map<std::string, int> index;   // item of each list read by the rows that follow
    auto itemIndex = [&](const std::string& lk) {
        // A list that no AddItem row has opened yet is read from its first item.
        auto it = index.find(lk);
        return it == index.end() ? index.emplace(lk, 0).first->second : it->second;
    };
    for (const FieldRow& row : def.fields) {
        if (row.op == FieldRow::AddItem) {
            const std::string key = addItemKey(row.path);
            auto it = index.find(key);
            // The first AddItem on a list selects item 0, the next one item 1. Nested lists are
            // then forgotten, so they start again at 0 in the new outer item. An AddItem whose
            // fields were all skipped left no item in the document, so later items move up to
            // earlier rows here.
            index[key] = it == index.end() ? 0 : it->second + 1;
            forgetBeneath(index, key);
            std::string plain = def.module->messageTag + "/" + key;
            // Removes the marks so that "a[]/b" becomes "a/b" below the message tag, the form of
            // path that the walk below builds from element names.
            for (size_t at; (at = plain.find("[]")) != std::string::npos;)
                plain.erase(at, 2);
            listPaths.insert(plain);
            continue;
        }
        forms::ValueListEditor* grid = grids(row.grid);
        // Unlike in buildDocument, a missing grid is no error. Its elements stay unmarked and so
        // appear in the result if filled.
        if (!grid)
            continue;
        const std::vector<Seg> segs = parsePath(row.path);
        xml::Node n = message;
        for (size_t i = 0; i + 1 < segs.size() && n; ++i) {
            if (segs[i].item) {
                xml::NodeList items(n, segs[i].name);
                const int k = itemIndex(listKey(segs, i));
                // An index past the last item gives a null node, which ends the loop and leaves
                // the row empty.
                n = k < items.count() ? items.item(k) : xml::Node();
            } else {
                n = n.findChild(segs[i].name);
            }
            if (n)
                mark(n);
        }
        if (!n)
            continue;
        const Seg& last = segs.back();
        std::string value;
        if (last.attr) {
            auto a = n.findAttribute(last.name);
            if (!a)
                continue;
            value = *a;
        } else {
            xml::Node leaf;
            if (last.item) {
                xml::NodeList items(n, last.name);
                const int k = itemIndex(listKey(segs, segs.size() - 1));
                if (k < items.count())
                    leaf = items.item(k);
            } else {
                leaf = n.findChild(last.name);
            }
            // An element with children where a simple value is expected is neither read nor
            // marked, so the walk reports it.
            if (!leaf || !leaf.hasSimpleContent())
                continue;
            mark(leaf);
            value = leaf.text();
        }
        grid->setValue(QString::fromStdString(row.key), QString::fromUtf8(value.c_str()));
    }

    // The elements no row reads: the topmost of each unread branch that holds anything,
    // counted by path in document order; items beyond those a list's rows read are told apart.
    std::map<std::string, size_t> at;   // path -> entry in `unread`
    std::map<std::string, int> held;    // list path -> items read
    std::function<void(const xml::Node&, const std::string&)> walk = [&](const xml::Node& parent,
                                                                         const std::string& prefix) {
        for (const xml::Node& child : parent.childElements()) {
            const std::string path = prefix + child.name();
            const bool listItem = listPaths.count(path) > 0;
            // A read element is searched further for unread parts. An unread one is counted once
            // and not entered, so its descendants are not listed separately.
            if (read.count(child.raw())) {
                if (listItem)
                    ++held[path];
                walk(child, path + "/");
                continue;
            }
            if (child.childNodeCount() == 0)
                continue;   // an empty element holds nothing to lose
            auto it = at.find(path);
            if (it == at.end()) {
                // The position in the vector is stored, not a pointer, because push_back may move
                // the entries.
                it = at.emplace(path, unread.size()).first;
                unread.push_back({path, 0, listItem, 0});
            }
            ++unread[it->second].count;
        }
    };
    // Starts at the root, so a filled Signature beside the message is counted as well.
    walk(doc.root.node(), "");
    // Filled in after the walk: paths carry no item numbers, so items under later parents still
    // add to the same count.
    for (UnreadElements& u : unread)
        if (u.listItems)
            u.held = held[u.path];
    return unread;
}

// Lists the grids in form order: the top ones, then for each tab its own grids before those of its
// inner tabs. The pointers lead into def and last only as long as it does.
std::vector<const GridDecl*> formGrids(const EditorDef& def) {
    std::vector<const GridDecl*> out;
    for (const GridDecl& g : def.topGrids)
        out.push_back(&g);
    std::function<void(const std::vector<TabDecl>&)> walk = [&](const std::vector<TabDecl>& tabs) {
        for (const TabDecl& t : tabs) {
            for (const GridDecl& g : t.grids)
                out.push_back(&g);
            walk(t.tabs);
        }
    };
    walk(def.tabs);
    return out;
}

// Gathers problems instead of stopping at the first, so one run shows what is wrong across the
// table. An empty result means that none was found.
std::vector<std::string> validateFieldTable(const EditorDef& def) {
    std::vector<std::string> problems;
    if (!def.module) {
        problems.push_back("the editor has no binding module");
        return problems;
    }
    const Module& m = Module::of(*def.module);
    for (const std::string& t : m.missingTypes())
        problems.push_back("class " + t + " is used but not declared");
    std::map<std::string, const GridDecl*> gridByName;
    // emplace keeps the first grid of a repeated name, and the rows are checked against that one.
    for (const GridDecl* g : formGrids(def))
        if (!gridByName.emplace(g->name, g).second)
            problems.push_back("grid " + g->name + " is declared twice in the form");

    // The lists opened by the rows so far. It grows as the rows are read, so a field placed before
    // its AddItem is reported.
    std::set<std::string> opened;
    int number = 0;
    for (const FieldRow& row : def.fields) {
        ++number;
        const std::string label = "row " + std::to_string(number) + " (" +
                                  (row.op == FieldRow::AddItem ? std::string("AddItem") : row.grid + " \"" + row.key + "\"") +
                                  ", " + row.path + "): ";
        std::vector<Seg> segs;
        try {
            segs = parsePath(row.path);
        } catch (const BindingError& e) {
            problems.push_back(label + e.what());
            continue;
        }
        // Follows the path downwards, starting again from the message class for each row.
        const TypeDecl* t = m.type(def.module->messageType);
        if (!t) {
            problems.push_back(label + "message class " + def.module->messageType + " is not declared");
            continue;
        }
        // An AddItem path is walked to its end, since it names a list; a field's last step is a
        // value and is checked apart below.
        const size_t walkTo = row.op == FieldRow::AddItem ? segs.size() : segs.size() - 1;
        bool ok = true;
        for (size_t i = 0; i < walkTo && ok; ++i) {
            const Seg& s = segs[i];
            const ChildDecl* d = nullptr;
            for (const ChildDecl& c : t->children)
                if (c.name == s.name && !c.attribute)
                    d = &c;
            const bool lastOfAdd = row.op == FieldRow::AddItem && i + 1 == segs.size();
            if (!d) {
                problems.push_back(label + t->cls + " has no child element \"" + s.name + "\"");
                ok = false;
            } else if (s.attr) {
                problems.push_back(label + "\"" + s.name + "\" is a group, not an attribute");
                ok = false;
            } else if (lastOfAdd) {
                // The item mark is not tested here, as an AddItem path may be written with or
                // without it.
                if (!d->repeated) {
                    problems.push_back(label + "\"" + s.name + "\" is not a repeated child");
                    ok = false;
                } else {
                    opened.insert(listKey(segs, i));
                }
            } else if (s.item != d->repeated) {
                problems.push_back(label + "\"" + s.name + "\" " +
                                   (d->repeated ? "is repeated: write it as \"" + s.name + "[]\""
                                                : "is not repeated: drop the \"[]\""));
                ok = false;
            } else if (d->type.empty()) {
                problems.push_back(label + "\"" + s.name + "\" holds a simple value, not a group");
                ok = false;
            } else if (s.item && !opened.count(listKey(segs, i))) {
                problems.push_back(label + "no AddItem opens an item of \"" + listKey(segs, i) + "\" before this row");
                ok = false;
            } else if (!(t = m.type(d->type))) {
                // The condition above has also moved t to the child's class, ready for the next
                // step. When that is null, ok stops the loop and the checks below are skipped, so
                // t is not used.
                problems.push_back(label + "class " + d->type + " is not declared");
                ok = false;
            }
        }
        if (!ok || row.op == FieldRow::AddItem)
            continue;

        const Seg& last = segs.back();
        const ChildDecl* d = nullptr;
        // Matching the attribute flag as well tells apart an attribute and an element of the same
        // name.
        for (const ChildDecl& c : t->children)
            if (c.name == last.name && c.attribute == last.attr)
                d = &c;
        if (!d) {
            problems.push_back(label + t->cls + " has no " + (last.attr ? "attribute" : "child element") +
                               " \"" + last.name + "\"");
        } else if (!d->type.empty()) {
            problems.push_back(label + "\"" + last.name + "\" is a group, not a simple value");
        } else if (!last.attr && last.item != d->repeated) {
            problems.push_back(label + "\"" + last.name + "\" " +
                               (d->repeated ? "is repeated: write it as \"" + last.name + "[]\""
                                            : "is not repeated: drop the \"[]\""));
        } else if (last.item && !opened.count(listKey(segs, segs.size() - 1))) {
            problems.push_back(label + "no AddItem opens an item of \"" + listKey(segs, segs.size() - 1) +
                               "\" before this row");
        } else if (d->kind != row.value) {
            // buildDocument converts by the row's kind, so a difference would apply the wrong
            // range or format to this element.
            problems.push_back(label + "value kind " + valueKindName(row.value) + " but the class declares " +
                               valueKindName(d->kind));
        }

        // Reached even when the last step was faulty, so one row can give both a path problem and
        // a grid problem.
        auto g = gridByName.find(row.grid);
        if (g == gridByName.end()) {
            problems.push_back(label + "the form has no grid " + row.grid);
        } else {
            bool found = false;
            // Keys are compared without regard to case, and as QString so that accented letters
            // are matched as well.
            for (const GridRow& r : g->second->rows)
                if (QString::fromStdString(r.key).compare(QString::fromStdString(row.key), Qt::CaseInsensitive) == 0)
                    found = true;
            if (!found)
                problems.push_back(label + "grid " + row.grid + " has no row \"" + row.key + "\"");
        }
    }
    return problems;
}

}  // namespace esocial::binding
