#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/data/Value.h"

namespace core::iap {

using Text = std::optional<std::string>;

// An item the player bought or owns. Texts are absent until set.
class IIAPInventoryItem {
public:
    virtual ~IIAPInventoryItem() = default;
    // The store's product id.
    virtual const Text& id() const = 0;
    virtual void setId(Text v) = 0;
    virtual const Text& title() const = 0;
    virtual void setTitle(Text v) = 0;
    virtual const Text& description() const = 0;
    virtual void setDescription(Text v) = 0;
    virtual int32_t quantity() const = 0;
    virtual void setQuantity(int32_t v) = 0;
    // The billing extension's own record of the item.
    virtual const platform::data::Value& data() const = 0;
    virtual void setData(platform::data::Value v) = 0;
    virtual const Text& transactionId() const = 0;
    virtual void setTransactionId(Text v) = 0;
    virtual const Text& receipt() const = 0;
    virtual void setReceipt(Text v) = 0;
};

// A product the store offers.
class IIAPUnit : public virtual IIAPInventoryItem {
public:
    virtual double price() const = 0;
    virtual void setPrice(double v) = 0;
    // The store's formatted price.
    virtual const Text& priceAsString() const = 0;
    virtual void setPriceAsString(Text v) = 0;
    virtual const Text& currency() const = 0;
    virtual void setCurrency(Text v) = 0;
};

}  // namespace core::iap
