/*
 * Checks how the attributes of an XML entry become sound parameters, how names are cut out of
 * paths and variant ids, and how a queue chooses the next variant of a group. The parsing tests
 * read one element into parameters named "entry", so an unchanged field shows that its attribute
 * was absent or unusable. The queue tests look at the order of successive picks, and a seed object
 * makes those with a random outcome repeatable.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/sounds/SoundClipParams.h"
#include "core/sounds/soundManager/Queue.h"
#include "core/sounds/soundManager/utils/Utils.h"
#include "core/sounds/SoundTestSupport.h"

using core::sounds::SoundClipParams;
using core::sounds::soundManager::Queue;
using core::sounds::soundManager::utils::Utils;

namespace {
// The parameters are returned by value, because the document and its nodes end with this call.
SoundClipParams read(const std::string& xml) {
    pugi::xml_document doc;
    doc.load_string(xml.c_str());
    SoundClipParams p("entry");
    p.deserializeXML(doc.first_child());
    return p;
}
}  // namespace

TEST(SoundList, VolumeAttributeIsReadAsAPercentageAboveOneAndClamped) {
    // Only values above 1 are divided by 100: 50 becomes 0.5 and 1.5 becomes 0.015, while 1 is
    // already full volume. A negative value becomes 0, and text that is no number leaves the
    // default of 1.
    struct Row {
        const char* attr;
        double volume;
    } rows[] = {{"volume=\"50\"", 0.5}, {"volume=\"1\"", 1}, {"volume=\"1.5\"", 0.015}, {"volume=\"-0.2\"", 0},
                {"volume=\"0.7\"", 0.7}, {"", 1}, {"volume=\"loud\"", 1}};
    for (auto& r : rows)
        EXPECT_DOUBLE_EQ(read(std::string("<sound ") + r.attr + "/>").volume, r.volume) << r.attr;
}

TEST(SoundList, AttributesOverwriteTheirFieldsAndTheNameStaysWithoutANameAttribute) {
    auto p = read(R"(<sound path="a.mp3" type="1" maxPlaybacks="2" maxPlaybacksBehavior="None" fadeIn="0.5"
        fadeOut="2" spawnIntensity="0.3" spawnIntensityRand="0.1" loops="3" pan="-0.5" playBehavior="shuffle"
        volumeRand="0.2"/>)");
    EXPECT_EQ(p.name, "entry");
    EXPECT_EQ(p.path, "a.mp3");
    EXPECT_EQ(p.type, 1);
    EXPECT_EQ(p.maxPlaybacks, 2);
    EXPECT_EQ(p.maxPlaybacksBehavior, "None");
    EXPECT_DOUBLE_EQ(p.fadeIn, 0.5);
    EXPECT_DOUBLE_EQ(p.fadeOut, 2);
    EXPECT_DOUBLE_EQ(p.spawnIntensity, 0.3);
    EXPECT_DOUBLE_EQ(p.spawnIntensityRand, 0.1);
    EXPECT_EQ(p.loops, 3u);
    EXPECT_DOUBLE_EQ(p.pan, -0.5);
    EXPECT_EQ(p.playBehavior, "shuffle");
    EXPECT_DOUBLE_EQ(p.volumeRand, 0.2);
    // An element without attributes shows the defaults, which the entries in a list rely on.
    auto d = read("<sound/>");
    EXPECT_EQ(d.maxPlaybacks, 35);
    EXPECT_EQ(d.maxPlaybacksBehavior, "StealOldest");
    EXPECT_EQ(d.loops, 1u);
    // The element's tag plays no part here: a params element is read just as a sound element is.
    EXPECT_EQ(read(R"(<params name="own"/>)").name, "own");
}

TEST(SoundList, AssetNamesAndVariantSplits) {
    // The name is the last part of the path up to its first dot, so two.dots.mp3 gives "two".
    // Backslashes separate folders too, and percent escapes are decoded. When nothing stands
    // before the dot, the folder's name is taken instead.
    struct Row {
        const char* path;
        std::optional<std::string> name;
    } rows[] = {{"assets/sounds/ButtonClick.mp3", "ButtonClick"},
                {"assets/sounds/my%20sound.mp3", "my sound"},
                {"a\\b\\two.dots.mp3", "two"},
                {"noext", "noext"},
                {"assets/sounds/.mp3", "sounds"},
                {"???", std::nullopt}};
    for (auto& r : rows) EXPECT_EQ(Utils::getAssetNameFromUrl(r.path), r.name) << r.path;
    // A path no file system holds names no asset, and reading it never overflows the stack.
    const std::string longName(4000, 'n');
    EXPECT_EQ(Utils::getAssetNameFromUrl("assets/sounds/" + longName + ".wav"), longName);
    EXPECT_EQ(Utils::getAssetNameFromUrl("assets/sounds/" + std::string(100000, 'n') + ".wav"), std::nullopt);
    // The split is at the last #, so a group name may itself contain one.
    auto two = Utils::getMultiSoundName("group#sub#3");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->first, "group#sub");
    EXPECT_EQ(two->second, "3");
    EXPECT_FALSE(Utils::getMultiSoundName("plain"));
}

TEST(SoundList, ShuffleKeepsTheInputAndItsElements) {
    sound_test::SeededSounds seed;
    std::vector<std::string> in{"a", "b", "c", "d", "e"};
    auto out = Utils::shuffleArray(in);
    EXPECT_EQ(in, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // Multisets ignore the order but count duplicates, so a lost or doubled element would show.
    // The order itself is not checked, as a shuffle may return the input order.
    EXPECT_EQ(std::multiset<std::string>(out.begin(), out.end()), std::multiset<std::string>(in.begin(), in.end()));
}

TEST(SoundQueue, SequenceWalksNumericOrderAndWrapsAround) {
    // Variants are sorted as numbers; sorted as text, "10" would come before "2".
    Queue q("hit", {"10", "2", "1"}, "sequence");
    std::vector<std::string> picks;
    for (int i = 0; i < 6; ++i) picks.push_back(q.next());
    EXPECT_EQ(picks, (std::vector<std::string>{"hit#1", "hit#2", "hit#10", "hit#1", "hit#2", "hit#10"}));
}

TEST(SoundQueue, NoneCyclesInTheOrderGivenAndRandomMayRepeat) {
    Queue none("g", {"b", "a", "c"}, "");
    EXPECT_EQ(none.next(), "g#b");
    EXPECT_EQ(none.next(), "g#a");
    EXPECT_EQ(none.next(), "g#c");
    EXPECT_EQ(none.next(), "g#b");
    sound_test::SeededSounds seed(3);
    Queue random("g", {"x", "y"});
    std::map<std::string, int> seen;
    for (int i = 0; i < 40; ++i) ++seen[random.next()];
    // The size is checked before the lookups below, because indexing a map adds a missing key and
    // would hide a variant that was never picked.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen["g#x"] + seen["g#y"], 40);
}

TEST(SoundQueue, ShufflePlaysEveryVariantOncePerCycle) {
    for (unsigned long long s : {1ull, 2ull, 3ull, 11ull}) {
        sound_test::SeededSounds seed(s);
        Queue q("g", {"1", "2", "3", "4"}, "shuffle");
        for (int cycle = 0; cycle < 5; ++cycle) {
            // The set starts empty in each cycle, so four picks must be four different variants. A
            // repeat across the border of two cycles is allowed.
            std::set<std::string> once;
            for (int i = 0; i < 4; ++i) once.insert(q.next());
            EXPECT_EQ(once.size(), 4u) << "seed " << s << " cycle " << cycle;
        }
    }
    // A single variant leaves nothing to reorder, and every pick has to return it.
    Queue single("g", {"only"}, "shuffle");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(single.next(), "g#only");
}
