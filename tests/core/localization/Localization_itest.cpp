// The localisation module over the five string tables of the package.
#include <gtest/gtest.h>

#include "core/app/ApplicationContext.h"
#include "core/assets/AssetsModule.h"
#include "core/assets/fileManager/UrlLoading.h"
#include "core/eventbus/EventBusModule.h"
#include "core/localization/LocalizationModule.h"
#include "core/poolmanager/PoolManagerModule.h"
#include "platform/log/Log.h"
#include "platform/runtime/LoopQueue.h"

using namespace core;
using core::localization::LocalizationModule;

namespace {
// Starts the localisation module together with the pool, event bus and assets modules, reading the
// real package directory. The queue is declared before the context and therefore outlives it.
struct PackageLocales : ::testing::Test {
    platform::runtime::LoopQueue queue;
    app::ApplicationContext context;
    platform::data::Dict params;
    std::shared_ptr<LocalizationModule> module = std::make_shared<LocalizationModule>();

    void SetUp() override {
        // The queue must be the main one before the modules start, since start() waits for them by
        // turning this queue.
        platform::runtime::LoopQueue::setMain(&queue);
        assets::fileManager::UrlLoading::setPackageRoot(ZINTARO_PACKAGE_DIR);
        context.addModule(std::make_shared<poolmanager::PoolManagerModule>());
        context.addModule(std::make_shared<eventbus::EventBusModule>());
        context.addModule(std::make_shared<assets::AssetsModule>());
        context.addModule(module);
        params.set(LocalizationModule::PARAM_BASE_LOCATION, "assets/");
        params.set(LocalizationModule::PARAM_SUPPORTED_LOCALES, "en-US,es-ES,fr-FR,de-DE,it-IT");
        params.set(LocalizationModule::PARAM_DEFAULT_LOCALE, "en-US");
    }
    void TearDown() override {
        // The context goes down while the main queue is still set; after that the pointer is
        // cleared, because the queue dies with the fixture.
        context.destroy();
        platform::runtime::LoopQueue::setMain(nullptr);
    }
    // Turns the queue up to 500 times until the context reports ready. A failed start is recorded
    // but does not stop the test, so callers check the pointer they get.
    localization::ILocalizationManager* start() {
        bool ready = false;
        context.addEventListener("event.appContext.initialized", [&](platform::events::Event&) { ready = true; });
        context.initialize(params);
        for (int i = 0; i < 500 && !ready; ++i) queue.runTurn();
        EXPECT_TRUE(ready);
        return context.getRealization<localization::ILocalizationManager>();
    }
};
}  // namespace

TEST_F(PackageLocales, TheModuleIsReadyWithEveryTableAndAnswersTheirTexts) {
    auto* m = start();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->initialized());
    struct Row {
        const char* id;
        std::optional<std::string> locale;
        // The text of levelCompleted holds a backslash followed by an n, two characters, and must
        // not be turned into a line break.
        std::optional<std::string> text;
    } rows[] = {{"level", std::nullopt, "Level"},
                {"level", "fr-FR", "Niveau:"},
                {"levelCompleted", std::nullopt, "Level\\nComplete!"},
                {"getScore", std::nullopt, "Get score {0}!"},
                {"goalText", std::nullopt, "Goal:"},
                {"level", "es-ES", "Nivel"},
                {"level", "it-IT", "Livello"}};
    // Without a locale the current language answers, en-US after the start: "level" gives "Level",
    // and with fr-FR it gives "Niveau:".
    for (auto& r : rows) EXPECT_EQ(m->getString(r.id, r.locale), r.text) << r.id << " " << r.locale.value_or("");
    platform::log::Capture log;
    EXPECT_EQ(m->getString("noSuchText"), std::nullopt);
    EXPECT_TRUE(log.contains("Cannot find string id"));
    // de-CH has no table, so the supported locale of the same language is taken. Portuguese has
    // none at all, so pt-PT ends at the default, en-US.
    m->setCurrentLanguage("de-CH");
    EXPECT_EQ(m->currentLanguage(), "de-DE");
    m->setCurrentLanguage("pt-PT");
    EXPECT_EQ(m->currentLanguage(), "en-US");
}

// The first row lacks both values and gets the message about the location, so the location is
// checked before the locales.
TEST_F(PackageLocales, MissingParametersStopTheStartWithTheirMessages) {
    struct Row {
        const char* base;
        const char* locales;
        const char* message;
    } rows[] = {{"", "", "There is not default app location defined!"},
                {"assets/", "", "There are not supported locales defined!"}};
    for (auto& r : rows) {
        app::ApplicationContext ctx;
        platform::data::Dict p;
        p.set(LocalizationModule::PARAM_BASE_LOCATION, r.base);
        p.set(LocalizationModule::PARAM_SUPPORTED_LOCALES, r.locales);
        LocalizationModule m;
        try {
            // The module is initialized directly, without being added to the context, so that its
            // exception arrives here as thrown.
            m.initialize(ctx, p);
            ADD_FAILURE() << r.message;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), r.message);
        }
    }
}
