#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/RsaSha1Signer.h"
#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"

namespace platform::native {

class Standins;

// The desktop store's billing service. State in `standins/billing.json`:
//   {"owned": [record...], "incoming": [record...], "products": [details...]}
// where a record is {productId, purchaseToken, purchaseTime, purchaseData,
// signature}: purchaseData is the JSON text the store signs, signature the
// Base64 RSA-SHA1 signature over that text with the store's own key
// (`standins/billing-key.pem`, made at first start). A record with only a
// productId is completed at load (a given token is kept) and signed. Owned
// records are what the player bought and has not consumed; incoming ones were
// bought elsewhere and arrive as purchase answers after the first inventory
// answer; products give the item details ({productId, title, description, price}).
// A bad record is skipped and logged; a damaged file is moved aside.
//
// Every answer is an event on this object, on a later loop turn:
class Billing : public events::EventDispatcher {
public:
    static constexpr std::string_view NAME = "billing";

    static constexpr std::string_view SERVICE_READY = "billing.serviceReady";
    static constexpr std::string_view SERVICE_NOT_SUPPORTED = "billing.serviceNotSupported";
    // {purchases: [record...]}
    static constexpr std::string_view PURCHASE_SUCCEEDED = "billing.purchaseSucceeded";
    // {productId, error}
    static constexpr std::string_view PURCHASE_FAILED = "billing.purchaseFailed";
    // {details: [{productId, title, description, price}...]}
    static constexpr std::string_view ITEM_DETAILS_LOADED = "billing.itemDetailsLoaded";
    // {error}
    static constexpr std::string_view ITEM_DETAILS_FAILED = "billing.itemDetailsFailed";
    // {purchases: [record...]}
    static constexpr std::string_view INVENTORY_LOADED = "billing.inventoryLoaded";
    // {error}
    static constexpr std::string_view INVENTORY_FAILED = "billing.inventoryFailed";
    // {productId}
    static constexpr std::string_view CONSUME_SUCCEEDED = "billing.consumeSucceeded";
    // {productId, error}
    static constexpr std::string_view CONSUME_FAILED = "billing.consumeFailed";

    static constexpr const char* ITEM_ALREADY_OWNED = "ITEM_ALREADY_OWNED";
    static constexpr const char* ITEM_NOT_OWNED = "ITEM_NOT_OWNED";
    static constexpr const char* USER_CANCELED = "USER_CANCELED";
    static constexpr const char* BILLING_UNAVAILABLE = "BILLING_UNAVAILABLE";
    static constexpr const char* TEST_PRODUCT_ID = "android.test.purchased";
    static constexpr const char* STATE = "billing";
    static constexpr const char* KEY_FILE = "billing-key.pem";

    struct Record {
        std::string productId;
        std::string purchaseToken;
        int64_t purchaseTime = 0;
        std::string purchaseData;
        std::string signature;
        data::Value toValue() const;
    };

    explicit Billing(Standins& hub);
    ~Billing() override;

    // The device offers billing ("billing.supported" in the script; default yes).
    static bool isSupported(Standins& hub);

    // Answered once by SERVICE_READY, or by SERVICE_NOT_SUPPORTED when the
    // script's "startService" fails. The key is the game's; it is not logged.
    void startService(const std::string& publicKey);
    void stopService();
    bool isReady() const { return _ready; }

    void purchase(const std::string& productId);
    // A purchase of TEST_PRODUCT_ID that ends in success.
    void testPurchase();
    void loadItemDetails(const std::vector<std::string>& productIds);
    void loadInventory();
    void consume(const std::string& productId);

    // The PEM public key this store signs with (for a desktop without a configured key).
    std::string desktopPublicKey();
    // Tests sign with a key of their own; call before the first operation.
    void useSigningKey(crypto::RsaSha1Signer key);

    std::vector<Record> owned();
    std::vector<Record> incoming();

private:
    void ensureLoaded();
    void loadKey();
    bool save();
    Record completed(Record r, bool& changed);
    std::string newToken() const;
    void buy(const std::string& productId, std::string_view operation);
    void announceIncoming();
    void send(std::string_view type, data::Value data);

    Standins& _hub;
    bool _loaded = false;
    bool _ready = false;
    bool _inventoryAnswered = false;
    std::optional<crypto::RsaSha1Signer> _key;
    std::vector<Record> _owned;
    std::vector<Record> _incoming;
    data::List _products;
};

}  // namespace platform::native
