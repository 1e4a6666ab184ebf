// Reading emitter files: every element kind, booleans and blend factors, the
// frame range, refused files and clamped values.
#include <gtest/gtest.h>

#include <functional>

#include "platform/particles/ParticleTestSupport.h"

namespace platform::particles {
namespace {

using particles_test::AtlasScope;
using particles_test::emitterXml;

// One row of the reading test: an XML fragment, the field it should set and the value expected
// there.
struct FieldCase {
    const char* element;
    // Returns float for every field so that counts, enumerations and blend factors fit the same
    // table. The whole numbers used here, such as 771, are exact in a float.
    std::function<float(const ParticleConfig&)> read;
    float expected;
};

// Each row is parsed as a file of its own, so a failure points to one element. Vector and colour
// rows read a single component and give the others different values: if startColor mixed up its
// channels, blue would come out as 0.1, 0.2 or 0.4 instead of 0.3.
TEST(ParticleConfig, ReadsValueVectorAndColourElements) {
    // Some rows check more than the plain reading of a number. Blanks around a number are accepted
    // (" 0.25 "), and a blend factor may be given by name. The budget row also sets maxParticles
    // to 20, because a budget above maxParticles is clamped and would then appear in the clamped
    // list.
    const FieldCase cases[] = {
        {"<emitterType value=\"1\"/>", [](const ParticleConfig& c) { return float(c.emitterType); }, 1},
        {"<maxParticles value=\"120\"/>", [](const ParticleConfig& c) { return float(c.maxParticles); }, 120},
        {"<particleLifeSpan value=\"0.75\"/>", [](const ParticleConfig& c) { return c.particleLifeSpan; }, 0.75f},
        {"<particleLifespanVariance value=\"0.25\"/>", [](const ParticleConfig& c) { return c.particleLifespanVariance; }, 0.25f},
        {"<startParticleSize value=\"32\"/>", [](const ParticleConfig& c) { return c.startParticleSize; }, 32},
        {"<startParticleSizeVariance value=\"4\"/>", [](const ParticleConfig& c) { return c.startParticleSizeVariance; }, 4},
        {"<finishParticleSize value=\"8\"/>", [](const ParticleConfig& c) { return c.finishParticleSize; }, 8},
        {"<finishParticleSizeVariance value=\"2\"/>", [](const ParticleConfig& c) { return c.finishParticleSizeVariance; }, 2},
        {"<angle value=\"270\"/>", [](const ParticleConfig& c) { return c.angle; }, 270},
        {"<angleVariance value=\"45\"/>", [](const ParticleConfig& c) { return c.angleVariance; }, 45},
        {"<rotationStart value=\"-90\"/>", [](const ParticleConfig& c) { return c.rotationStart; }, -90},
        {"<rotationStartVariance value=\"10\"/>", [](const ParticleConfig& c) { return c.rotationStartVariance; }, 10},
        {"<rotationEnd value=\"180\"/>", [](const ParticleConfig& c) { return c.rotationEnd; }, 180},
        {"<rotationEndVariance value=\"20\"/>", [](const ParticleConfig& c) { return c.rotationEndVariance; }, 20},
        {"<speed value=\"150\"/>", [](const ParticleConfig& c) { return c.speed; }, 150},
        {"<speedVariance value=\"30\"/>", [](const ParticleConfig& c) { return c.speedVariance; }, 30},
        {"<radialAcceleration value=\"-50\"/>", [](const ParticleConfig& c) { return c.radialAcceleration; }, -50},
        {"<radialAccelVariance value=\"5\"/>", [](const ParticleConfig& c) { return c.radialAccelVariance; }, 5},
        {"<tangentialAcceleration value=\"60\"/>", [](const ParticleConfig& c) { return c.tangentialAcceleration; }, 60},
        {"<tangentialAccelVariance value=\"6\"/>", [](const ParticleConfig& c) { return c.tangentialAccelVariance; }, 6},
        {"<maxRadius value=\"100\"/>", [](const ParticleConfig& c) { return c.maxRadius; }, 100},
        {"<maxRadiusVariance value=\"10\"/>", [](const ParticleConfig& c) { return c.maxRadiusVariance; }, 10},
        {"<minRadius value=\"5\"/>", [](const ParticleConfig& c) { return c.minRadius; }, 5},
        {"<minRadiusVariance value=\"1\"/>", [](const ParticleConfig& c) { return c.minRadiusVariance; }, 1},
        {"<rotatePerSecond value=\"90\"/>", [](const ParticleConfig& c) { return c.rotatePerSecond; }, 90},
        {"<rotatePerSecondVariance value=\"9\"/>", [](const ParticleConfig& c) { return c.rotatePerSecondVariance; }, 9},
        {"<duration value=\"-1\"/>", [](const ParticleConfig& c) { return c.duration; }, -1},
        {"<duration value=\" 0.25 \"/>", [](const ParticleConfig& c) { return c.duration; }, 0.25f},
        {"<budget value=\"12\"/><maxParticles value=\"20\"/>", [](const ParticleConfig& c) { return float(c.budget); }, 12},
        {"<spawnTime value=\"0.2\"/>", [](const ParticleConfig& c) { return c.spawnTime; }, 0.2f},
        {"<fadeInTime value=\"0.1\"/>", [](const ParticleConfig& c) { return c.fadeInTime; }, 0.1f},
        {"<fadeOutTime value=\"0.4\"/>", [](const ParticleConfig& c) { return c.fadeOutTime; }, 0.4f},
        {"<sourcePosition x=\"3\" y=\"-4\"/>", [](const ParticleConfig& c) { return c.sourcePosition.y; }, -4},
        {"<sourcePositionVariance x=\"7\" y=\"8\"/>", [](const ParticleConfig& c) { return c.sourcePositionVariance.x; }, 7},
        {"<gravity x=\"0\" y=\"250\"/>", [](const ParticleConfig& c) { return c.gravity.y; }, 250},
        {"<startColor red=\"0.1\" green=\"0.2\" blue=\"0.3\" alpha=\"0.4\"/>", [](const ParticleConfig& c) { return c.startColor.blue; }, 0.3f},
        {"<startColorVariance red=\"0.1\" green=\"0.2\" blue=\"0.3\" alpha=\"0.4\"/>", [](const ParticleConfig& c) { return c.startColorVariance.alpha; }, 0.4f},
        {"<finishColor red=\"0.5\" green=\"0.6\" blue=\"0.7\" alpha=\"0\"/>", [](const ParticleConfig& c) { return c.finishColor.green; }, 0.6f},
        {"<finishColorVariance red=\"0.05\" green=\"0\" blue=\"0\" alpha=\"0\"/>", [](const ParticleConfig& c) { return c.finishColorVariance.red; }, 0.05f},
        {"<blendFuncSource value=\"1\"/>", [](const ParticleConfig& c) { return float(c.blendFuncSource); }, 1},
        {"<blendFuncDestination value=\"oneMinusSourceAlpha\"/>", [](const ParticleConfig& c) { return float(c.blendFuncDestination); }, 771},
    };
    for (const auto& tc : cases) {
        // Passing no atlas is allowed, and these rows need none because they look only at values,
        // not at pictures.
        auto r = ParticleConfig::fromXml(emitterXml(tc.element), "f.xml", nullptr);
        // Stops the test here on a refused file, since config is dereferenced in the next check.
        ASSERT_TRUE(r.ok()) << tc.element << ": " << r.error;
        // Allows a few units in the last place, as decimals such as 0.1 have no exact float.
        EXPECT_FLOAT_EQ(tc.read(*r.config), tc.expected) << tc.element;
        // A value within its range must not be listed as clamped, or the list would be useless for
        // finding bad files.
        EXPECT_TRUE(r.clamped.empty()) << tc.element;
    }
}

// A boolean never makes the file fail: text that is neither "true" nor a number above zero, such
// as "yes" or an empty value, simply reads as false. Numeric elements are stricter and refuse the
// file for such text.
TEST(ParticleConfig, BooleansAreTrueInAnyCaseOrANumberAboveZero) {
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"TRUE", true}, {"True", true}, {"1", true}, {"0.5", true}, {"7", true},
        {"0", false},   {"false", false}, {"-1", false}, {"yes", false}, {"", false},
    };
    for (auto [text, expected] : cases) {
        std::string v = std::string("value=\"") + text + "\"";
        // The same attribute goes to all six boolean elements, two of them nested in animation, so
        // one parse checks them all. For "7" each element carries value="7" and must read as true.
        // The firstFrame inside animation names a picture, without which a file is refused.
        std::string body = "<tinted " + v + "/><emitAngleAlignedRotation " + v + "/><premultipliedAlpha " + v +
                           "/><excactBounds " + v + "/><animation><isAnimated " + v +
                           "/><randomStartFrames " + v + "/><firstFrame value=\"dot1\"/></animation>";
        auto r = ParticleConfig::fromXml(emitterXml(body), "f.xml", nullptr);
        ASSERT_TRUE(r.ok()) << text << ": " << r.error;
        const ParticleConfig& c = *r.config;
        // The failure message gives only the text tried, so a failing field has to be found by its
        // place in this list.
        for (bool b : {c.tinted, c.emitAngleAlignedRotation, c.premultipliedAlpha, c.excactBounds,
                       c.animation.isAnimated, c.animation.randomStartFrames})
            EXPECT_EQ(b, expected) << '"' << text << '"';
    }
}

