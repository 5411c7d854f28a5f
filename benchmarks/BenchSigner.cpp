#include "BenchSigner.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <stdexcept>

#include "ElXMLDOM.h"
#include "Stream.h"
#include "XmlSupport.h"
#include "XmlWriter.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/PrivateKey.h"

namespace belcora::bench {

using namespace esocial::engine;

struct BenchSigner::State {
    std::shared_ptr<esocial::crypto::PrivateKey> key;
};

BenchSigner::BenchSigner() : state_(std::make_unique<State>()) {
    EVP_PKEY* raw = EVP_RSA_gen(2048);
    if (!raw) throw std::runtime_error("cannot make an RSA key");
    state_->key = esocial::crypto::PrivateKey::FromHandle(raw);
    EVP_PKEY_free(raw);
}

BenchSigner::~BenchSigner() = default;

std::string BenchSigner::sign(const std::string& bytes) {
    TElXMLDOMDocument doc;
    doc.LoadFromBytes(bytes);
    TElXMLDOMElement* root = doc.DocumentElement();
    const std::string canonical = ToUtf8(GetXML(root, xcmCanon));
    const auto digest = esocial::crypto::Digest(esocial::crypto::DigestAlgorithm::SHA256, canonical);
    const auto value = state_->key->SignRsaPkcs1(esocial::crypto::DigestAlgorithm::SHA256, digest);
    if (value.empty()) throw std::runtime_error("no signature value");
    TElMemoryStream out;
    SaveToStream(&doc, out, xcmNone, u"utf-8");
    return out.Data();
}

}  // namespace belcora::bench
