#pragma once
#include <string>

namespace platform::crypto {

class Guid {
public:
    // A new random (or time-based, where libuuid has no good randomness) UUID
    // in its 36-character lower-case form, "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
    static std::string generate();
};

}  // namespace platform::crypto
