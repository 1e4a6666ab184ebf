#include "platform/crypto/Md5.h"

#include <openssl/evp.h>

#include "platform/crypto/Digest.h"

namespace platform::crypto {

std::string Md5::hex(ByteView bytes) { return detail::digestHex(bytes, EVP_md5(), "MD5"); }

}  // namespace platform::crypto
