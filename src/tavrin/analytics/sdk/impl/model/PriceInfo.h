/*
 * Keeps a price, an amount, a tax amount and a currency code side by side and derives none of them
 * from another, so a caller that changes one must update the rest itself.
 */
#pragma once
#include <memory>
#include <string>

namespace tavrin::analytics::sdk::impl::model {

// The price of a purchase; it checks nothing.
class PriceInfo {
public:
    // PriceInfo(9.99, 1) leaves the tax at 0 and the currency at USD.
    PriceInfo(double price, double amount, double taxAmount = 0, std::string currencyCode = "USD")
        : _price(price), _amount(amount), _taxAmount(taxAmount), _currencyCode(std::move(currencyCode)) {}

    double price() const { return _price; }
    void setPrice(double v) { _price = v; }
    double amount() const { return _amount; }
    void setAmount(double v) { _amount = v; }
    double taxAmount() const { return _taxAmount; }
    void setTaxAmount(double v) { _taxAmount = v; }
    const std::string& currencyCode() const { return _currencyCode; }
    void setCurrencyCode(std::string v) { _currencyCode = std::move(v); }
    std::shared_ptr<PriceInfo> clone() const { return std::make_shared<PriceInfo>(*this); }

private:
    double _price;
    double _amount;
    double _taxAmount;
    std::string _currencyCode;
};

}  // namespace tavrin::analytics::sdk::impl::model
