#include "platform/crypto/RsaSha1Verifier.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "platform/crypto/Base64.h"

namespace platform::crypto {

RsaSha1Verifier::RsaSha1Verifier(std::string_view publicKey) {
    if (publicKey.find("-----BEGIN") != std::string_view::npos) {
        BIO* bio = BIO_new_mem_buf(publicKey.data(), static_cast<int>(publicKey.size()));
        if (bio) _key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
        if (!_key) _keyError = "the PEM text holds no public key";
    } else if (auto der = Base64::decode(publicKey)) {
        const unsigned char* p = der->data();
        _key = d2i_PUBKEY(nullptr, &p, static_cast<long>(der->size()));
        if (!_key) _keyError = "the Base64 text is no SubjectPublicKeyInfo DER";
    } else {
        _keyError = "the key is neither PEM nor Base64";
    }
    if (_key && !EVP_PKEY_is_a(_key, "RSA")) {
        EVP_PKEY_free(_key);
        _key = nullptr;
        _keyError = "the key is not an RSA key";
    }
    ERR_clear_error();
}

RsaSha1Verifier::~RsaSha1Verifier() { EVP_PKEY_free(_key); }

bool RsaSha1Verifier::verify(ByteView data, ByteView signature) const {
    if (!_key) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool valid = ctx && EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, _key) == 1 &&
                 EVP_DigestVerify(ctx, signature.data(), signature.size(), data.data(), data.size()) == 1;
    EVP_MD_CTX_free(ctx);
    ERR_clear_error();
    return valid;
}

}  // namespace platform::crypto
