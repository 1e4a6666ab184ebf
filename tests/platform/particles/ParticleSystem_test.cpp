// Particle systems on a private clock and pool: bursts, endless emitters,
// limits, settable end size and speed, the pool, motion of both emitter
// kinds, the weak clock link and batched drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/particles/ParticlePool.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleTestSupport.h"
#include "platform/scene/Stage.h"
#include "platform/tween/Juggler.h"

namespace platform::particles {
namespace {

using particles_test::AtlasScope;

// The systems it makes keep raw pointers to its clock and pool, and a callback that captures this,
// so the scope must stay at one address and outlive them. Tests declare it before their systems
// for that reason.
struct SystemScope {
    AtlasScope atlas;
    tween::Juggler clock;
    ParticlePool pool;
    double draws = 0;

    SystemScope() { pool.prepare(512, true, 512, 8); }
    std::shared_ptr<ParticleSystem> make(const std::string& body, const std::string& first = "dot1",
                                         const std::string& last = "") {
        auto s = std::make_shared<ParticleSystem>(particles_test::config(body, atlas.atlas.get(), first, last), &clock,
                                                  &pool);
        // An even spread of draws keeps the runs reproducible.
        s->setRandom([this] { return std::fmod((draws += 0.618033988749) , 1.0); });
        return s;
    }
    // Advances whole steps and rounds a remainder up: run(0.98) makes 59 steps of 1/60. The 1e-9
    // absorbs rounding in the summed t, which could otherwise fall just short of the end and add a
    // step; run(0.1) makes 6.
    void run(double seconds, double step = 1.0 / 60) {
        for (double t = 0; t < seconds - 1e-9; t += step) clock.advanceTime(step);
    }
};

const char* BURST =
    "<maxParticles value=\"30\"/><budget value=\"30\"/><particleLifeSpan value=\"0.5\"/>"
    "<duration value=\"0.05\"/><startParticleSize value=\"10\"/><speed value=\"100\"/>";

// The 30 particles appear in the first step of 1/60 and live 0.5, so they are gone by about 0.517.
// The checks fall at 0.017, at 0.117 (past the duration of 0.05, within their lives) and at 0.567.
TEST(ParticleSystem, AFiniteBurstEmitsAtOnceAndCompletesWhenItsLastParticleDies) {
    SystemScope s;
    auto burst = s.make(BURST);
    burst->start();
    EXPECT_FALSE(burst->isComplete());
    s.clock.advanceTime(1.0 / 60);
    EXPECT_EQ(burst->numParticles(), 30);
    s.run(0.1);
    EXPECT_FALSE(burst->isEmitting());
    EXPECT_EQ(burst->numParticles(), 30) << "a burst emits once";
    s.run(0.45);
    EXPECT_TRUE(burst->isComplete());
    EXPECT_EQ(burst->numParticles(), 0);
    EXPECT_EQ(s.pool.inUse(), 0u) << "every particle went back to the pool";
}

TEST(ParticleSystem, ANegativeDurationEmitsUntilStopped) {
    SystemScope s;
    auto endless = s.make("<maxParticles value=\"20\"/><particleLifeSpan value=\"0.4\"/><duration value=\"-1\"/>"
                          "<startParticleSize value=\"4\"/>");
    endless->start();
    s.run(10);
    EXPECT_TRUE(endless->isEmitting());
    EXPECT_GT(endless->numParticles(), 10);
    EXPECT_LE(endless->numParticles(), 20);
    endless->stop();
    EXPECT_FALSE(endless->isComplete()) << "live particles finish their lives";
    // stop() halts emission only; the youngest particle has at most 0.4 left, so 0.45 covers it.
    s.run(0.45);
    EXPECT_TRUE(endless->isComplete());

    auto cleared = s.make("<maxParticles value=\"20\"/><particleLifeSpan value=\"0.4\"/><duration value=\"-1\"/>");
    cleared->start();
    s.run(1);
    cleared->stop(true);
    EXPECT_EQ(cleared->numParticles(), 0);
    EXPECT_TRUE(cleared->isComplete());
    // start(duration) overrides the file's duration.
    cleared->start(0.2);
    // The same system restarts after completing, and 0.25 runs past the given 0.2, whereas the -1
    // in its configuration would still be emitting.
    s.run(0.25);
    EXPECT_FALSE(cleared->isEmitting());
}

TEST(ParticleSystem, ALimitOfOneKeepsOneParticleAlive) {
    SystemScope s;
    auto trail = s.make("<maxParticles value=\"80\"/><particleLifeSpan value=\"0.15\"/><duration value=\"-1\"/>"
                        "<startParticleSize value=\"16\"/>");
    trail->setMaxNumParticles(1);
    trail->start();
    int most = 0, seen = 0;
    for (int i = 0; i < 120; ++i) {
        s.clock.advanceTime(1.0 / 60);
        most = std::max(most, trail->numParticles());
        // With the count held to 1, the sum is the number of steps that had a live particle. A
        // life of 0.15 is about 9 steps, so some 13 particles follow one another in 120 steps, and
        // the bound of 100 allows a short gap at each change.
        seen += trail->numParticles();
    }
    EXPECT_EQ(most, 1);
    EXPECT_GT(seen, 100) << "a new particle follows the one that died";
}

TEST(ParticleSystem, EndSizeZeroAndSpeedFiveHundredApply) {
    SystemScope s;
    auto stream = s.make("<maxParticles value=\"40\"/><particleLifeSpan value=\"1\"/><duration value=\"-1\"/>"
                         "<startParticleSize value=\"20\"/><finishParticleSize value=\"20\"/><speed value=\"30\"/>"
                         "<angle value=\"0\"/>");
    stream->start();
    s.run(0.5);
    ASSERT_GT(stream->numParticles(), 0);
    // A copy of the pointer list, used to tell particles by address. This holds because the
    // comparison comes at 0.6 s and a life is 1 s: no earlier particle has died and freed its
    // object for reuse.
    const auto before = stream->particles();
    stream->setEndSize(0);
    stream->setSpeed(500);
    s.run(0.1);
    for (const Particle* p : stream->particles()) {
        bool old = std::find(before.begin(), before.end(), p) != before.end();
        float speed = std::hypot(p->velocityX, p->velocityY);
        // Speed is fixed at emission, so particles alive before setSpeed keep 30 and later ones
        // get 500. The end size, in contrast, reaches both groups.
        if (old) EXPECT_NEAR(speed, 30, 1e-3);
        else EXPECT_NEAR(speed, 500, 1e-3);
        EXPECT_LT(p->sizeDelta, 0) << "every particle shrinks towards 0";
    }
    stream->stop();
    // This takes 59 steps, about 0.983 s. A particle born just before stop() has 0.017 of its life
    // left, and its size, falling from 20 to 0 over 1 s, is near 0.33.
    s.run(0.98);
    for (const Particle* p : stream->particles()) EXPECT_LT(p->size, 1.0f);
}

TEST(ParticleSystem, ThePoolGrowsWhenAllowedAndLimitsOtherwise) {
    SystemScope s;
    const char* big = "<maxParticles value=\"600\"/><budget value=\"600\"/><particleLifeSpan value=\"1\"/>"
                      "<duration value=\"0.01\"/>";
    auto first = s.make(big);
    first->start();
    // The duration of 0.01 is shorter than this step, so the burst of 600 falls into it whole and
    // has to outgrow the 512 the scope prepared.
    s.clock.advanceTime(1.0 / 60);
    EXPECT_EQ(first->numParticles(), 600);
    EXPECT_GE(s.pool.capacity(), 600u);

    ParticlePool fixed;
    fixed.prepare(16, false, 16, 1);
    EXPECT_FALSE(fixed.prepare(1024, true, 16, 1)) << "the first preparation stays";
    auto limited = std::make_shared<ParticleSystem>(particles_test::config(big, s.atlas.atlas.get()), &s.clock, &fixed);
    limited->start();
    s.clock.advanceTime(1.0 / 60);
    // An exhausted pool is no error: the system asks for 600 and runs with the 16 it gets.
    EXPECT_EQ(limited->numParticles(), 16);
    EXPECT_EQ(fixed.capacity(), 16u);
    limited->dispose();
    EXPECT_EQ(fixed.available(), 16u);
}

TEST(ParticleSystem, GravityAndRadialEmittersMoveAsTheirFieldsSay) {
    SystemScope s;
    // At rest under gravity: v grows by g dt each step and moves the particle.
    auto falling = s.make("<maxParticles value=\"1\"/><particleLifeSpan value=\"10\"/><duration value=\"0.001\"/>"
                          "<gravity x=\"0\" y=\"120\"/><startParticleSize value=\"4\"/>");
    falling->setEmitterPosition(50, 10);
    falling->start();
    s.clock.advanceTime(0.1);  // emits
    ASSERT_EQ(falling->numParticles(), 1);
    // Velocity is updated before position: after step k it is 12k, and y gains 1.2k. Ten steps add
    // 1.2 * 55 = 66, so y ends at 76, where the continuous formula would give 70. The emitting
    // step moves nothing.
    for (int i = 0; i < 10; ++i) s.clock.advanceTime(0.1);
    const Particle& p = *falling->particles()[0];
    EXPECT_NEAR(p.x, 50, 1e-4);
    EXPECT_NEAR(p.velocityY, 120, 1e-3);
    EXPECT_NEAR(p.y, 10 + 120 * 0.01 * 55, 1e-2);  // sum of v dt over 10 steps

    // Radial: starts at the maximum radius, ends at the minimum.
    auto swirl = s.make("<emitterType value=\"1\"/><maxParticles value=\"1\"/><particleLifeSpan value=\"1\"/>"
                        "<duration value=\"0.001\"/><maxRadius value=\"40\"/><minRadius value=\"10\"/>"
                        "<rotatePerSecond value=\"180\"/><angle value=\"0\"/><startParticleSize value=\"4\"/>");
    swirl->setEmitterPosition(100, 100);
    swirl->start();
    // The emitting step does not age the particle: the radius shrinks by 30 a second, so even this
    // 0.001 would cost 0.03, far above the tolerance of 1e-3.
    s.clock.advanceTime(0.001);
    ASSERT_EQ(swirl->numParticles(), 1);
    const Particle& q = *swirl->particles()[0];
    EXPECT_NEAR(std::hypot(q.x - 100, q.y - 100), 40, 1e-3);
    // Nine steps stop at 0.9 of a life of 1, so q is still alive. The radius is then 40 - 27 = 13,
    // and the 180 degrees a second are held in radians.
    for (int i = 0; i < 9; ++i) s.clock.advanceTime(0.1);
    EXPECT_NEAR(std::hypot(q.x - 100, q.y - 100), 40 - 30 * 0.9, 0.05);
    EXPECT_NEAR(q.emitRotation, std::numbers::pi * 0.9, 1e-3);
}

TEST(ParticleSystem, TheClockHoldsASystemWeakly) {
    SystemScope s;
    std::weak_ptr<ParticleSystem> gone;
    {
        auto endless = s.make("<maxParticles value=\"10\"/><particleLifeSpan value=\"1\"/><duration value=\"-1\"/>");
        endless->start();
        s.clock.advanceTime(0.1);
        gone = endless;
    }
    EXPECT_TRUE(gone.expired());
    s.clock.advanceTime(0.1);  // the link finds nothing and leaves
    EXPECT_EQ(s.pool.inUse(), 0u);

    auto disposed = s.make("<maxParticles value=\"10\"/><particleLifeSpan value=\"1\"/><duration value=\"-1\"/>");
    disposed->start();
    s.clock.advanceTime(0.1);
    disposed->dispose();
    // The test still holds the system here, so it is dispose() and not destruction that must keep
    // this step from emitting again.
    s.clock.advanceTime(0.1);
    EXPECT_EQ(disposed->numParticles(), 0);
    EXPECT_EQ(s.pool.inUse(), 0u);
}

TEST(ParticleSystem, SystemsOfOneAtlasDrawInOneCallWithAQuadPerParticle) {
    SystemScope s;
    scene::Stage stage(200, 200, 0);
    stage.setViewPort(200, 200);
    const char* body = "<maxParticles value=\"50\"/><budget value=\"50\"/><particleLifeSpan value=\"2\"/>"
                       "<duration value=\"0.01\"/><startParticleSize value=\"8\"/>"
                       "<startColor red=\"1\" green=\"1\" blue=\"1\" alpha=\"1\"/>"
                       "<finishColor red=\"1\" green=\"1\" blue=\"1\" alpha=\"1\"/>";
    auto a = s.make(body, "dot1", "dot4");
    auto b = s.make(body, "spark1", "spark2");
    for (auto& sys : {a, b}) {
        sys->setEmitterPosition(100, 100);
        stage.addChild(sys);
        sys->start();
    }
    s.clock.advanceTime(1.0 / 60);
    s.atlas.renderer->renderStage(stage);
    EXPECT_EQ(s.atlas.renderer->frameStats().drawCalls, 1);
    EXPECT_EQ(s.atlas.renderer->frameStats().quads, 100);

    // An additive system between two normal ones splits the run.
    auto add = s.make(std::string(body) + "<blendFuncDestination value=\"1\"/>");
    add->setEmitterPosition(100, 100);
    // Index 1 lies between a and b, giving normal, additive, normal. At either end it would leave
    // a and b adjacent and take 2 calls.
    stage.addChildAt(add, 1);
    add->start();
    s.clock.advanceTime(1.0 / 60);
    s.atlas.renderer->renderStage(stage);
    EXPECT_EQ(s.atlas.renderer->frameStats().drawCalls, 3);
    stage.dispose();
}

TEST(ParticleSystem, AnimatedFramesStepThroughTheRangeOverTheLife) {
    SystemScope s;
    auto anim = s.make("<maxParticles value=\"1\"/><particleLifeSpan value=\"1\"/><duration value=\"0.001\"/>"
                       "<startParticleSize value=\"8\"/>"
                       "<animation><isAnimated value=\"true\"/><firstFrame value=\"dot1\"/>"
                       "<lastFrame value=\"dot4\"/><loops value=\"2\"/></animation>");
    anim->start();
    s.clock.advanceTime(0.001);
    ASSERT_EQ(anim->numParticles(), 1);
    const Particle& p = *anim->particles()[0];
    std::vector<int> frames;
    for (int i = 0; i < 8; ++i) {
        // Reading before the step samples ages 0 to 0.875. Two loops of four frames divide the
        // life into eight spans of 0.125, so age 0.5 starts the second loop at index 0. The last
        // step ends the life, and p is not read after it.
        frames.push_back(anim->frameIndexOf(p));
        s.clock.advanceTime(0.125);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3})) << "four frames, twice over the life";
}

}  // namespace
}  // namespace platform::particles
