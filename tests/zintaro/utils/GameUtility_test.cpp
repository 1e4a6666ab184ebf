/*
 * Checks the text, shuffle, XML, layout and colour helpers of GameUtility, and the line-break
 * handling of LocalizationUtils, on plain values and scene objects without opening a window. Each
 * test builds its own input, so none depends on another having run. Shuffles are fed scripted
 * draws, which makes the resulting order exact. The font fitting and the string lookup run against
 * small fake classes that have just the members those helpers call, so their results can be worked
 * out by hand.
 */
#include "zintaro/utils/GameUtility.h"

#include <gtest/gtest.h>

#include <cmath>

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/ui/guiSystem/button/QovButton.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TextField.h"
#include "platform/texture/BitmapData.h"
#include "platform/texture/ConcreteTexture.h"
#include "support/ScriptedRandom.h"

#include "zintaro/utils/Console.h"
#include "zintaro/utils/LocalizationUtils.h"

using zintaro::utils::GameUtility;
using zintaro::utils::LocalizationUtils;

// Part seconds are cut off, not rounded: 1999 ms is "0:01" and 999 ms is "0:00". Seconds take two
// digits, while minutes run on past 59 with no hours part, so 6000000 ms, or 6000 s, is "100:00".
TEST(GameUtility, TimeFormatting) {
    struct Case {
        double ms;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{59000, "0:59"}, {60000, "1:00"}, {1999, "0:01"}, {1200000, "20:00"},
                                           {65000, "1:05"}, {1199000, "19:59"}, {0, "0:00"}, {6000000, "100:00"},
                                           {999, "0:00"}})
        EXPECT_EQ(GameUtility::millisecondsToTime(c.ms), c.text) << c.ms;
    EXPECT_EQ(GameUtility::secondsToTime(65), "1:05");
    EXPECT_EQ(GameUtility::secondsToTime(6000), "100:00");
}

// The sign must not count as a digit when the groups of three are formed, or -999 would come out
// as "-,999". INT64_MIN is in the list because its magnitude does not fit in an int64_t, so simply
// negating the number would overflow.
TEST(GameUtility, ThousandsSeparators) {
    struct Case {
        int64_t n;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{0, "0"}, {100, "100"}, {999, "999"}, {1000, "1,000"},
                                           {1234567, "1,234,567"}, {-1234, "-1,234"}, {-999, "-999"},
                                           {100000, "100,000"}, {INT64_MIN, "-9,223,372,036,854,775,808"}})
        EXPECT_EQ(GameUtility::addCommas(c.n), c.text) << c.n;
}

// Each position i in turn is swapped with int(draw * size), an index taken from the whole list, so
// an element already placed can be moved again. shuffleArray differs here: it picks from position
// i onwards.
TEST(GameUtility, ShuffleDrawsFromTheWholeList) {
    std::vector<int> empty;
    int draws = 0;
    // Counts the calls, to show that an empty list takes no draw. With one element, int(0.5 * 1) =
    // 0 swaps it with itself.
    auto counting = [&] { ++draws; return 0.5; };
    GameUtility::shuffleIntVector(empty, counting);
    EXPECT_EQ(draws, 0);
    std::vector<int> one{7};
    GameUtility::shuffleIntVector(one, counting);
    EXPECT_EQ(one, std::vector<int>{7});
    // Draws 0.9, 0.0, 0.5 on [1,2,3]: i0<->2 -> [3,2,1]; i1<->0 -> [2,3,1]; i2<->1 -> [2,1,3].
    std::vector<double> script{0.9, 0.0, 0.5};
    // The script holds one draw per position and the lambda does not check its end, so a longer
    // list needs a longer script.
    size_t next = 0;
    std::vector<int> list{1, 2, 3};
    GameUtility::shuffleIntVector(list, [&] { return script[next++]; });
    EXPECT_EQ(list, (std::vector<int>{2, 1, 3}));
}

