#include "form/SignatureProfile.h"

#include <stdexcept>

#include "Drivers.h"
#include "ElXMLDOM.h"
#include "ElXMLKeyInfo.h"
#include "ElXMLReference.h"
#include "ElXMLSigner.h"
#include "XmlErrors.h"
#include "XmlTransforms.h"
#include "form/TfrmMain.h"
#include "signing/library/certdialog/CertificateDialog.h"

namespace belcora {

using namespace esocial::engine;
namespace cd = esocial::certdialog;

namespace {

std::unique_ptr<TElXMLReferenceList> makeReferences(TElXMLDOMNode* target) {
    auto reference = std::make_unique<TElXMLReference>();
    reference->DigestMethod = xdmSHA256;
    reference->TargetNode = target;
    reference->SetURI(u"");
    reference->TransformChain().Add(std::make_unique<TElXMLEnvelopedSignatureTransform>());
    auto c14n = std::make_unique<TElXMLC14NTransform>();
    c14n->SetCanonicalizationMethod(xcmCanon);
    reference->TransformChain().Add(std::move(c14n));
    auto references = std::make_unique<TElXMLReferenceList>();
    references->Add(std::move(reference));
    return references;
}

}  // namespace

bool signDocument(TfrmMain& form) {
    TElXMLDOMDocument& document = form.document();
    const auto& tree = form.tvXML();

    // The node to sign: the event root "eSocial", else "infoEmpregador". The form never selects
    // a node of its own, so a document with neither cannot be signed.
    int found = form.fncgetNode("eSocial", 0);
    if (found == 0) found = form.fncgetNode("infoEmpregador", 0);
    if (found == 0) throw EElXMLError("No node to sign: the document has no eSocial element.");
    // The reference's URI "" names the whole document, so its digest covers the document
    // element (which holds the node found above) whatever node was found: what the signature
    // claims is exactly what it covers.
    TElXMLDOMElement* root = document.DocumentElement();
    if (!root) throw EElXMLError("No node to sign: the document has no element.");
    if (form.fncgetNode("Id", 0) == 0) throw EElXMLError("The document has no Id node to sign.");

    auto references = makeReferences(root);
    TElXMLSigner signer;
    signer.SignatureType = xstEnveloped;
    signer.SetCanonicalizationMethod(xcmCanon);
    signer.SignatureMethodType = xmtSig;
    signer.SignatureMethod = xsmRSA_SHA256;
    signer.IncludeKey = true;
    signer.References = references.get();

    if (!cd::ensureApplication())
        throw std::runtime_error("no application object for the certificate dialog");
    cd::TfrmSelWinCert dialog;
    if (!cd::chooseCertificate(dialog, certificateRow())) return false;

    // Key information: the certificate alone (no key value, issuer-serial or subject name).
    TElXMLKeyInfoX509Data keyData;
    if (const auto* entry = dialog.chosenEntry()) {
        keyData.Certificate = entry->certificate;
        keyData.PrivateKey = dialog.store().PrivateKeyOf(static_cast<std::size_t>(dialog.chosenRow()));
        keyData.X509Parts = xkiCertificate;
        keyData.IncludeKeyValue = false;
        signer.KeyData = &keyData;
    }

    signer.ComputeReferenceDigests();
    signer.PrepareSignature();
    signer.SignatureData().NamespacePrefixes = u"#default";

    // The signature goes into the node at tree index 1: the document element.
    TElXMLDOMNode* holder = tree.size() > 1 ? tree[1].node : nullptr;
    if (holder && holder->NodeType() == ntDocument)
        holder = static_cast<TElXMLDOMDocument*>(holder)->DocumentElement();
    try {
        signer.WriteSignature(holder);
    } catch (const std::exception& e) {
        throw EElXMLError(std::string("Erro ao tentar salvar assinatura. (") + e.what() + ")");
    }
    form.prcAtualizaArvore();
    return signer.KeyData != nullptr;
}

}  // namespace belcora
