// The analytics configuration records and the tracking records start-up fills.
#include <gtest/gtest.h>

#include "tavrin/analytics/AnalyticConfiguration.h"
#include "tavrin/analytics/sdk/impl/model/EndState.h"
#include "tavrin/analytics/sdk/impl/model/PriceInfo.h"
#include "tavrin/analytics/sdk/impl/model/TransactionInfo.h"

using namespace tavrin::analytics;
using namespace tavrin::analytics::sdk;
using namespace tavrin::analytics::sdk::impl::model;

TEST(AnalyticsRecords, DefaultSettingsAreAFreshObjectEveryTime) {
    auto a = Settings::Default();
    auto b = Settings::Default();
    ASSERT_NE(a, b);
    // No two results of Default() may share state: turning storage off on one object must reach
    // neither the object made beside it nor one made later.
    a->setUsePersistentStorage(false);
    EXPECT_TRUE(b->usePersistentStorage());
    EXPECT_TRUE(Settings::Default()->usePersistentStorage());
    EXPECT_EQ(a->offlineMessagesCount(), 100);
    EXPECT_EQ(a->batchMessagesCount(), 20);
    EXPECT_EQ(a->flushTime(), 1000u);
    EXPECT_EQ(a->idleTimeout(), 300000);
    EXPECT_EQ(a->environmentCheckTimeout(), 1000);
    // The address is compared, not the contents: Silent() hands out one shared object and the
    // settings refer to it without copying it.
    EXPECT_EQ(&a->validationOptions(), &ValidationOptions::Silent());
    // Made with the constructor: idle detection off, the fixed limits.
    Settings made(5, 6, 7, ValidationOptions::RaiseErrors());
    EXPECT_EQ(made.idleTimeout(), 0);
    EXPECT_EQ(made.maxPayloadKeyLength(), 50);
    EXPECT_EQ(made.maxEventNameLength(), 50);
    EXPECT_EQ(made.maxPayloadValueLength(), 255);
    EXPECT_EQ(made.validationOptions().toInt(), 2);
}

TEST(AnalyticsRecords, InputStateReadsAreNewObjectsAndJoinBits) {
    auto m1 = InputState::Mouse();
    auto m2 = InputState::Mouse();
    EXPECT_NE(m1, m2);
    auto u = InputState::Undefined();
    // Despite its name, and_ ORs bits into the object it is called on: Undefined is 0 and Touch is
    // 2, giving 2. The text gains a name only when new bits arrive, so joining Touch a second time
    // leaves it unchanged.
    u->and_(*InputState::Touch());
    EXPECT_EQ(u->toInt(), 2);
    EXPECT_EQ(u->toString(), "Undefined|Touch");
    u->and_(*InputState::Touch());
    EXPECT_EQ(u->toString(), "Undefined|Touch") << "bits already there change nothing";
}

TEST(AnalyticsRecords, TelemetryInfoDefaultsAndProviderMinimums) {
    auto session = std::make_shared<const SessionInfo>("1.14.1", "app", "host", std::nullopt);
    // Only the session and the URL are given, so the validation options, settings, input state and
    // stage checked below are the defaults.
    TAInfo info(session, "https://t.example/");
    EXPECT_EQ(&info.validationOptions(), &ValidationOptions::Silent());
    EXPECT_EQ(info.settings()->idleTimeout(), 300000);
    EXPECT_EQ(info.inputState()->toString(), "Undefined");
    EXPECT_TRUE(info.stage().isNull());
    EXPECT_FALSE(info.sessionInfo()->sessionId());
    // Every flag is false and every record null, yet the four minimums must still start at 1000.
    AnalyticConfiguration conf(false, nullptr, false, nullptr, false, nullptr, false, nullptr);
    EXPECT_EQ(conf.gaMinEventImportanceToSkip(), 1000);
    EXPECT_EQ(conf.gamMinEventImportanceToSkip(), 1000);
    EXPECT_EQ(conf.taMinEventImportanceToSkip(), 1000);
    EXPECT_EQ(conf.tjMinEventImportanceToSkip(), 1000);
    EXPECT_EQ(GAInfo("example.org", "UA-1").mode(), GAInfo::TRACKING_MODE);
}

TEST(AnalyticsRecords, PurchaseRecordsDefaultAndCloneApart) {
    PriceInfo plain(0.99, 100);
    EXPECT_EQ(plain.taxAmount(), 0);
    EXPECT_EQ(plain.currencyCode(), "USD");
    EXPECT_EQ(PriceInfo(1, 1, 0, "EUR").currencyCode(), "EUR");
    TransactionInfo t("zintaro_coinpack_01", "Qovarra", &TransactionResult::Success());
    // Results are shared objects held by pointer. Setting one on the copy replaces only the copy's
    // pointer, so the original must still point at Success().
    auto copy = t.clone();
    copy->setResult(&TransactionResult::FailTechnical());
    EXPECT_EQ(t.result(), &TransactionResult::Success());
    EXPECT_EQ(copy->result()->toString(), "FailTechnical");
    // Repeated calls give the same object, which lets end states be compared by address.
    EXPECT_EQ(&EndState::Succeeded(), &EndState::Succeeded());
    EXPECT_EQ(EndState::Failed().toString(), "Failed");
}
