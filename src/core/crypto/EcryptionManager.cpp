/*
 * Turns text into Base64 of its encrypted bytes and back. Both directions first call keyBytes,
 * which checks the cipher type and decodes the masked key afresh, so a new key or type takes
 * effect at the next call. Each failure is logged and ends in an empty text.
 */
#include "core/crypto/EcryptionManager.h"

#include "platform/crypto/Aes256.h"
#include "platform/crypto/Base64.h"
#include "platform/log/Log.h"

namespace core::crypto {
namespace {
constexpr const char* LOG = "crypto";
using platform::crypto::Aes256;
using platform::crypto::Base64;
}  // namespace

// Writes to out only on success; on failure the caller's vector stays as it was.
bool EcryptionManager::keyBytes(std::vector<unsigned char>& out) const {
    if (_type != TYPE_AES_256_ECB) {
        platform::log::error(LOG, "unsupported cipher type \"" + _type + "\"");
        return false;
    }
    const std::string text = _key.value();
    if (text.empty()) {
        platform::log::error(LOG, "no encryption key is set");
        return false;
    }
    auto bytes = Base64::decode(text);
    if (!bytes || bytes->size() != Aes256::KEY_SIZE) {
        platform::log::error(LOG, "the encryption key is not the Base64 text of 32 bytes");
        return false;
    }
    out = std::move(*bytes);
    return true;
}

std::string EcryptionManager::encrypt(const std::string& text) {
    std::vector<unsigned char> key;
    if (!keyBytes(key)) return {};
    platform::crypto::Bytes data(text.begin(), text.end());
    // The remainder is below 16, so at least one zero byte is added: 5 bytes grow to 16, 16 grow
    // to 32, and an empty text becomes one full block.
    data.resize(data.size() + (Aes256::BLOCK_SIZE - data.size() % Aes256::BLOCK_SIZE), 0);
    auto sealed = Aes256::encryptEcb(key, data);
    if (!sealed) {
        platform::log::error(LOG, "encryption failed");
        return {};
    }
    return Base64::encode(*sealed);
}

std::string EcryptionManager::decrypt(const std::string& base64) {
    std::vector<unsigned char> key;
    if (!keyBytes(key)) return {};
    auto data = Base64::decode(base64);
    // Emptiness needs its own test, because a size of 0 would pass the block size check.
    if (!data || data->empty() || data->size() % Aes256::BLOCK_SIZE != 0) {
        platform::log::error(LOG, "decrypt: the input is not Base64 of whole 16-byte blocks");
        return {};
    }
    auto plain = Aes256::decryptEcb(key, *data);
    if (!plain) {
        platform::log::error(LOG, "decryption failed");
        return {};
    }
    // encrypt appended 1 to 16 zero bytes; they are not part of the text.
    size_t end = plain->size();
    while (end > 0 && plain->size() - end < Aes256::BLOCK_SIZE && (*plain)[end - 1] == 0) --end;
    return std::string(plain->begin(), plain->begin() + std::ptrdiff_t(end));
}

}  // namespace core::crypto
