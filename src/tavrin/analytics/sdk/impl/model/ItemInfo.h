/*
 * Carries an item's key, name, type and quantity as a plain mutable value; a caller that needs its
 * own snapshot takes one with clone.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace tavrin::analytics::sdk::impl::model {

// An item of a purchase or an inventory change. It checks nothing.
class ItemInfo {
public:
    // Three neighbouring parameters have the same type, so the compiler accepts them in a wrong
    // order; keep to key, name, type.
    ItemInfo(std::string key, std::string name, std::string type, int32_t quantity)
        : _key(std::move(key)), _name(std::move(name)), _type(std::move(type)), _quantity(quantity) {}

    const std::string& key() const { return _key; }
    void setKey(std::string v) { _key = std::move(v); }
    const std::string& name() const { return _name; }
    void setName(std::string v) { _name = std::move(v); }
    const std::string& type() const { return _type; }
    void setType(std::string v) { _type = std::move(v); }
    int32_t quantity() const { return _quantity; }
    // Zero and negative numbers are stored as given.
    void setQuantity(int32_t v) { _quantity = v; }
    std::shared_ptr<ItemInfo> clone() const { return std::make_shared<ItemInfo>(*this); }

private:
    std::string _key;
    std::string _name;
    std::string _type;
    int32_t _quantity;
};

}  // namespace tavrin::analytics::sdk::impl::model
