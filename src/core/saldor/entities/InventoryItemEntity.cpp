/*
 * Builds the one-line text form of a store item; texts go in unescaped, the category as true or
 * false.
 */
#include "core/saldor/entities/InventoryItemEntity.h"

namespace core::saldor::entities {

std::string InventoryItemEntity::toString() const {
    return "[InventoryItemEntity key=" + key + " imgUrl=" + imgUrl + " description=" + description +
           " category=" + (category ? "true" : "false") + " quantity=" + std::to_string(quantity) + "]";
}

}  // namespace core::saldor::entities
