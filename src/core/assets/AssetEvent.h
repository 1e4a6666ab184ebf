#pragma once
#include <string_view>

namespace core::assets {

// The two answers of files, file lists, resources, resource lists and batches.
struct AssetEvent {
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view ERROR = "error";
    // Key of the error text in an "error" event's data.
    static constexpr std::string_view TEXT = "text";
};

}  // namespace core::assets
