/*
 * Checks how the pool manager creates, hands out, takes back and replaces pooled objects. A pool
 * is known by a type name and an optional info string, and it asks its factory for objects when it
 * has none free. The test item carries a serial number and counts its trips in and out, and the
 * test factory counts what it built and logs each request, so the tests can tell a reused object
 * from a new one.
 */
#include "core/poolmanager/DefaultPoolManagerImplementation.h"
#include "core/poolmanager/DuplicateItemInPoolError.h"
#include "core/poolmanager/PoolNotRegistredError.h"

#include <gtest/gtest.h>

#include <vector>

using namespace core::poolmanager;

namespace {

class Item : public IPoolable {
public:
    static constexpr std::string_view QUALIFIED_NAME = "tests::Item";
    explicit Item(int serial, std::optional<std::string> info) : serial(serial), info(std::move(info)) {}
    std::optional<std::string> getObjectInfo() const override { return info; }
    // Clearing payload gives the tests a visible trace of the reset on return.
    void onReturnToPool() override {
        ++returns;
        payload = 0;
    }
    void onGetFromPool() override { ++gets; }
    std::string_view getQualifiedClassName() const override { return QUALIFIED_NAME; }

    int serial;
    std::optional<std::string> info;
    int returns = 0, gets = 0, payload = 0;
};

class ItemFactory : public IObjectFactory {
public:
    std::shared_ptr<IPoolable> createObject(std::string_view type, std::optional<std::string_view> info) override {
        // Logged before the type is checked, so a refused request is recorded too.
        requests.push_back(std::string(type) + "|" + std::string(info.value_or("<none>")));
        if (type != Item::QUALIFIED_NAME) return nullptr;
        return std::make_shared<Item>(++created, info ? std::optional<std::string>(std::string(*info)) : std::nullopt);
    }
    int created = 0;
    std::vector<std::string> requests;
};

int serialOf(const std::shared_ptr<IPoolable>& p) { return std::static_pointer_cast<Item>(p)->serial; }

}  // namespace

TEST(PoolManager, HandsOutLastInFirstOutAndGrowsByIncrement) {
    DefaultPoolManagerImplementation pm;
    ItemFactory f;
    pm.registerObjectPool<Item>("info", &f, 20, 2);
    EXPECT_EQ(f.created, 0) << "a pool fills only when asked";

    // Each row: serial handed out, objects created so far.
    const std::vector<std::pair<int, int>> expected = {{2, 2}, {1, 2}, {4, 4}};
    std::vector<std::shared_ptr<IPoolable>> out;
    // The increment is 2. The first request builds 1 and 2 and hands out 2, the last one in; the
    // second takes 1 and builds nothing; the third finds the pool empty, builds 3 and 4 and hands
    // out 4.
    for (const auto& [serial, created] : expected) {
        out.push_back(pm.getObject(Item::QUALIFIED_NAME, "info"));
        EXPECT_EQ(serialOf(out.back()), serial);
        EXPECT_EQ(f.created, created);
    }
    EXPECT_EQ(f.requests.front(), "tests::Item|info");
}

TEST(PoolManager, GivenBackObjectIsResetAndHandedOutAgain) {
    DefaultPoolManagerImplementation pm;
    ItemFactory f;
    pm.registerObjectPool("tests::Item", "x", &f);
    auto item = pm.getObject<Item>("x");
    ASSERT_TRUE(item);
    item->payload = 7;
    Item* raw = item.get();
    pm.returnObject(*item);
    item.reset();  // the pool keeps it
    EXPECT_EQ(raw->payload, 0);
    auto again = pm.getObject<Item>("x");
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->returns, 1);
    EXPECT_EQ(again->gets, 2);
}

