/*
 * Reads an XML signature element into a tree of objects and writes such a tree back as new DOM
 * elements. TBcXMLSignature leads the work: it hands the SignedInfo, SignatureValue, KeyInfo and
 * Object children to their own classes, and SignedInfo passes on to the signature method and the
 * references. Each ReadElement here starts with Reset, so an object can be reused, and FXMLElement
 * then points at the element last read or written without owning it. Digests and signature bytes
 * are not computed here, only carried between the tree and the document.
 */
#include "BcXMLSignature.h"

#include "BcXMLSigErrors.h"
#include "SigDom.h"
#include "XmlBase64.h"

namespace esocial::engine {

using sig::kDsigNs;

namespace {

// Checks the element given to a ReadElement of this layer (security errors).
void RequireSigElement(const TBcXMLDOMElement* element, std::u16string_view name) {
    // Callers pass the result of a child lookup straight in, so a missing required child arrives
    // as null and ends here with its own message.
    if (element == nullptr) throw EBcXMLSecurityError(kMsgNoXmlElement);
    if (!sig::IsSigElement(element, name)) throw EBcXMLSecurityError(kMsgInvalidXmlElement);
}

// The WriteElement methods in this file call this before they make a node, so a missing document
// fails without a half-built element.
void RequireDocument(const TBcXMLDOMDocument* document) {
    if (document == nullptr) throw EBcXMLSecurityError(kMsgNoXmlDocument);
}

// Counts every character up to and including the space (0x20) as blank, so tabs and line breaks go
// too. For two spaces, "160" and a line feed, b stops at 2 and e at 5, and substr(2, 3) gives
// "160". Text of blanks alone leaves b equal to e and gives an empty string.
std::u16string TrimBlanks(const std::u16string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] <= u' ') ++b;
    while (e > b && text[e - 1] <= u' ') --e;
    return text.substr(b, e - b);
}

// Accepts only text that is one whole decimal integer once the outer blanks are gone. stoi reports
// in `used` how many characters it took: "160" takes 3 of 3 and passes, while "160x" also takes 3
// but is 4 long and is refused. A sign is accepted, so a negative number can come back.
int ToInteger(const std::u16string& text) {
    std::string narrow = NarrowAscii(TrimBlanks(text));
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(narrow, &used);
    } catch (const std::exception&) {
        // stoi throws on text without digits and on values that do not fit an int. npos cannot
        // equal the length of the text, so both cases end in the error below.
        used = std::string::npos;
    }
    if (narrow.empty() || used != narrow.size()) throw EBcXMLError("'" + narrow + "' is not a valid integer value");
    return value;
}

// Reads each Reference child of `element` into `list`.
void ReadReferences(TBcXMLDOMElement* element, TBcXMLReferenceList& list) {
    for (TBcXMLDOMNode* child = element->FirstChild(); child; child = child->NextSibling()) {
        if (!sig::IsSigElement(child, u"Reference")) continue;
        auto reference = std::make_unique<TBcXMLReference>();
        // The list takes ownership before the reference is read, so this pointer is the way to
        // reach it afterwards. A read that throws leaves the reference in the list, which is then
        // incomplete rather than empty.
        TBcXMLReference* raw = reference.get();
        list.Add(std::move(reference));
        raw->ReadElement(static_cast<TBcXMLDOMElement*>(child));
    }
}

}  // namespace

// --- SignatureMethod ----------------------------------------------------------------------------

void TBcXMLSignatureMethodType::Reset() {
    TBcXMLCustomElement::Reset();
    Algorithm.clear();
    HMACOutputLength = 0;
}

// The old state goes before the element is checked, so a failed check leaves the object empty and
// not with values of an earlier read.
void TBcXMLSignatureMethodType::ReadElement(TBcXMLDOMElement* element) {
    Reset();
    RequireSigElement(element, u"SignatureMethod");
    FXMLElement = element;
    Algorithm = element->GetAttribute(u"Algorithm");
    // Without this child the 0 from Reset stays, which the verifier takes to mean that the whole
    // hash must match.
    if (TBcXMLDOMElement* length = FindSigChild(element, u"HMACOutputLength")) {
        HMACOutputLength = ToInteger(GetElementText(length));
    }
}

