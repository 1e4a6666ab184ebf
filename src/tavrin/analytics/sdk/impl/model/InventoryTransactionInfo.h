/*
 * Holds three texts about an inventory change as a plain mutable record, with getters, setters and
 * a copy on request.
 */
#pragma once
#include <memory>
#include <string>

namespace tavrin::analytics::sdk::impl::model {

// The transaction of an inventory change. It checks nothing.
class InventoryTransactionInfo {
public:
    InventoryTransactionInfo(std::string id, std::string provider, std::string type)
        : _id(std::move(id)), _provider(std::move(provider)), _type(std::move(type)) {}

    // The reference points into this object, so it ends with the object and shows any later setId.
    const std::string& id() const { return _id; }
    void setId(std::string v) { _id = std::move(v); }
    const std::string& provider() const { return _provider; }
    void setProvider(std::string v) { _provider = std::move(v); }
    const std::string& type() const { return _type; }
    void setType(std::string v) { _type = std::move(v); }
    // The copy owns its strings, so changing either record afterwards leaves the other alone.
    std::shared_ptr<InventoryTransactionInfo> clone() const { return std::make_shared<InventoryTransactionInfo>(*this); }

private:
    std::string _id;
    std::string _provider;
    std::string _type;
};

}  // namespace tavrin::analytics::sdk::impl::model
