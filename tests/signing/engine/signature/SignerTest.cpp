// The signer's settings, its errors and what it guarantees; the verifier's loading
// and removal.
#include <gtest/gtest.h>

#include "BcXMLSigErrors.h"
#include "SigDom.h"
#include "SignFixture.h"
#include "XmlTransforms.h"
#include "platform/crypto/CertStore.h"
#include "tests/support/ShellRun.h"

using namespace esocial::engine;
using namespace esocial::engine::test;
using namespace esocial::testsupport;

namespace {

// Signs small in-memory documents and checks the result from both sides. The signing path is
// fixed: references get a target, ComputeReferenceDigests fills in their digests, PrepareSignature
// checks the key data, and WriteSignature places the Signature element. The signer holds plain
// pointers to the reference list and the key data, so both must live as long as it is used.
// Results are read back through a verifier, which loads a signature, exposes its settings,
// validates it and can remove it again. Failures are compared by message text through ErrorOf, and
// xmlsec1 serves as a second opinion where it is installed.
const std::string kDoc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><eSocial xmlns=\"urn:e\"><evt Id=\"E1\"><v>1</v></evt></eSocial>";

// Builds the whole-document reference used for enveloped signatures. The order of the transforms
// matters: the enveloped-signature transform works on nodes, while C14N turns nodes into bytes, so
// it has to come last.
std::unique_ptr<TBcXMLReference> ProfileReference(TBcXMLDOMNode* target) {
    auto reference = std::make_unique<TBcXMLReference>();
    reference->DigestMethod = xdmSHA256;
    reference->TargetNode = target;
    // Setting an empty URI is not the same as leaving it unset: it makes the reference carry
    // URI="", which stands for the whole document, instead of having no URI attribute.
    reference->SetURI(u"");
    reference->TransformChain().Add(std::make_unique<TBcXMLEnvelopedSignatureTransform>());
    reference->TransformChain().Add(std::make_unique<TBcXMLC14NTransform>());
    return reference;
}

// Keeps everything one signing needs in a single object. The signer points at the sibling members
// references and keyData, and the reference points into document, so an instance must be used
// where it was built. Member order matters too: the signer is destroyed first and the document
// last.
struct SignerSetup {
    std::unique_ptr<TBcXMLDOMDocument> document = Parse(kDoc);
    TBcXMLReferenceList references;
    TBcXMLKeyInfoX509Data keyData;
    TBcXMLSigner signer;
    explicit SignerSetup(const TestIdentity& id) {
        references.Add(ProfileReference(document->DocumentElement()));
        keyData.Certificate = id.certificate;
        // The key may be null here. Nothing complains until PrepareSignature runs, which the
        // keyless cases rely on.
        keyData.PrivateKey = id.key;
        signer.SignatureType = xstEnveloped;
        signer.SignatureMethod = xsmRSA_SHA256;
        signer.References = &references;
        signer.KeyData = &keyData;
    }
};

}  // namespace

// Pins the defaults of a new signer, then the errors for key data that does not suit the method. A
// new signer is detached and set to DSS, so a test that signs with RSA has to choose the method
// itself.
TEST(Signer, SettingsAndKeyErrors) {
    TestPki& pki = TestPki::Shared();
    TBcXMLSigner signer;
    EXPECT_EQ(signer.CanonicalizationMethod(), xcmCanon);
    EXPECT_EQ(signer.SignatureType, xstDetached);
    EXPECT_EQ(signer.SignatureMethod, xsmDSS);
    // A refused setting must not stick: the line after this one checks that the earlier method is
    // still in force.
    EXPECT_EQ(ErrorOf([&] { signer.SetCanonicalizationMethod(xcmNone); }), "No canonicalization method used.");
    EXPECT_EQ(signer.CanonicalizationMethod(), xcmCanon);
    // This signer has neither references nor key data, and the missing key data is what gets
    // reported.
    EXPECT_EQ(ErrorOf([&] { signer.PrepareSignature(); }), "No key data available.");

    TestIdentity rsa = pki.Signer();
    TestIdentity ec = pki.NonRsa();
    // Pairs a usable RSA certificate with a null key, so the missing key is the only reason for
    // the refusal.
    TestIdentity keyless{rsa.certificate, nullptr};
    struct Case {
        const char* what;
        const TestIdentity* identity;
        TBcXMLSignatureMethod method;
        const char* error;
    };
    // Each row changes one thing against the good one: the kind of key, the presence of the
    // private key, or the method. The same RSA identity fails with xsmDSS and passes with
    // xsmRSA_SHA256, so the check compares key and method, not the key alone.
    const Case cases[] = {
        {"non-RSA certificate", &ec, xsmRSA_SHA256, "RSA key data expected."},
        {"certificate without private key", &keyless, xsmRSA_SHA256, kMsgNoPrivateKey},
        {"RSA key for DSS", &rsa, xsmDSS, "DSA key data expected."},
        {"good", &rsa, xsmRSA_SHA256, "(no error)"},
    };
    for (const Case& c : cases) {
        SignerSetup s(*c.identity);
        s.signer.SignatureMethod = c.method;
        // Called outside ErrorOf, so it has to succeed in every row, even with a key that cannot
        // sign. Digests need no key; the key is judged in PrepareSignature.
        s.signer.ComputeReferenceDigests();
        EXPECT_EQ(ErrorOf([&] { s.signer.PrepareSignature(); }), c.error) << c.what;
    }
}

