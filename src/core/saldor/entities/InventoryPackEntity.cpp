/*
 * Builds the one-line text form of a store pack, including that of its items.
 */
#include "core/saldor/entities/InventoryPackEntity.h"

namespace core::saldor::entities {

std::string InventoryPackEntity::toString() const {
    std::string items;
    // The comma depends on the text gathered so far, so none precedes the first item.
    for (const auto& item : catalogItem) items += (items.empty() ? "" : ",") + item.toString();
    return "[InventoryPackEntity key=" + key + " imgUrl=" + imgUrl + " category=" + category.value_or("(unset)") +
           " description=" + description + " price=" + price + " sale=" + (sale.isNull() ? "(unset)" : sale.dump()) +
           " catalogItem=[" + items + "]]";
}

}  // namespace core::saldor::entities
