// The signing profile end to end, checked with xmlsec1 as the independent verifier.
#include <gtest/gtest.h>

#include "BcXMLSigErrors.h"
#include "SigDom.h"
#include "SignFixture.h"
#include "tests/support/ShellRun.h"
#include "tests/support/SignatureTemplate.h"

using namespace esocial::engine;
using namespace esocial::engine::test;
using namespace esocial::testsupport;
namespace fs = std::filesystem;

namespace {

// Kept apart from the event text so that each case can choose whether the source opens with a
// declaration, a byte-order mark, both or neither.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const std::string kBom = "\xEF\xBB\xBF";
const std::string kNs = "http://www.esocial.gov.br/schema/evt/evtTSVInicio/v02_04_01";

// One line with no white space between elements, so the signature here has no indentation to deal
// with. The name goes into the markup unescaped, so it must not hold characters such as & or <.
std::string Event(const std::string& name = "JOAO DA SILVA") {
    return "<eSocial xmlns=\"" + kNs +
           "\"><evtTSVInicio Id=\"ID1123456780000002017010112000000001\"><ideEvento><indRetif>1</indRetif>"
           "<tpAmb>2</tpAmb></ideEvento><trabalhador><cpfTrab>12345678909</cpfTrab><nmTrab>" +
           name + "</nmTrab></trabalhador></evtTSVInicio></eSocial>";
}

// XML parsing turns CR LF into LF before canonicalization. If our DOM kept the CR, canonical XML
// would write it as a character reference and the digest would no longer match the one xmlsec1
// computes.
std::string IndentedCrLf() {
    return kDecl + "\r\n<eSocial xmlns=\"" + kNs +
           "\">\r\n  <evtTSVInicio Id=\"ID1123456780000002017010112000000001\">\r\n    <ideEvento>\r\n"
           "      <indRetif>1</indRetif>\r\n    </ideEvento>\r\n    <trabalhador>\r\n      <nmTrab>JOAO</nmTrab>\r\n"
           "    </trabalhador>\r\n  </evtTSVInicio>\r\n</eSocial>\r\n";
}

// Probes for the tool by running it: a nonzero exit status counts as not installed.
bool Skip() { return RunShell("xmlsec1 --version").status != 0; }

}  // namespace

TEST(SignatureProfile, SignedEventsVerifyWithXmlsec) {
    if (Skip()) GTEST_SKIP() << "xmlsec1 is not installed";
    TestIdentity signer = TestPki::Shared().Signer();
    struct Case {
        const char* what;
        std::string source;
        // Number of sign and save rounds; with 2, the second round starts from bytes that already
        // carry a signature.
        int signings;
    };
    const Case cases[] = {
        {"plain event", kDecl + Event(), 1},
        {"CR LF and indentation", IndentedCrLf(), 1},
        {"byte-order mark and declaration", kBom + kDecl + Event(), 1},
        {"neither mark nor declaration", Event(), 1},
        {"Portuguese accents", kDecl + Event("JOSÉ DA CONCEIÇÃO ÁVILA, AÇÕES Ü"), 1},
        {"signed again", kDecl + Event(), 2},
        {"signed again, indented", IndentedCrLf(), 2},
    };
    for (const Case& c : cases) {
        std::string bytes = c.source;
        // Each round parses what the previous one saved, so re-signing is tested on serialized
        // output and not on a DOM still in memory. In the "signed again" cases the count must
        // still be 1 after round two, which means the old signature is replaced and not joined by
        // another.
        for (int round = 0; round < c.signings; ++round) {
            auto document = Parse(bytes);
            SignDocument(document.get(), signer);
            EXPECT_EQ(CountSignatures(document.get()), 1) << c.what;
            bytes = Save(document.get());
        }
        XmlsecResult result = XmlsecVerify(bytes);
        EXPECT_EQ(result.status, 0) << c.what << "\n" << result.output << "\n" << bytes;
        // Expected even where the source had no mark, so the mark has to come from saving and not
        // from the input.
        EXPECT_TRUE(bytes.starts_with(kBom)) << c.what;
        // The reader of our own code accepts it too.
        auto document = Parse(bytes);
        TBcXMLVerifier verifier;
        // Loading comes before the two validations, which work on what it read. It is given the
        // document's root, not the Signature element itself.
        verifier.LoadSignatureElement(document->DocumentElement());
        std::vector<std::string> failures;
        EXPECT_TRUE(verifier.ValidateReferences(&failures)) << c.what << " " << (failures.empty() ? "" : failures[0]);
        EXPECT_TRUE(verifier.ValidateSignature()) << c.what;
    }
}

