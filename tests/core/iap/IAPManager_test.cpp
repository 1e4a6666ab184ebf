/*
 * Checks the manager and the default factory without a billing service. A recording factory hands
 * the manager a mode that writes each call into a list, so the tests can compare what the manager
 * passes on, in which order and with which default arguments. The last test gives the manager no
 * mode at all and expects failure events instead. No clock is involved, so the results have to be
 * there when a call returns.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/iap/AndroidIAPManager.h"
#include "core/iap/DefaultIAPInventoryItem.h"
#include "core/iap/IAPConstants.h"
#include "core/iap/events/IAPEvent.h"
#include "core/iap/mode/DefaultModeFactory.h"

using core::iap::AndroidIAPManager;
using core::iap::events::IAPEvent;
using core::iap::mode::DefaultModeFactory;

namespace {

// A mode that records what reaches it.
class RecordingMode : public core::iap::mode::BaseMode {
public:
    // Reports mode id 4, matching the factory below. The list is held by reference and has to
    // outlive the mode, so the test declares it before the manager.
    RecordingMode(std::vector<std::string>& calls, core::iap::IIAPManager* m) : BaseMode(4, m), _calls(calls) {}
    void init() override { _calls.push_back("init"); }
    void destroy() override { _calls.push_back("destroy"); }
    void purchaseIAPUnit(const std::string& id, int32_t q, const std::string& p) override {
        _calls.push_back("purchase " + id + " " + std::to_string(q) + " '" + p + "'");
    }
    void consumeIAPUnit(const std::string& id, int32_t q) override { _calls.push_back("consume " + id + " " + std::to_string(q)); }
    void requestInventory() override { _calls.push_back("inventory"); }
    // Answers true on purpose: the manager is expected to say false, and the difference proves
    // that it does not ask its mode.
    bool isIAPUnitPurchasingConsumable() override { return true; }

private:
    std::vector<std::string>& _calls;
};

class RecordingFactory : public DefaultModeFactory {
public:
    explicit RecordingFactory(std::vector<std::string>& calls) : DefaultModeFactory(4), _calls(calls) {}

protected:
    // Overriding this one method is enough, because the factory's default id 4 leads the manager's
    // init to it.
    std::unique_ptr<core::iap::IMode> createTestSuccessMode() override {
        return std::make_unique<RecordingMode>(_calls, _manager);
    }

private:
    std::vector<std::string>& _calls;
};

}  // namespace

TEST(DefaultModeFactory, MakesAGenericModeForTheThreeKnownIdsOnly) {
    struct Case {
        int32_t id;
        bool made;
    };
    // Ids 1, 4 and 8 give a mode; 0, 2 and -1 give a null pointer rather than a fallback, so
    // callers have to check the result.
    for (const Case& c : {Case{1, true}, Case{4, true}, Case{8, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        DefaultModeFactory factory;
        auto mode = factory.createMode(c.id);
        ASSERT_EQ(mode != nullptr, c.made) << c.id;
        // A null result was already confirmed as expected above, and the calls below would
        // dereference it.
        if (!mode) continue;
        EXPECT_EQ(mode->getModeId(), c.id);
        EXPECT_TRUE(mode->isIAPAvailable());
        EXPECT_FALSE(mode->isIAPUnitPurchasingConsumable());
        EXPECT_FALSE(mode->IAPUnits().has_value());
        EXPECT_EQ(mode->getUnitById("x"), nullptr);
    }
    EXPECT_EQ(DefaultModeFactory().getDefaultMode(), 1);
}

TEST(IAPManager, PassesOperationsToItsModeWithTwoExceptions) {
    std::vector<std::string> calls;
    AndroidIAPManager manager("key");
    manager.init(std::make_shared<RecordingFactory>(calls));
    // Passes the id only; the recorded "purchase p 1" shows that the quantity defaults to 1.
    manager.purchaseIAPUnit("p");
    manager.consumeIAPUnit("p", 3);
    // The restore has no call of its own in the list: it arrives as a request for the inventory,
    // hence "inventory" twice.
    manager.restoreInventory();
    manager.requestInventory();
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "purchase p 1 ''", "consume p 3", "inventory", "inventory"}));
    EXPECT_FALSE(manager.isIAPUnitPurchasingConsumable()) << "the manager answers false whatever its mode says";
    EXPECT_EQ(manager.getMode(), 4);
    EXPECT_FALSE(manager.IAPUnits().has_value());
    auto unit = std::make_shared<core::iap::DefaultIAPUnit>();
    manager.setIAPUnits(core::iap::UnitList{unit});
    ASSERT_TRUE(manager.IAPUnits().has_value());
    EXPECT_EQ(manager.IAPUnits()->size(), 1u);
    // A new unit has NaN as its price, meaning no price is known, so it cannot be mistaken for a
    // free one.
    EXPECT_TRUE(std::isnan(unit->price()));
    EXPECT_EQ(unit->quantity(), 0);
    EXPECT_FALSE(unit->id().has_value());
    manager.destroy();
    EXPECT_EQ(calls.back(), "destroy");
}

TEST(IAPManager, WithoutAModeEveryStoreOperationFailsAtOnce) {
    AndroidIAPManager manager("key");
    // Id 0 is one for which the factory makes no mode, so init leaves the manager without one.
    manager.init(std::make_shared<DefaultModeFactory>(0));
    std::vector<std::string> seen;
    for (auto type : {IAPEvent::EVENT_IAP_PURCHASE_FAILED, IAPEvent::EVENT_IAP_CONSUMING_FAILED,
                      IAPEvent::EVENT_IAP_INVENTORY_FAILED, IAPEvent::EVENT_IAP_PU_LOAD_FAILED,
                      IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_FAILED})
        manager.addEventListener(type, [&seen](platform::events::Event& e) { seen.push_back(e.type() + " " + e.data().dump()); });
    EXPECT_FALSE(manager.isIAPAvailable());
    EXPECT_EQ(manager.getMode(), 0);
    manager.purchaseIAPUnit("p");
    manager.consumeIAPUnit("p");
    manager.requestInventory();
    manager.requestIAPUnits();
    // Even a null purchase is answered with an event. The expected list follows the order of these
    // five calls, one failure each.
    manager.verifyPurchase(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"event.iap.purchaseFailed null", "event.iap.consumingFailed \"\"",
                                              "event.iap.inventoryLoadFailed \"\"", "event.iap.puLoadFailed \"\"",
                                              "event.iap.puVerificationFailed null"}));
}
