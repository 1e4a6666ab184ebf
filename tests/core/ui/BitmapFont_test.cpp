// Bitmap-font descriptions and layout on a synthetic font.
#include <gtest/gtest.h>

#include <cmath>

#include "FontTestSupport.h"
#include "core/ui/components/textfield/QovBitmapChar.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

using namespace font_test;
using core::ui::components::textfield::QovBitmapChar;
using core::ui::components::textfield::QovCharLocation;

namespace {

// Each placement as "<char>@x,y" (char as text).
std::vector<std::string> placed(const std::vector<QovCharLocation*>& locs) {
    std::vector<std::string> out;
    for (auto* l : locs) {
        char c = char(l->char_->charID());
        auto num = [](float v) {
            char buf[32];
            // %g drops trailing zeros, so 8.0 prints as "8" and matches the expected strings.
            std::snprintf(buf, sizeof buf, "%g", double(v));
            return std::string(buf);
        };
        out.push_back(std::string(1, c) + "@" + num(l->x) + "," + num(l->y));
    }
    return out;
}

using V = std::vector<std::string>;

}  // namespace

// The expected positions follow from the synthetic font: a and b advance 10, a line is 10 high, a
// space advances 5, and b after a is pulled back by 2. Each case is checked as a full list of
// placements, so an extra or lost glyph fails as well as a shifted one.
TEST(BitmapFontLayout, LinesWrapsAndBreaks) {
    struct Case {
        const char* name;
        std::string text;
        float width, height;
        const char* hAlign;
        bool kerning;
        V expected;
    };
    // With kerning b lands at 10 - 2 = 8, without it at 10. "|" is not in the font, so it neither
    // advances nor breaks the a-b pair. CR and LF each end a line, which puts b on the third line
    // at y 20. Centring "aa" in 25 leaves 5, half of which is 2.5 and is cut to 2. A box 9 high
    // cannot hold one line of 10, and one 15 high holds one line but not the 20 that two need.
    const Case cases[] = {
        {"empty text", "", 100, 100, "left", true, {}},
        {"spaces only", "   ", 100, 100, "left", true, {}},
        {"kerning between neighbours", "ab", 100, 10, "left", true, {"a@0,0", "b@8,0"}},
        {"kerning off", "ab", 100, 10, "left", false, {"a@0,0", "b@10,0"}},
        {"a skipped character keeps the pair", "a|b", 100, 10, "left", true, {"a@0,0", "b@8,0"}},
        {"no kerning at a line start", "a\nb", 100, 20, "left", true, {"a@0,0", "b@0,10"}},
        // The box holds "aa" but not "aa bb": two lines; the space is neither
        // drawn nor counted for centring (line width 20 in 30: offset 5).
        {"two words, two lines, centred", "aa bb", 30, 20, "center", true, {"a@5,0", "a@15,0", "b@5,10", "b@15,10"}},
        {"a word wider than the box breaks between characters", "aaaa", 30, 20, "left", true,
         {"a@0,0", "a@10,0", "a@20,0", "a@0,10"}},
        {"a trailing line feed adds no line", "ab\n", 100, 10, "left", true, {"a@0,0", "b@8,0"}},
        {"a, CR, LF, b: three lines, the middle one empty", "a\r\nb", 100, 30, "left", true, {"a@0,0", "b@0,20"}},
        {"alignment offsets are whole font pixels", "aa", 25, 10, "center", true, {"a@2,0", "a@12,0"}},
        {"right alignment", "aa", 25, 10, "right", true, {"a@5,0", "a@15,0"}},
        {"a box too small for one line", "ab", 100, 9, "left", true, {}},
        {"no room for a second line cuts the text", "aa bb", 30, 15, "left", true, {"a@0,0", "a@10,0"}},
        {"a glyph wider than the box at a line start", "W", 15, 10, "left", true, {}},
    };
    FontScope scope;
    auto font = scope.font();
    ASSERT_NE(font, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Size -1 keeps the font's native size, so the positions are in unscaled font pixels.
        EXPECT_EQ(placed(font->arrangeChars(c.width, c.height, c.text, -1, c.hAlign, "top", false, c.kerning)),
                  c.expected);
    }
}

TEST(BitmapFontLayout, TabsAreWrapPointsOnlyWhenDescribed) {
    FontScope scope;
    auto font = scope.font();
    // Undescribed: skipped, no advance; the pair a -> b still kerns.
    EXPECT_EQ(placed(font->arrangeChars(100, 20, "aa\tbb", -1, "left", "top", false)),
              (V{"a@0,0", "a@10,0", "b@18,0", "b@28,0"}));
    // Once described, the tab has an advance of 5 but no picture, and it becomes a place where a
    // line may wrap.
    font->addChar(9, std::make_shared<QovBitmapChar>(9, nullptr, 0, 0, 5));
    // "aa", the tab and the first b need 20 + 5 + 10 = 35, more than the box's 30, so the whole
    // second word moves down. The tab itself is not placed.
    EXPECT_EQ(placed(font->arrangeChars(30, 20, "aa\tbb", -1, "left", "top", false)),
              (V{"a@0,0", "a@10,0", "b@0,10", "b@10,10"}));
}

