/*
 * Holds inventory items and purchasable units in memory, with setters that store what they are
 * given, unchecked. The unit adds pricing to the fields of the item.
 */
#pragma once
#include <cmath>

#include "core/iap/IIAPInventoryItem.h"

namespace core::iap {

// The virtual base lets DefaultIAPUnit share a single IIAPInventoryItem with the IIAPUnit side, so
// the accessors written here serve both.
class DefaultIAPInventoryItem : public virtual IIAPInventoryItem {
public:
    const Text& id() const override { return _id; }
    void setId(Text v) override { _id = std::move(v); }
    const Text& title() const override { return _title; }
    void setTitle(Text v) override { _title = std::move(v); }
    const Text& description() const override { return _description; }
    void setDescription(Text v) override { _description = std::move(v); }
    int32_t quantity() const override { return _quantity; }
    void setQuantity(int32_t v) override { _quantity = v; }
    const platform::data::Value& data() const override { return _data; }
    void setData(platform::data::Value v) override { _data = std::move(v); }
    const Text& transactionId() const override { return _transactionId; }
    void setTransactionId(Text v) override { _transactionId = std::move(v); }
    const Text& receipt() const override { return _receipt; }
    void setReceipt(Text v) override { _receipt = std::move(v); }

private:
    Text _id, _title, _description, _transactionId, _receipt;
    int32_t _quantity = 0;
    platform::data::Value _data;
};

class DefaultIAPUnit : public DefaultIAPInventoryItem, public IIAPUnit {
public:
    double price() const override { return _price; }
    void setPrice(double v) override { _price = v; }
    const Text& priceAsString() const override { return _priceAsString; }
    void setPriceAsString(Text v) override { _priceAsString = std::move(v); }
    const Text& currency() const override { return _currency; }
    void setCurrency(Text v) override { _currency = std::move(v); }

private:
    // NaN means that no price has been set, which keeps it apart from a price of 0. NaN compares
    // unequal even to itself, so test for it with std::isnan.
    double _price = std::nan("");
    Text _priceAsString, _currency;
};

}  // namespace core::iap
