#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/crypto/Bytes.h"

typedef struct evp_pkey_st EVP_PKEY;

namespace platform::crypto {

// An RSA key pair that signs over SHA-1 (PKCS #1 v1.5), the way a store signs
// its purchase records. RsaSha1Verifier checks what it signs.
class RsaSha1Signer {
public:
    // A new key pair of `bits` bits; throws std::runtime_error when OpenSSL cannot make one.
    static RsaSha1Signer generate(int bits = 2048);
    // The key pair in a PEM private key ("-----BEGIN PRIVATE KEY-----" or the
    // RSA form); nothing when the text holds no RSA private key.
    static std::optional<RsaSha1Signer> fromPrivatePem(std::string_view pem);

    RsaSha1Signer(RsaSha1Signer&& other) noexcept;
    RsaSha1Signer& operator=(RsaSha1Signer&& other) noexcept;
    RsaSha1Signer(const RsaSha1Signer&) = delete;
    RsaSha1Signer& operator=(const RsaSha1Signer&) = delete;
    ~RsaSha1Signer();

    // PKCS #8 PEM of the private key.
    std::string privatePem() const;
    // "-----BEGIN PUBLIC KEY-----" PEM of the public key.
    std::string publicPem() const;
    // The Base64 text of the public key's SubjectPublicKeyInfo DER, the form store consoles show.
    std::string publicBase64() const;

    Bytes sign(ByteView data) const;
    Bytes sign(std::string_view data) const { return sign(asBytes(data)); }

private:
    explicit RsaSha1Signer(EVP_PKEY* key) : _key(key) {}
    EVP_PKEY* _key = nullptr;
};

}  // namespace platform::crypto