TEST(BitmapFontLayout, SizesAndAutoScale) {
    FontScope scope;
    auto font = scope.font();
    struct Case {
        const char* name;
        float width, height, size;
        bool autoScale;
        std::string text;
        float scale;
        size_t glyphs;
    };
    // A positive size is divided by the native size 10, so 20 gives scale 2. In the 40 x 10 box
    // auto-scale steps from 19.2 down to 9.2: at 10.2 a line is still too high, while at 0.92 four
    // glyphs take 36.8 x 9.2. In the 3 x 3 box a glyph of 2.2 fits once, but neither a second
    // beside it nor a second line does.
    const Case cases[] = {
        {"-1 is the native size", 100, 100, -1, false, "ab", 1, 2},
        {"-2 is twice the native size", 100, 100, -2, false, "ab", 2, 2},
        {"a target size", 100, 100, 20, false, "ab", 2, 2},
        // Steps of 1 while above 3: 19.2 ends at 2.2 and is still cut.
        {"auto-scale from 19.2 to 2.2, cut", 3, 3, 19.2f, true, "aaaa", 0.22f, 1},
        {"auto-scale stops where the text fits", 40, 10, 19.2f, true, "aaaa", 0.92f, 4},
        {"no auto-scale: nothing fits", 40, 10, 19.2f, false, "aaaa", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& locs = font->arrangeChars(c.width, c.height, c.text, c.size, "left", "top", c.autoScale);
        ASSERT_EQ(locs.size(), c.glyphs);
        // The row with no glyphs never gets here, so its scale of 0 is not compared.
        for (auto* l : locs) EXPECT_NEAR(l->scale, c.scale, 1e-5);
    }
}

TEST(BitmapFontLayout, FillAddsOneTintedImagePerGlyphWithinTheLimit) {
    FontScope scope;
    auto font = scope.font();
    platform::scene::Sprite box;
    font->fillWithImage(box, 100, 20, "ab", -2, 0x336699, "left", "top", false);
    ASSERT_EQ(box.numChildren(), 2);
    auto* b = dynamic_cast<platform::scene::Image*>(box.getChildAt(1));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->color(), 0x336699u);
    // The kerned position 8 is scaled as well: (10 - 2) * 2 = 16.
    EXPECT_FLOAT_EQ(b->x(), 16);
    EXPECT_FLOAT_EQ(b->scaleX(), 2);
    EXPECT_EQ(b->smoothing(), platform::render::TextureSmoothing::Trilinear);

    // 8192 visible glyphs and any number of spaces pass; one more throws and adds nothing.
    std::string many;
    // Odd steps add two spaces after the letter: 8192 letters and 8192 spaces, 16384 characters in
    // all. The text passes only if spaces do not count towards the limit.
    for (int i = 0; i < 8192; ++i) many += i % 2 ? "a  " : "a";
    platform::scene::Sprite big;
    // The box is so large that nothing is cut, which leaves the glyph limit as the only thing that
    // can stop the text.
    font->fillWithImage(big, 2147483647.0f, 2147483647.0f, many, -1, 0xFFFFFF, "left", "top", false);
    EXPECT_EQ(big.numChildren(), 8192);
    platform::scene::Sprite over;
    try {
        font->fillWithImage(over, 2147483647.0f, 2147483647.0f, many + "a", -1, 0xFFFFFF, "left", "top", false);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Bitmap Font text is limited to 8192 characters.");
    }
    // The limit has to be checked before the first image is added, so a refused text leaves the
    // container as it was.
    EXPECT_EQ(over.numChildren(), 0);
}

TEST(BitmapFontLayout, WordColoursStopAtTheLastPlacedGlyph) {
    FontScope scope;
    auto font = scope.font();
    platform::scene::Sprite box;
    // "a|" counts two characters but places one glyph; the box cuts "bb".
    font->fillWithImageDifferentColors(box, 15, 10, {"a|", "bb"}, {0xFF0000, 0x00FF00}, -1, "left", "top", false);
    ASSERT_EQ(box.numChildren(), 1);
    EXPECT_EQ(static_cast<platform::scene::Image*>(box.getChildAt(0))->color(), 0xFF0000u);
    platform::scene::Sprite two;
    font->fillWithImageDifferentColors(two, 100, 10, {"aa", "b"}, {0xFF0000, 0x00FF00}, -1, "left", "top", false);
    ASSERT_EQ(two.numChildren(), 3);
    // The first word covers images 0 and 1, so image 2 is the first with the second colour.
    EXPECT_EQ(static_cast<platform::scene::Image*>(two.getChildAt(2))->color(), 0x00FF00u);
}

