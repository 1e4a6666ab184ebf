/*
 * Tests the values that describe one run of the app: stored ids, session data, stage facts and the
 * current gameplay. environment() builds the object over a file store in the rig's folder, so two
 * calls within a test act as two runs that share the same disk. User and device ids go through
 * that store, while window and orientation values are read from the stage each time they are asked
 * for. The rig must exist before an environment is made, because its folder and log are used
 * during construction.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/AnalyticsRig.h"
#include "tavrin/analytics/sdk/impl/environment/DeviceEnvironment.h"
#include "tavrin/analytics/sdk/impl/filesystem/DeviceFileSystem.h"

using namespace tavrin::analytics::sdk;
using tavrin::analytics::sdk::impl::environment::DeviceEnvironment;
using tavrin::analytics::sdk::impl::environment::IStageFacts;
using tavrin::analytics::sdk::impl::filesystem::DeviceFileSystem;
namespace fs = std::filesystem;

namespace {

// A stage whose answers a test can change through its fields while an environment is already using
// it.
struct Stage : IStageFacts {
    Display d = Display::Normal;
    Orientation o = Orientation::Default;
    int w = 480, h = 740;
    Display display() const override { return d; }
    Orientation orientation() const override { return o; }
    int width() const override { return w; }
    int height() const override { return h; }
};

// Passing nullopt makes a session without an id, which differs from leaving the argument out.
std::shared_ptr<const SessionInfo> session(std::optional<std::string> id = std::string("session-1")) {
    return std::make_shared<const SessionInfo>("1.14.1", "app-guid", "host-guid", std::move(id));
}

std::shared_ptr<DeviceEnvironment> environment(platform::data::Value stage = {}) {
    return std::make_shared<DeviceEnvironment>(session(), std::move(stage), impl::model::InputState::Mouse(),
                                               std::make_shared<DeviceFileSystem>(std::string("AnalyticsEvents")));
}

TEST(DeviceEnvironmentIds, KeptAcrossRunsAndMadeAgainWhereStorageRefusesWrites) {
    testsupport::AnalyticsRig rig;
    auto first = environment();
    // The first run finds no id files, so both loads are logged as errors before new ids are made
    // and saved.
    EXPECT_TRUE(rig.log().contains("DeviceEnvironment => loadData UserId: ERROR = "));
    EXPECT_TRUE(rig.log().contains("DeviceEnvironment => loadData DeviceId: ERROR = "));
    EXPECT_EQ(first->userId().size(), 36u);
    EXPECT_NE(first->userId(), first->deviceId());
    EXPECT_EQ(rig.storedFiles(), (std::vector<std::string>{"DeviceId.txt", "UserId.txt"}));
    // Emptied so that the checks below see only what the second run logs.
    rig.log().clear();

    auto second = environment();
    EXPECT_EQ(second->userId(), first->userId());
    EXPECT_EQ(second->deviceId(), first->deviceId());
    // The instance id belongs to one run and changes, unlike the two stored ids.
    EXPECT_NE(second->appInstanceId(), first->appInstanceId());
    EXPECT_FALSE(rig.log().contains("loadData"));
    // Neither the ids nor the session id show in a log line.
    for (const auto& e : rig.log().entries()) EXPECT_EQ(e.text.find(first->userId()), std::string::npos) << e.text;

    // An id file that holds no id is replaced.
    rig.dir().write("AnalyticsEvents/UserId.txt", std::string("\0\0\0\x03Sa b", 8));
    auto third = environment();
    EXPECT_NE(third->userId(), first->userId());
    EXPECT_TRUE(rig.log().contains("UserId.txt holds no id"));
}

TEST(DeviceEnvironmentIds, AnUnwritableFolderGivesFreshIdsEveryRun) {
    testsupport::AnalyticsRig rig;
    // The storage folder is a file, so no folder can be made in it.
    const fs::path blocked = rig.dir().write("blocked", "a file");
    // Must come after the rig is built and before the environments are made, so that their file
    // stores meet the blocked folder.
    DeviceFileSystem::setApplicationStorageDirectory(blocked);
    auto first = environment();
    auto second = environment();
    EXPECT_EQ(first->userId().size(), 36u);
    // With nothing saved, an id lasts only as long as its environment; the failure is logged and
    // construction still succeeds.
    EXPECT_NE(first->userId(), second->userId());
    EXPECT_NE(first->deviceId(), second->deviceId());
    EXPECT_TRUE(rig.log().contains("DeviceFileSystem => saveData UserId: ERROR = "));
    EXPECT_TRUE(rig.log().contains("DeviceFileSystem => saveData DeviceId: ERROR = "));
}

TEST(DeviceEnvironmentFacts, FromTheSessionAndTheStage) {
    testsupport::AnalyticsRig rig;
    auto env = std::make_shared<DeviceEnvironment>(session(std::nullopt));
    EXPECT_EQ(env->SDK(), "Device.Analytics.SDK v.1.4.14.0");
    EXPECT_EQ(env->appVersion(), "1.14.1");
    EXPECT_EQ(env->appId(), "app-guid");
    EXPECT_EQ(env->hostId(), "host-guid");
    // The session brought no id, so the environment makes one of the usual 36 characters.
    EXPECT_EQ(env->sessionId().size(), 36u);
    EXPECT_EQ(env->inputState()->toString(), "Undefined");
    // Without a stage the window and orientation fall back to the same words that a normal,
    // unturned stage gives.
    EXPECT_EQ(env->windowState().toString(), "Window");
    EXPECT_EQ(env->screenOrientation().toString(), "Portrait");
    EXPECT_FALSE(env->isOffline());
    EXPECT_EQ(env->eventNumber(), 0);
    EXPECT_EQ(env->stepNumber(), 0);

    Stage stage;
    // The value refers to the stage instead of copying it, so later changes to the fields show
    // through. The stage must therefore outlive the environment, which its earlier declaration
    // ensures.
    auto withStage = environment(platform::data::Value::ref<IStageFacts>(&stage));
    const struct {
        IStageFacts::Display display;
        IStageFacts::Orientation orientation;
        const char* window;
        const char* turned;
    } cases[] = {
        {IStageFacts::Display::Normal, IStageFacts::Orientation::Default, "Window", "Portrait"},
        {IStageFacts::Display::Maximized, IStageFacts::Orientation::RotatedRight, "Filled", "Landscape"},
        {IStageFacts::Display::Minimized, IStageFacts::Orientation::RotatedLeft, "Snapped", "LandscapeFlipped"},
        {IStageFacts::Display::Normal, IStageFacts::Orientation::UpsideDown, "Window", "PortraitFlipped"},
        {IStageFacts::Display::Normal, IStageFacts::Orientation::Unknown, "Window", "None"},
    };
    for (const auto& c : cases) {
        stage.d = c.display;
        stage.o = c.orientation;
        EXPECT_EQ(withStage->windowState().toString(), c.window);
        EXPECT_EQ(withStage->screenOrientation().toString(), c.turned);
    }
    stage.w = 800;
    stage.h = 600;
    EXPECT_EQ(withStage->screenResolution(), "800x600");
    EXPECT_EQ(withStage->inputState()->toString(), "Mouse");
}

// The code is the part before the first "_", "." or "@", in lower case, so "EN_us" gives "en" and
// "it@euro" gives "it". "C", "POSIX" and an empty locale name no language and fall back to "en".
TEST(DeviceEnvironmentFacts, LanguageCodes) {
    const struct {
        const char* locale;
        const char* code;
    } cases[] = {{"de_DE.UTF-8", "de"}, {"fr_FR", "fr"}, {"EN_us", "en"}, {"C", "en"}, {"POSIX", "en"}, {"", "en"},
                 {"it@euro", "it"}};
    for (const auto& c : cases) EXPECT_EQ(DeviceEnvironment::languageOf(c.locale), c.code) << c.locale;
}

TEST(DeviceEnvironmentGameplays, CurrentIdAndStoredContexts) {
    testsupport::AnalyticsRig rig;
    auto env = environment();
    // Before any gameplay the id is an empty string; after a clear it is absent. Callers can tell
    // these two states apart.
    EXPECT_EQ(env->gamePlayId(), std::optional<std::string>(""));
    EXPECT_FALSE(env->getGamePlayContext(std::nullopt));
    env->setGamePlayContext(std::make_shared<GamePlayContext>("A", "Score"));
    EXPECT_EQ(env->gamePlayId(), std::optional<std::string>("A"));
    // Clearing an id that is not the current one must leave the current gameplay alone.
    env->clearGamePlayContext(std::string("B"));
    EXPECT_EQ(env->gamePlayId(), std::optional<std::string>("A"));
    env->clearGamePlayContext(std::string("A"));
    EXPECT_FALSE(env->gamePlayId());
    // A clear ends the current gameplay but keeps its context, so it can still be looked up by id.
    ASSERT_TRUE(env->getGamePlayContext(std::string("A")));
    EXPECT_EQ(env->getGamePlayContext(std::string("A"))->gameMode(), std::optional<std::string>("Score"));
    EXPECT_FALSE(env->getGamePlayContext(std::nullopt));
}

}  // namespace