// Position i is swapped with i + int(draw * (size - i)), so earlier positions stay settled. The
// last position has just itself to pick but still takes a draw, hence four draws for four
// elements.
TEST(GameUtility, ShuffleArrayReturnsACopyShuffledFromEachPositionOn) {
    testsupport::ScriptedRandom random({0.9, 0.0, 0.5, 0.99});
    const std::vector<int> list{1, 2, 3, 4};
    // i0 <-> 0 + int(0.9 * 4) = 3: [4,2,3,1]; i1 <-> 1; i2 <-> 2 + int(0.5 * 2) = 3: [4,2,1,3]; i3 <-> 3.
    EXPECT_EQ(GameUtility::shuffleArray(list, random), (std::vector<int>{4, 2, 1, 3}));
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4})) << "the list itself is left as it was";
    EXPECT_EQ(random.draws(), 4u);
    EXPECT_TRUE(GameUtility::shuffleArray(std::vector<std::string>{}, random).empty());
    // The count is still 4: the empty list took no draw.
    EXPECT_EQ(random.draws(), 4u);
    // Without a source it draws on the rule stream.
    testsupport::ScriptedRandom rules({0.0, 0.0}, 0.0);
    // The scope has to live through the call below, which names no source. Draws of 0.0 swap each
    // element with itself, so the order is kept, and the count of 2 shows that the draws came from
    // these rules.
    testsupport::RulesRandomScope scope(rules);
    EXPECT_EQ(GameUtility::shuffleArray(std::vector<std::string>{"a", "b"}), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rules.draws(), 2u);
}

TEST(GameUtility, ObjectToStringListsEveryMember) {
    using platform::data::Value;
    // One member of each kind: number, string, boolean, list and null. Strings are written without
    // quotes.
    const Value object = Value::map({{"a", 1}, {"b", "x"}, {"c", true}, {"d", Value::list({1, 2})}, {"e", Value()}});
    EXPECT_EQ(GameUtility::objectToString(object), "a=1;b=x;c=true;d=[1,2];e=null;");
    // The separator follows each member, the last one too, so the text ends with it.
    EXPECT_EQ(GameUtility::objectToString(object, ", "), "a=1, b=x, c=true, d=[1,2], e=null, ");
    EXPECT_EQ(GameUtility::objectToString(Value::map({})), "");
    // A value that is not a map has no members to list and gives an empty string.
    EXPECT_EQ(GameUtility::objectToString(Value("text")), "");
}

// An element's type attribute decides how its text is read; without one the text is a trimmed
// string. Elements with attributes or child elements become maps. The root's own name does not
// appear in the result, only what lies inside it.
TEST(GameUtility, XmlRecordsBecomeTypedValuesMapsAndLists) {
    using platform::data::Value;
    const char* xml = R"(<level>
        <name>  Meadow  </name>
        <moves type="Number">25</moves>
        <bad type="Number">lots</bad>
        <timed type="Boolean">0</timed>
        <hard type="Boolean">1</hard>
        <start type="Point">3, 4.5</start>
        <colours type="Array">red,green,blue</colours>
        <marks type="Array">xo.</marks>
        <grid type="GridArray">
            |ab|
            |cd|
        </grid>
        <tile _ncount="3" _bon="1" _pat="2,5" _aids="a,b" _grows="|xy||zw|" kind="stone" _q="as is"/>
        <tile kind="glass"/>
        <tile kind="ice"/>
        <goal><score type="Number">1000</score><target kind="mask"/></goal>
        <ignoreMeContainer><extra>yes</extra></ignoreMeContainer>
    </level>)";
    // Starts as a null value; the parse turns it into a map.
    Value target;
    std::string error;
    ASSERT_TRUE(GameUtility::parseVarsToNewObjects(xml, target, &error)) << error;
    EXPECT_EQ(target["name"], Value("Meadow"));
    EXPECT_EQ(target["moves"], Value(25));
    // Text that is no number gives NaN and does not fail the parse. NaN never equals itself, so
    // isnan is needed here.
    EXPECT_TRUE(std::isnan(target["bad"].asNumber()));
    EXPECT_EQ(target["timed"], Value(false));
    EXPECT_EQ(target["hard"], Value(true));
    EXPECT_EQ(target["start"], Value::parse(R"({"x":3,"y":4.5})"));
    EXPECT_EQ(target["colours"], Value::parse(R"(["red","green","blue"])"));
    // An array text without commas is split into single characters: "xo." gives three entries.
    EXPECT_EQ(target["marks"], Value::parse(R"(["x","o","."])"));
    // Each run between two bars is a row, split into characters. The line breaks and spaces
    // between rows are ignored.
    EXPECT_EQ(target["grid"], Value::parse(R"([["a","b"],["c","d"]])"));
    // In attribute names a prefix gives the type and is cut off: _n number, _b boolean, _p point,
    // _a array, _g grid. So _ncount="3" becomes count: 3 and _aids="a,b" becomes ids. A prefix
    // outside these, as in _q, leaves the name whole and the value a string.
    const Value stone = Value::parse(
        R"({"count":3,"on":true,"at":{"x":2,"y":5},"ids":["a","b"],"rows":[["x","y"],["z","w"]],"kind":"stone","_q":"as is"})");
    // Siblings of the same name are gathered into one list, in document order.
    const Value tiles = Value::list({stone, Value::map({{"kind", "glass"}}), Value::map({{"kind", "ice"}})});
    EXPECT_EQ(target["tile"], tiles) << target["tile"].dump();
    EXPECT_EQ(target["_atile"], tiles) << "every record built is appended to the _a list";
    // The rules apply again at each level: target is a record inside goal, so goal gets its own
    // _atarget list. score is a plain value and gets none.
    const Value goal = Value::parse(R"({"score":1000,"target":{"kind":"mask"},"_atarget":[{"kind":"mask"}]})");
    EXPECT_EQ(target["goal"], goal) << target["goal"].dump();
    // A record that occurs once is a map under its own name but still a list of one under the _a
    // name, so a reader of that list needs no special case for a single record.
    EXPECT_EQ(target["_agoal"], Value::list({goal}));
    EXPECT_EQ(target["extra"], Value("yes")) << "the container fills the target itself";
    EXPECT_FALSE(target.asMap().has("ignoreMeContainer"));
    EXPECT_FALSE(target.asMap().has("_aname")) << "values are no records";

    // Not XML: an error, the target untouched.
    Value kept = Value::map({{"k", 1}});
    // The closing tag does not match, so the text is not well formed.
    EXPECT_FALSE(GameUtility::parseVarsToNewObjects("<level><oops></level>", kept, &error));
    EXPECT_NE(error.find("not XML"), std::string::npos) << error;
    EXPECT_EQ(kept, Value::map({{"k", 1}}));
    // A node whose first child is text loads nothing.
    ASSERT_TRUE(GameUtility::parseVarsToNewObjects("<level>text<a>1</a></level>", kept));
    // The call reports success, yet the element a after the text is not read either. This call
    // also shows that the error argument may be left out.
    EXPECT_EQ(kept, Value::map({{"k", 1}}));
}

