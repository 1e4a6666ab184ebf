#pragma once
#include <optional>

#include "platform/crypto/Bytes.h"

namespace platform::crypto {

// AES with a 256-bit key over whole 16-byte blocks. The cipher adds and
// removes no padding: callers pad themselves. A key that is not 32 bytes, an
// IV that is not 16 bytes or data that is not a whole number of blocks gives
// nothing.
class Aes256 {
public:
    static constexpr size_t KEY_SIZE = 32;
    static constexpr size_t BLOCK_SIZE = 16;

    // Each block on its own (ECB).
    static std::optional<Bytes> encryptEcb(ByteView key, ByteView data);
    static std::optional<Bytes> decryptEcb(ByteView key, ByteView data);
    // Cipher-block chaining from the given IV.
    static std::optional<Bytes> encryptCbc(ByteView key, ByteView iv, ByteView data);
    static std::optional<Bytes> decryptCbc(ByteView key, ByteView iv, ByteView data);
};

}  // namespace platform::crypto
