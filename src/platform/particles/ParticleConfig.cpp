/*
 * Turns emitter XML text into a ParticleConfig, or into an error that names the file and the
 * fault. fromXml() parses the document, lets a Reader copy elements over the defaults, brings
 * values within their limits, then expands the frame range into region names and looks them up in
 * the atlas. The Reader writes clamps straight into the shared Result, while a fault stays in the
 * Reader until fromXml() copies it over. The configuration is handed over only at the end, so an
 * early return leaves ok() false.
 */
#include "platform/particles/ParticleConfig.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>

#include "platform/texture/TextureAtlas.h"

namespace platform::particles {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // std::tolower() is undefined for negative values other than EOF, which a plain char holding a
    // UTF-8 byte can have; hence the cast.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

// Reads the elements of one file; the first fault stops it.
class Reader {
public:
    Reader(pugi::xml_node root, std::string_view file, ParticleConfig::Result& result)
        : _root(root), _file(file), _result(result) {}

    bool failed() const { return !_error.empty(); }
    const std::string& error() const { return _error; }

    // Keeps the first fault only: fromXml() goes on reading after it, and later faults must not
    // replace the one reported.
    void fail(const std::string& what) {
        if (_error.empty()) _error = _file + ": " + what;
    }
    void clamped(const std::string& element, const std::string& what) {
        _result.clamped.push_back(_file + ": " + element + ": " + what);
    }

    // A number from an attribute text; false (and the fault) when it is none.
    bool number(const std::string& element, const char* attribute, const char* text, float& out) {
        // Once trimmed, the text must be a number from end to end: " 2.5 " is read as 2.5, while
        // "2.5px" leaves `end` at the 'p' and is a fault. "inf" and "nan" parse too, so isfinite()
        // turns them away before the size is looked at.
        std::string t = trimmed(text);
        char* end = nullptr;
        double v = std::strtod(t.c_str(), &end);
        if (t.empty() || end != t.c_str() + t.size() || !std::isfinite(v)) {
            fail(element + ": " + attribute + " \"" + std::string(text) + "\" is not a number");
            return false;
        }
        // The bound also keeps the rounding in whole() within int: 5e9 becomes 1e6 and is listed
        // as a clamp.
        if (std::fabs(v) > ParticleConfig::MAX_ABS_VALUE) {
            clamped(element, std::string(attribute) + " " + t + " is beyond +/-" +
                                 std::to_string(int(ParticleConfig::MAX_ABS_VALUE)));
            v = v < 0 ? -ParticleConfig::MAX_ABS_VALUE : ParticleConfig::MAX_ABS_VALUE;
        }
        out = float(v);
        return true;
    }

    pugi::xml_node node(const char* name) const { return _root.child(name); }

    // A missing element leaves `out` at its default, but an element without its attribute is a
    // fault.
    void value(const char* name, float& out) {
        pugi::xml_node n = node(name);
        if (!n) return;
        pugi::xml_attribute a = n.attribute("value");
        if (!a) return fail(std::string(name) + ": no value attribute");
        number(name, "value", a.value(), out);
    }
    // Goes through value(), so a missing element or a fault gives back the old number. Halves
    // round away from zero: 2.5 becomes 3.
    void whole(const char* name, int& out) {
        float v = float(out);
        value(name, v);
        out = int(std::lround(v));
    }
    // Unlike value(), this raises no fault: an element without a value attribute reads as empty
    // text and sets the flag to false.
    void flag(const char* name, bool& out) {
        pugi::xml_node n = node(name);
        if (!n) return;
        out = flagText(n.attribute("value").value());
    }
    // "TRUE", "1" and "0.5" are true; "0", "-1", "yes" and empty text are false.
    static bool flagText(std::string_view text) {
        std::string t = trimmed(text);
        if (lower(t) == "true") return true;
        char* end = nullptr;
        double v = std::strtod(t.c_str(), &end);
        return !t.empty() && end == t.c_str() + t.size() && v > 0;
    }
    void vector(const char* name, ParticleConfig::Vector& out) {
        pugi::xml_node n = node(name);
        if (!n) return;
        // Each pair ties an attribute to the field it fills, and both attributes must be there. A
        // fault at y leaves x already written, but fromXml() then drops the whole configuration.
        for (auto [attr, target] : {std::pair{"x", &out.x}, std::pair{"y", &out.y}}) {
            pugi::xml_attribute a = n.attribute(attr);
            if (!a) return fail(std::string(name) + ": no " + attr + " attribute");
            if (!number(name, attr, a.value(), *target)) return;
        }
    }
    void colour(const char* name, ParticleConfig::Colour& out) {
        pugi::xml_node n = node(name);
        if (!n) return;
        for (auto [attr, target] : {std::pair{"red", &out.red}, std::pair{"green", &out.green},
                                    std::pair{"blue", &out.blue}, std::pair{"alpha", &out.alpha}}) {
            // All four channels are required, alpha included.
            pugi::xml_attribute a = n.attribute(attr);
            if (!a) return fail(std::string(name) + ": no " + attr + " attribute");
            if (!number(name, attr, a.value(), *target)) return;
        }
    }
    void blend(const char* name, int& out) {
        pugi::xml_node n = node(name);
        if (!n) return;
        std::string text = n.attribute("value").value();
        // An absent value attribute arrives as empty text, which matches no factor and so is a
        // fault.
        int f = ParticleConfig::blendFactorByName(text);
        if (f < 0) return fail(std::string(name) + ": \"" + text + "\" is no blend factor");
        out = f;
    }