TEST(ParticleConfig, BlendFactorsByNumberOrNameAndTheModeTheyDraw) {
    // Numbers are valid at 0, at 1 and from 768 to 775, with both ends of that run tested; 2 and
    // 776 lie just outside. Names match in any case, in short or long form and with the GL_
    // prefix. Since 0 is itself a factor (zero), -1 is the answer for "no such factor".
    const std::pair<const char*, int> factors[] = {
        {"0", 0},           {"1", 1},         {"768", 768},          {"775", 775},
        {"zero", 0},        {"ONE", 1},       {"sourceAlpha", 770},  {"GL_ONE_MINUS_SRC_ALPHA", 771},
        {"dstColor", 774},  {"destinationAlpha", 772}, {"2", -1},    {"776", -1}, {"half", -1},
    };
    for (auto [text, factor] : factors) EXPECT_EQ(ParticleConfig::blendFactorByName(text), factor) << text;

    using render::BlendMode;
    // Arguments are source, then destination. In these pairs the destination settles the mode: 1
    // gives Add and 771 (one minus source alpha) gives Normal, whether the source is 770 or 1. The
    // pair 1, 0 replaces what lies beneath and gives None.
    EXPECT_EQ(ParticleConfig::blendModeOf(770, 1), BlendMode::Add);
    EXPECT_EQ(ParticleConfig::blendModeOf(1, 1), BlendMode::Add);
    EXPECT_EQ(ParticleConfig::blendModeOf(770, 771), BlendMode::Normal);
    EXPECT_EQ(ParticleConfig::blendModeOf(1, 771), BlendMode::Normal);
    EXPECT_EQ(ParticleConfig::blendModeOf(1, 0), BlendMode::None);
}

