/*
 * Checks the fixed-step main loop with a clock set by hand, then its parameters and the base
 * game's start-up. Each frame turns the time since the last tick into logic steps of a fixed
 * length and one render, whose factor is the remaining time divided by the step length. The loop
 * settings are static members of Application, so tests that change them have to put the defaults
 * back. The last part builds a game from parameters and follows how it finds its stage through the
 * context.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/app/Application.h"
#include "core/app/ApplicationContext.h"
#include "core/app/ApplicationMainLoopParameters.h"
#include "core/app/IScreenResolutionResolver.h"
#include "core/game/BaseGame.h"
#include "core/game/BaseGameObjectView.h"
#include "platform/runtime/Clock.h"

using core::app::Application;
using core::app::ApplicationMainLoopParameters;
using platform::runtime::ManualClock;

namespace {

// Notes each step's length and each render's factor. Neither list is cleared between loops, so a
// test that restarts the loop sees them grow.
class RecordingGame : public core::game::BaseGame {
public:
    RecordingGame() : BaseGame(platform::data::Dict{}) {}
    void updateLogic(double dt) override {
        ++steps;
        dts.push_back(dt);
    }
    void render(double factor) override { factors.push_back(factor); }
    int steps = 0;
    std::vector<double> dts;
    std::vector<double> factors;
};

class LoopTest : public ::testing::Test {
protected:
    // The settings and the clock are global, so both are set before each test. The clock also has
    // to be unset in TearDown, before the fixture that owns it is destroyed.
    void SetUp() override {
        Application::applyMainLoopParameters(ApplicationMainLoopParameters());
        platform::runtime::setClock(&clock);
    }
    void TearDown() override {
        platform::runtime::setClock(nullptr);
        Application::applyMainLoopParameters(ApplicationMainLoopParameters());
    }
    // Runs one frame at the given clock time; returns (steps, factor).
    std::pair<int, double> frameAt(int64_t t) {
        clock.set(t);
        // The step count runs on over the whole test, so a frame's share is the difference.
        // Reading the last factor needs at least one render so far, which is why the test of a
        // stopped loop calls onEnterFrame itself.
        const int before = game.steps;
        app.onEnterFrame();
        return {game.steps - before, game.factors.back()};
    }
    ManualClock clock{1000};
    RecordingGame game;
    // Declared after the game so that it is destroyed before the game it points to.
    Application app;
};

}  // namespace

TEST_F(LoopTest, StepsAndRenderFactorsForFrameGaps) {
    // Each row: time of the frame since the start, steps run, render factor.
    struct Row {
        int64_t at;
        int steps;
        double factor;
    };
    struct Case {
        const char* name;
        std::vector<Row> frames;
    };
    // A step runs only if at least 33 ms remain after it. At 65 ms none runs; at 66 one does and
    // leaves 33, factor 1. At 313 ms eight steps use 264 and leave 49, which is one step plus 16;
    // 17 ms later that is 66 again, so one more runs. In the stall, 37 + 5000 ms is far beyond
    // eight steps, so the rest is cut to 33, and 20 ms later the factor is 53 / 33.
    const std::vector<Case> cases = {
        {"20 ms after the start", {{20, 0, 20.0 / 33}}},
        {"70 ms after the start", {{70, 1, 37.0 / 33}}},
        {"first step only once 33 ms of lag built up", {{65, 0, 65.0 / 33}, {66, 1, 1.0}}},
        {"5 s stall: 8 steps, backlog dropped", {{70, 1, 37.0 / 33}, {5070, 8, 1.0}, {5090, 0, 53.0 / 33}}},
        {"lag of 280 ms keeps 16 ms", {{313, 8, 49.0 / 33}, {330, 1, 1.0}}},
        {"steady 16 ms frames", {{16, 0, 16.0 / 33}, {32, 0, 32.0 / 33}, {48, 0, 48.0 / 33}, {64, 0, 64.0 / 33},
                                 {80, 1, 47.0 / 33}, {96, 0, 63.0 / 33}, {112, 1, 46.0 / 33}}},
    };
    for (const Case& c : cases) {
        clock.set(1000);
        // Starting again takes the current clock time as the new origin, so no lag is carried over
        // from the case before.
        app.startGameLoop(&game);
        for (const Row& r : c.frames) {
            const auto [steps, factor] = frameAt(1000 + r.at);
            EXPECT_EQ(steps, r.steps) << c.name << " at " << r.at;
            EXPECT_DOUBLE_EQ(factor, r.factor) << c.name << " at " << r.at;
            EXPECT_LE(steps, 8);
        }
    }
    // A long stall gives more steps, never longer ones.
    for (double dt : game.dts) EXPECT_EQ(dt, 33);
}

TEST_F(LoopTest, FactorLiesInOneToTwoAfterTheFirstStep) {
    app.startGameLoop(&game);
    bool stepped = false;
    // Frames 7 ms apart do not divide the 33 ms step, so the remainder takes many values. The
    // first step comes at 70 ms, as 63 is still short of 66.
    for (int64_t t = 1000; t < 3000; t += 7) {
        const auto [steps, factor] = frameAt(t);
        stepped = stepped || steps > 0;
        if (stepped) {
            EXPECT_GE(factor, 1.0) << t;
            EXPECT_LE(factor, 2.0) << t;
        } else {
            EXPECT_LT(factor, 2.0) << t;
        }
        // Interpolation stops at the end value, so once steps have begun each render shows the
        // latest state exactly. Before that it moves: 14 ms gives 14 / 33 of the way.
        EXPECT_DOUBLE_EQ(core::game::BaseGameObjectView::lintrp(0, 10, factor), stepped ? 10.0 : std::min(10.0, factor * 10));
    }
}

TEST_F(LoopTest, PauseHoldsStepsAndResumesWithoutCatchUp) {
    app.startGameLoop(&game);
    frameAt(1070);
    game.pause();
    // Paused frames still render, with the lag held at one step, so the factor stays 1.
    EXPECT_EQ(frameAt(1500), std::make_pair(0, 1.0));
    EXPECT_EQ(frameAt(9000), std::make_pair(0, 1.0));
    game.resume();
    // Time counts again from the last paused frame at 9000: 33 held plus 20 gives 53. At 9040 it
    // is 73, one step runs and 40 remain. The eight paused seconds are never made up.
    EXPECT_EQ(frameAt(9020), std::make_pair(0, 53.0 / 33));
    EXPECT_EQ(frameAt(9040), std::make_pair(1, 40.0 / 33));
}

TEST_F(LoopTest, SimpleModeRunsOneStepAndRendersWithOne) {
    Application::applyMainLoopParameters(ApplicationMainLoopParameters(30, 8, true, 20));
    EXPECT_TRUE(Application::USE_SIMPLE_GAME_LOOP);
    app.startGameLoop(&game);
    game.pause();  // only resets the next tick, which simple mode does not use
    // The clock has not moved since the start and a step runs all the same; the five second gap
    // that follows also gives just one, each with the configured 20 ms.
    EXPECT_EQ(frameAt(1000), std::make_pair(1, 1.0));
    EXPECT_EQ(frameAt(6000), std::make_pair(1, 1.0));
    EXPECT_EQ(game.dts, (std::vector<double>{20, 20}));
}

TEST_F(LoopTest, NothingRunsBeforeTheLoopStartsOrAfterItStops) {
    app.onEnterFrame();
    EXPECT_TRUE(game.factors.empty());
    app.startGameLoop(&game);
    // Stopped before any frame, so an empty list means that neither the start nor the stop renders
    // by itself.
    app.stopGameLoop();
    clock.set(5000);
    app.onEnterFrame();
    EXPECT_TRUE(game.factors.empty());
}

TEST(MainLoopParameters, DefaultsAndStatics) {
    const ApplicationMainLoopParameters p;
    EXPECT_EQ(p.ticksPerSecond(), 30);
    EXPECT_EQ(p.skipTime(), 33);
    EXPECT_EQ(p.maxFrameSkip(), 8);
    EXPECT_FALSE(p.useSimpleGameLoop());
    EXPECT_EQ(p.dtForSimpleGameLoopMode(), 33);
    Application::applyMainLoopParameters(ApplicationMainLoopParameters(60, 4));
    EXPECT_EQ(Application::TICKS_PER_SECOND, 60);
    // The step length is whole milliseconds, rounded down: 1000 / 60 gives 16, as 1000 / 30 gives
    // 33.
    EXPECT_EQ(Application::SKIP_TIME, 16);
    EXPECT_EQ(Application::MAX_FRAME_SKIP, 4);
    // Puts the static settings back for the tests that follow, as this test has no fixture to do
    // it.
    Application::applyMainLoopParameters(p);
    EXPECT_EQ(Application::SKIP_TIME, 33);
}

TEST(BaseGameObjectView, LintrpClampsTheFactor) {
    // Factors outside 0 to 1 give the nearer end: 1.5 gives 10 and -0.5 gives 0.
    const std::vector<std::pair<double, double>> cases = {{1.5, 10}, {-0.5, 0}, {0.25, 2.5}, {1, 10}, {0, 0}};
    for (const auto& [t, expected] : cases) EXPECT_DOUBLE_EQ(core::game::BaseGameObjectView::lintrp(0, 10, t), expected) << t;
}

namespace {
// Has no content because only its address matters: the test checks that the same objects come out
// as went in.
struct FakeStage {};
class Resolver : public core::app::IScreenResolutionResolver {
public:
    void setStage(platform::data::Value s) override { stage = std::move(s); }
    platform::data::Value getStage() const override { return stage; }
    int getAssetsSubFolderIndexForTextures() const override { return 1; }
    double getTextureScaleX() const override { return 1; }
    double getTextureScaleY() const override { return 1; }
    platform::data::Value stage;
};
// Answers for the resolver's qualified name and gives a null value for other names. It does not
// own the resolver, which must outlive it.
class Provider : public core::app::IRealizationProvider {
public:
    platform::data::Value getRealizationByName(std::string_view n) const override {
        return n == core::app::IScreenResolutionResolver::QUALIFIED_NAME ? platform::data::Value::ref<core::app::IScreenResolutionResolver>(resolver)
                                                                         : platform::data::Value();
    }
    void addRealizationByName(std::string_view, platform::data::Value) override {}
    void clear() override {}
    core::app::IScreenResolutionResolver* resolver = nullptr;
};
// Opens the base class's protected members for reading.
class ProbeGame : public core::game::BaseGame {
public:
    using BaseGame::BaseGame;
    core::app::IApplicationContext* context() const { return _context; }
    const platform::data::Value& sceneRoot() const { return _sceneRoot; }
    const platform::data::Value& stage() const { return _stage; }
};
}  // namespace

TEST(BaseGame, TakesContextSceneRootAndStageAndKeepsThePauseFlag) {
    core::app::ApplicationContext ctx;
    Resolver resolver;
    FakeStage stage, root;
    // The stage is not among the game's parameters. It can be reached only from the context
    // through the provider to this resolver, so it must be set before the game is built.
    resolver.setStage(platform::data::Value::ref(&stage));
    Provider provider;
    provider.resolver = &resolver;
    ctx.setRealizationProvider(&provider);
    platform::data::Dict params;
    params.set(core::game::BaseGame::GAME_PARAM_APP_CONTEXT, platform::data::Value::ref<core::app::IApplicationContext>(&ctx));
    params.set(core::game::BaseGame::GAME_PARAM_SCENE_ROOT, platform::data::Value::ref(&root));
    ProbeGame g(params);
    EXPECT_EQ(g.context(), &ctx);
    EXPECT_EQ(g.sceneRoot().as<FakeStage>(), &root);
    EXPECT_EQ(g.stage().as<FakeStage>(), &stage);
    EXPECT_FALSE(g.isPaused());
    g.pause();
    EXPECT_TRUE(g.isPaused());
    // start clears the pause flag just as resume does.
    g.start();
    EXPECT_FALSE(g.isPaused());
    g.pause();
    g.resume();
    EXPECT_FALSE(g.isPaused());
}