    // Keeps a value within [lo, hi], listing a clamp.
    template <class T>
    void limit(const char* name, T& v, T lo, T hi) {
        // NaN would slip through both comparisons, but number() has already refused it.
        if (v < lo || v > hi) {
            T was = v;
            v = std::clamp(v, lo, hi);
            clamped(name, std::to_string(was) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi) +
                              "; " + std::to_string(v) + " is used");
        }
    }

private:
    pugi::xml_node _root;
    std::string _file;
    ParticleConfig::Result& _result;
    std::string _error;
};

// "particleShard12" -> ("particleShard", 12); no trailing digits -> number -1.
std::pair<std::string, long> splitFrame(const std::string& name) {
    // Walks back over the digits at the end. More than six of them count as no number, which keeps
    // the value well within long and makes the whole name a single picture: "shard1234567" gives
    // ("shard1234567", -1).
    size_t i = name.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1]))) --i;
    if (i == name.size() || name.size() - i > 6) return {name, -1};
    return {name.substr(0, i), std::strtol(name.c_str() + i, nullptr, 10)};
}

}  // namespace

int ParticleConfig::blendFactorByName(std::string_view text) {
    std::string t = trimmed(text);
    char* end = nullptr;
    long n = std::strtol(t.c_str(), &end, 10);
    // Text that is wholly a number is settled here: "771" gives 771, and "5" gives -1 without
    // trying the names.
    if (!t.empty() && end == t.c_str() + t.size()) {
        if (n == 0 || n == 1 || (n >= 768 && n <= 775)) return int(n);
        return -1;
    }
    std::string k = lower(t);
    // Case, underscores and a leading "gl" are dropped before the lookup: "GL_ONE_MINUS_SRC_ALPHA"
    // becomes "oneminussrcalpha", which gives 771.
    k.erase(std::remove(k.begin(), k.end(), '_'), k.end());
    if (k.rfind("gl", 0) == 0) k = k.substr(2);
    struct Name {
        const char* a;
        const char* b;
        int factor;
    };
    static const Name NAMES[] = {
        {"zero", "zero", 0},
        {"one", "one", 1},
        {"sourcecolor", "srccolor", 768},
        {"oneminussourcecolor", "oneminussrccolor", 769},
        {"sourcealpha", "srcalpha", 770},
        {"oneminussourcealpha", "oneminussrcalpha", 771},
        {"destinationalpha", "dstalpha", 772},
        {"oneminusdestinationalpha", "oneminusdstalpha", 773},
        {"destinationcolor", "dstcolor", 774},
        {"oneminusdestinationcolor", "oneminusdstcolor", 775},
    };
    for (const Name& nm : NAMES)
        if (k == nm.a || k == nm.b) return nm.factor;
    return -1;
}

render::BlendMode ParticleConfig::blendModeOf(int source, int destination) {
    // The destination is tested first, so (1, 1) and (770, 1) are both additive; (1, 0) replaces,
    // and the default pair (770, 771) is normal.
    if (destination == 1) return render::BlendMode::Add;
    if (source == 1 && destination == 0) return render::BlendMode::None;
    return render::BlendMode::Normal;
}

