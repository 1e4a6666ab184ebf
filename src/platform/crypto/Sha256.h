#pragma once
#include "platform/crypto/Bytes.h"

namespace platform::crypto {

class Sha256 {
public:
    // The digest as 64 lower-case hex digits.
    static std::string hex(ByteView bytes);
    static std::string hex(std::string_view text) { return hex(asBytes(text)); }
};

}  // namespace platform::crypto