// The two names are taken as a common stem with a number, and the range includes both ends: "dot2"
// to "dot4" also yields "dot3", which the file never mentions.
TEST(ParticleConfig, FramesRunFromTheFirstNumberToTheLast) {
    AtlasScope scope;
    auto r = ParticleConfig::fromXml(emitterXml("", "dot2", "dot4"), "f.xml", scope.atlas.get());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.config->frameNames, (std::vector<std::string>{"dot2", "dot3", "dot4"}));
    // The size is asserted first because the checks below index into frames.
    ASSERT_EQ(r.config->frames.size(), 3u);
    // frames runs parallel to frameNames and holds the very textures the atlas returns for those
    // names, so the atlas must be passed in for this test.
    EXPECT_EQ(r.config->frames[0], scope.atlas->getTexture("dot2"));
    EXPECT_EQ(r.config->frames[2], scope.atlas->getTexture("dot4"));

    // With only a first frame given, the sequence is that single picture.
    auto one = ParticleConfig::fromXml(emitterXml("", "spark1"), "f.xml", scope.atlas.get());
    ASSERT_TRUE(one.ok()) << one.error;
    EXPECT_EQ(one.config->frameNames, (std::vector<std::string>{"spark1"}));
}

// These faults make fromXml fail outright, unlike the out-of-range values of the next test, which
// are corrected and let the file load.
TEST(ParticleConfig, RefusesWhatCannotBeAnEmitterNamingTheFile) {
    AtlasScope scope;
    // Each row pairs a file with a part of the message it must cause. "nan" is refused although
    // common number parsers accept it, and an unknown emitterType is refused instead of being
    // clamped. The last rows concern pictures: none named, a last frame with another stem than the
    // first, a name absent from the atlas, and a range that starts on known pictures but ends on
    // the missing "dot5".
    const std::pair<std::string, const char*> cases[] = {
        {"this is not xml <", "not XML"},
        {"<emitter><maxParticles value=\"3\"/></emitter>", "the root element is \"emitter\""},
        {emitterXml("<maxParticles value=\"lots\"/>"), "maxParticles: value \"lots\" is not a number"},
        {emitterXml("<speed value=\"nan\"/>"), "speed: value \"nan\" is not a number"},
        {emitterXml("<gravity x=\"1\"/>"), "gravity: no y attribute"},
        {emitterXml("<startColor red=\"1\" green=\"1\" blue=\"x\" alpha=\"1\"/>"), "startColor: blue \"x\" is not a number"},
        {emitterXml("<emitterType value=\"2\"/>"), "emitterType: 2"},
        {emitterXml("<blendFuncSource value=\"777\"/>"), "blendFuncSource: \"777\" is no blend factor"},
        {"<particleEmitterConfig><maxParticles value=\"3\"/></particleEmitterConfig>", "firstFrame names no particle picture"},
        {emitterXml("", "dot1", "spark2"), "is not of the sequence"},
        {emitterXml("", "glow1"), "particle picture \"glow1\" is not in the atlas"},
        {emitterXml("", "dot3", "dot5"), "particle picture \"dot5\" is not in the atlas"},
    };
    for (const auto& [xml, fault] : cases) {
        // The atlas is needed here, because the rows about missing pictures depend on looking the
        // names up.
        auto r = ParticleConfig::fromXml(xml, "assets/config/particles/odd.xml", scope.atlas.get());
        EXPECT_FALSE(r.ok()) << xml;
        // The message must carry the full path given to fromXml, followed by a colon, so that
        // whoever reads it can find the file.
        EXPECT_NE(r.error.find("assets/config/particles/odd.xml: "), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(fault), std::string::npos) << r.error;
    }
}

