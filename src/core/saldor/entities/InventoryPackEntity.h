#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/saldor/entities/InventoryItemEntity.h"
#include "platform/data/Value.h"

namespace core::saldor::entities {

// One pack of the hosting page's store.
struct InventoryPackEntity {
    std::string key;
    std::string imgUrl;
    std::optional<std::string> category;
    std::string description;
    // As the page gives it (a number's text form when the page sends a number).
    std::string price;
    // The page's list, as it came; null when unset.
    platform::data::Value sale;
    std::vector<InventoryItemEntity> catalogItem;

    std::string toString() const;
};

}  // namespace core::saldor::entities
