#pragma once
#include "core/networking/calls/AbstractJavascriptNetworkCall.h"

namespace core::networking::calls {

// Buys through the hosting page's payment service ("qovFB.payments.purchaseItem").
// It gets a transaction id first; without a page it then ends with no
// result. Never batched, never cached, never watched.
class PurchaseItemNetworkCall : public AbstractJavascriptNetworkCall {
public:
    static constexpr const char* API_PREFIX = "qovFB.payments";

    PurchaseItemNetworkCall(std::string key, std::string saleKey = {}, CallBack callback = nullptr, int32_t quantity = 1,
                            std::string transactionType = {}, std::string transactionComment = {}, int32_t quantityMin = 1,
                            int32_t quantityMax = 1, std::string pricepointId = {}, std::string userLocale = {});

    bool batchable() const override { return false; }
    // "product" = the "productPageUrl" setting + "?Key=" key [+ "&SaleKey="
    // saleKey] [+ "&userLocale=" locale], each value percent-encoded; then
    // "quantity", "quantityMin", "quantityMax".
    void setServiceParams(std::shared_ptr<ServiceParams> params) override;
    const std::string& settingsText() const { return _settings; }

protected:
    void executeInternal() override;
    // The page's answer object with "key" set, as {ErrorCode, ErrorMessage, Result}.
    void onJSCallComplete(const platform::data::List& args) override;

private:
    std::string _key, _saleKey, _pricepointId, _userLocale, _settings;
    int32_t _quantity, _quantityMin, _quantityMax;
};

}  // namespace core::networking::calls