// Takes certificates through the certificate store instead of straight from the test PKI, so that
// opened entries are shown to work as signer input.
TEST(Signer, KeylessAndExpiredCertificatesFromTheStore) {
    TestPki& pki = TestPki::Shared();
    TestStore store;
    TestIdentity expired = pki.Expired(), keyless = pki.Signer();
    // The indexes used below depend on this layout: entry 0 is the expired identity with its key,
    // entry 1 the certificate stored without one.
    store.AddPkcs12("1.pfx", expired);
    store.AddCertificateOnly("2.pem", keyless);
    esocial::crypto::CertStore opened = esocial::crypto::CertStore::Open(store.Folder());

    // An expired certificate still signs (the dialog warns before); xmlsec1 then refuses it.
    SignerSetup s(TestIdentity{opened.At(0).certificate, opened.PrivateKeyOf(0)});
    // None of these three calls is wrapped in ErrorOf, so an expiry check that threw in any of
    // them would fail the test.
    s.signer.ComputeReferenceDigests();
    s.signer.PrepareSignature();
    s.signer.WriteSignature(s.document->DocumentElement());
    EXPECT_EQ(CountSignatures(s.document.get()), 1);

    // The key is passed as null directly instead of being asked of the store, so this exercises
    // the signer's own check.
    SignerSetup k(TestIdentity{opened.At(1).certificate, nullptr});
    k.signer.ComputeReferenceDigests();
    EXPECT_EQ(ErrorOf([&] { k.signer.PrepareSignature(); }), kMsgNoPrivateKey);
    // The refusal comes before WriteSignature is reached, so the document has gained no Signature
    // element.
    EXPECT_EQ(CountSignatures(k.document.get()), 0);
}

// A reference can fail at two moments: while the digests are computed, or, if its target may still
// appear with the signature, when the signature is written. Both must end in an error, even though
// the first reference in the list is good.
TEST(Signer, EveryFailingReferenceIsAnError) {
    TestIdentity id = TestPki::Shared().Signer();
    {
        // A reference that waits for the written signature but whose target is not there.
        SignerSetup s(id);
        // This reference has a URI and a type but no target node. ComputeReferenceDigests and
        // PrepareSignature let it through, and the failure shows up only in WriteSignature.
        auto pending = std::make_unique<TBcXMLReference>();
        pending->SetURI(u"#missing");
        pending->Type = u"http://www.w3.org/2000/09/xmldsig#Object";
        s.references.Add(std::move(pending));
        s.signer.ComputeReferenceDigests();
        s.signer.PrepareSignature();
        std::string message = ErrorOf([&] { s.signer.WriteSignature(s.document->DocumentElement()); });
        EXPECT_NE(message.find("Reference digest failed"), std::string::npos) << message;
        // The message has to name the URI, since with several references in the list the bare
        // failure would not tell which one is meant.
        EXPECT_NE(message.find("#missing"), std::string::npos) << message;
    }
    {
        // A reference with nothing to digest fails at once.
        SignerSetup s(id);
        // Without URI, type or target there is nothing to wait for, so this one is refused in the
        // first step, unlike the pending reference above.
        s.references.Add(std::make_unique<TBcXMLReference>());
        EXPECT_EQ(ErrorOf([&] { s.signer.ComputeReferenceDigests(); }), "Reference require context.");
    }
}

