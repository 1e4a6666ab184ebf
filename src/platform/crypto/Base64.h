#pragma once
#include <optional>

#include "platform/crypto/Bytes.h"

namespace platform::crypto {

// Base64 with the standard alphabet and '=' padding (RFC 4648, section 4).
class Base64 {
public:
    static std::string encode(ByteView bytes);
    static std::string encode(std::string_view text) { return encode(asBytes(text)); }
    // Whitespace (line breaks of wrapped keys) is skipped and missing padding
    // is accepted; any other character outside the alphabet, '=' anywhere but
    // at the end, or a length that cannot be Base64 gives nothing.
    static std::optional<Bytes> decode(std::string_view text);
};

}  // namespace platform::crypto
