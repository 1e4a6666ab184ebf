/*
 * Runs a purchase through the hosting page in stages. The constructor only stores its values,
 * setServiceParams turns them into the product address and quantities, and executeInternal asks
 * for a transaction id and starts the page call from inside that answer. onJSCallComplete then
 * reshapes what the page returned before the base class sees it.
 */
#include "core/networking/calls/PurchaseItemNetworkCall.h"

#include "core/networking/NetworkCallTypes.h"
#include "core/networking/NetworkManagerUtil.h"
#include "core/networking/ServiceParams.h"
#include "platform/page/PageBridge.h"
#include "util/PercentCoding.h"

namespace core::networking::calls {

using platform::data::List;
using platform::data::Value;

// The type "Buy" with the comment "shop" makes the settings text
// "TransactionType,Buy;TransactionComment,shop;". Empty values keep their labels and separators.
PurchaseItemNetworkCall::PurchaseItemNetworkCall(std::string key, std::string saleKey, CallBack callback, int32_t quantity,
                                                 std::string transactionType, std::string transactionComment,
                                                 int32_t quantityMin, int32_t quantityMax, std::string pricepointId,
                                                 std::string userLocale)
    : AbstractJavascriptNetworkCall(NetworkCallTypes::PURCHASE_ITEM, {}, std::move(callback), false, false),
      _key(std::move(key)),
      _saleKey(std::move(saleKey)),
      _pricepointId(std::move(pricepointId)),
      _userLocale(std::move(userLocale)),
      _settings("TransactionType," + transactionType + ";TransactionComment," + transactionComment + ";"),
      _quantity(quantity),
      _quantityMin(quantityMin),
      _quantityMax(quantityMax) {
    _apiPrefix = API_PREFIX;
    _logEnabled = false;
}

void PurchaseItemNetworkCall::setServiceParams(std::shared_ptr<ServiceParams> params) {
    AbstractJavascriptNetworkCall::setServiceParams(params);
    using util::PercentCoding;
    // Key "a b" and sale key "s1" without a locale end the text in "?Key=a%20b&SaleKey=s1".
    // Without settings or a page address it starts at "?Key=".
    std::string product = (params ? params->getData(ServiceParams::PRODUCT_PAGE_URL).value_or("") : std::string()) +
                          "?Key=" + PercentCoding::encodeComponent(_key);
    if (!_saleKey.empty()) product += "&SaleKey=" + PercentCoding::encodeComponent(_saleKey);
    if (!_userLocale.empty()) product += "&userLocale=" + PercentCoding::encodeComponent(_userLocale);
    setParamValue("product", Value(product));
    setParamValue("quantity", Value(_quantity));
    setParamValue("quantityMin", Value(_quantityMin));
    setParamValue("quantityMax", Value(_quantityMax));
}

void PurchaseItemNetworkCall::executeInternal() {
    // The lambda holds a bare this, so the call object must still exist when the id arrives.
    requestTransactionId(_settings, [this](const CallResultPtr& result) {
        // An answer without an id gives requestId 0, and the steps below still run.
        setParamValue("requestId", Value(transactionIdOf(result).value_or(0)));
        setParamValue("pricepointId", Value(_pricepointId));
        const auto host = serviceParams() ? serviceParams()->getData(ServiceParams::HOST_ID) : std::nullopt;
        setParamValue("callbackReceiver", host ? Value(*host) : Value(""));
        // Names the base class on purpose: a plain executeInternal() would come back here and ask
        // for another id.
        AbstractJavascriptNetworkCall::executeInternal();
    });
}

void PurchaseItemNetworkCall::onJSCallComplete(const List& args) {
    Value answer = args.empty() ? Value() : args.front();
    // An answer given as text is parsed first, so that an object inside it can also receive "key"
    // below.
    if (answer.isString()) answer = Value::parse(answer.str());
    if (answer.isMap()) answer["key"] = Value(_key);
    List wrapped{Value(NetworkManagerUtil::createResultData(answer))};
    AbstractJavascriptNetworkCall::onJSCallComplete(wrapped);
}

}  // namespace core::networking::calls