// Numbers 1005 children from 0. The surplus is dropped without an error, and entry 999 holding 999
// shows that the first children are the ones kept. Repeated plain values form a list just as
// repeated records do.
TEST(GameUtility, XmlRecordsReadAThousandChildrenAtMost) {
    std::string xml = "<list>";
    for (int i = 0; i < 1005; ++i) xml += "<i type=\"Number\">" + std::to_string(i) + "</i>";
    xml += "</list>";
    platform::data::Value target;
    ASSERT_TRUE(GameUtility::parseVarsToNewObjects(xml, target));
    ASSERT_EQ(target["i"].asList().size(), size_t(GameUtility::MAX_XML_CHILDREN));
    EXPECT_EQ(target["i"].asList()[999], platform::data::Value(999));
}

// The comparison is exact, in case and in length, and an empty node handle matches no real name.
TEST(GameUtility, XmlNodeNames) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<tile kind=\"x\"/>"));
    // A pugixml node is just a handle into its document, so doc must outlive it.
    const pugi::xml_node tile = doc.first_child();
    EXPECT_TRUE(GameUtility::xmlNodeNameIs(tile, "tile"));
    EXPECT_FALSE(GameUtility::xmlNodeNameIs(tile, "Tile"));
    EXPECT_FALSE(GameUtility::xmlNodeNameIs(tile, "tiles"));
    EXPECT_FALSE(GameUtility::xmlNodeNameIs(pugi::xml_node(), "tile"));
}

TEST(GameUtility, ButtonTextReachesTheLabelAndEveryTextFieldOfTheContents) {
    auto renderer = platform::render::Renderer::createHeadless();
    auto texture = platform::texture::ConcreteTexture::fromBitmapData(platform::texture::BitmapData(40, 20, 0xFF808080));
    core::ui::guiSystem::button::QovButton plain(texture);
    GameUtility::setButtonText(plain, "Play");
    EXPECT_EQ(plain.text(), "Play") << "a button without a label gets one";

    // The caption sits in a sprite inside the contents, not directly in them, so the new text
    // arrives only if the helper walks down through nested containers. Both the button's own label
    // and the caption must change.
    core::ui::guiSystem::button::QovButton labelled(texture, "Old");
    auto inner = std::make_shared<platform::scene::Sprite>();
    auto caption = std::make_shared<platform::scene::TextField>(40, 10, "Old");
    inner->addChild(caption);
    labelled.contents()->addChild(inner);
    GameUtility::setButtonText(labelled, "New");
    EXPECT_EQ(labelled.text(), "New");
    EXPECT_EQ(caption->text(), "New");
}

