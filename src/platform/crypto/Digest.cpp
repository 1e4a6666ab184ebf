#include "platform/crypto/Digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace platform::crypto::detail {

std::string digestHex(ByteView bytes, const EVP_MD* md, const char* name) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!md || EVP_Digest(bytes.data(), bytes.size(), digest, &size, md, nullptr) != 1)
        throw std::runtime_error(std::string(name) + " is not available in this OpenSSL");
    static const char* HEX = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        out += HEX[digest[i] >> 4];
        out += HEX[digest[i] & 0xf];
    }
    return out;
}

}  // namespace platform::crypto::detail