// A number outside its range does not refuse the file: the nearest allowed value is used and a
// note is added to clamped.
TEST(ParticleConfig, AbsurdValuesAreClampedAndListedWithTheFile) {
    struct Case {
        const char* body;
        std::function<float(const ParticleConfig&)> read;
        float expected;
        // What the note says right after the file name. This is the element's name, except that a
        // colour channel is reported as "colour".
        const char* element;
    };
    // Both ends are covered: -5 particles become 0, a fadeOutTime of 3 becomes 1, and a speed of
    // 1e30 becomes MAX_ABS_VALUE. The limit of budget is not fixed but comes from the same file:
    // with maxParticles 10, a budget of 50 becomes 10.
    const Case cases[] = {
        {"<maxParticles value=\"100000000\"/>", [](const ParticleConfig& c) { return float(c.maxParticles); },
         float(ParticleConfig::MAX_PARTICLES), "maxParticles"},
        {"<maxParticles value=\"-5\"/>", [](const ParticleConfig& c) { return float(c.maxParticles); }, 0, "maxParticles"},
        {"<startParticleSize value=\"-12\"/>", [](const ParticleConfig& c) { return c.startParticleSize; }, 0, "startParticleSize"},
        {"<finishParticleSize value=\"99999\"/>", [](const ParticleConfig& c) { return c.finishParticleSize; },
         ParticleConfig::MAX_SIZE, "finishParticleSize"},
        {"<particleLifeSpan value=\"0\"/>", [](const ParticleConfig& c) { return c.particleLifeSpan; },
         ParticleConfig::MIN_LIFESPAN, "particleLifeSpan"},
        {"<fadeOutTime value=\"3\"/>", [](const ParticleConfig& c) { return c.fadeOutTime; }, 1, "fadeOutTime"},
        {"<maxParticles value=\"10\"/><budget value=\"50\"/>", [](const ParticleConfig& c) { return float(c.budget); }, 10, "budget"},
        {"<speed value=\"1e30\"/>", [](const ParticleConfig& c) { return c.speed; }, ParticleConfig::MAX_ABS_VALUE, "speed"},
        {"<startColor red=\"2\" green=\"0\" blue=\"0\" alpha=\"1\"/>", [](const ParticleConfig& c) { return c.startColor.red; }, 1, "colour"},
    };
    for (const auto& tc : cases) {
        auto r = ParticleConfig::fromXml(emitterXml(tc.body), "odd.xml", nullptr);
        // Clamping has to leave the result usable, so ok() must still hold although something was
        // corrected.
        ASSERT_TRUE(r.ok()) << tc.body << ": " << r.error;
        EXPECT_FLOAT_EQ(tc.read(*r.config), tc.expected) << tc.body;
        // Guards the access to the first note below.
        ASSERT_FALSE(r.clamped.empty()) << tc.body;
        // rfind with position 0 matches only at the start, so the budget row needs a note that
        // begins with "odd.xml: budget". Only the first note is examined.
        EXPECT_EQ(r.clamped[0].rfind(std::string("odd.xml: ") + tc.element, 0), 0u) << r.clamped[0];
    }
}

}  // namespace
}  // namespace platform::particles