// Verification alone would accept other valid forms; here the values must be equal. That is
// possible because RSA with PKCS#1 v1.5 padding is deterministic: the same key over the same
// canonical SignedInfo gives the same SignatureValue, so a single differing byte in SignedInfo
// shows up.
TEST(SignatureProfile, ValuesEqualThoseXmlsecMakesFromTheSameTemplate) {
    if (Skip()) GTEST_SKIP() << "xmlsec1 is not installed";
    TestIdentity signer = TestPki::Shared().Signer();
    for (const std::string& source : {kDecl + Event(), IndentedCrLf(), kDecl + Event("MARIA ÇÃO")}) {
        auto document = Parse(source);
        SignDocument(document.get(), signer);
        std::string ours = Save(document.get());

        // The same shape as a template, placed where the signer places its signature.
        const std::string tmpl = esocial::testsupport::kSignatureTemplate;
        std::string withTemplate = source;
        std::size_t end = withTemplate.rfind("</eSocial>");
        // Steps back over white space before the closing root tag. In the indented source,
        // "</evtTSVInicio>\r\n</eSocial>" moves the position back by two, to just after
        // "</evtTSVInicio>".
        std::size_t insertAt = end;
        while (insertAt > 0 && std::isspace(static_cast<unsigned char>(withTemplate[insertAt - 1]))) --insertAt;
        withTemplate.insert(insertAt, tmpl);

        TempFolder temp;
        // Owner-only access, as one of these files holds a private key.
        auto rw = fs::perms::owner_read | fs::perms::owner_write;
        WriteFile(temp / "key.pem", signer.KeyPem(), rw);
        WriteFile(temp / "cert.pem", signer.CertificatePem(), rw);
        WriteFile(temp / "tmpl.xml", withTemplate, rw);
        // After the comma comes the certificate that belongs to the key; xmlsec1 needs it to fill
        // in X509Certificate.
        ShellResult r = RunShell("xmlsec1 --sign --privkey-pem " + (temp / "key.pem").string() + "," +
                                 (temp / "cert.pem").string() + " --output " + (temp / "out.xml").string() + " " +
                                 (temp / "tmpl.xml").string());
        ASSERT_EQ(r.status, 0) << r.output;
        ShellResult theirs = RunShell("cat " + (temp / "out.xml").string());
        // TextOf returns an empty string when nothing matches, so without this check two missing
        // digests would compare as equal.
        ASSERT_FALSE(TextOf(ours, "DigestValue").empty());
        EXPECT_EQ(TextOf(ours, "DigestValue"), TextOf(theirs.output, "DigestValue"));
        EXPECT_EQ(TextOf(ours, "SignatureValue"), TextOf(theirs.output, "SignatureValue"));
        EXPECT_EQ(TextOf(ours, "X509Certificate"), TextOf(theirs.output, "X509Certificate"));
    }
}

TEST(SignatureProfile, SignatureShape) {
    TestIdentity signer = TestPki::Shared().Signer();
    // The line break before the closing tag gives the root a trailing text node, which the
    // position check below relies on.
    auto document = Parse(kDecl + "<eSocial xmlns=\"" + kNs + "\"><evt Id=\"A\">x</evt>\n</eSocial>");
    SignDocument(document.get(), signer);
    TBcXMLDOMElement* root = document->DocumentElement();
    // Before the trailing white space of the root, as its last element.
    ASSERT_EQ(root->LastChild()->NodeType(), ntText);
    TBcXMLDOMNode* signature = root->LastChild()->PreviousSibling();
    ASSERT_TRUE(sig::IsSigElement(signature, u"Signature"));
    auto* sigElement = static_cast<TBcXMLDOMElement*>(signature);
    // The empty prefix asks for the default namespace. Signature must declare its own, or it would
    // inherit the event namespace from the root.
    EXPECT_EQ(sigElement->LookupNamespaceURI(u""), sig::kDsigNs);
    EXPECT_EQ(sigElement->Attributes()->Count(), 1);  // no Id, no ds prefix

    // Element names in document order; no text node anywhere but in the value elements.
    std::vector<std::string> names;
    // Records the elements below the starting node, with one leading space per level: SignedInfo
    // gets none, DigestValue two. One list comparison then checks names, order and nesting
    // together.
    std::function<void(TBcXMLDOMNode*, int)> walk = [&](TBcXMLDOMNode* n, int depth) {
        for (TBcXMLDOMNode* c = n->FirstChild(); c; c = c->NextSibling()) {
            if (c->NodeType() == ntElement) {
                EXPECT_TRUE(c->Prefix().empty());
                EXPECT_EQ(c->NamespaceURI(), sig::kDsigNs);
                names.push_back(std::string(depth, ' ') + Utf8(c->LocalName()));
                walk(c, depth + 1);
            } else {
                EXPECT_EQ(c->NodeType(), ntText);
                std::u16string parent = n->LocalName();
                EXPECT_TRUE(parent == u"DigestValue" || parent == u"SignatureValue" || parent == u"X509Certificate")
                    << Utf8(parent);
            }
        }
    };
    walk(signature, 0);
    const std::vector<std::string> expected = {
        "SignedInfo", " CanonicalizationMethod", " SignatureMethod", " Reference", "  Transforms", "   Transform",
        "   Transform", "  DigestMethod", "  DigestValue", "SignatureValue", "KeyInfo", " X509Data", "  X509Certificate"};
    EXPECT_EQ(names, expected);
    TBcXMLDOMElement* reference = FindSigChild(FindSigChild(sigElement, u"SignedInfo"), u"Reference");
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->Attributes()->Count(), 1);
    // GetAttribute gives an empty string for a missing attribute as well, so presence is checked
    // separately from the value.
    EXPECT_TRUE(reference->HasAttribute(u"URI"));
    EXPECT_EQ(reference->GetAttribute(u"URI"), u"");
    std::string saved = Save(document.get());
    // An empty URI refers to the whole containing document, so the attribute must also survive
    // being written out.
    EXPECT_NE(saved.find("<Reference URI=\"\">"), std::string::npos) << saved;
    TBcXMLDOMElement* certificate =
        FindSigChild(FindSigChild(FindSigChild(sigElement, u"KeyInfo"), u"X509Data"), u"X509Certificate");
    ASSERT_NE(certificate, nullptr);
    esocial::crypto::Bytes der = signer.certificate.Der();
    // Compared with the signer's own DER, so embedding some other certificate would fail.
    EXPECT_EQ(GetElementText(certificate), sig::Base64(std::string(der.begin(), der.end())));
}