// The expected x is box x + (box width - 50 * scale) / 2 + 10 * scale, and y is worked out
// likewise from 25 and 5. The last term is there because an object's position is that of its
// pivot, which scales with it.
TEST(GameUtility, ImagesFitOrFillTheirContainerCentred) {
    struct Case {
        const char* name;
        // With scale set, fit takes the smaller of the two ratios and fill the larger. For a 200 x
        // 200 box the ratios are 4 and 8: fill takes 8, the image becomes 400 wide, and its left
        // edge lies 100 outside the box.
        bool scale, fit;
        float boxW, boxH;
        float scaleX, x, y;
    };
    // A 50 x 25 image (its pivot at 10, 5) into a box from (20, 10).
    const Case cases[] = {
        {"fit", true, true, 200, 100, 4, 20 + 0 + 40, 10 + 0 + 20},
        {"fit by height", true, true, 400, 50, 2, 20 + 150 + 20, 10 + 0 + 10},
        {"fill", true, false, 200, 200, 8, 20 - 100 + 80, 10 + 0 + 40},
        {"no scaling", false, true, 200, 100, 1, 20 + 75 + 10, 10 + 37.5f + 5},
        {"an empty container: a factor of 0 counts as 1", true, true, 0, 0, 1, 0 - 25 + 10, 0 - 12.5f + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::scene::Sprite container;
        auto back = std::make_shared<platform::scene::Quad>(c.boxW, c.boxH, 0x000000);
        // The box is moved off the origin so that a helper that used only its size, and not its
        // place, would fail.
        back->setPosition(20, 10);
        // The last case leaves the container without children, so its box is 0 x 0 at the origin
        // and the 20 and 10 drop out of the expected position.
        if (c.boxW > 0) container.addChild(back);
        auto image = std::make_shared<platform::scene::Quad>(50, 25, 0xFFFFFF);
        image->setPivotX(10);
        image->setPivotY(5);
        GameUtility::placeAndAlignImage2(container, *image, c.scale, c.fit);
        EXPECT_FLOAT_EQ(image->scaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(image->scaleY(), c.scaleX);
        EXPECT_FLOAT_EQ(image->x(), c.x);
        EXPECT_FLOAT_EQ(image->y(), c.y);
        EXPECT_EQ(image->parent(), &container);
        // Placed again, it measures the box without itself and stays where it is.
        GameUtility::placeAndAlignImage2(container, *image, c.scale, c.fit);
        EXPECT_FLOAT_EQ(image->x(), c.x);
        // The image ends as the topmost child, also after the second placing.
        EXPECT_EQ(container.getChildIndex(image.get()), container.numChildren() - 1);
    }
    platform::scene::Sprite container;
    container.addChild(std::make_shared<platform::scene::Quad>(100, 100, 0));
    auto image = std::make_shared<platform::scene::Quad>(50, 25, 0);
    // The short form scales and fits: the smaller of 100 / 50 and 100 / 25 is 2, the height
    // becomes 50, and (100 - 50) / 2 = 25 is left above. Filling would have given a scale of 4.
    GameUtility::placeAndAlignImage(*image, container);
    EXPECT_FLOAT_EQ(image->scaleX(), 2);
    EXPECT_FLOAT_EQ(image->y(), 25);
}

TEST(GameUtility, NamedColourTransforms) {
    struct Case {
        const char* name;
        float r, g, b;
    };
    // Names are matched exactly, in lower case: "Red", "purple" and the empty name all give
    // factors of 1, which change nothing. Black is 0.3 and not 0, so what it tints stays visible.
    const Case cases[] = {
        {"red", 1, 0, 0},      {"green", 0, 1, 0},   {"blue", 0, 0, 1},         {"cyan", 0, 1, 1},
        {"magenta", 1, 0, 1},  {"yellow", 1, 1, 0},  {"orange", 1, 0.5f, 0},    {"white", 1, 1, 1},
        {"black", 0.3f, 0.3f, 0.3f}, {"purple", 1, 1, 1}, {"Red", 1, 1, 1},     {"", 1, 1, 1},
    };
    for (const Case& c : cases) {
        const platform::render::ColorTransform t = GameUtility::getColorTransform(c.name);
        // The same three factors appear twice, each time followed by a 1.
        platform::render::ColorTransform expected{c.r, c.g, c.b, 1, c.r, c.g, c.b, 1};
        EXPECT_EQ(t, expected) << c.name;
    }
}

TEST(GameUtility, GreyscaleSetsTheAveragingMatrix) {
    platform::scene::Quad quad(10, 10, 0xFF0000);
    GameUtility::setGreyscale(quad);
    ASSERT_NE(quad.colorMatrix(), nullptr);
    const float k = 1.0f / 3.0f;
    // The matrix is stored row by row, five values to a row. Each of the first three rows takes a
    // third of red, green and blue, so the three outputs are equal; the last row passes alpha
    // through.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) EXPECT_FLOAT_EQ(quad.colorMatrix()->m[size_t(row * 5 + col)], col < 3 ? k : 0);
    for (int col = 0; col < 5; ++col) EXPECT_FLOAT_EQ(quad.colorMatrix()->m[size_t(15 + col)], col == 3 ? 1 : 0);
}

namespace {
// A text field whose laid-out text is 10 px per character wide and as tall as
// its font size; the box keeps the size it had before the fit.
struct FakeField {
    struct Rect {
        double width, height;
    };
    // These come first and in this order because the tests fill them by position: width, height,
    // font size, number of characters.
    double w, h, size;
    size_t chars;
    bool autoBoth = false, autoScale = false;
    int layouts = 0;
    double width() const { return w; }
    double height() const { return h; }
    void setWidth(double v) { w = v; }
    void setHeight(double v) { h = v; }
    void setAutoSizeBoth() { autoBoth = true; }
    void setAutoSizeNone() { autoBoth = false; }
    void setAutoScale(bool on) { autoScale = on; }
    double fontSize() const { return size; }
    void setFontSize(double v) { size = v; }
    Rect textBounds() {
        ++layouts;
        // At size 20 a character is 10 px wide, and the width shrinks in step with the size: 20
        // characters take 200 px at size 20 and 100 px at size 10.
        return {double(chars) * size * 0.5, size};
    }
};
}  // namespace

TEST(GameUtility, AutosizeShrinksUntilTheTextFits) {
    FakeField fits{100.7, 40.2, 20, 5};  // 50 x 20 fits 100 x 40
    GameUtility::autosizeTexts(fits);
    EXPECT_EQ(fits.size, 20);
    // The box is cut down to whole pixels, 100.7 to 100 and not up to 101, even when the font size
    // needs no change.
    EXPECT_EQ(fits.w, 100);
    EXPECT_EQ(fits.h, 40);
    EXPECT_FALSE(fits.autoBoth);
    EXPECT_TRUE(fits.autoScale);

    // 20 characters take 10 px per unit of size, so the 100 px box is filled exactly at size 10; a
    // text as wide as the box counts as fitting.
    FakeField wide{100, 40, 20, 20};  // needs size <= 10
    GameUtility::autosizeTexts(wide);
    EXPECT_EQ(wide.size, 10);
    EXPECT_EQ(wide.w, 100);

    // The shrinking stops at the smallest size although the text, still far wider than 10 px, does
    // not fit. The box keeps its own size and does not grow to the text.
    FakeField never{10, 40, 20, 200};  // would need size 0.1
    GameUtility::autosizeTexts(never);
    EXPECT_EQ(never.size, GameUtility::MIN_AUTOSIZE_FONT_SIZE);
    EXPECT_EQ(never.w, 10);
    EXPECT_EQ(never.h, 40);
}

namespace {
// Remembers the language and the flag of the last call. The start values differ from what the test
// expects, so a lookup that never got here would be noticed.
struct FakeLocalization {
    std::string lastLanguage = "unset";
    bool lastSubstitute = false;
    std::string getString(const std::string& id, const std::string& language, bool substitute) {
        lastLanguage = language;
        lastSubstitute = substitute;
        // In the C++ source "\\n" is two characters, a backslash and an n, which is the form the
        // helper has to turn into a line break.
        if (id == "moreLevelsText") return "More Levels\\nComing Soon!";
        if (id == "plain") return "No breaks";
        return "";
    }
};
}  // namespace

TEST(LocalizationUtils, TurnsBackslashNIntoLineBreaks) {
    FakeLocalization loc;
    EXPECT_EQ(LocalizationUtils::getString(loc, "moreLevelsText"), "More Levels\nComing Soon!");
    // Called with an id alone, the helper passes an empty language and asks for substitution.
    EXPECT_EQ(loc.lastLanguage, "");
    EXPECT_TRUE(loc.lastSubstitute);
    EXPECT_EQ(LocalizationUtils::getString(loc, "plain"), "No breaks");
    EXPECT_EQ(LocalizationUtils::getString(loc, "missing"), "");
    // Only a backslash followed by n is replaced; the lone one at the end stays, and nothing is
    // read past it.
    EXPECT_EQ(LocalizationUtils::expandLineBreaks("a\\nb\\n\\"), "a\nb\n\\");
    zintaro::utils::Console::log("Gameplay FSM -> GameplayState");
}
