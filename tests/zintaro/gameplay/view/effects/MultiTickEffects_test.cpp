// The effects that live for several logic ticks: line arrows, party bombs,
// colour trails, and the frame animation they and the views use.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/particles/ParticleSystem.h"
#include "platform/tween/Juggler.h"
#include "support/ViewRig.h"
#include "zintaro/gameplay/view/effects/ColorBombEffect.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/PartyBombEffect.h"
#include "zintaro/gameplay/view/effects/PowerupLineEffect.h"
#include "zintaro/gameplay/view/effects/SimpleAnimatedSprite.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectsContainer.h"

namespace zintaro::gameplay::view::effects {
namespace {

using testsupport::ViewRig;

// Drives single effects tick by tick, without the manager's own update loop, to pin down how long
// each one lives and what it leaves behind. An effect is built on the rig's manager, started with
// two points and then updated with 33 ms until isCompleted. Explosions it makes land in the
// manager's animation list and its trail in the particle container, and the tests read both.
// Trails move and die on the separate animation clock, so they need advanceClock and a sweep as
// well. The last test uses the manager's update to run frame animations.
std::string board3x3() { return ViewRig::level("012\n120\n201", 3); }

// Ticks an effect until it reports completion; returns the ticks it lived.
int ticksToComplete(ComplexEffect& e, int limit = 100) {
    for (int t = 1; t <= limit; ++t) {
        e.update(33);
        if (e.isCompleted()) return t;
    }
    // No expected tick count is negative, so an effect that does not finish within the limit fails
    // its test instead of hanging it.
    return -1;
}

// The fireball explosions the manager holds, by the tick they were made on.
std::vector<int> fireballTicks(EffectsManager& m, ComplexEffect& e) {
    std::vector<int> ticks;
    for (int t = 1; t <= 100 && !e.isCompleted(); ++t) {
        // Growth of the list marks an explosion. This works because only the effect is updated
        // here: the manager's own update would remove finished animations and hide new ones.
        const size_t before = m.animations().size();
        e.update(33);
        if (m.animations().size() > before) ticks.push_back(t);
    }
    return ticks;
}

TEST(MultiTickEffects, LineArrowsLiveDistanceOverTwentyPlusTwoTicksAndDropFireballsEverySecondTick) {
    ViewRig rig(board3x3());
    auto& m = rig.v().effects();
    struct Case {
        double distance;
        bool fireballs;
        int ticks;
        std::vector<int> fireballsOn;
    };
    // The life is the distance over 20 plus 2 ticks, with 7.5 counting as 8: 150 gives 10, 40
    // gives 4 and 0 gives 2. Fireballs fall on odd ticks from the third, so a life of 4 drops one
    // and a life of 2 drops none.
    const Case cases[] = {
        {150, true, 10, {3, 5, 7, 9}},
        {150, false, 10, {}},
        {40, true, 4, {3}},
        {0, true, 2, {}},
    };
    for (const auto& c : cases) {
        PowerupLineEffect lives(nullptr, &m);
        lives.startEffect({0, 0}, {c.distance, 0}, c.fireballs);
        EXPECT_EQ(ticksToComplete(lives), c.ticks) << c.distance;

        // A second arrow, now vertical, shows that the direction does not matter. Explosions left
        // by the first one do no harm, as fireballTicks compares the list before and after each
        // tick.
        auto drops = std::make_shared<PowerupLineEffect>(nullptr, &m);
        drops->startEffect({0, 0}, {0, c.distance}, c.fireballs);
        EXPECT_EQ(fireballTicks(m, *drops), c.fireballsOn) << c.distance;
        drops->dispose();
    }
}

TEST(MultiTickEffects, LineArrowsMoveAtTwentyPerNominalTickWithATrailThatGoesWithThem) {
    ViewRig rig(board3x3());
    auto& m = rig.v().effects();
    auto arrow = std::make_shared<PowerupLineEffect>(nullptr, &m);
    arrow->startEffect({100, 50}, {100, 250}, true);
    ASSERT_NE(arrow->trail(), nullptr);
    EXPECT_EQ(arrow->trail()->maxNumParticles(), 1) << "a trail of a line that drops fireballs keeps one particle";
    auto* trail = arrow->trail();
    arrow->renderView(0.5);
    EXPECT_DOUBLE_EQ(arrow->current().y, 50) << "before the first tick it is drawn at its start";
    arrow->update(33);
    // At 30 ticks a second a nominal tick is 33.33 ms, so an update of 33 ms moves 20 * 33 / 33.33
    // = 19.8.
    EXPECT_NEAR(arrow->next().y, 50 + 19.8, 1e-9);
    // The fraction between two ticks is clamped to 0..1: 1.7 draws at the end of the step, 69.8,
    // and -0.3 at its start, 50. A half gives 50 + 9.9 = 59.9.
    arrow->renderView(1.7);
    EXPECT_NEAR(arrow->current().y, 69.8, 1e-9);
    EXPECT_NEAR(trail->emitterY(), 69.8, 1e-4);
    arrow->renderView(-0.3);
    EXPECT_NEAR(arrow->current().y, 50, 1e-9);
    arrow->renderView(0.5);
    EXPECT_NEAR(arrow->current().y, 59.9, 1e-9);
    // Holds a reference of its own, so that the system can still be asked about its state after
    // the arrow has let go of it.
    auto keep = std::static_pointer_cast<platform::particles::ParticleSystem>(trail->shared());
    arrow->dispose();
    EXPECT_TRUE(keep->isDisposed()) << "the trail goes with the arrow";
    EXPECT_TRUE(m.particles()->activeSystems().empty());

    auto plain = std::make_shared<PowerupLineEffect>(nullptr, &m);
    plain->startEffect({0, 0}, {100, 0}, false);
    EXPECT_EQ(plain->trail()->maxNumParticles(), plain->trail()->config().maxParticles);
    plain->dispose();
}

TEST(MultiTickEffects, APartyBombsFlightTimeAndExplosionTick) {
    ViewRig rig(board3x3());
    auto& m = rig.v().effects();
    struct Case {
        double distance;
        int flightMs;
        int explodesOn;
    };
    // The flight takes whole steps of 20, rounded down, at 1000/30 ms each: 250 gives 12 steps and
    // 400 ms, 219 gives 10 steps and 333 ms. Below one step the flight time is 0, but the
    // explosion still needs the first tick.
    const Case cases[] = {{250, 400, 12}, {200, 333, 10}, {219, 333, 10}, {15, 0, 1}, {0, 0, 1}};
    for (const auto& c : cases) {
        PartyBombEffect bomb(testsupport::SharedMedia::textures(), &m);
        // The factors 0.6 and 0.8 form a right triangle with side 1, so the target lies exactly
        // the case's distance away: 250 becomes 150 across and 200 down.
        const double dx = c.distance * 0.6, dy = c.distance * 0.8;
        EXPECT_EQ(bomb.startEffect({66, 80}, {66 + dx, 80 + dy}, &rig.sounds), c.flightMs) << c.distance;
        const size_t before = m.animations().size();
        EXPECT_EQ(ticksToComplete(bomb), c.explodesOn) << c.distance;
        ASSERT_EQ(m.animations().size(), before + 1) << "one explosion at the end";
        EXPECT_FLOAT_EQ(m.animations().back()->x(), float(66 + dx));
        EXPECT_FLOAT_EQ(m.animations().back()->y(), float(80 + dy));
    }
    // One sound for each of the five cases, including the two whose flight time is 0.
    EXPECT_EQ(rig.sounds.count("bombStartFly"), 5);
}

TEST(MultiTickEffects, APartyBombFallingStraightDownIsUpright) {
    ViewRig rig(board3x3());
    PartyBombEffect bomb(testsupport::SharedMedia::textures(), &rig.v().effects());
    // Passing null for the sounds is allowed; the bomb then starts without one.
    bomb.startEffect({100, 100}, {100, 300}, nullptr);
    ASSERT_NE(bomb.fireball(), nullptr);
    EXPECT_NEAR(bomb.fireball()->rotation(), 0, 1e-6);
    EXPECT_TRUE(bomb.fireball()->loop());
    bomb.dispose();
}

TEST(MultiTickEffects, AColourTrailLivesTwoTicksPastItsTargetAndLeavesItsParticlesToTheSweep) {
    ViewRig rig(board3x3());
    auto& m = rig.v().effects();
    // The lives fit whole steps of 25 plus two ticks: 100 gives 4 + 2, 24 gives 0 + 2 and 260
    // gives 10 + 2.
    for (auto [distance, ticks] : {std::pair{100.0, 6}, std::pair{24.0, 2}, std::pair{260.0, 12}}) {
        auto trail = std::make_shared<ColorBombEffect>(&m);
        trail->startEffect({0, 0}, {0, distance});
        EXPECT_EQ(ticksToComplete(*trail), ticks) << distance;
        auto system = std::static_pointer_cast<platform::particles::ParticleSystem>(trail->trail()->shared());
        // A short run of the clock with the trail still emitting, before dispose stops it.
        testsupport::ViewRig::advanceClock(0.05);
        trail->dispose();
        EXPECT_FALSE(system->isDisposed());
        EXPECT_FALSE(system->isEmitting()) << "it only stops emitting";
        testsupport::ViewRig::advanceClock(1);
        // The clock alone lets the particles die; it takes the container's update to find the
        // finished system and dispose it.
        m.particles()->update(33);
        EXPECT_TRUE(system->isDisposed()) << "swept once its particles have died";
    }
}

TEST(MultiTickEffects, FrameAnimationsCompleteOrStayOnTheirLastFrameOrLoop) {
    ViewRig rig(board3x3());
    auto& m = rig.v().effects();
    auto grow = m.createLianaGrowAnimation(0, 0);
    ASSERT_NE(grow, nullptr);
    // Set before the first update, so that the animation stays on the stage when it ends. The
    // explosion below keeps the default and is disposed at its end.
    grow->setDeleteOnComplete(false);
    auto machine = m.createLianaMachineAnimation(0, 0);
    auto boom = m.createBombExplosion(10, 10);
    int called = 0;
    boom->setCompleteFunction([&] { ++called; });
    EXPECT_FLOAT_EQ(boom->scaleX(), 1.5f);
    // Sixty ticks of 33 ms are almost two seconds, enough for the two one-shot animations to end
    // while the looping one goes on.
    for (int i = 0; i < 60; ++i) m.update(33);
    EXPECT_TRUE(grow->isComplete());
    EXPECT_EQ(grow->currentFrame(), grow->numFrames() - 1);
    EXPECT_EQ(grow->parent(), &m) << "kept on its last frame";
    EXPECT_FALSE(machine->isComplete());
    EXPECT_TRUE(boom->isDisposed());
    EXPECT_EQ(called, 1);
    const auto& list = m.animations();
    EXPECT_EQ(std::count(list.begin(), list.end(), boom), 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), machine), 1);
}

}  // namespace
}  // namespace zintaro::gameplay::view::effects
