#pragma once
#include <cstdint>

namespace tavrin::analytics::sdk {

// Flags of the stored form of a value; nothing reads them.
struct PersistenceOptions {
    static constexpr int32_t Default = 0;
    static constexpr int32_t Archived = 2;
    static constexpr int32_t Encrypted = 4;
};

}  // namespace tavrin::analytics::sdk