std::unique_ptr<TBcXMLDOMElement> TBcXMLSignatureMethodType::WriteElement(TBcXMLDOMDocument* document,
                                                                         TBcXMLCustomFormatter* formatter) {
    RequireDocument(document);
    std::unique_ptr<TBcXMLDOMElement> element = sig::NewElement(document, kDsigNs, u"SignatureMethod");
    // The pointer stays valid after the return, since passing on the unique_ptr moves the
    // ownership and not the element. It must not be used once the element has been freed.
    FXMLElement = element.get();
    sig::SetOptionalAttribute(element.get(), u"Algorithm", Algorithm);
    if (HMACOutputLength > 0) {
        sig::AppendTextElement(document, element.get(), kDsigNs, u"HMACOutputLength",
                               WidenAscii(std::to_string(HMACOutputLength)), ttNormal, formatter);
    }
    return element;
}

// --- SignedInfo ---------------------------------------------------------------------------------

TBcXMLSignedInfo::TBcXMLSignedInfo() = default;
TBcXMLSignedInfo::~TBcXMLSignedInfo() = default;

// Made on first use. When nobody has asked for the method there is none, and WriteElement then
// leaves the SignatureMethod element out.
TBcXMLSignatureMethodType& TBcXMLSignedInfo::SignatureMethod() {
    if (!FSignatureMethod) FSignatureMethod = std::make_unique<TBcXMLSignatureMethodType>();
    return *FSignatureMethod;
}

// Falls back to the own list when no list is lent, and makes that list only once. FReferences is
// then set to it, so later calls need not tell the two cases apart.
TBcXMLReferenceList& TBcXMLSignedInfo::References() {
    if (FReferences == nullptr) {
        if (!FOwnedReferences) FOwnedReferences = std::make_unique<TBcXMLReferenceList>();
        FReferences = FOwnedReferences.get();
    }
    return *FReferences;
}

void TBcXMLSignedInfo::SetReferences(TBcXMLReferenceList* list) { FReferences = list; }

// Gives back the caller's list, or null when the own list or none was in use. The next call of
// References() returns to the own list, whose content is not touched here.
TBcXMLReferenceList* TBcXMLSignedInfo::DetachReferences() {
    TBcXMLReferenceList* lent = FReferences == FOwnedReferences.get() ? nullptr : FReferences;
    FReferences = nullptr;
    return lent;
}

void TBcXMLSignedInfo::Reset() {
    TBcXMLCustomElement::Reset();
    Id.clear();
    CanonicalizationMethod.clear();
    // Emptied rather than freed, so a reference handed out earlier by SignatureMethod() stays
    // valid.
    if (FSignatureMethod) FSignatureMethod->Reset();
    // A lent list belongs to its owner: only the own list is emptied.
    FReferences = nullptr;
    if (FOwnedReferences) FOwnedReferences->Clear();
}

void TBcXMLSignedInfo::ReadElement(TBcXMLDOMElement* element) {
    Reset();
    RequireSigElement(element, u"SignedInfo");
    FXMLElement = element;
    Id = element->GetAttribute(u"Id");
    // CanonicalizationMethod may be missing, and the identifier is then empty. SignatureMethod may
    // not: its lookup gives null and its ReadElement throws.
    if (TBcXMLDOMElement* c14n = FindSigChild(element, u"CanonicalizationMethod")) {
        CanonicalizationMethod = c14n->GetAttribute(u"Algorithm");
    }
    SignatureMethod().ReadElement(FindSigChild(element, u"SignatureMethod"));
    // Reset has dropped a lent list, so References() gives the own one here and reading does not
    // change a caller's list.
    ReadReferences(element, References());
}

std::unique_ptr<TBcXMLDOMElement> TBcXMLSignedInfo::WriteElement(TBcXMLDOMDocument* document,
                                                                TBcXMLCustomFormatter* formatter) {
    RequireDocument(document);
    std::unique_ptr<TBcXMLDOMElement> element = sig::NewElement(document, kDsigNs, u"SignedInfo");
    FXMLElement = element.get();
    sig::SetOptionalAttribute(element.get(), u"Id", Id);
    // The XML Signature schema fixes the order of the children as CanonicalizationMethod,
    // SignatureMethod, then the references, so these steps must not be swapped.
    if (!CanonicalizationMethod.empty()) {
        std::unique_ptr<TBcXMLDOMElement> c14n = sig::NewElement(document, kDsigNs, u"CanonicalizationMethod");
        c14n->SetAttribute(u"Algorithm", CanonicalizationMethod);
        sig::AppendElement(element.get(), std::move(c14n), formatter);
    }
    if (FSignatureMethod && !FSignatureMethod->IsEmpty()) {
        sig::AppendStructure(element.get(), *FSignatureMethod, document, formatter);
    }
    // Going through References() writes a lent list in the same way as an own one. The list order
    // becomes the element order and so part of the signed octets.
    TBcXMLReferenceList& references = References();
    for (int i = 0; i < references.Count(); ++i) {
        sig::AppendStructure(element.get(), *references.Item(i), document, formatter);
    }
    return element;
}

