#pragma once
#include <memory>

#include "platform/crypto/Bytes.h"

typedef struct evp_pkey_st EVP_PKEY;

namespace platform::crypto {

// Checks RSA signatures over SHA-1 (PKCS #1 v1.5), as store receipts carry.
// The public key is given as PEM ("-----BEGIN PUBLIC KEY-----") or as the
// Base64 text of its SubjectPublicKeyInfo DER, the form store consoles show
// ("MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA...").
class RsaSha1Verifier {
public:
    explicit RsaSha1Verifier(std::string_view publicKey);
    ~RsaSha1Verifier();
    RsaSha1Verifier(const RsaSha1Verifier&) = delete;
    RsaSha1Verifier& operator=(const RsaSha1Verifier&) = delete;

    // False when the key text held no RSA public key; keyError() says why.
    bool hasKey() const { return _key != nullptr; }
    const std::string& keyError() const { return _keyError; }

    // True only for a valid signature of `data` under the key.
    bool verify(ByteView data, ByteView signature) const;
    bool verify(std::string_view data, ByteView signature) const { return verify(asBytes(data), signature); }

private:
    EVP_PKEY* _key = nullptr;
    std::string _keyError;
};

}  // namespace platform::crypto
