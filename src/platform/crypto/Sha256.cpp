#include "platform/crypto/Sha256.h"

#include <openssl/evp.h>

#include "platform/crypto/Digest.h"

namespace platform::crypto {

std::string Sha256::hex(ByteView bytes) { return detail::digestHex(bytes, EVP_sha256(), "SHA-256"); }

}  // namespace platform::crypto
