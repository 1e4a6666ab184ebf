#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/particles/Particle.h"
#include "platform/particles/ParticleConfig.h"
#include "platform/scene/DisplayObject.h"

namespace platform::tween {
class Juggler;
}

namespace platform::particles {

class ParticlePool;

// A particle emitter on screen, made from one configuration: gravity emitters
// (type 0) push particles with speed, gravity, radial and tangential
// acceleration; radial emitters (type 1) turn them about the emitter while
// their radius goes from the maximum to the minimum. Once started it moves on
// the clock it was made with (the scene's animation clock by default), which
// holds it weakly, so a system nobody keeps is gone. Particles come from a
// shared pool and are drawn as quads of the configuration's frames, batched
// with the rest of the scene. Randomness comes from a cosmetic stream.
class ParticleSystem : public scene::DisplayObject {
public:
    // Uniform numbers in [0, 1).
    using Random = std::function<double()>;

    explicit ParticleSystem(std::shared_ptr<const ParticleConfig> config, tween::Juggler* clock = nullptr,
                            ParticlePool* pool = nullptr);
    ~ParticleSystem() override;

    const ParticleConfig& config() const { return *_config; }

    float emitterX() const { return _emitterX; }
    float emitterY() const { return _emitterY; }
    void setEmitterX(float x) { _emitterX = x; }
    void setEmitterY(float y) { _emitterY = y; }
    void setEmitterPosition(float x, float y) {
        _emitterX = x;
        _emitterY = y;
    }
    // The most particles alive at once (the configuration's maxParticles at first).
    int maxNumParticles() const { return _limit; }
    void setMaxNumParticles(int limit) { _limit = limit < 0 ? 0 : limit; }
    float gravityX() const { return _gravityX; }
    float gravityY() const { return _gravityY; }
    void setGravityX(float g) { _gravityX = g; }
    void setGravityY(float g) { _gravityY = g; }
    // The size particles end at: those emitted later, and the live ones over
    // the rest of their lives.
    float endSize() const { return _endSize; }
    void setEndSize(float size);
    // The start speed of particles emitted from now on.
    float speed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }

    // Emits for the configuration's duration (negative: until stopped).
    void start();
    // Emits for `duration` seconds (negative: until stopped).
    void start(double duration);
    // Ends the emission; the live particles live out their lives unless cleared.
    void stop(bool clearParticles = false);
    bool isEmitting() const { return _emitting; }
    // Started, no longer emitting, and the last particle has died.
    bool isComplete() const { return _started && !_emitting && _particles.empty(); }
    int numParticles() const { return int(_particles.size()); }
    const std::vector<Particle*>& particles() const { return _particles; }
    // The frame a particle shows (an index into the configuration's frames).
    int frameIndexOf(const Particle& p) const;

    // Moves the simulation on; the clock calls it once per frame.
    void advanceTime(double seconds);

    void setRandom(Random random) { _random = std::move(random); }
    // The stream systems use when none is given (a seeded generator at first).
    static void setDefaultRandom(Random random);

    scene::Rectangle getBounds(const scene::DisplayObject* targetSpace) const override;
    void render(render::Painter& painter) override;
    // Stops, returns every particle to the pool and leaves the clock.
    void dispose() override;

private:
    class ClockLink;
    void link();
    void unlink();
    void emitOne();
    void advanceParticle(Particle& p, float dt);
    float rnd();           // [0, 1)
    float rndSigned();     // [-1, 1)
    void killAt(size_t index);
    void clearParticles();

    std::shared_ptr<const ParticleConfig> _config;
    tween::Juggler* _clock;
    ParticlePool* _pool;
    std::shared_ptr<ClockLink> _link;
    Random _random;
    std::vector<Particle*> _particles;
    float _emitterX = 0, _emitterY = 0;
    int _limit = 0;
    float _gravityX = 0, _gravityY = 0;
    float _endSize = 0;
    float _speed = 0;
    bool _started = false;
    bool _emitting = false;
    double _emitTimeLeft = -1;  // negative: endless
    double _frameTime = 0;
};

}  // namespace platform::particles
