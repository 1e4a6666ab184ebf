#pragma once
#include "platform/crypto/Bytes.h"

typedef struct evp_md_st EVP_MD;

namespace platform::crypto::detail {

// The digest of `bytes` under `md` as lower-case hex digits; throws
// std::runtime_error naming `name` when OpenSSL cannot compute it.
std::string digestHex(ByteView bytes, const EVP_MD* md, const char* name);

}  // namespace platform::crypto::detail