ParticleConfig::Result ParticleConfig::fromXml(std::string_view xml, std::string_view fileName,
                                               const texture::TextureAtlas* atlas) {
    Result result;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        result.error = std::string(fileName) + ": not XML (" + parsed.description() + " at offset " +
                       std::to_string(parsed.offset) + ")";
        return result;
    }
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "particleEmitterConfig") {
        result.error = std::string(fileName) + ": the root element is \"" + root.name() +
                       "\", not \"particleEmitterConfig\"";
        return result;
    }
    auto c = std::make_shared<ParticleConfig>();
    c->fileName = std::string(fileName);
    Reader r(root, fileName, result);

    // Read as a float so that 0.5 is refused below and not rounded to a valid type.
    float type = 0;
    r.value("emitterType", type);
    if (!r.failed() && type != 0 && type != 1) r.fail("emitterType: " + std::to_string(type) + " is neither 0 nor 1");
    c->emitterType = type == 1 ? EmitterType::Radial : EmitterType::Gravity;
    r.vector("sourcePosition", c->sourcePosition);
    r.vector("sourcePositionVariance", c->sourcePositionVariance);
    r.vector("gravity", c->gravity);
    r.whole("maxParticles", c->maxParticles);
    r.value("particleLifeSpan", c->particleLifeSpan);
    r.value("particleLifespanVariance", c->particleLifespanVariance);
    r.value("startParticleSize", c->startParticleSize);
    r.value("startParticleSizeVariance", c->startParticleSizeVariance);
    r.value("finishParticleSize", c->finishParticleSize);
    r.value("finishParticleSizeVariance", c->finishParticleSizeVariance);
    r.value("angle", c->angle);
    r.value("angleVariance", c->angleVariance);
    r.value("rotationStart", c->rotationStart);
    r.value("rotationStartVariance", c->rotationStartVariance);
    r.value("rotationEnd", c->rotationEnd);
    r.value("rotationEndVariance", c->rotationEndVariance);
    r.value("speed", c->speed);
    r.value("speedVariance", c->speedVariance);
    r.value("radialAcceleration", c->radialAcceleration);
    r.value("radialAccelVariance", c->radialAccelVariance);
    r.value("tangentialAcceleration", c->tangentialAcceleration);
    r.value("tangentialAccelVariance", c->tangentialAccelVariance);
    r.value("maxRadius", c->maxRadius);
    r.value("maxRadiusVariance", c->maxRadiusVariance);
    r.value("minRadius", c->minRadius);
    r.value("minRadiusVariance", c->minRadiusVariance);
    r.value("rotatePerSecond", c->rotatePerSecond);
    r.value("rotatePerSecondVariance", c->rotatePerSecondVariance);
    r.blend("blendFuncSource", c->blendFuncSource);
    r.blend("blendFuncDestination", c->blendFuncDestination);
    r.value("duration", c->duration);
    r.colour("startColor", c->startColor);
    r.colour("startColorVariance", c->startColorVariance);
    r.colour("finishColor", c->finishColor);
    r.colour("finishColorVariance", c->finishColorVariance);
    r.whole("budget", c->budget);
    r.flag("emitAngleAlignedRotation", c->emitAngleAlignedRotation);
    r.flag("tinted", c->tinted);
    r.flag("premultipliedAlpha", c->premultipliedAlpha);
    r.value("spawnTime", c->spawnTime);
    r.value("fadeInTime", c->fadeInTime);
    r.value("fadeOutTime", c->fadeOutTime);
    r.flag("excactBounds", c->excactBounds);
    if (pugi::xml_node anim = root.child("animation")) {
        // A second Reader rooted at the animation element finds that element's children; it shares
        // `result`, so its clamps join the same list.
        Reader a(anim, fileName, result);
        a.flag("isAnimated", c->animation.isAnimated);
        // pugixml hands back null nodes and attributes that read as empty text, so a missing
        // firstFrame ends up empty and is refused further down.
        c->animation.firstFrame = trimmed(anim.child("firstFrame").attribute("value").value());
        c->animation.lastFrame = trimmed(anim.child("lastFrame").attribute("value").value());
        a.whole("numberOfAnimatedFrames", c->animation.numberOfAnimatedFrames);
        a.whole("loops", c->animation.loops);
        a.flag("randomStartFrames", c->animation.randomStartFrames);
        // Both readers put "file: " before a fault. The prefix is cut here (the name's length plus
        // two) so that r.fail() does not add it a second time.
        if (a.failed()) r.fail(a.error().substr(fileName.size() + 2));
    }
    // Faults from all the reads above are judged here, before the limits are applied; clamps
    // listed so far stay in the result.
    if (r.failed()) {
        result.error = r.error();
        return result;
    }

    // What cannot be drawn is brought within reach.
    r.limit("maxParticles", c->maxParticles, 0, MAX_PARTICLES);
    r.limit("particleLifeSpan", c->particleLifeSpan, MIN_LIFESPAN, MAX_LIFESPAN);
    r.limit("particleLifespanVariance", c->particleLifespanVariance, 0.0f, MAX_LIFESPAN);
    r.limit("startParticleSize", c->startParticleSize, 0.0f, MAX_SIZE);
    r.limit("startParticleSizeVariance", c->startParticleSizeVariance, 0.0f, MAX_SIZE);
    r.limit("finishParticleSize", c->finishParticleSize, 0.0f, MAX_SIZE);
    r.limit("finishParticleSizeVariance", c->finishParticleSizeVariance, 0.0f, MAX_SIZE);
    // Needs maxParticles to have been limited first: with 5000 in the file, the budget may reach
    // 4096. std::max keeps the range valid when maxParticles is 0, leaving 1..1.
    r.limit("budget", c->budget, 1, std::max(1, c->maxParticles));
    r.limit("spawnTime", c->spawnTime, 0.0f, 1.0f);
    r.limit("fadeInTime", c->fadeInTime, 0.0f, 1.0f);
    r.limit("fadeOutTime", c->fadeOutTime, 0.0f, 1.0f);
    r.limit("animation/loops", c->animation.loops, 1, MAX_LOOPS);
    r.limit("animation/numberOfAnimatedFrames", c->animation.numberOfAnimatedFrames, 0, MAX_FRAMES);
    // Variances are held to the same range as the colours: a red of 1.5 is listed and becomes 1.
    for (auto* ch : {&c->startColor, &c->startColorVariance, &c->finishColor, &c->finishColorVariance})
        for (float* v : {&ch->red, &ch->green, &ch->blue, &ch->alpha}) {
            if (*v < 0 || *v > 1) {
                r.clamped("colour", std::to_string(*v) + " is outside 0..1");
                *v = std::clamp(*v, 0.0f, 1.0f);
            }
        }

    // The frame range.
    if (c->animation.firstFrame.empty()) {
        result.error = std::string(fileName) + ": animation/firstFrame names no particle picture";
        return result;
    }
    auto [prefix, first] = splitFrame(c->animation.firstFrame);
    long last = first;
    // A first frame without a number stands for a single picture, and lastFrame is then ignored.
    if (!c->animation.lastFrame.empty() && first >= 0) {
        auto [lastPrefix, lastNumber] = splitFrame(c->animation.lastFrame);
        // Both names must share the prefix, since the names between them are built from it:
        // "shard1" to "spark9" is an error.
        if (lastPrefix != prefix || lastNumber < 0) {
            result.error = std::string(fileName) + ": animation/lastFrame \"" + c->animation.lastFrame +
                           "\" is not of the sequence of \"" + c->animation.firstFrame + "\"";
            return result;
        }
        last = lastNumber;
        if (last < first) {
            r.clamped("animation/lastFrame", "comes before the first frame; the first frame alone is used");
            last = first;
        }
        // From 10 to 300 is 291 frames, so `last` becomes 10 + 256 - 1 = 265.
        if (last - first + 1 > MAX_FRAMES) {
            r.clamped("animation/lastFrame", "more than " + std::to_string(MAX_FRAMES) + " frames; the first " +
                                                 std::to_string(MAX_FRAMES) + " are used");
            last = first + MAX_FRAMES - 1;
        }
    }
    if (first < 0) c->frameNames.push_back(c->animation.firstFrame);
    else
        for (long n = first; n <= last; ++n) c->frameNames.push_back(prefix + std::to_string(n));
    if (atlas) {
        // One picture that is not found fails the whole load, so in a finished configuration
        // frames[i] belongs to frameNames[i].
        for (const auto& name : c->frameNames) {
            auto t = atlas->getTexture(name);
            if (!t) {
                result.error = std::string(fileName) + ": particle picture \"" + name + "\" is not in the atlas";
                return result;
            }
            c->frames.push_back(std::move(t));
        }
    }
    result.config = std::move(c);
    return result;
}

}  // namespace platform::particles