// Checks where an enveloped signature is inserted: straight after the last element, with any
// trailing white space staying behind it. The closing tag of the root therefore keeps its
// indentation.
TEST(Signer, SignatureGoesAfterTheLastElementOrBeforeTrailingSpace) {
    TestIdentity id = TestPki::Shared().Signer();
    for (const char* tail : {"", "\n  "}) {
        auto document = Parse(std::string("<r><a/>") + tail + "</r>");
        SignDocument(document.get(), id);
        TBcXMLDOMElement* root = document->DocumentElement();
        // An empty tail gives the children a, Signature, so the signature is the last child. With
        // a line feed and two spaces they are a, Signature, text, so it is the one before the
        // last. *tail is the terminating zero, hence false, for the empty string.
        TBcXMLDOMNode* signature = *tail ? root->LastChild()->PreviousSibling() : root->LastChild();
        EXPECT_TRUE(sig::IsSigElement(signature, u"Signature")) << "tail " << tail;
        EXPECT_EQ(signature->PreviousSibling()->LocalName(), u"a");
    }
}

// A document that refers to an entity it does not declare has no canonical form: signing it is
// refused with the reason, and the document is left unsigned.
TEST(Signer, UndeclaredEntityIsRefused) {
    TestIdentity id = TestPki::Shared().Signer();
    // The parameter-entity reference %p; is what lets this document parse: XML then no longer
    // treats an undeclared general entity as a well-formedness error. Without it Parse could
    // reject &x; and the signer would never be reached.
    auto document = Parse("<!DOCTYPE eSocial [<!ENTITY % p \"\">%p;]><eSocial xmlns=\"urn:e\"><v>&x;</v></eSocial>");
    EXPECT_EQ(ErrorOf([&] { SignDocument(document.get(), id); }),
              "Entity [x] is not declared in the document: its replacement text is unknown, so the document has "
              "no canonical form");
    // The error must come before anything is inserted, so that a refused document is not left half
    // signed.
    EXPECT_EQ(CountSignatures(document.get()), 0);
}

// The serial has 38 decimal digits and needs 127 bits, so any step that passed it through a 64-bit
// integer would change it.
TEST(Signer, SerialNumberOfAnySizeInFullKeyInfoVerifies) {
    CertificateOptions options;
    options.serialDecimal = "98765432109876543210987654321098765432";
    TestIdentity id = TestPki::Shared().Issue(options);
    auto document = Parse(kDoc);
    // The single initializer sets fullKeyInfo; the method keeps its default of RSA-SHA256. Full
    // key information is needed because the serial number and the key value are written only then.
    SignDocument(document.get(), id, SignOptions{true});
    std::string saved = Save(document.get());
    EXPECT_EQ(TextOf(saved, "X509SerialNumber"), "98765432109876543210987654321098765432");
    EXPECT_NE(saved.find("<RSAKeyValue>"), std::string::npos);
    // The outside check runs only where xmlsec1 can be started. The checks above it count in
    // either case.
    if (RunShell("xmlsec1 --version").status == 0) {
        EXPECT_EQ(XmlsecVerify(saved).status, 0) << saved;
    }
}

// Signs with a shared secret instead of a certificate. With SignatureMethodType set to xmtMAC the
// algorithm comes from MACMethod, and both sides need the same symmetric key data.
TEST(Signer, KeyedHashSignature) {
    auto document = Parse(kDoc);
    TBcXMLReferenceList references;
    references.Add(ProfileReference(document->DocumentElement()));
    TBcXMLKeyInfoSymmetricData key;
    key.Key = "segredo compartilhado";
    TBcXMLSigner signer;
    signer.SignatureType = xstEnveloped;
    signer.SignatureMethodType = xmtMAC;
    signer.MACMethod = xmmHMAC_SHA256;
    signer.References = &references;
    signer.KeyData = &key;
    signer.ComputeReferenceDigests();
    signer.PrepareSignature();
    signer.WriteSignature(document->DocumentElement());
    TBcXMLDOMElement* method = FindSigChild(FindSigChild(FindElementNS(document.get(), u"Signature", sig::kDsigNs), u"SignedInfo"),
                                            u"SignatureMethod");
    EXPECT_EQ(method->GetAttribute(u"Algorithm"), u"http://www.w3.org/2001/04/xmldsig-more#hmac-sha256");
    // The length is written out even though it is the full one: SHA-256 gives 32 bytes, which is
    // 256 bits.
    EXPECT_EQ(GetElementText(FindSigChild(method, u"HMACOutputLength")), u"256");

    TBcXMLVerifier verifier;
    verifier.LoadSignatureElement(document->DocumentElement());
    // The expected values are not set on the verifier by the test; loading takes them from the
    // SignatureMethod element.
    EXPECT_EQ(verifier.SignatureMethodType, xmtMAC);
    EXPECT_EQ(verifier.MACMethod, xmmHMAC_SHA256);
    verifier.KeyData = &key;
    EXPECT_TRUE(verifier.ValidateSignature());
    // The same loaded signature is validated again with another secret. A wrong key gives false,
    // not an exception, and the key data can be exchanged without loading again.
    TBcXMLKeyInfoSymmetricData wrong;
    wrong.Key = "outro";
    verifier.KeyData = &wrong;
    EXPECT_FALSE(verifier.ValidateSignature());

    // Only the kind of key data is wrong here. The RSA data is empty and there are no references,
    // yet the mismatch with the MAC type is what gets reported.
    TBcXMLSigner rsaKeyForMac;
    rsaKeyForMac.SignatureMethodType = xmtMAC;
    TBcXMLKeyInfoRSAData rsa;
    rsaKeyForMac.KeyData = &rsa;
    EXPECT_EQ(ErrorOf([&] { rsaKeyForMac.PrepareSignature(); }), "HMAC key data expected.");
}

