#include "platform/crypto/RsaSha1Signer.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <stdexcept>

#include "platform/crypto/Base64.h"

namespace platform::crypto {
namespace {

std::string drain(BIO* bio) {
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    std::string out = size > 0 ? std::string(data, size_t(size)) : std::string();
    BIO_free(bio);
    return out;
}

}  // namespace

RsaSha1Signer RsaSha1Signer::generate(int bits) {
    EVP_PKEY* key = EVP_RSA_gen(static_cast<unsigned>(bits));
    ERR_clear_error();
    if (!key) throw std::runtime_error("OpenSSL could not make an RSA key");
    return RsaSha1Signer(key);
}

std::optional<RsaSha1Signer> RsaSha1Signer::fromPrivatePem(std::string_view pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    ERR_clear_error();
    if (!key) return std::nullopt;
    if (!EVP_PKEY_is_a(key, "RSA")) {
        EVP_PKEY_free(key);
        return std::nullopt;
    }
    return RsaSha1Signer(key);
}

RsaSha1Signer::RsaSha1Signer(RsaSha1Signer&& other) noexcept : _key(other._key) { other._key = nullptr; }

RsaSha1Signer& RsaSha1Signer::operator=(RsaSha1Signer&& other) noexcept {
    if (this != &other) {
        EVP_PKEY_free(_key);
        _key = other._key;
        other._key = nullptr;
    }
    return *this;
}

RsaSha1Signer::~RsaSha1Signer() { EVP_PKEY_free(_key); }

std::string RsaSha1Signer::privatePem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio || PEM_write_bio_PrivateKey(bio, _key, nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        BIO_free(bio);
        ERR_clear_error();
        return {};
    }
    return drain(bio);
}

std::string RsaSha1Signer::publicPem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio || PEM_write_bio_PUBKEY(bio, _key) != 1) {
        BIO_free(bio);
        ERR_clear_error();
        return {};
    }
    return drain(bio);
}

std::string RsaSha1Signer::publicBase64() const {
    unsigned char* der = nullptr;
    int size = i2d_PUBKEY(_key, &der);
    if (size <= 0) {
        ERR_clear_error();
        return {};
    }
    std::string out = Base64::encode(ByteView(der, size_t(size)));
    OPENSSL_free(der);
    return out;
}

Bytes RsaSha1Signer::sign(ByteView data) const {
    Bytes out;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    size_t size = 0;
    if (ctx && EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, _key) == 1 &&
        EVP_DigestSign(ctx, nullptr, &size, data.data(), data.size()) == 1) {
        out.resize(size);
        if (EVP_DigestSign(ctx, out.data(), &size, data.data(), data.size()) == 1)
            out.resize(size);
        else
            out.clear();
    }
    EVP_MD_CTX_free(ctx);
    ERR_clear_error();
    return out;
}

}  // namespace platform::crypto
