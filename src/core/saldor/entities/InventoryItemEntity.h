#pragma once
#include <string>

namespace core::saldor::entities {

// One item of a store pack of the hosting page.
struct InventoryItemEntity {
    std::string key;
    std::string imgUrl;
    std::string description;
    bool category = false;
    int quantity = 0;

    std::string toString() const;
};

}  // namespace core::saldor::entities