// Follows one verifier through its states: nothing loaded, loaded, detached, and then a failed
// load of an unsigned document. DetachSignature works once per load.
TEST(Verifier, LoadsAndRemovesAnEnvelopedSignature) {
    TestIdentity id = TestPki::Shared().Signer();
    auto document = Parse(kDoc);
    // Kept for a comparison byte by byte after the removal, which also covers white space and
    // namespace declarations.
    const std::string before = Save(document.get());
    SignDocument(document.get(), id);

    TBcXMLVerifier verifier;
    EXPECT_EQ(ErrorOf([&] { verifier.LoadSignatureElement(nullptr); }), "No XML element available.");
    EXPECT_EQ(ErrorOf([&] { verifier.DetachSignature(); }), "Signature not loaded or already removed.");
    verifier.LoadSignatureElement(document->DocumentElement());
    EXPECT_EQ(verifier.PlacementFlags, xspEnveloped);
    EXPECT_EQ(verifier.CanonicalizationMethod, xcmCanon);
    EXPECT_EQ(verifier.SignatureMethodType, xmtSig);
    EXPECT_EQ(verifier.SignatureMethod, xsmRSA_SHA256);
    ASSERT_NE(verifier.LoadedReferences(), nullptr);
    ASSERT_EQ(verifier.LoadedReferences()->Count(), 1);
    TBcXMLReference* reference = verifier.LoadedReferences()->Item(0);
    // URIPresent separates URI="" from an absent attribute; the text alone is empty in both cases.
    EXPECT_TRUE(reference->URIPresent);
    EXPECT_EQ(reference->URI, u"");
    EXPECT_EQ(reference->DigestMethod, xdmSHA256);
    EXPECT_EQ(reference->TransformChain().Count(), 2);
    EXPECT_FALSE(verifier.SignedBytes().empty());
    // These are the canonical bytes the signature value covers. C14N writes the namespace
    // inherited from Signature on SignedInfo, since that is where the output starts. The closing
    // bracket right after it also shows that no second prefix such as ds is in scope, as the
    // "#default" list demands.
    EXPECT_TRUE(verifier.SignedBytes().starts_with("<SignedInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"));
    // The certificate is item 0 because this profile writes no KeyValue ahead of it. The cast
    // gives null for any other kind of item, which the next line catches.
    auto* x509 = dynamic_cast<TBcXMLKeyInfoX509Data*>(verifier.SignatureData().KeyInfo().Item(0));
    ASSERT_NE(x509, nullptr);
    EXPECT_TRUE(*x509->Certificate == id.certificate);

    verifier.DetachSignature();
    EXPECT_EQ(CountSignatures(document.get()), 0);
    EXPECT_EQ(Save(document.get()), before);
    // Detaching cleared the loaded state, so the second call gets the same error as a verifier
    // that never loaded anything.
    EXPECT_EQ(ErrorOf([&] { verifier.DetachSignature(); }), "Signature not loaded or already removed.");

    // The used verifier is given a document without a signature. It has to report that, not fall
    // back on what it loaded before.
    auto unsigned_ = Parse(kDoc);
    EXPECT_EQ(ErrorOf([&] { verifier.LoadSignatureElement(unsigned_->DocumentElement()); }), "Invalid XML element.");
}

