#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/BlendMode.h"

namespace platform::texture {
class Texture;
class TextureAtlas;
}  // namespace platform::texture

namespace platform::particles {

// One particle emitter as the Particle Designer emitter XML describes it (root
// `particleEmitterConfig`; elements with `value`, with `x`/`y`, or with
// `red`/`green`/`blue`/`alpha`), plus the renderer's own elements (`budget`,
// fades, `spawnTime`, `animation`, ...). Angles are kept in degrees as the
// file writes them; positions and speeds are in points, y pointing down.
// Particle pictures are regions of an atlas: `animation/firstFrame` and
// `lastFrame` name them as a prefix without digits plus a frame number.
class ParticleConfig {
public:
    enum class EmitterType { Gravity = 0, Radial = 1 };

    struct Vector {
        float x = 0, y = 0;
    };
    struct Colour {
        float red = 0, green = 0, blue = 0, alpha = 0;
    };
    struct Animation {
        bool isAnimated = false;
        std::string firstFrame;
        std::string lastFrame;
        int numberOfAnimatedFrames = 0;  // 0: every frame of the range
        int loops = 1;
        bool randomStartFrames = false;
    };

    // The result of reading a file: a configuration, or none with `error`
    // naming the file and the fault. Values outside what can be drawn are
    // clamped; each clamp is listed in `clamped` (naming the file and element).
    struct Result {
        std::shared_ptr<ParticleConfig> config;
        std::string error;
        std::vector<std::string> clamped;
        bool ok() const { return config != nullptr; }
    };

    // Limits a file cannot go beyond.
    static constexpr int MAX_PARTICLES = 4096;
    static constexpr float MIN_LIFESPAN = 0.01f;
    static constexpr float MAX_LIFESPAN = 60.0f;
    static constexpr float MAX_SIZE = 2048.0f;
    static constexpr float MAX_ABS_VALUE = 1.0e6f;
    static constexpr int MAX_FRAMES = 256;
    static constexpr int MAX_LOOPS = 1000;

    // Reads the XML text; frames come from the atlas (may be null: then the
    // frames stay empty and `frameNames` still lists what the file asks for).
    static Result fromXml(std::string_view xml, std::string_view fileName, const texture::TextureAtlas* atlas);

    // Blend factor by number (0, 1, 768..775) or by name ("one",
    // "sourceAlpha", "GL_ONE_MINUS_SRC_ALPHA", ...); -1 when unknown.
    static int blendFactorByName(std::string_view text);
    // The scene blend mode that draws a pair of factors (additive when the
    // destination is kept, replacing for one/zero, else normal).
    static render::BlendMode blendModeOf(int source, int destination);

    std::string fileName;

    EmitterType emitterType = EmitterType::Gravity;
    Vector sourcePosition;
    Vector sourcePositionVariance;
    Vector gravity;
    int maxParticles = 0;
    float particleLifeSpan = 1;
    float particleLifespanVariance = 0;
    float startParticleSize = 0;
    float startParticleSizeVariance = 0;
    float finishParticleSize = 0;
    float finishParticleSizeVariance = 0;
    float angle = 0;
    float angleVariance = 0;
    float rotationStart = 0;
    float rotationStartVariance = 0;
    float rotationEnd = 0;
    float rotationEndVariance = 0;
    float speed = 0;
    float speedVariance = 0;
    float radialAcceleration = 0;
    float radialAccelVariance = 0;
    float tangentialAcceleration = 0;
    float tangentialAccelVariance = 0;
    float maxRadius = 0;
    float maxRadiusVariance = 0;
    float minRadius = 0;
    float minRadiusVariance = 0;
    float rotatePerSecond = 0;
    float rotatePerSecondVariance = 0;
    int blendFuncSource = 770;       // source alpha
    int blendFuncDestination = 771;  // one minus source alpha
    float duration = -1;             // seconds of emission; negative: until stopped
    Colour startColor{1, 1, 1, 1};
    Colour startColorVariance;
    Colour finishColor{1, 1, 1, 0};
    Colour finishColorVariance;

    int budget = 1;  // particles emitted together in one emission step
    bool emitAngleAlignedRotation = false;
    bool tinted = true;
    bool premultipliedAlpha = false;
    float spawnTime = 0;    // part of the life (0..1) over which a particle grows to its size
    float fadeInTime = 0;   // part of the life over which it fades in
    float fadeOutTime = 0;  // part of the life over which it fades out
    bool excactBounds = false;
    Animation animation;

    // The region names of the frame range, first to last.
    std::vector<std::string> frameNames;
    // Their pictures, in the same order (empty without an atlas).
    std::vector<std::shared_ptr<texture::Texture>> frames;

    render::BlendMode blendMode() const { return blendModeOf(blendFuncSource, blendFuncDestination); }
    // Particles per second while emitting.
    float emissionRate() const { return particleLifeSpan > 0 ? float(maxParticles) / particleLifeSpan : 0; }
};

}  // namespace platform::particles
