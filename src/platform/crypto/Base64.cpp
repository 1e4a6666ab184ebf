#include "platform/crypto/Base64.h"

#include <openssl/evp.h>

#include <cctype>

namespace platform::crypto {

std::string Base64::encode(ByteView bytes) {
    if (bytes.empty()) return {};
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<Bytes> Base64::decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    size_t padding = 0;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (std::isspace(u)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        bool inAlphabet = std::isalnum(u) && u < 0x80;
        if ((!inAlphabet && c != '+' && c != '/') || padding > 0) return std::nullopt;
        clean += c;
    }
    if (padding > 2) return std::nullopt;
    size_t rest = clean.size() % 4;
    if (rest == 1) return std::nullopt;
    if (padding > 0 && (rest == 0 || padding != 4 - rest)) return std::nullopt;
    size_t fill = rest == 0 ? 0 : 4 - rest;
    clean.append(fill, '=');
    if (clean.empty()) return Bytes{};

    Bytes out(clean.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                            static_cast<int>(clean.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the bytes the padding stands for as well.
    out.resize(static_cast<size_t>(n) - fill);
    return out;
}

}  // namespace platform::crypto