// Here the signature wraps the signed element instead of sitting inside it. WriteSignature puts
// the signature in the element's place, and DetachSignature has to reverse that.
TEST(Verifier, EnvelopingSignatureAndItsRemoval) {
    TestIdentity id = TestPki::Shared().Signer();
    auto document = Parse("<r><data Id=\"d1\">conteúdo</data></r>");
    TBcXMLReferenceList references;
    auto reference = std::make_unique<TBcXMLReference>();
    reference->DigestMethod = xdmSHA256;
    reference->SetURI(u"#d1");
    reference->TargetNode = document->DocumentElement()->FirstChild();
    // No enveloped-signature transform is needed, because the signature is not part of the data
    // element it covers.
    reference->TransformChain().Add(std::make_unique<TBcXMLC14NTransform>());
    references.Add(std::move(reference));
    TBcXMLKeyInfoX509Data keyData;
    keyData.Certificate = id.certificate;
    keyData.PrivateKey = id.key;
    TBcXMLSigner signer;
    signer.SignatureType = xstEnveloping;
    signer.SignatureMethod = xsmRSA_SHA256;
    signer.References = &references;
    signer.KeyData = &keyData;
    signer.ComputeReferenceDigests();  // taken again from the copy inside the signature
    signer.PrepareSignature();
    // For this type the argument is the element to be wrapped, not the parent that receives the
    // signature. The returned node is the Signature now standing where data was.
    TBcXMLDOMNode* handed = signer.WriteSignature(document->DocumentElement()->FirstChild());
    EXPECT_TRUE(sig::IsSigElement(handed, u"Signature"));
    EXPECT_EQ(document->DocumentElement()->FirstChild(), handed);
    EXPECT_FALSE(references.Item(0)->DigestValue.empty());

    TBcXMLVerifier verifier;
    verifier.LoadSignatureElement(document->DocumentElement());
    EXPECT_EQ(verifier.PlacementFlags, xspEnveloping);
    EXPECT_TRUE(verifier.ValidateReferences());
    EXPECT_TRUE(verifier.ValidateSignature());
    verifier.DetachSignature();
    // The signed content is back where the signature stood. (The document model gives unprefixed
    // content copied under the signature's default namespace that namespace, so it comes back
    // declaring it.)
    TBcXMLDOMNode* back = document->DocumentElement()->FirstChild();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->LocalName(), u"data");
    // With no sibling left, nothing of the signature remains next to the restored element.
    EXPECT_EQ(back->NextSibling(), nullptr);
    EXPECT_EQ(static_cast<TBcXMLDOMElement*>(back)->GetAttribute(u"Id"), u"d1");
    EXPECT_EQ(GetElementText(static_cast<TBcXMLDOMElement*>(back)), u"conteúdo");
}

// Signs bytes that belong to no XML document. Only the signature value is validated at the end,
// not the reference, because the verifier is never given the outside data.
TEST(Verifier, DetachedSignatureOfOutsideData) {
    TestIdentity id = TestPki::Shared().Signer();
    TBcXMLReferenceList references;
    auto reference = std::make_unique<TBcXMLReference>();
    reference->SetURI(u"http://example.org/lote.xml");
    // The digest is taken from the bytes handed over here, while the URI is what the signature
    // records about them.
    reference->SetTargetData("dados de fora");
    references.Add(std::move(reference));
    TBcXMLKeyInfoX509Data keyData;
    keyData.Certificate = id.certificate;
    keyData.PrivateKey = id.key;
    TBcXMLSigner signer;
    signer.SignatureMethod = xsmRSA_SHA1;
    signer.References = &references;
    signer.KeyData = &keyData;
    // A null target is an error for an enveloped signature, which needs an element to go into,
    // whereas the detached signer below accepts it.
    EXPECT_EQ(ErrorOf([&] {
                  TBcXMLSigner enveloped;
                  enveloped.SignatureType = xstEnveloped;
                  enveloped.WriteSignature(nullptr);
              }),
              "No XML element available.");
    signer.ComputeReferenceDigests();
    signer.PrepareSignature();
    // The signature type was left at its default, detached. There is no document to insert into,
    // so the returned node is the only way to reach the signature.
    TBcXMLDOMNode* signature = signer.WriteSignature(nullptr);
    ASSERT_NE(signature, nullptr);
    TBcXMLVerifier verifier;
    // The Signature element itself is passed, not an element that contains it, and loading accepts
    // that as well.
    verifier.LoadSignatureElement(static_cast<TBcXMLDOMElement*>(signature));
    EXPECT_EQ(verifier.PlacementFlags, xspDetached);
    EXPECT_TRUE(verifier.ValidateSignature());
}

