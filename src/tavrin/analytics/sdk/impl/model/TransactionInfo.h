/*
 * Groups an id and a provider with a pointer to the outcome of a purchase; the texts are owned
 * here, the outcome is not.
 */
#pragma once
#include <memory>
#include <string>

#include "tavrin/analytics/sdk/impl/model/TransactionResult.h"

namespace tavrin::analytics::sdk::impl::model {

// The analytics purchase record (not the store's verification record of the same name). It checks nothing.
class TransactionInfo {
public:
    // The pointer is kept as given, null included, and its target must outlive this record. A
    // TransactionResult member such as Success() is a static object, so its address fits.
    TransactionInfo(std::string id, std::string provider, const TransactionResult* result)
        : _id(std::move(id)), _provider(std::move(provider)), _result(result) {}

    const std::string& id() const { return _id; }
    void setId(std::string v) { _id = std::move(v); }
    const std::string& provider() const { return _provider; }
    void setProvider(std::string v) { _provider = std::move(v); }
    const TransactionResult* result() const { return _result; }
    void setResult(const TransactionResult* v) { _result = v; }
    // The clone gets its own texts but points to the same result object.
    std::shared_ptr<TransactionInfo> clone() const { return std::make_shared<TransactionInfo>(*this); }

private:
    std::string _id;
    std::string _provider;
    const TransactionResult* _result;
};

}  // namespace tavrin::analytics::sdk::impl::model
