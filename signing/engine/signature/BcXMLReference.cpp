/*
 * Turns one Reference of an XML signature into a digest and moves it between memory and DOM, and
 * does the DOM work for a generic properties container. ComputeDigest picks a single target
 * (bytes, node or stream), runs it through the transform chain and leaves the result in
 * DigestValue, which WriteElement then encodes as Base64; a digest must therefore be computed
 * before the element is written. ReadElement fills the same fields from the DOM, including the
 * digest that was stored there. Targets and source elements are raw pointers that the caller keeps
 * alive, while the lists own their entries.
 */
#include "BcXMLReference.h"

#include "BcXMLSigErrors.h"
#include "SigDom.h"
#include "XmlBase64.h"
#include "XmlSupport.h"
#include "XmlTransforms.h"
#include "XmlWriter.h"

namespace esocial::engine {

using sig::kDsigNs;

// The chain exists from construction on, so TransformChain() and the methods here dereference
// FChain without a null check.
TBcXMLReference::TBcXMLReference() : FChain(std::make_unique<TBcXMLTransformChain>()) {}

TBcXMLReference::~TBcXMLReference() = default;

void TBcXMLReference::Reset() {
    TBcXMLCustomElement::Reset();
    DigestMethod = xdmSHA1;
    DigestValue.clear();
    Id.clear();
    URI.clear();
    Type.clear();
    FChain->Reset();
    URIPresent = false;
    TargetDataSet = false;
}

// Targets are tried in a fixed order: non-empty TargetData, then TargetNode, then TargetStream,
// then data explicitly set to empty. The result overwrites DigestValue, so a caller that compares
// against a digest loaded by ReadElement must save that value first.
void TBcXMLReference::ComputeDigest() {
    std::string octets;
    // Tests the content, not TargetDataSet: data set to an empty string gives way to a node or
    // stream and is used only in the last branch.
    if (!TargetData.empty()) {
        octets = FChain->TransformData(TargetData);
    } else if (TargetNode != nullptr) {
        // URI "" names the whole document without its comments: the instructions around the
        // document element belong to it. The chain runs over the element in its place, so an
        // enveloped signature inside it is still found and left out.
        TBcXMLDigestSink digest(DigestMethod);
        const bool wholeDocument = URI.empty();
        const std::string before = wholeDocument ? CanonicalInstructions(TargetNode, false) : std::string();
        const std::string after = wholeDocument ? CanonicalInstructions(TargetNode, true) : std::string();
        // With no instructions on either side the body is the whole input, so no intermediate copy
        // is needed.
        if (before.empty() && after.empty()) {
            // The chain's octets go straight into the digest.
            FChain->TransformNodeTo(TargetNode, nullptr, digest);
            DigestValue = digest.Finish();
            return;
        }
        // The chain runs first (it may complete namespaces), then the octets are digested in order.
        TBcXMLStringSink body;
        FChain->TransformNodeTo(TargetNode, nullptr, body);
        digest.Write(before);
        digest.Write(body.Data());
        digest.Write(after);
        DigestValue = digest.Finish();
        return;
    } else if (TargetStream != nullptr) {
        // A previous read to the end leaves failbit set, which would make the seek fail; clearing
        // it first lets the same stream be digested again.
        TargetStream->clear();
        TargetStream->seekg(TargetStreamOffset);
        if (FChain->IsEmpty()) {
            DigestValue = HashStream(*TargetStream, DigestMethod, static_cast<std::uint64_t>(TargetStreamCount));
            return;
        }
        std::string data;
        char buffer[65536];
        // -1 stands for "no limit" and never reaches 0, so the loop then ends only with the
        // stream. With a count of 100000 the first pass takes 65536 bytes, leaving 34464, and the
        // second takes those and stops at 0.
        std::int64_t left = TargetStreamCount > 0 ? TargetStreamCount : -1;
        while (left != 0 && *TargetStream) {
            std::streamsize want = left < 0 ? static_cast<std::streamsize>(sizeof buffer)
                                            : static_cast<std::streamsize>(std::min<std::int64_t>(left, sizeof buffer));
            TargetStream->read(buffer, want);
            std::streamsize got = TargetStream->gcount();
            // A short last read sets the stream's fail state but still delivers bytes, so the
            // count read decides here, and those bytes are appended before the loop condition sees
            // the state.
            if (got <= 0) break;
            data.append(buffer, static_cast<std::size_t>(got));
            if (left > 0) left -= got;
        }
        octets = FChain->TransformData(data);
    } else {
        // Without any target this is an error, unless SetTargetData was called with an empty
        // string: then the chain runs over zero bytes and its output is digested.
        if (!TargetDataSet) throw EBcXMLSecurityError(kMsgReferenceRequireContext);
        octets = FChain->TransformData(std::string());
    }
    // Reached with all conditions true only when TargetData was assigned directly, without
    // SetTargetData, and the transforms reduced it to nothing. Empty output is accepted for the
    // other targets.
    if (octets.empty() && TargetNode == nullptr && TargetStream == nullptr && !TargetDataSet) {
        throw EBcXMLSecurityError(kMsgTransformChainNoData);
    }
    DigestValue = HashBytes(octets, DigestMethod);
}

// The copy gets its own transform chain but shares the TargetNode pointer, so the node must
// outlive both references.
std::unique_ptr<TBcXMLReference> TBcXMLReference::Clone() const {
    auto copy = std::make_unique<TBcXMLReference>();
    copy->FChain = FChain->Clone(FChain->NamespaceURI());
    copy->Id = Id;
    copy->URI = URI;
    copy->URIPresent = URIPresent;
    copy->Type = Type;
    copy->DigestMethod = DigestMethod;
    copy->DigestValue = DigestValue;
    copy->TargetData = TargetData;
    copy->TargetNode = TargetNode;
    return copy;
}

// Resets before checking the element, so a null or wrongly named one leaves no old values behind.
// Transforms may be missing; DigestMethod and DigestValue may not.
void TBcXMLReference::ReadElement(TBcXMLDOMElement* element) {
    Reset();
    if (element == nullptr) throw EBcXMLError(kMsgNoXmlElement);
    if (element->LocalName() != u"Reference") throw EBcXMLError(kMsgInvalidXmlElement);
    FXMLElement = element;
    Id = element->GetAttribute(u"Id");
    Type = element->GetAttribute(u"Type");
    URI = element->GetAttribute(u"URI");
    // An empty URI string cannot tell a missing attribute from URI="", so presence is recorded
    // separately for WriteElement.
    URIPresent = element->GetAttributeNode(u"URI") != nullptr;
    if (TBcXMLDOMElement* transforms = FindSigChild(element, u"Transforms")) FChain->ReadElement(transforms);
    TBcXMLDOMElement* method = FindSigChild(element, u"DigestMethod");
    if (method == nullptr) throw EBcXMLError(ElementNotFoundMessage("Reference\\DigestMethod"));
    DigestMethod = DigestMethodFromURI(method->GetAttribute(u"Algorithm"));
    TBcXMLDOMElement* value = FindSigChild(element, u"DigestValue");
    if (value == nullptr) throw EBcXMLError(ElementNotFoundMessage("Reference\\DigestValue"));
    DigestValue = DecodeBase64(GetElementText(value));
    // The old data and node belong to the previous content; set the new target after reading, not
    // before.
    TargetData.clear();
    TargetNode = nullptr;
}

// The caller owns the returned element, and FXMLElement merely points at it. The children follow
// the order the signature schema demands: Transforms, DigestMethod, DigestValue.
std::unique_ptr<TBcXMLDOMElement> TBcXMLReference::WriteElement(TBcXMLDOMDocument* document,
                                                               TBcXMLCustomFormatter* formatter) {
    if (document == nullptr) throw EBcXMLError(kMsgNoXmlDocument);
    std::unique_ptr<TBcXMLDOMElement> element = sig::NewElement(document, kDsigNs, u"Reference");
    FXMLElement = element.get();
    sig::SetOptionalAttribute(element.get(), u"Id", Id);
    sig::SetOptionalAttribute(element.get(), u"Type", Type);
    // Depends on the flag, not the text: URI="" is written when present, and a URI assigned
    // without SetURI needs URIPresent set as well.
    if (URIPresent) element->SetAttribute(u"URI", URI);
    if (!FChain->IsEmpty()) sig::AppendStructure(element.get(), *FChain, document, formatter);
    std::unique_ptr<TBcXMLDOMElement> method = sig::NewElement(document, kDsigNs, u"DigestMethod");
    method->SetAttribute(u"Algorithm", DigestMethodURI(DigestMethod));
    sig::AppendElement(element.get(), std::move(method), formatter);
    sig::AppendTextElement(document, element.get(), kDsigNs, u"DigestValue", EncodeBase64(DigestValue), ttBase64,
                           formatter);
    return element;
}

// --- reference list ---------------------------------------------------------------------------------

TBcXMLReferenceList::~TBcXMLReferenceList() = default;

int TBcXMLReferenceList::Add(std::unique_ptr<TBcXMLReference> reference) {
    if (!reference) return -1;
    FItems.push_back(std::move(reference));
    return Count() - 1;
}

// Destroys the reference, so pointers to it from Item become invalid; later entries move down one
// index, but their own pointers stay good.
void TBcXMLReferenceList::Delete(int index) {
    if (index < 0 || index >= Count()) throw EBcXMLError(IndexOutOfBoundsMessage(index));
    FItems.erase(FItems.begin() + index);
}

TBcXMLReference* TBcXMLReferenceList::Item(int index) const {
    if (index < 0 || index >= Count()) throw EBcXMLError(IndexOutOfBoundsMessage(index));
    return FItems[static_cast<std::size_t>(index)].get();
}

// --- properties ---------------------------------------------------------------------------------------

TBcXMLProperties::TBcXMLProperties(std::u16string baseName, std::u16string namespaceURI, std::u16string prefix)
    : FBaseName(std::move(baseName)), FNamespaceURI(std::move(namespaceURI)), FPrefix(std::move(prefix)) {}

TBcXMLProperties::~TBcXMLProperties() = default;

int TBcXMLProperties::Add(std::unique_ptr<TBcXMLProperty> property) {
    if (!property) return -1;
    FItems.push_back(std::move(property));
    return Count() - 1;
}

TBcXMLProperty* TBcXMLProperties::Item(int index) const {
    if (index < 0 || index >= Count()) throw EBcXMLError(IndexOutOfBoundsMessage(index));
    return FItems[static_cast<std::size_t>(index)].get();
}

// The base name, namespace and prefix stay, because ReadElement resets first and then matches
// against them.
void TBcXMLProperties::Reset() {
    TBcXMLCustomElement::Reset();
    Id.clear();
    FItems.clear();
}

void TBcXMLProperties::ReadElement(TBcXMLDOMElement* element) {
    Reset();
    if (element == nullptr) throw EBcXMLError(kMsgNoXmlElement);
    if (!sig::IsElement(element, FBaseName + u"Properties", FNamespaceURI, FPrefix)) throw EBcXMLError(kMsgInvalidXmlElement);
    FXMLElement = element;
    Id = element->GetAttribute(u"Id");
    for (TBcXMLDOMNode* child = element->FirstChild(); child; child = child->NextSibling()) {
        // A matching namespace or a matching prefix is enough. Text and comments between the
        // properties are skipped, whereas any other node rejects the container.
        bool ours = child->NodeType() == ntElement &&
                    (child->NamespaceURI() == FNamespaceURI || child->Prefix() == FPrefix);
        if (!ours) {
            if (child->NodeType() != ntText && child->NodeType() != ntComment) throw EBcXMLError(kMsgInvalidXmlElement);
            continue;
        }
        if (child->LocalName() != FBaseName + u"Property") throw EBcXMLError(kMsgInvalidXmlElement);
        auto* asElement = static_cast<TBcXMLDOMElement*>(child);
        auto property = std::make_unique<TBcXMLProperty>();
        property->Id = asElement->GetAttribute(u"Id");
        property->Target = asElement->GetAttribute(u"Target");
        // Points into the source document, which must stay alive until WriteElement has copied the
        // content.
        property->Element = asElement;
        FItems.push_back(std::move(property));
    }
}

std::unique_ptr<TBcXMLDOMElement> TBcXMLProperties::WriteElement(TBcXMLDOMDocument* document,
                                                                TBcXMLCustomFormatter* formatter) {
    if (document == nullptr) throw EBcXMLError(kMsgNoXmlDocument);
    std::unique_ptr<TBcXMLDOMElement> element = sig::NewElement(document, FNamespaceURI, FBaseName + u"Properties");
    FXMLElement = element.get();
    sig::SetOptionalAttribute(element.get(), u"Id", Id);
    for (const auto& property : FItems) {
        std::unique_ptr<TBcXMLDOMElement> item = sig::NewElement(document, FNamespaceURI, FBaseName + u"Property");
        sig::SetOptionalAttribute(item.get(), u"Id", property->Id);
        // Target is written even when empty, unlike Id.
        item->SetAttribute(u"Target", property->Target);
        if (property->Element != nullptr) {
            for (TBcXMLDOMNode* c = property->Element->FirstChild(); c; c = c->NextSibling()) {
                // Deep copies made for the target document leave the source tree intact. Only
                // children are cloned; of the attributes, Id and Target come from the property's
                // fields.
                item->AppendChild(c->CloneNode(true, document));
            }
        }
        sig::AppendElement(element.get(), std::move(item), formatter);
    }
    return element;
}

}  // namespace esocial::engine