TEST(BitmapFontDescription, ReadingRules) {
    FontScope scope;
    auto font = scope.font();
    EXPECT_EQ(font->name(), "syn");
    EXPECT_FLOAT_EQ(font->size(), 10);
    EXPECT_FLOAT_EQ(font->lineHeight(), 10);
    EXPECT_FLOAT_EQ(font->baseline(), 8);
    // Kernings listed before the chars still apply; the space has no picture.
    EXPECT_FLOAT_EQ(font->getChar('b')->getKerning('a'), -2);
    EXPECT_EQ(font->getChar(' ')->texture(), nullptr);
    EXPECT_FLOAT_EQ(font->getChar(' ')->xAdvance(), 5);
    // An undescribed character gives null; the layout cases that skip "|" rest on this.
    EXPECT_EQ(font->getChar('|'), nullptr);

    struct Case {
        const char* name;
        std::string xml;
        float size;
        bool smooth;
    };
    // Number reading stops at the first character that does not belong, so "12px" gives 12.
    // Without a smooth attribute the font is smoothed; smooth="0" turns that off.
    const Case cases[] = {
        {"size 0 gives 16", R"(<f><info face="syn" size="0"/></f>)", 16, true},
        {"a negative size its absolute value", R"(<f><info face="syn" size="-24"/></f>)", 24, true},
        {"leading number", R"(<f><info face="syn" size="12px" smooth="0"/></f>)", 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto f = QovBitmapFont::fromXml(scope.atlas, c.xml, "x.xml", &error);
        ASSERT_NE(f, nullptr) << error;
        EXPECT_FLOAT_EQ(f->size(), c.size);
        EXPECT_EQ(f->smoothing() == platform::render::TextureSmoothing::None, !c.smooth);
    }
    // A later char replaces the earlier; a kerning on an undescribed char is dropped.
    std::string error;
    // Codes 97 and 120 are a and x. The second entry for a wins with its advance of 30, and the
    // kerning for x must not create an x.
    auto later = QovBitmapFont::fromXml(scope.atlas, R"(<f><info face="syn" size="10"/><chars>
        <char id="97" xadvance="10"/><char id="97" xadvance="30"/></chars>
        <kernings><kerning first="97" second="120" amount="3"/></kernings></f>)",
                                        "x.xml", &error);
    ASSERT_NE(later, nullptr);
    EXPECT_FLOAT_EQ(later->getChar('a')->xAdvance(), 30);
    EXPECT_EQ(later->getChar('x'), nullptr);
    // A missing real reads as not-a-number.
    EXPECT_TRUE(std::isnan(later->getChar('a')->xOffset()));
}

TEST(BitmapFontDescription, BadFilesGiveAnErrorNamingTheFile) {
    FontScope scope;
    struct Case {
        const char* name;
        std::string xml;
        const char* fault;
    };
    // The numbers are chosen to break narrow conversions: 4294967296 is 2 to the 32nd and would
    // wrap to 0 in 32 bits, and 1e999 overflows a double to infinity. 5e9 is finite, so a check
    // for infinity alone would let it through.
    const Case cases[] = {
        {"not XML", "this is not a font", "not XML"},
        {"truncated", "<font><info face=\"syn\"", "not XML"},
        {"empty", "", "not XML"},
        {"a code beyond Unicode", R"(<f><info face="syn"/><chars><char id="99999999999"/></chars></f>)",
         "char id 99999999999 is out of range"},
        {"a negative code", R"(<f><info face="syn"/><chars><char id="-3"/></chars></f>)", "out of range"},
        {"an infinite advance", R"(<f><info face="syn"/><chars><char id="97" xadvance="1e999"/></chars></f>)",
         "char xadvance 1e999 is out of range"},
        {"a huge line height", R"(<f><info face="syn"/><common lineHeight="5e9"/></f>)", "out of range"},
        {"a kerning code beyond Unicode",
         R"(<f><info face="syn"/><kernings><kerning first="4294967296" second="97"/></kernings></f>)",
         "out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // A bad description is reported by a null result and the error text, not by an exception.
        EXPECT_EQ(QovBitmapFont::fromXml(scope.atlas, c.xml, "fonts/1x/syn.xml", &error), nullptr);
        // rfind with position 0 matches only at the start, so this means "begins with the file
        // name".
        EXPECT_EQ(error.rfind("fonts/1x/syn.xml: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}
