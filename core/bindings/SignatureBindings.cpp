/*
 * Declares the classes of an XML Signature element, from the signature itself down to its
 * references, transforms, key data and embedded objects. The tree is tied together by class name,
 * and TXMLTransformsType serves both references and retrieval methods. Single children are found
 * or appended by name, while repeated ones are reached through lists.
 */
#include "core/bindings/SignatureBindings.h"

#include "core/bindings/Decl.h"

namespace esocial::bindings {

using namespace esocial::decl;

const std::vector<TypeDecl>& signatureTypes() {
    // A non-empty third member names the item element that items() lists, and must match a
    // repeated child of the same class: from a Reference, get("Transforms").items() yields its
    // Transform elements. It also affects reading: an empty XPath or SPKISexp item reads as "",
    // while an empty KeyName item fails, as TXMLKeyInfoType is no collection type. The order of
    // children here does not place them in the document; callers must look up SignedInfo before
    // SignatureValue to get them in that order.
    static const std::vector<TypeDecl> types = {
        {"TXMLSignatureType",
         {attr("Id"), node("SignedInfo", "TXMLSignedInfoType"),
          node("SignatureValue", "TXMLSignatureValueType"), node("KeyInfo", "TXMLKeyInfoType"),
          list("Object", "TXMLObjectType")},
         {}},
        {"TXMLSignedInfoType",
         {attr("Id"), node("CanonicalizationMethod", "TXMLCanonicalizationMethodType"),
          node("SignatureMethod", "TXMLSignatureMethodType"), list("Reference", "TXMLReferenceType")},
         {}},
        {"TXMLCanonicalizationMethodType", {attr("Algorithm")}, {}},
        {"TXMLSignatureMethodType", {attr("Algorithm"), integer("HMACOutputLength")}, {}},
        {"TXMLReferenceType",
         {attr("Id"), attr("URI"), attr("Type"), node("Transforms", "TXMLTransformsType"),
          node("DigestMethod", "TXMLDigestMethodType"), text("DigestValue")},
         {}},
        // Collection types: the whole content is one repeated item element.
        {"TXMLTransformsType", {list("Transform", "TXMLTransformType")}, "Transform"},
        {"TXMLTransformType", {attr("Algorithm"), textList("XPath")}, "XPath"},
        {"TXMLDigestMethodType", {attr("Algorithm")}, {}},
        {"TXMLSignatureValueType", {attr("Id")}, {}},
        {"TXMLKeyInfoType",
         {attr("Id"), textList("KeyName"), list("KeyValue", "TXMLKeyValueType"),
          list("RetrievalMethod", "TXMLRetrievalMethodType"), list("X509Data", "TXMLX509DataType"),
          list("PGPData", "TXMLPGPDataType"), list("SPKIData", "TXMLSPKIDataType"), textList("MgmtData")},
         {}},
        {"TXMLKeyValueType",
         {node("DSAKeyValue", "TXMLDSAKeyValueType"), node("RSAKeyValue", "TXMLRSAKeyValueType")},
         {}},
        {"TXMLDSAKeyValueType",
         {text("P"), text("Q"), text("G"), text("Y"), text("J"), text("Seed"), text("PgenCounter")},
         {}},
        {"TXMLRSAKeyValueType", {text("Modulus"), text("Exponent")}, {}},
        {"TXMLRetrievalMethodType",
         {attr("URI"), attr("Type"), node("Transforms", "TXMLTransformsType")},
         {}},
        {"TXMLX509DataType",
         {list("X509IssuerSerial", "TXMLX509IssuerSerialType"), textList("X509SKI"),
          textList("X509SubjectName"), textList("X509Certificate"), textList("X509CRL")},
         {}},
        {"TXMLX509IssuerSerialType", {text("X509IssuerName"), integer("X509SerialNumber")}, {}},
        {"TXMLPGPDataType", {text("PGPKeyID"), text("PGPKeyPacket")}, {}},
        {"TXMLSPKIDataType", {textList("SPKISexp")}, "SPKISexp"},
        {"TXMLObjectType", {attr("Id"), attr("MimeType"), attr("Encoding")}, {}},
    };
    // Returned by reference to static data, since bound elements keep pointers to these entries.
    return types;
}

}  // namespace esocial::bindings