// Layout must not break the signature. White space inside SignedInfo is part of its canonical
// form, so the signed bytes and the written element have to contain exactly the same line feeds
// and blanks.
TEST(Signer, FormatterEventsLayOutTheSignature) {
    TestIdentity id = TestPki::Shared().Signer();
    auto document = Parse(kDoc);
    TBcXMLReferenceList references;
    references.Add(ProfileReference(document->DocumentElement()));
    TBcXMLKeyInfoX509Data keyData;
    keyData.Certificate = id.certificate;
    keyData.PrivateKey = id.key;
    // Limits the key information to the certificate; by default the issuer, the subject and the
    // key value would be written too.
    keyData.X509Parts = xkiCertificate;
    keyData.IncludeKeyValue = false;
    TBcXMLSigner signer;
    signer.SignatureType = xstEnveloped;
    signer.SignatureMethod = xsmRSA_SHA256;
    signer.References = &references;
    signer.KeyData = &keyData;
    std::vector<std::string> texts;
    // Indents by two blanks per level: at level 2, start is a line feed and four blanks, while end
    // is a bare line feed.
    signer.OnFormatElement = [](TBcXMLFormatter&, TBcXMLDOMElement*, int level, const std::u16string&,
                                std::u16string& start, std::u16string& end) {
        start = u"\n" + std::u16string(static_cast<std::size_t>(level) * 2, u' ');
        end = u"\n";
    };
    // Leaves the text unchanged and only notes where each call came from and whether it carries
    // Base64.
    signer.OnFormatText = [&](TBcXMLFormatter&, std::u16string&, TBcXMLTextType type, int, const std::u16string& path) {
        texts.push_back(Utf8(path) + (type == ttBase64 ? " base64" : " text"));
    };
    signer.ComputeReferenceDigests();
    signer.PrepareSignature();
    // The prefix list is set after PrepareSignature here, while the test that signs twice sets it
    // before the first step. The signature has to verify in both orders.
    signer.SignatureData().NamespacePrefixes = u"#default";
    signer.WriteSignature(document->DocumentElement());
    std::string saved = Save(document.get());
    EXPECT_NE(saved.find("<SignedInfo>\n"), std::string::npos) << saved;
    bool digestSeen = false;
    // The formatter's path names elements with the ds prefix, although the saved document, written
    // in the default namespace, has none.
    for (const std::string& t : texts) digestSeen = digestSeen || (t.find("ds:DigestValue") != std::string::npos && t.ends_with("base64"));
    EXPECT_TRUE(digestSeen);
    if (RunShell("xmlsec1 --version").status == 0) {
        EXPECT_EQ(XmlsecVerify(saved).status, 0) << saved;
    }
    TBcXMLVerifier verifier;
    // Verifies a document parsed from the saved bytes, not the tree in memory, so the layout also
    // has to survive saving and parsing.
    auto reread = Parse(saved);
    verifier.LoadSignatureElement(reread->DocumentElement());
    EXPECT_TRUE(verifier.ValidateReferences());
    EXPECT_TRUE(verifier.ValidateSignature());
}

// An element called Signature in another namespace is plain content. It must neither be taken for
// an earlier signature nor be removed.
TEST(Signer, ForeignSignatureElementsAreLeftAlone) {
    TestIdentity id = TestPki::Shared().Signer();
    auto document = Parse("<r xmlns=\"urn:e\"><Signature xmlns=\"urn:other\">x</Signature><a Id=\"1\"/></r>");
    SignDocument(document.get(), id);
    // Signing again replaces the first signature, so the count stays at one while the foreign
    // element keeps its place as first child.
    SignDocument(document.get(), id);
    EXPECT_EQ(CountSignatures(document.get()), 1);
    EXPECT_EQ(document->DocumentElement()->FirstChild()->NamespaceURI(), u"urn:other");
    std::string saved = Save(document.get());
    if (RunShell("xmlsec1 --version").status == 0) {
        EXPECT_EQ(XmlsecVerify(saved).status, 0) << saved;
    }
}

// Reuses one signer, with its references and key data, for a second signature. All three steps are
// repeated, because the digests and the signature value belong to one round.
TEST(Signer, OneSignerSignsTheSameDocumentTwice) {
    TestIdentity id = TestPki::Shared().Signer();
    SignerSetup s(id);
    s.signer.SignatureData().NamespacePrefixes = u"#default";
    // In the second round the document already contains the first signature. The new digest must
    // not count it, and WriteSignature must replace it; otherwise the count or the validation
    // below would fail.
    for (int round = 0; round < 2; ++round) {
        s.signer.ComputeReferenceDigests();
        s.signer.PrepareSignature();
        s.signer.WriteSignature(s.document->DocumentElement());
    }
    EXPECT_EQ(CountSignatures(s.document.get()), 1);
    TBcXMLVerifier verifier;
    verifier.LoadSignatureElement(s.document->DocumentElement());
    EXPECT_TRUE(verifier.ValidateReferences());
    EXPECT_TRUE(verifier.ValidateSignature());
    if (RunShell("xmlsec1 --version").status == 0) {
        std::string saved = Save(s.document.get());
        EXPECT_EQ(XmlsecVerify(saved).status, 0) << saved;
    }
}