// --- SignatureValue -----------------------------------------------------------------------------

void TBcXMLSignatureValue::Reset() {
    TBcXMLCustomElement::Reset();
    Id.clear();
    Value.clear();
}

void TBcXMLSignatureValue::ReadElement(TBcXMLDOMElement* element) {
    Reset();
    RequireSigElement(element, u"SignatureValue");
    FXMLElement = element;
    Id = element->GetAttribute(u"Id");
    // Value holds the decoded bytes, not the Base64 text; WriteElement encodes them again.
    Value = DecodeBase64(GetElementText(element));
}

std::unique_ptr<TBcXMLDOMElement> TBcXMLSignatureValue::WriteElement(TBcXMLDOMDocument* document,
                                                                    TBcXMLCustomFormatter* formatter) {
    RequireDocument(document);
    std::unique_ptr<TBcXMLDOMElement> element = sig::NewElement(document, kDsigNs, u"SignatureValue");
    FXMLElement = element.get();
    sig::SetOptionalAttribute(element.get(), u"Id", Id);
    // An empty value still gives a SignatureValue element, only without text. The signer needs
    // that: its first write comes before the value is known, and it replaces the element later.
    if (!Value.empty()) {
        if (formatter != nullptr) {
            formatter->AppendText(element.get(), sig::Base64(Value), ttBase64);
        } else {
            element->AppendChild(document->CreateTextNode(sig::Base64(Value)));
        }
    }
    return element;
}

// --- Manifest, SignatureProperties ---------------------------------------------------------------

void TBcXMLManifest::Reset() {
    TBcXMLCustomElement::Reset();
    Id.clear();
    Clear();
}

void TBcXMLManifest::ReadElement(TBcXMLDOMElement* element) {
    Reset();
    RequireSigElement(element, u"Manifest");
    FXMLElement = element;
    Id = element->GetAttribute(u"Id");
    // The manifest is itself the list that is filled. An error in one reference leaves this
    // method, and TBcXMLObject::ReadElement then keeps the whole manifest as a plain node.
    ReadReferences(element, *this);
}

std::unique_ptr<TBcXMLDOMElement> TBcXMLManifest::WriteElement(TBcXMLDOMDocument* document,
                                                              TBcXMLCustomFormatter* formatter) {
    RequireDocument(document);
    std::unique_ptr<TBcXMLDOMElement> element = sig::NewElement(document, kDsigNs, u"Manifest");
    FXMLElement = element.get();
    sig::SetOptionalAttribute(element.get(), u"Id", Id);
    for (int i = 0; i < Count(); ++i) sig::AppendStructure(element.get(), *Item(i), document, formatter);
    return element;
}

TBcXMLSignatureProperties::TBcXMLSignatureProperties() : TBcXMLProperties(u"Signature", kDsigNs, u"ds") {}

// --- Object ---------------------------------------------------------------------------------------

TBcXMLObjectItem::TBcXMLObjectItem() = default;
TBcXMLObjectItem::TBcXMLObjectItem(TBcXMLObjectItem&&) noexcept = default;
TBcXMLObjectItem& TBcXMLObjectItem::operator=(TBcXMLObjectItem&&) noexcept = default;
TBcXMLObjectItem::~TBcXMLObjectItem() = default;

TBcXMLObject::~TBcXMLObject() = default;

void TBcXMLObject::Reset() {
    TBcXMLCustomElement::Reset();
    Id.clear();
    MimeType.clear();
    Encoding.clear();
    Items.clear();
}

