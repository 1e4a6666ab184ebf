/*
 * Simulates and draws the particles of one emitter. Starting puts a ClockLink on the juggler,
 * which passes frames to advanceTime: it ages, kills and moves the live particles, then emits new
 * ones, then counts down the emission time and leaves the clock when nothing is left to do.
 * Particles are borrowed from the pool; _particles holds those in use until killAt or
 * clearParticles gives them back. emitOne turns the configuration into start values and per-second
 * rates, so a step mostly adds rate times dt. render only reads the particles.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "platform/particles/ParticlePool.h"
#include "platform/render/Painter.h"
#include "platform/texture/Texture.h"
#include "platform/tween/Juggler.h"

namespace platform::particles {
namespace {

constexpr float DEG = std::numbers::pi_v<float> / 180.0f;

// Starts out empty, which rnd takes as the cue to use seededDraw. Being a local static, it is
// built on first use, so it can be set during static initialisation too.
ParticleSystem::Random& defaultRandom() {
    static ParticleSystem::Random r;
    return r;
}

// One engine with a fixed seed serves all systems, so the numbers depend on the order in which
// systems draw.
double seededDraw() {
    static std::mt19937 engine(0x9a57);
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

// What the clock holds: a weak link that forwards frames to the system and
// takes itself off the clock once the system is gone.
class ParticleSystem::ClockLink : public tween::IAnimatable {
public:
    // The clock is a plain pointer and has to outlive the link.
    ClockLink(std::weak_ptr<DisplayObject> system, tween::Juggler* clock) : _system(std::move(system)), _clock(clock) {}
    void advanceTime(double seconds) override {
        // The lock keeps the system alive while its step runs, even if the step drops the last
        // outside reference.
        auto s = std::static_pointer_cast<ParticleSystem>(_system.lock());
        if (!s || s->isDisposed()) {
            // The clock may let go of this link here, so no member is touched after the removal.
            _clock->remove(this);
            return;
        }
        s->advanceTime(seconds);
    }

private:
    std::weak_ptr<DisplayObject> _system;
    tween::Juggler* _clock;
};

// An empty function brings the seeded generator back.
void ParticleSystem::setDefaultRandom(Random random) { defaultRandom() = std::move(random); }

// Copies the settings that can change per system out of the shared, constant configuration, so the
// setters affect this system alone. A null clock or pool selects the common one; both are kept as
// plain pointers and must outlive the system, whose destructor still uses them.
ParticleSystem::ParticleSystem(std::shared_ptr<const ParticleConfig> config, tween::Juggler* clock, ParticlePool* pool)
    : _config(std::move(config)),
      _clock(clock ? clock : &tween::Juggler::main()),
      _pool(pool ? pool : &ParticlePool::shared()) {
    if (!_config) throw std::invalid_argument("A particle system needs a configuration");
    _emitterX = _config->sourcePosition.x;
    _emitterY = _config->sourcePosition.y;
    _limit = _config->maxParticles;
    _gravityX = _config->gravity.x;
    _gravityY = _config->gravity.y;
    _endSize = _config->finishParticleSize;
    _speed = _config->speed;
    setBlendMode(_config->blendMode());
}

// Covers systems that were never disposed; after dispose both calls find nothing to do.
ParticleSystem::~ParticleSystem() {
    clearParticles();
    unlink();
}

// The system's own source comes first, then the default one, then the seeded generator.
float ParticleSystem::rnd() {
    double r = _random ? _random() : (defaultRandom() ? defaultRandom()() : seededDraw());
    // Written as a negation so that NaN, which fails every comparison, also becomes 0. A source
    // that returns exactly 1 gives 0 as well.
    if (!(r >= 0) || r >= 1) r = 0;
    return float(r);
}

// Maps 0 to -1, 0.5 to 0 and 0.75 to 0.5, so a variance spreads evenly to both sides of its base
// value.
float ParticleSystem::rndSigned() { return rnd() * 2.0f - 1.0f; }

// weak_from_this needs a shared_ptr owner, which does not exist yet during construction, so
// linking waits for start. The _link test keeps a restart from adding the system twice.
void ParticleSystem::link() {
    if (_link || isDisposed()) return;
    _link = std::make_shared<ClockLink>(weak_from_this(), _clock);
    _clock->add(std::static_pointer_cast<tween::IAnimatable>(_link));
}

void ParticleSystem::unlink() {
    if (!_link) return;
    _clock->remove(_link.get());
    _link.reset();
}

void ParticleSystem::start() { start(_config->duration); }

// A restart keeps the live particles but drops the emission time carried over. A duration of 0
// still emits once, because advanceTime emits before it counts down.
void ParticleSystem::start(double duration) {
    if (isDisposed()) return;
    _started = true;
    _emitting = true;
    _emitTimeLeft = duration < 0 ? -1 : duration;
    _frameTime = 0;
    link();
}

// Live particles still need the clock, so the link goes at once only if none are left; otherwise
// advanceTime removes it after the last one dies.
void ParticleSystem::stop(bool clear) {
    _emitting = false;
    if (clear) clearParticles();
    if (isComplete()) unlink();
}

void ParticleSystem::setEndSize(float size) {
    _endSize = std::max(0.0f, size);
    // Aims each live particle at the new size from where it is now: size 10 with 2 seconds left
    // and a new end of 4 gives -3 per second.
    for (Particle* p : _particles) {
        float left = p->totalTime - p->currentTime;
        p->sizeDelta = left > 0 ? (_endSize - p->size) / left : 0;
    }
}

void ParticleSystem::clearParticles() {
    if (!_particles.empty()) changed();
    for (Particle* p : _particles) _pool->release(p);
    _particles.clear();
}

// Fills the gap with the last particle instead of shifting the rest, so the order of particles is
// not kept.
void ParticleSystem::killAt(size_t index) {
    _pool->release(_particles[index]);
    _particles[index] = _particles.back();
    _particles.pop_back();
}

// A pooled particle may carry old values, so the fields that the simulation reads are all set
// here. The random draws come in a fixed order: adding, removing or moving one shifts the later
// values of a seeded stream.
void ParticleSystem::emitOne() {
    Particle* p = _pool->acquire();
    if (!p) return;
    const ParticleConfig& c = *_config;
    float life = c.particleLifeSpan + c.particleLifespanVariance * rndSigned();
    // The rates below divide by totalTime, hence a lower bound for a life that the variance could
    // bring to zero or less.
    p->totalTime = std::max(ParticleConfig::MIN_LIFESPAN, life);
    p->currentTime = 0;
    p->x = _emitterX + c.sourcePositionVariance.x * rndSigned();
    p->y = _emitterY + c.sourcePositionVariance.y * rndSigned();
    // The emitter's own position, without the variance: radial and tangential acceleration are
    // measured from it, even if the emitter moves later.
    p->startX = _emitterX;
    p->startY = _emitterY;

    float angle = (c.angle + c.angleVariance * rndSigned()) * DEG;
    float speed = _speed + c.speedVariance * rndSigned();
    p->velocityX = speed * std::cos(angle);
    p->velocityY = speed * std::sin(angle);

    p->emitRadius = c.maxRadius + c.maxRadiusVariance * rndSigned();
    float endRadius = c.minRadius + c.minRadiusVariance * rndSigned();
    // From radius 100 to 20 over 4 seconds this is -20 per second.
    p->emitRadiusDelta = (endRadius - p->emitRadius) / p->totalTime;
    p->emitRotation = angle;
    p->emitRotationDelta = (c.rotatePerSecond + c.rotatePerSecondVariance * rndSigned()) * DEG;
    // Replaces the scattered position set above. The offset is subtracted, so angle 0 places the
    // particle at emitterX minus the radius.
    if (c.emitterType == ParticleConfig::EmitterType::Radial) {
        p->x = _emitterX - std::cos(p->emitRotation) * p->emitRadius;
        p->y = _emitterY - std::sin(p->emitRotation) * p->emitRadius;
    }
    p->radialAcceleration = c.radialAcceleration + c.radialAccelVariance * rndSigned();
    p->tangentialAcceleration = c.tangentialAcceleration + c.tangentialAccelVariance * rndSigned();

    float startSize = std::max(0.0f, c.startParticleSize + c.startParticleSizeVariance * rndSigned());
    // Takes _endSize and not the configuration's value, so that setEndSize holds for new
    // particles.
    float endSize = std::max(0.0f, _endSize + c.finishParticleSizeVariance * rndSigned());
    p->size = startSize;
    p->sizeDelta = (endSize - startSize) / p->totalTime;

    // Added to both the start and the end, so it turns the particle without changing its rate of
    // rotation.
    float align = c.emitAngleAlignedRotation ? angle : 0.0f;
    float rotStart = (c.rotationStart + c.rotationStartVariance * rndSigned()) * DEG + align;
    float rotEnd = (c.rotationEnd + c.rotationEndVariance * rndSigned()) * DEG + align;
    p->rotation = rotStart;
    p->rotationDelta = (rotEnd - rotStart) / p->totalTime;

    // Both ends are clamped before the rate is taken: a start of 0.9 that draws +0.3 begins at 1,
    // not at 1.2.
    auto channel = [&](float start, float startVar, float end, float endVar, float& value, float& delta) {
        float s = clamp01(start + startVar * rndSigned());
        float e = clamp01(end + endVar * rndSigned());
        value = s;
        delta = (e - s) / p->totalTime;
    };
    channel(c.startColor.red, c.startColorVariance.red, c.finishColor.red, c.finishColorVariance.red, p->red, p->redDelta);
    channel(c.startColor.green, c.startColorVariance.green, c.finishColor.green, c.finishColorVariance.green, p->green,
            p->greenDelta);
    channel(c.startColor.blue, c.startColorVariance.blue, c.finishColor.blue, c.finishColorVariance.blue, p->blue,
            p->blueDelta);
    channel(c.startColor.alpha, c.startColorVariance.alpha, c.finishColor.alpha, c.finishColorVariance.alpha, p->alpha,
            p->alphaDelta);

    int frames = std::max<int>(1, int(c.frames.empty() ? c.frameNames.size() : c.frames.size()));
    int used = c.animation.numberOfAnimatedFrames > 0 ? std::min(frames, c.animation.numberOfAnimatedFrames) : frames;
    p->frame = c.animation.randomStartFrames ? std::floor(rnd() * float(used)) : 0.0f;
    // With 4 frames in use, 3 loops and a life of 2 seconds, the frame advances by 6 per second
    // and by 12 over the life.
    p->frameDelta = c.animation.isAnimated ? float(used * c.animation.loops) / p->totalTime : 0.0f;
    _particles.push_back(p);
}

// The stored frame keeps growing over the loops and is wrapped only here: 9.7 with 4 frames in use
// gives 9, then 1. Adding used before the second remainder turns a negative frame into a valid
// index too.
int ParticleSystem::frameIndexOf(const Particle& p) const {
    const ParticleConfig& c = *_config;
    int frames = std::max<int>(1, int(c.frames.size()));
    int used = c.animation.numberOfAnimatedFrames > 0 ? std::min(frames, c.animation.numberOfAnimatedFrames) : frames;
    int i = int(std::floor(p.frame));
    return ((i % used) + used) % used;
}

void ParticleSystem::advanceParticle(Particle& p, float dt) {
    const ParticleConfig& c = *_config;
    // The place is worked out anew from the emitter, so radial particles follow it when it moves;
    // gravity particles go on along their own path.
    if (c.emitterType == ParticleConfig::EmitterType::Radial) {
        p.emitRotation += p.emitRotationDelta * dt;
        p.emitRadius += p.emitRadiusDelta * dt;
        p.x = _emitterX - std::cos(p.emitRotation) * p.emitRadius;
        p.y = _emitterY - std::sin(p.emitRotation) * p.emitRadius;
    } else {
        float dx = p.x - p.startX, dy = p.y - p.startY;
        // The lower bound avoids a division by zero at the emitter itself, where the direction
        // becomes (0, 0) and gravity alone acts.
        float dist = std::max(0.01f, std::sqrt(dx * dx + dy * dy));
        float rx = dx / dist, ry = dy / dist;
        // The tangent is the radial direction turned a quarter.
        float tx = -ry * p.tangentialAcceleration, ty = rx * p.tangentialAcceleration;
        rx *= p.radialAcceleration;
        ry *= p.radialAcceleration;
        p.velocityX += dt * (_gravityX + rx + tx);
        p.velocityY += dt * (_gravityY + ry + ty);
        p.x += p.velocityX * dt;
        p.y += p.velocityY * dt;
    }
    // Size is held at zero or above here; the colours may drift slightly out of range and are
    // clamped in render.
    p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
    p.rotation += p.rotationDelta * dt;
    p.red += p.redDelta * dt;
    p.green += p.greenDelta * dt;
    p.blue += p.blueDelta * dt;
    p.alpha += p.alphaDelta * dt;
    p.frame += p.frameDelta * dt;
}

void ParticleSystem::advanceTime(double seconds) {
    // NaN passes the comparison with 0, so the isfinite test is what stops it.
    if (isDisposed() || seconds <= 0 || !std::isfinite(seconds)) return;
    auto keep = shared();
    float dt = float(seconds);
    // Live particles move (or die) with every step: the picture changes.
    if (!_particles.empty()) changed();
    // The index moves on only for survivors, since killAt puts another particle, not yet stepped,
    // into the freed slot.
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = *_particles[i];
        // A particle whose life would end within this step dies without moving, so survivors keep
        // currentTime below totalTime.
        if (p.currentTime + dt >= p.totalTime) {
            killAt(i);
            continue;
        }
        p.currentTime += dt;
        advanceParticle(p, dt);
        ++i;
    }
    if (_emitting && _config->maxParticles > 0) {
        const int budget = std::max(1, _config->budget);
        // With a life of 2 seconds, 100 particles and a budget of 5, a step is 0.1 seconds: 50
        // particles per second, enough to keep 100 alive. _limit caps the number but does not
        // change this rate.
        const double step = double(_config->particleLifeSpan) / double(_config->maxParticles) * budget;
        _frameTime += seconds;
        if (_frameTime > 0) {
            // Every step due in this frame emits its budget while there is room;
            // what finds no room is not emitted later.
            const double steps = std::ceil(_frameTime / step);
            // The limit may have been lowered below the live count, hence the 0. Taking the
            // minimum in double keeps a huge step count from overflowing the int.
            const double room = std::max(0, _limit - int(_particles.size()));
            const int count = int(std::min(room, steps * budget));
            if (count > 0) changed();
            for (int n = 0; n < count; ++n) emitOne();
            // Rounding up emits ahead of time, so this leaves zero or a debt: 0.25 seconds with a
            // step of 0.1 runs 3 steps and leaves -0.05, which later frames pay off before the
            // next emission.
            _frameTime -= steps * step;
        }
    }
    if (_emitting && _emitTimeLeft >= 0) {
        _emitTimeLeft -= seconds;
        if (_emitTimeLeft <= 0) _emitting = false;
    }
    if (_started && !_emitting && _particles.empty()) unlink();
}

scene::Rectangle ParticleSystem::getBounds(const scene::DisplayObject* targetSpace) const {
    // Without particles or exact bounds, the result is an empty rectangle at the emitter.
    if (!_config->excactBounds || _particles.empty()) {
        return boundsOfLocalRect({_emitterX, _emitterY, 0, 0}, targetSpace);
    }
    float x0 = _particles[0]->x, y0 = _particles[0]->y, x1 = x0, y1 = y0;
    for (const Particle* p : _particles) {
        float h = p->size / 2;
        x0 = std::min(x0, p->x - h);
        y0 = std::min(y0, p->y - h);
        x1 = std::max(x1, p->x + h);
        y1 = std::max(y1, p->y + h);
    }
    return boundsOfLocalRect({x0, y0, x1 - x0, y1 - y0}, targetSpace);
}

void ParticleSystem::render(render::Painter& painter) {
    const ParticleConfig& c = *_config;
    if (c.frames.empty()) return;
    render::QuadVertex corners[4];
    for (const Particle* p : _particles) {
        const texture::Texture* tex = c.frames[size_t(frameIndexOf(*p))].get();
        // The width divides the height below, so a frame without width is skipped along with
        // particles of no size.
        if (p->size <= 0 || tex->width() <= 0) continue;
        float life = p->totalTime > 0 ? p->currentTime / p->totalTime : 1;
        float fade = 1, grow = 1;
        // Fade and spawn times are fractions of the life: with a fadeInTime of 0.2, a particle at
        // 0.05 of its life shows a quarter of its alpha. Overlapping fades multiply.
        if (c.fadeInTime > 0 && life < c.fadeInTime) fade *= life / c.fadeInTime;
        if (c.fadeOutTime > 0 && life > 1 - c.fadeOutTime) fade *= (1 - life) / c.fadeOutTime;
        if (c.spawnTime > 0 && life < c.spawnTime) grow = life / c.spawnTime;
        float alpha = clamp01(p->alpha) * fade;
        if (alpha <= 0) continue;
        // The size is the quad's width and the height follows the frame's shape: size 40 with a 64
        // by 32 frame gives half extents of 20 and 10.
        float hw = p->size * grow / 2, hh = hw * tex->height() / tex->width();
        float cs = std::cos(p->rotation), sn = std::sin(p->rotation);
        // Bit 0 of the corner index picks the larger x and bit 1 the larger y; u and v below rely
        // on the same order.
        const float lx[4] = {-hw, hw, -hw, hw}, ly[4] = {-hh, -hh, hh, hh};
        for (int i = 0; i < 4; ++i) {
            corners[i].x = p->x + lx[i] * cs - ly[i] * sn;
            corners[i].y = p->y + lx[i] * sn + ly[i] * cs;
            corners[i].u = (i & 1) ? 1.0f : 0.0f;
            corners[i].v = (i & 2) ? 1.0f : 0.0f;
            corners[i].r = c.tinted ? clamp01(p->red) : 1.0f;
            corners[i].g = c.tinted ? clamp01(p->green) : 1.0f;
            corners[i].b = c.tinted ? clamp01(p->blue) : 1.0f;
            corners[i].a = alpha;
        }
        painter.batchQuad(corners, tex);
    }
}

// The guard makes a second call harmless, and link refuses a disposed system, so it cannot return
// to the clock.
void ParticleSystem::dispose() {
    if (isDisposed()) return;
    _emitting = false;
    clearParticles();
    unlink();
    DisplayObject::dispose();
}

}  // namespace platform::particles