// Shows that the public key in KeyValue is enough to check the signature value. No KeyData is set
// on the verifier, so the key has to come from the loaded KeyInfo.
TEST(Verifier, SignatureValueCheckedWithTheKeyValueAlone) {
    TestIdentity id = TestPki::Shared().Signer();
    auto document = Parse(kDoc);
    SignDocument(document.get(), id, SignOptions{true});
    TBcXMLDOMElement* keyInfo = FindSigChild(FindElementNS(document.get(), u"Signature", sig::kDsigNs), u"KeyInfo");
    ASSERT_NE(keyInfo, nullptr);
    // KeyInfo lies outside SignedInfo, so removing a part of it leaves the signature value valid.
    // It has to happen before loading, as the verifier reads the key information then.
    keyInfo->RemoveChild(FindSigChild(keyInfo, u"X509Data"));
    TBcXMLVerifier verifier;
    verifier.LoadSignatureElement(document->DocumentElement());
    EXPECT_TRUE(verifier.ValidateSignature());
    EXPECT_EQ(verifier.KeyMaterial().kind, TBcXMLKeyMaterial::RSA);
    EXPECT_FALSE(verifier.KeyMaterial().certificate.has_value());
}

namespace {

const std::string kRsaSha224 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha224";
const std::string kRsaRipemd160 = "http://www.w3.org/2001/04/xmldsig-more#rsa-ripemd160";
const std::string kHmacSha256 = "http://www.w3.org/2001/04/xmldsig-more#hmac-sha256";

// An enveloped signature template over the whole document, for xmlsec1 to fill in; `object`
// goes into the signature after SignatureValue (with a second reference to it when given).
std::string Template(const std::string& method, const std::string& methodContent, const std::string& object = "") {
    // The reference points at "#obj", so an object passed in must carry Id="obj", as the manifest
    // below does.
    const std::string objectReference =
        object.empty() ? ""
                       : "<Reference URI=\"#obj\" Type=\"http://www.w3.org/2000/09/xmldsig#Object\">"
                         "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><DigestValue/></Reference>";
    // The empty DigestValue and SignatureValue elements are the places xmlsec1 fills. The root's
    // namespace urn:r matters as well, since the command line names the element v by it.
    return "<r xmlns=\"urn:r\"><v Id=\"d\">1</v><Signature xmlns=\"" + kDsig +
           "\"><SignedInfo><CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
           "<SignatureMethod Algorithm=\"" + method + "\">" + methodContent +
           "</SignatureMethod><Reference URI=\"\"><Transforms><Transform Algorithm=\"" + kDsig +
           "enveloped-signature\"/></Transforms><DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"
           "<DigestValue/></Reference>" + objectReference + "</SignedInfo><SignatureValue/>" + object +
           "</Signature></r>";
}

// What xmlsec1 makes of the template, with the test signer's key or the HMAC key "segredo".
std::string XmlsecSign(const std::string& tmpl, bool hmac) {
    TestIdentity id = TestPki::Shared().Signer();
    TempFolder temp;
    // Owner-only access, because one of the files is a private key.
    const auto rw = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    WriteFile(temp / "key.pem", id.KeyPem(), rw);
    // The file is read as raw key bytes, so a line feed at the end would become part of the key
    // and the verifier's "segredo" would no longer match.
    WriteFile(temp / "hmac.bin", "segredo", rw);
    WriteFile(temp / "tmpl.xml", tmpl, rw);
    const std::string key = hmac ? "--hmackey " + (temp / "hmac.bin").string() : "--privkey-pem " + (temp / "key.pem").string();
    // Without a DTD, xmlsec1 does not know which attributes are IDs, so both elements are declared
    // by namespace and name for "#obj" and "#d" to resolve. The result is printed only if signing
    // succeeded.
    ShellResult r = RunShell("xmlsec1 --sign --id-attr:Id " + kDsig + ":Object --id-attr:Id urn:r:v " + key + " --output " + (temp / "out.xml").string() + " " +
                             (temp / "tmpl.xml").string() + " && cat " + (temp / "out.xml").string());
    // An ASSERT is not possible in a function that returns a value, so a failure is recorded here
    // and the output is still returned.
    EXPECT_EQ(r.status, 0) << r.output;
    return r.output;
}

}  // namespace

