#include "platform/crypto/Aes256.h"

#include <openssl/evp.h>

#include <memory>

namespace platform::crypto {
namespace {

std::optional<Bytes> run(const EVP_CIPHER* cipher, bool encrypt, ByteView key, const unsigned char* iv,
                         ByteView data) {
    if (key.size() != Aes256::KEY_SIZE || data.size() % Aes256::BLOCK_SIZE != 0) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv, encrypt ? 1 : 0) != 1) return std::nullopt;
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    Bytes out(data.size() + Aes256::BLOCK_SIZE);
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, data.data(), static_cast<int>(data.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        return std::nullopt;
    out.resize(static_cast<size_t>(written + last));
    return out;
}

}  // namespace

std::optional<Bytes> Aes256::encryptEcb(ByteView key, ByteView data) {
    return run(EVP_aes_256_ecb(), true, key, nullptr, data);
}

std::optional<Bytes> Aes256::decryptEcb(ByteView key, ByteView data) {
    return run(EVP_aes_256_ecb(), false, key, nullptr, data);
}

std::optional<Bytes> Aes256::encryptCbc(ByteView key, ByteView iv, ByteView data) {
    if (iv.size() != BLOCK_SIZE) return std::nullopt;
    return run(EVP_aes_256_cbc(), true, key, iv.data(), data);
}

std::optional<Bytes> Aes256::decryptCbc(ByteView key, ByteView iv, ByteView data) {
    if (iv.size() != BLOCK_SIZE) return std::nullopt;
    return run(EVP_aes_256_cbc(), false, key, iv.data(), data);
}

}  // namespace platform::crypto