TEST(SignatureProfile, TamperedDocumentsFailBothVerifiers) {
    TestIdentity signer = TestPki::Shared().Signer();
    auto document = Parse(kDecl + Event());
    SignDocument(document.get(), signer);
    const std::string good = Save(document.get());
    // The untouched document must verify first; otherwise the failures below would prove nothing
    // about the changes.
    ASSERT_EQ(XmlsecVerify(good).status, 0);

    // Edits a fresh copy of the good bytes, first occurrence only. A pattern that is not found is
    // reported, since the case would otherwise run on an unchanged document.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string bytes = good;
        std::size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) bytes.replace(at, from.size(), to);
        return bytes;
    };
    // TextOf drops white space, so finding this value again in the saved bytes requires our signer
    // to write the Base64 unbroken.
    std::string signatureValue = TextOf(good, "SignatureValue");
    std::string flipped = signatureValue;
    // Swaps one character for another Base64 character, so the value still decodes at the same
    // length and only the signature check can fail.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';

    struct Case {
        const char* what;
        std::string bytes;
        const char* loadError;  // the structure read fails with this message; empty: it loads
        // This and the next field are not read when loadError is set.
        bool referencesValid;
        bool signatureValid;
    };
    // The first two cases show that the checks are independent. Changed content breaks the digest,
    // but SignedInfo is untouched and its signature still holds. A changed signature value leaves
    // the digest valid, because the enveloped transform removes the Signature before hashing.
    const Case cases[] = {
        {"content changed", replaced("JOAO DA SILVA", "JOAO DA SILVB"), "", false, true},
        {"signature value changed", replaced(signatureValue, flipped), "", true, false},
        {"digest method unknown", replaced("xmlenc#sha256", "xmlenc#sha257"), "Hash algorithm not supported.", false, false},
        {"signature value not base64", replaced(signatureValue, "@@@@" + signatureValue.substr(4)),
         "Decode from Base64 failed.", false, false},
        {"signature method unknown", replaced("xmldsig-more#rsa-sha256", "xmldsig-more#rsa-sha999"),
         "Unsupported signature algorithm.", false, false},
    };
    for (const Case& c : cases) {
        if (!Skip()) {
            EXPECT_NE(XmlsecVerify(c.bytes).status, 0) << c.what;
        }
        auto tampered = Parse(c.bytes);
        TBcXMLVerifier verifier;
        if (*c.loadError != '\0') {
            try {
                verifier.LoadSignatureElement(tampered->DocumentElement());
                ADD_FAILURE() << c.what << ": loaded";
            } catch (const EBcXMLError& e) {
                EXPECT_EQ(e.Message(), c.loadError) << c.what;
            }
            // A failed load must not leave a partly read signature behind in the verifier.
            EXPECT_EQ(verifier.SignatureElement(), nullptr);
            continue;
        }
        verifier.LoadSignatureElement(tampered->DocumentElement());
        EXPECT_EQ(verifier.ValidateReferences(), c.referencesValid) << c.what;
        EXPECT_EQ(verifier.ValidateSignature(), c.signatureValid) << c.what;
    }
}