// Signatures that xmlsec1 makes with the other methods of the tables, and a manifest whose
// transforms this engine does not run: each loads, and verifies with the right key.
TEST(Verifier, SignaturesMadeElsewhereWithOtherMethods) {
    // Every signature below is made by xmlsec1, so the whole test is skipped without it, not just
    // a final check.
    if (RunShell("command -v xmlsec1").status != 0) GTEST_SKIP() << "xmlsec1 is not installed";
    TestIdentity id = TestPki::Shared().Signer();
    // Neither manifest digest can match: AA== holds one byte, while SHA-256 gives 32. Validation
    // still succeeds, because only the references in SignedInfo count and the manifest is covered
    // as content of the Object.
    const std::string xpathManifest =
        "<Object Id=\"obj\"><Manifest><Reference URI=\"#d\"><Transforms><Transform "
        "Algorithm=\"http://www.w3.org/TR/1999/REC-xpath-19991116\"><XPath>self::text()</XPath></Transform>"
        "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><DigestValue>AA==</DigestValue>"
        "</Reference><Reference URI=\"#d\"><Transforms><Transform Algorithm=\"http://www.w3.org/TR/1999/REC-xslt-19991116\">"
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:output method=\"text\"/>"
        "<xsl:template match=\"/\">x</xsl:template></xsl:stylesheet></Transform></Transforms><DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"
        "<DigestValue>AA==</DigestValue></Reference></Manifest></Object>";
    const struct {
        const char* what;
        std::string tmpl;
        bool hmac;
        // Compared only for the rows that use a key pair; the value in the HMAC row has no effect.
        TBcXMLSignatureMethod method;
    } cases[] = {
        {"RSA-SHA224", Template(kRsaSha224, ""), false, xsmRSA_SHA224},
        {"RSA-RIPEMD160", Template(kRsaRipemd160, ""), false, xsmRSA_RIPEMD160},
        {"HMAC-SHA256 cut to 128 bits", Template(kHmacSha256, "<HMACOutputLength>128</HMACOutputLength>"), true, xsmDSS},
        {"manifest with XPath and XSLT transforms", Template(kRsaSha224, "", xpathManifest), false, xsmRSA_SHA224},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string signedXml = XmlsecSign(c.tmpl, c.hmac);
        auto document = Parse(signedXml);
        TBcXMLVerifier verifier;
        TBcXMLKeyInfoX509Data certificate;
        certificate.Certificate = id.certificate;
        TBcXMLKeyInfoSymmetricData secret;
        secret.Key = "segredo";
        // The two branches have unrelated pointer types, so one is cast to the common base to give
        // the expression a type.
        verifier.KeyData = c.hmac ? static_cast<TBcXMLKeyInfoData*>(&secret) : &certificate;
        EXPECT_EQ(ErrorOf([&] { verifier.LoadSignatureElement(document->DocumentElement()); }), "(no error)");
        if (!c.hmac) {
            EXPECT_EQ(verifier.SignatureMethod, c.method);
        }
        std::vector<std::string> failures;
        EXPECT_TRUE(verifier.ValidateReferences(&failures)) << (failures.empty() ? "" : failures[0]);
        EXPECT_TRUE(verifier.ValidateSignature());
    }

    // A cut HMAC is compared over its length; lengths under 80 bits or half the hash are refused.
    const std::string cut = XmlsecSign(Template(kHmacSha256, "<HMACOutputLength>128</HMACOutputLength>"), true);
    auto withLength = [&](const std::string& length) {
        std::string xml = cut;
        // Changes the first "128", which is the HMACOutputLength, as it stands ahead of the digest
        // and signature values. The edit alters SignedInfo too, so the test below looks for the
        // error about the length, not for a mere false.
        xml.replace(xml.find("128"), 3, length);
        return xml;
    };
    TBcXMLKeyInfoSymmetricData secret;
    secret.Key = "segredo";
    // 40 and 72 are below 80 bits. 120 is above that limit but below half of the 256-bit hash,
    // which is 128, so it shows that the second limit applies on its own.
    for (const char* length : {"40", "72", "120"}) {
        SCOPED_TRACE(length);
        auto document = Parse(withLength(length));
        TBcXMLVerifier verifier;
        verifier.KeyData = &secret;
        verifier.LoadSignatureElement(document->DocumentElement());
        EXPECT_NE(ErrorOf([&] { verifier.ValidateSignature(); }).find("HMACOutputLength"), std::string::npos);
    }
    // With a permitted length, a wrong key is an ordinary negative result, not an error.
    secret.Key = "outro";
    auto document = Parse(cut);
    TBcXMLVerifier verifier;
    verifier.KeyData = &secret;
    verifier.LoadSignatureElement(document->DocumentElement());
    EXPECT_FALSE(verifier.ValidateSignature());
}