void TBcXMLObject::ReadElement(TBcXMLDOMElement* element) {
    Reset();
    RequireSigElement(element, u"Object");
    FXMLElement = element;
    Id = element->GetAttribute(u"Id");
    MimeType = element->GetAttribute(u"MimeType");
    Encoding = element->GetAttribute(u"Encoding");
    // Items are stored in the order of the children, and WriteElement follows that order, so mixed
    // content is not rearranged between a read and a write.
    for (TBcXMLDOMNode* child = element->FirstChild(); child; child = child->NextSibling()) {
        TBcXMLObjectItem item;
        // Null for a node that is not an element; it is used only in the branches where the name
        // test has matched.
        auto* asElement = child->NodeType() == ntElement ? static_cast<TBcXMLDOMElement*>(child) : nullptr;
        if (sig::IsSigElement(child, u"SignatureProperties")) {
            item.Properties = std::make_unique<TBcXMLSignatureProperties>();
            item.Properties->ReadElement(asElement);
        } else if (sig::IsSigElement(child, u"Manifest")) {
            // Verifying the signature never runs a manifest's references: one this engine cannot
            // read (a transform it does not run) stays as the plain content it is.
            item.Manifest = std::make_unique<TBcXMLManifest>();
            try {
                item.Manifest->ReadElement(asElement);
            } catch (const EBcException&) {
                item.Manifest.reset();
                item.Node = child->CloneNode(true);
            }
        } else if (sig::IsSigElement(child, u"Signature")) {
            // Unlike with a manifest, an error inside a nested signature is not caught, so it
            // fails the read of the whole object.
            item.Signature = std::make_unique<TBcXMLSignature>();
            item.Signature->ReadElement(asElement);
        } else {
            // Blank text, such as the indentation between children, is not stored and so is
            // missing from a later write. Other text is copied like the remaining nodes.
            if (child->NodeType() == ntText && TrimBlanks(child->GetNodeValue()).empty()) continue;
            item.Node = child->CloneNode(true);
        }
        Items.push_back(std::move(item));
    }
}

std::unique_ptr<TBcXMLDOMElement> TBcXMLObject::WriteElement(TBcXMLDOMDocument* document,
                                                            TBcXMLCustomFormatter* formatter) {
    RequireDocument(document);
    std::unique_ptr<TBcXMLDOMElement> element = sig::NewElement(document, kDsigNs, u"Object");
    FXMLElement = element.get();
    sig::SetOptionalAttribute(element.get(), u"Id", Id);
    sig::SetOptionalAttribute(element.get(), u"MimeType", MimeType);
    sig::SetOptionalAttribute(element.get(), u"Encoding", Encoding);
    for (TBcXMLObjectItem& item : Items) {
        if (item.Properties) {
            sig::AppendStructure(element.get(), *item.Properties, document, formatter);
        } else if (item.Signature) {
            sig::AppendStructure(element.get(), *item.Signature, document, formatter);
        } else if (item.Manifest) {
            if (formatter != nullptr) formatter->EnterNode(element.get());
            std::unique_ptr<TBcXMLDOMElement> manifest;
            // The formatter has entered the object element by hand, so it must leave it on both
            // ways out. Without the catch, a failed write would keep the formatter one level too
            // deep.
            try {
                manifest = item.Manifest->WriteElement(document, formatter);
            } catch (...) {
                if (formatter != nullptr) formatter->LeaveNode();
                throw;
            }
            if (formatter != nullptr) formatter->LeaveNode();
            sig::AppendElement(element.get(), std::move(manifest), formatter);
        } else if (item.Node) {
            // Writes a copy made for the target document. The item keeps its own node, so the same
            // object can be written again.
            element->AppendChild(item.Node->CloneNode(true, document));
        }
    }
    return element;
}

int TBcXMLObjectList::Add(std::unique_ptr<TBcXMLObject> object) {
    if (!object) return -1;
    FItems.push_back(std::move(object));
    return Count() - 1;
}

void TBcXMLObjectList::Delete(int index) {
    if (index < 0 || index >= Count()) throw EBcXMLSecurityError(IndexOutOfBoundsMessage(index));
    FItems.erase(FItems.begin() + index);
}

TBcXMLObject* TBcXMLObjectList::Item(int index) const {
    if (index < 0 || index >= Count()) throw EBcXMLSecurityError(IndexOutOfBoundsMessage(index));
    return FItems[static_cast<std::size_t>(index)].get();
}

// Ownership moves to the caller first, then the emptied slot is erased. The objects behind it move
// down by one, so after Extract(0) the former item 1 is item 0.
std::unique_ptr<TBcXMLObject> TBcXMLObjectList::Extract(int index) {
    if (index < 0 || index >= Count()) throw EBcXMLSecurityError(IndexOutOfBoundsMessage(index));
    std::unique_ptr<TBcXMLObject> object = std::move(FItems[static_cast<std::size_t>(index)]);
    FItems.erase(FItems.begin() + index);
    return object;
}

// --- Signature ------------------------------------------------------------------------------------

TBcXMLSignature::TBcXMLSignature()
    : FSignedInfo(std::make_unique<TBcXMLSignedInfo>()), FSignatureValue(std::make_unique<TBcXMLSignatureValue>()) {}