TEST(PoolManager, DoubleReturnThrowsAfterReset) {
    DefaultPoolManagerImplementation pm;
    ItemFactory f;
    pm.registerObjectPool<Item>("x", &f);
    auto item = pm.getObject<Item>("x");
    pm.returnObject(*item);
    // Set after the first return, so a zero below can come only from the second call, which resets
    // the object before it reports the duplicate.
    item->payload = 5;
    try {
        pm.returnObject(*item);
        ADD_FAILURE() << "no error";
    } catch (const DuplicateItemInPoolError& e) {
        EXPECT_STREQ(e.what(), "Instance already in pool. Duplication detected!");
    }
    EXPECT_EQ(item->payload, 0) << "reset all the same";
    EXPECT_EQ(pm.freeCount(Item::QUALIFIED_NAME, "x"), 1u);
}

TEST(PoolManager, UnregisteredPoolIdsAreNamedInTheError) {
    DefaultPoolManagerImplementation pm;
    ItemFactory f;
    struct Case {
        std::function<void()> call;
        std::string message;
    };
    Item stray(0, std::string("other"));
    // The id is the type name, then an underscore and the info if there is one. An empty info
    // still counts as given, so it leaves the underscore at the end, while no info leaves the bare
    // type name.
    const std::vector<Case> cases = {
        {[&] { pm.getObject("tests::Item", "never"); }, "Pool with id=tests::Item_never was not registred"},
        {[&] { pm.getObject("tests::Item"); }, "Pool with id=tests::Item was not registred"},
        {[&] { pm.getObject("tests::Item", ""); }, "Pool with id=tests::Item_ was not registred"},
        {[&] { pm.returnObject(stray); }, "Pool with id=tests::Item_other was not registred"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const PoolNotRegistredError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST(PoolManager, ReRegistrationReplacesAndClearKeepsRegistrations) {
    DefaultPoolManagerImplementation pm;
    ItemFactory f;
    pm.registerObjectPool<Item>("x", &f);
    auto first = pm.getObject<Item>("x");
    pm.returnObject(*first);
    pm.registerObjectPool<Item>("x", &f);
    auto fresh = pm.getObject<Item>("x");
    EXPECT_NE(fresh, first) << "free objects of the old pool are dropped";

    pm.returnObject(*fresh);
    pm.clear();
    EXPECT_TRUE(pm.isObjectPoolRegistered<Item>("x"));
    EXPECT_EQ(pm.freeCount(Item::QUALIFIED_NAME, "x"), 0u);
    // clear() dropped the free object but kept the registration, so the next request goes to the
    // factory, which builds one object here.
    const int before = f.created;
    pm.getObject<Item>("x");
    EXPECT_EQ(f.created, before + 1);
    EXPECT_FALSE(pm.isObjectPoolRegistered<Item>(std::nullopt));
    EXPECT_EQ(pm.getObjectTypeForObject(*fresh), "tests::Item");
}

TEST(PoolManager, MultiRegistrationAndAForeignObjectJoins) {
    DefaultPoolManagerImplementation pm;
    ItemFactory f;
    // Every type is paired with every info: two of each give four pools.
    pm.registerObjectPoolMulti({"tests::Item", "tests::Other"}, {std::string("a"), std::nullopt}, &f);
    for (const char* type : {"tests::Item", "tests::Other"}) {
        EXPECT_TRUE(pm.isObjectPoolRegistered(type, "a"));
        EXPECT_TRUE(pm.isObjectPoolRegistered(type, std::nullopt));
    }
    // This item never came from the factory. Its own type and info choose the pool, and it is the
    // next one handed out there.
    auto foreign = std::make_shared<Item>(99, std::string("a"));
    pm.returnObject(*foreign);
    EXPECT_EQ(pm.getObject<Item>("a"), foreign);
    EXPECT_EQ(pm.getObject("tests::Other", "a"), nullptr) << "the factory does not know that pair";
}

TEST(PoolManager, IncrementBelowOneStillHandsOutObjects) {
    DefaultPoolManagerImplementation pm;
    ItemFactory f;
    pm.registerObjectPool<Item>("z", &f, 0, 0);
    // An increment of 0 is treated as one object, so a request can still be met.
    EXPECT_NE(pm.getObject<Item>("z"), nullptr);
    EXPECT_EQ(f.created, 1);
}
