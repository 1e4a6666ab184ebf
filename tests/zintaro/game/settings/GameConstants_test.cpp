/*
 * Pins down the values that layout, asset loading and event listeners depend on. The layout tests
 * set a stage size and texture set in shared static variables, have the factors recalculated and
 * compare them with a table. The other tests fix the level zones, the asset paths, and the event
 * texts with the data they carry. As the static variables outlive a test, the texture set is put
 * back to 1 after use.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/EventBusConstants.h"
#include "zintaro/gameplay/board/events/FueEvent.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"

using zintaro::game::settings::AssetsList;
using zintaro::gameplay::board::events::FueEvent;
using zintaro::gameplay::board::events::GameEvent;
using zintaro::gameplay::board::utils::GameProperties;

namespace {
// One table row: stage size and texture set go in, the remaining fields are the expected results.
struct Stage {
    double w, h;
    int set;
    double content, cx, cy, background, bx, by, scrimW, scrimH;
    bool portrait;
};

class LayoutFactors : public ::testing::TestWithParam<Stage> {
protected:
    // Other tests share this static index, so a row that used set 2 must not leave it behind.
    void TearDown() override { AssetsList::resolutionIndex = 1; }
};
}  // namespace

TEST_P(LayoutFactors, FollowTheStageSize) {
    const Stage s = GetParam();
    AssetsList::resolutionIndex = s.set;
    GameProperties::StageDimensions = {s.w, s.h};
    // The factors are stored, not computed on reading, so this call has to follow both assignments
    // above.
    GameProperties::updateScaleFactors();
    EXPECT_NEAR(GameProperties::ContentScaleFactor, s.content, 1e-3);
    EXPECT_NEAR(GameProperties::ContentPositionOffset.x, s.cx, 1e-3);
    EXPECT_NEAR(GameProperties::ContentPositionOffset.y, s.cy, 1e-3);
    EXPECT_NEAR(GameProperties::BackgroundScaleFactor, s.background, 1e-3);
    EXPECT_NEAR(GameProperties::BackgroundPositionOffset.x, s.bx, 1e-3);
    // Wider tolerance than its neighbours, because the table gives this offset to one decimal:
    // -801.7 for about -801.67.
    EXPECT_NEAR(GameProperties::BackgroundPositionOffset.y, s.by, 1e-1);
    EXPECT_NEAR(GameProperties::ScrimDimensions.x, s.scrimW, 1e-6);
    EXPECT_NEAR(GameProperties::ScrimDimensions.y, s.scrimH, 1e-6);
    EXPECT_EQ(GameProperties::IsPortraitMode, s.portrait);
}

// Content fits inside the 480 x 740 layout's scale, background covers the stage. For 720 x 1280
// the ratios are 1.5 and 1.73: content takes 1.5 and is centred by (1280 - 1110) / 2 = 85,
// background takes 1.73 and overhangs by (720 - 830.27) / 2 = -55.135. The scrim is 1.1 times the
// stage, 792 x 1408. With set 2, background offset and scrim are doubled: 1000 * 1.1 * 2 = 2200.
INSTANTIATE_TEST_SUITE_P(Stages, LayoutFactors,
                         ::testing::Values(Stage{720, 1280, 1, 1.5, 0, 85, 1280.0 / 740, -55.135, 0, 792, 1408, true},
                                           Stage{480, 740, 1, 1, 0, 0, 1, 0, 0, 528, 814, true},
                                           Stage{1000, 740, 2, 1, 260, 0, 1000.0 / 480, 0, -801.7, 2200, 1628, false}));

// Checks both sides of two zone borders, 8 to 9 and 119 to 120. Comparing addresses at the end
// shows that the two dimension names are one object, so a change to one is seen through the other.
TEST(GameConstants, ZonesCombosAndPaths) {
    EXPECT_EQ(GameProperties::NUM_POWERUP_COMBOS, 256);
    EXPECT_EQ(GameProperties::levelZone(8), "0");
    EXPECT_EQ(GameProperties::levelZone(9), "1");
    EXPECT_EQ(GameProperties::levelZone(119), "3");
    EXPECT_EQ(GameProperties::levelZone(120), "4");
    AssetsList::resolutionIndex = 2;
    EXPECT_EQ(AssetsList::getTexturePath("powerups/powerup-bar-mask.png"), "assets/textures/2x/powerups/powerup-bar-mask.png");
    AssetsList::resolutionIndex = 1;
    EXPECT_EQ(AssetsList::getFontConfigPath("berlin-sans-demi.xml"), "assets/config/fonts/1x/berlin-sans-demi.xml");
    EXPECT_EQ(&GameProperties::ORIGINAL_DIMENSIONS, &GameProperties::ORIGINAL_PORTRAIT_DIMENSIONS);
}

// Listeners match on the text, so these odd pairs must not be tidied up to match the constant
// names.
TEST(GameConstants, EventTextsThatDifferFromTheirNames) {
    EXPECT_EQ(GameEvent::REQUEST_SAVE_LEVEL_SCORE, "FUE_FORCE_CHANGE_LEVEL");
    EXPECT_EQ(GameEvent::ADD_MOVES_IN_FIRE_EFFECT, "ADD_MOVES_ON_FIRE_EFFECT");
    EXPECT_EQ(zintaro::game::settings::EventBusConstants::TOPIC_ACHIEVEMENTS, "topic_achievements");
    int payload = 7;
    // The cloned event must carry the same pointer, not a copy of the number, so the object has to
    // outlive both events.
    GameEvent e(GameEvent::LEVEL_SELECTED, platform::data::Value::map({{"level", 3}, {"obj", platform::data::Value::ref(&payload)}}));
    auto copy = e.clone();
    EXPECT_EQ(copy->type(), "LEVEL_SELECTED");
    EXPECT_EQ(copy->data()["level"].asInt(), 3);
    EXPECT_EQ(copy->data()["obj"].as<int>(), &payload);
}

// The tutorial view tells the three tutorial events apart by their texts and reads the
// instruction to show from the event it is handed.
TEST(GameConstants, TutorialEventsCarryTheirTextsAndInstruction) {
    struct Row {
        std::string_view type;
        const char* text;
        int id;  // -1: constructed without an instruction
    };
    // Two different ids for the same event show that the id is passed on and not fixed.
    const Row rows[] = {{FueEvent::SHOW_FUE_INSTRUCTION, "showFueInstruction", 14},
                        {FueEvent::SHOW_FUE_INSTRUCTION, "showFueInstruction", 1},
                        {FueEvent::CLOSE_CURRENT_INSTRUCTION, "closeCurrentInstruction", -1},
                        {FueEvent::MOVE_EXECUTED, "moveExecutedEvent", -1}};
    for (const Row& row : rows) {
        EXPECT_EQ(row.type, row.text);
        platform::events::EventDispatcher controller;
        std::string heard;
        // Both start at values no row expects, so a listener that is never called fails the
        // checks.
        int id = 0;
        bool bubbles = true;
        controller.addEventListener(row.text, [&](platform::events::Event& e) {
            heard = e.type();
            bubbles = e.bubbles();
            // -99 stands for an event of the wrong class, which keeps it apart from -1, the id of
            // an event built without one.
            auto* fue = dynamic_cast<FueEvent*>(&e);
            id = fue ? fue->instructionId() : -99;
        });
        FueEvent e = row.id < 0 ? FueEvent(row.type) : FueEvent(row.type, false, row.id);
        controller.dispatchEvent(e);
        EXPECT_EQ(heard, row.text);
        EXPECT_EQ(id, row.id) << row.text;
        EXPECT_FALSE(bubbles);
        EXPECT_EQ(e.data().asInt(), row.id);  // the id is the event's data
    }
}