TBcXMLSignature::~TBcXMLSignature() = default;

// Asking for the key info creates it, after which HasKeyInfo() is true. Code that only wants to
// look should test HasKeyInfo() first.
TBcXMLKeyInfo& TBcXMLSignature::KeyInfo() {
    if (!FKeyInfo) FKeyInfo = std::make_unique<TBcXMLKeyInfo>();
    return *FKeyInfo;
}

TBcXMLObjectList& TBcXMLSignature::Objects() {
    if (!FObjects) FObjects = std::make_unique<TBcXMLObjectList>();
    return *FObjects;
}

// Empties the parts but keeps the objects themselves, so references to them stay valid. Compliance
// and NamespacePrefixes are settings and are not changed here.
void TBcXMLSignature::Reset() {
    TBcXMLCustomElement::Reset();
    Id.clear();
    if (FKeyInfo) FKeyInfo->Reset();
    FSignedInfo->Reset();
    FSignatureValue->Reset();
    if (FObjects) FObjects->Clear();
}

void TBcXMLSignature::ReadElement(TBcXMLDOMElement* element) {
    Reset();
    // Set back here because Reset leaves it alone; otherwise an ordinary Signature read after an
    // AuthSignature would keep the EBICS form.
    Compliance = xscDSIG;
    if (element == nullptr) throw EBcXMLSecurityError(kMsgNoXmlElement);
    if (!sig::IsSigElement(element, u"Signature")) {
        if (element->LocalName() == u"AuthSignature" && element->NamespaceURI() == kEbicsH003Namespace) {
            Compliance = xscEBICS;
        } else {
            throw EBcXMLSecurityError(kMsgInvalidXmlElement);
        }
    }
    FXMLElement = element;
    Id = element->GetAttribute(u"Id");
    // SignedInfo and SignatureValue are required: a missing one is passed on as null and its
    // ReadElement throws. KeyInfo and Object may be absent.
    FSignedInfo->ReadElement(FindSigChild(element, u"SignedInfo"));
    FSignatureValue->ReadElement(FindSigChild(element, u"SignatureValue"));
    if (TBcXMLDOMElement* keyInfo = FindSigChild(element, u"KeyInfo")) KeyInfo().ReadElement(keyInfo);
    for (TBcXMLDOMNode* child = element->FirstChild(); child; child = child->NextSibling()) {
        if (!sig::IsSigElement(child, u"Object")) continue;
        auto object = std::make_unique<TBcXMLObject>();
        object->ReadElement(static_cast<TBcXMLDOMElement*>(child));
        // An Object without attributes and content is dropped, so the number of objects can be
        // lower than the number of elements.
        if (!object->IsEmpty()) Objects().Add(std::move(object));
    }
}

std::unique_ptr<TBcXMLDOMElement> TBcXMLSignature::WriteElement(TBcXMLDOMDocument* document,
                                                               TBcXMLCustomFormatter* formatter) {
    RequireDocument(document);
    std::unique_ptr<TBcXMLDOMElement> element =
        Compliance == xscEBICS ? document->CreateElementNS(kEbicsH003Namespace, u"AuthSignature")
                               : sig::NewElement(document, kDsigNs, u"Signature");
    FXMLElement = element.get();
    AddNamespaceDeclarations(element.get(), NamespacePrefixes, kDsigNs);
    sig::SetOptionalAttribute(element.get(), u"Id", Id);
    // Appended even while the value is empty, so the new element has a first child before which
    // SignedInfo can be placed.
    sig::AppendStructure(element.get(), *FSignatureValue, document, formatter);
    if (FKeyInfo && !FKeyInfo->IsEmpty()) sig::AppendStructure(element.get(), *FKeyInfo, document, formatter);
    if (FObjects) {
        for (int i = 0; i < FObjects->Count(); ++i) {
            TBcXMLObject* object = FObjects->Item(i);
            if (object != nullptr && !object->IsEmpty()) sig::AppendStructure(element.get(), *object, document, formatter);
        }
    }
    // SignedInfo is written last but goes in front of the first child. The result is SignedInfo,
    // SignatureValue, KeyInfo and the Objects, the order that the schema asks for.
    if (formatter != nullptr) {
        formatter->InsertStructure(element.get(), element->FirstChild(), document, FSignedInfo.get());
    } else {
        element->InsertBefore(FSignedInfo->WriteElement(document, nullptr), element->FirstChild());
    }
    return element;
}

}  // namespace esocial::engine
