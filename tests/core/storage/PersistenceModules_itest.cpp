// The local store and encryption modules started through an application
// context, with the global game data and the save trigger on top of them.
#include <gtest/gtest.h>

#include <map>

#include "core/app/ApplicationContext.h"
#include "core/crypto/EncryptionModule.h"
#include "core/eventbus/EventBusModule.h"
#include "core/poolmanager/PoolManagerModule.h"
#include "core/storage/StorageModule.h"
#include "platform/crypto/Base64.h"
#include "platform/log/Log.h"
#include "support/RecordingSoundManager.h"
#include "support/TempDir.h"
#include "zintaro/app/StorageManager.h"
#include "zintaro/game/settings/DataAccessor.h"

using namespace core;
using platform::data::Value;
using zintaro::game::settings::DataAccessor;

namespace {
// The services the configurator registers itself (here: the sound manager).
class Provider : public app::IRealizationProvider {
public:
    Value getRealizationByName(std::string_view name) const override {
        // The map has std::string keys, so the view is copied for the lookup. An unknown name
        // gives a null Value, not an error.
        auto it = _items.find(std::string(name));
        return it == _items.end() ? Value() : it->second;
    }
    // Adding a name again replaces the earlier object.
    void addRealizationByName(std::string_view name, Value object) override { _items[std::string(name)] = std::move(object); }
    void clear() override { _items.clear(); }

private:
    std::map<std::string, Value> _items;
};
}  // namespace

TEST(PersistenceModules, StartInTheFirstLayerAndServeTheirInterfaces) {
    testsupport::TempDir dir;
    app::ApplicationContext ctx;
    ctx.addModule(std::make_shared<eventbus::EventBusModule>());
    ctx.addModule(std::make_shared<poolmanager::PoolManagerModule>());
    ctx.addModule(std::make_shared<storage::StorageModule>(dir.path()));
    ctx.addModule(std::make_shared<crypto::EncryptionModule>());
    platform::data::Dict params;
    params.set(storage::StorageModule::PARAM_LOCALSTORE_NAME, "zintaroSO");
    params.set(storage::StorageModule::PARAM_PATH, "/");
    const std::string key = platform::crypto::Base64::encode(std::string_view("0123456789abcdef0123456789abcdef"));
    params.set(crypto::EncryptionModule::PARAM_KEY, key);
    // Has to exist before initialize(), since the start messages and the search for the key rely
    // on what is logged during it.
    platform::log::Capture capture;
    ctx.initialize(params);
    EXPECT_TRUE(capture.contains("Start initialization of StorageModule module. Version=1.0.0 dev"));
    EXPECT_TRUE(capture.contains("Start initialization of EncryptionModule module. Version=1.0.0"));
    const auto& order = ctx.registrator().solvedModules();
    ASSERT_EQ(order.size(), 4u);
    // StorageModule was added third but must come second, so the solved order is not simply the
    // order of the addModule calls.
    EXPECT_EQ(order[1], "StorageModule");
    EXPECT_EQ(order[2], "EncryptionModule");
    for (const auto& e : capture.entries()) EXPECT_EQ(e.text.find(key), std::string::npos) << "the key is never logged";

    auto* store = ctx.getRealization<storage::IStorageManager>();
    auto* encryption = ctx.getRealization<crypto::IEncryptionManager>();
    ASSERT_TRUE(store && encryption);
    EXPECT_TRUE(store->isPersistent());
    // The path "/" puts the file directly in the store's root. In the file name the capitals S and
    // O of "zintaroSO" appear as their hexadecimal character codes, 53 and 4f, each after an
    // underscore.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "zintaro_53_4f.sqlite"));
    // The check mark takes several bytes in UTF-8, so the round trip covers more than ASCII.
    EXPECT_EQ(encryption->decrypt(encryption->encrypt("Zintaro ✓")), "Zintaro ✓");
    EXPECT_TRUE(ctx.getModule("StorageModule")->getRealization("other").isNull());

    testsupport::RecordingSoundManager sound;
    Provider provider;
    provider.addRealization<sounds::ISoundManager>(&sound);
    // No module added here supplies a sound manager, so the provider must be in place before the
    // game data initializes from the context.
    ctx.setRealizationProvider(&provider);
    // The accessor is shared by the whole process; resetting it keeps state from another test out
    // of this one.
    DataAccessor::resetInstance();
    DataAccessor& data = DataAccessor::instance();
    data.initialize(ctx);
    // The order counts too: type 1 is set before type 0.
    EXPECT_EQ(sound.typeVolumes, (std::vector<std::pair<int, double>>{{1, 1.0}, {0, 1.0}}));
    zintaro::app::StorageManager trigger(ctx);
    data.playerData()->onBuyExtraMoves();
    // The test never asks for a save. The purchase must reach the store through the trigger
    // created before it, and is read back from the stored text.
    EXPECT_EQ(Value::parse(store->loadData("dataAccessor").str())["pd"]["numCurrency"], Value(91));
    // The trigger and the game data were both set up with ctx, so they go before it is destroyed.
    trigger.destroy();
    DataAccessor::resetInstance();
    ctx.destroy();
}

TEST(PersistenceModules, WithoutPathOrKeyParameters) {
    testsupport::TempDir dir;
    app::ApplicationContext ctx;
    ctx.addModule(std::make_shared<storage::StorageModule>(dir.path()));
    ctx.addModule(std::make_shared<crypto::EncryptionModule>());
    platform::data::Dict params;
    params.set(storage::StorageModule::PARAM_LOCALSTORE_NAME, "zintaroSO");
    platform::log::Capture capture;
    ctx.initialize(params);
    auto* store = ctx.getRealization<storage::IStorageManager>();
    ASSERT_NE(store, nullptr);
    store->saveData("k", true);
    // Checked after a save, so the store has had cause to write its file. Without a path parameter
    // it lies in the "default" folder.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "zintaro_53_4f.sqlite"));  // the default location, not "/"
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "default" / "zintaro_53_4f.sqlite"));
    auto* encryption = ctx.getRealization<crypto::IEncryptionManager>();
    ASSERT_NE(encryption, nullptr);
    // Without a key the manager still exists, but encrypt() returns an empty string and the log
    // tells why.
    EXPECT_EQ(encryption->encrypt("x"), "");
    EXPECT_TRUE(capture.contains("no encryption key is set"));
    ctx.destroy();
}
