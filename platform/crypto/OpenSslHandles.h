// Owning pointers for the OpenSSL objects this layer uses (internal to platform/crypto).
#pragma once

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>

namespace esocial::crypto::detail {

// The free function is a template argument, so the deleter holds no state and a unique_ptr using
// it can stay as small as a raw pointer.
template <typename T, void (*Free)(T*)>
struct Deleter {
    // unique_ptr calls this for a non-null pointer only.
    void operator()(T* p) const { Free(p); }
};

// BIO_free returns an int and so does not fit Deleter's void function parameter; this wrapper
// drops the result.
inline void FreeBio(BIO* bio) { BIO_free(bio); }

using BioPtr = std::unique_ptr<BIO, Deleter<BIO, FreeBio>>;
using BnPtr = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using MdPtr = std::unique_ptr<EVP_MD, Deleter<EVP_MD, EVP_MD_free>>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;
using PkeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using PkeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using P12Ptr = std::unique_ptr<PKCS12, Deleter<PKCS12, PKCS12_free>>;

}  // namespace esocial::crypto::detail
