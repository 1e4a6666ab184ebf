// The bitmap-font text field: lazy layout, box size, auto-size, the registry.
#include <gtest/gtest.h>

#include "FontTestSupport.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"

using namespace font_test;
using core::ui::components::textfield::QovTextField;
using core::ui::components::textfield::TextFieldAutoSize;

namespace {

// Counts the layouts it runs.
class CountingField : public QovTextField {
public:
    using QovTextField::QovTextField;
    int layouts = 0;

protected:
    void createComposedContents() override {
        ++layouts;
        QovTextField::createComposedContents();
    }
};

struct FieldScope : FontScope {
    FieldScope() { QovTextField::registerBitmapFont(font(), std::string("Syn")); }
};

}  // namespace

TEST(QovTextField, OneLayoutPerBatchOfChanges) {
    FieldScope scope;
    CountingField field(100, 20, "ab", "syn", 10);
    EXPECT_TRUE(field.relayoutPending());
    field.redraw();
    EXPECT_EQ(field.layouts, 1);
    field.setText("ab");  // the same text marks nothing
    field.setFontSize(10);
    field.setColor(0xFFFFFFFF);
    field.setHAlign("center");
    EXPECT_FALSE(field.relayoutPending());
    field.setText("ba");
    field.setFontSize(20);
    field.setColor(0xFF0000);
    field.setHAlign("left");
    field.setVAlign("top");
    field.setKerning(false);
    EXPECT_EQ(field.layouts, 1);
    (void)field.width();
    (void)field.height();
    (void)field.textBounds();
    field.redraw();
    EXPECT_EQ(field.layouts, 2);
    field.setWidth(100);  // a width assignment always marks
    EXPECT_TRUE(field.relayoutPending());
}

TEST(QovTextField, BoxSizeAndTextExtent) {
    FieldScope scope;
    QovTextField field(99.7, 20.2, "ab", "SYN", -1);
    field.setHAlign("left");
    field.setVAlign("top");
    EXPECT_EQ(field.fontName(), "syn");  // any case finds the lower-cased name
    EXPECT_FLOAT_EQ(field.width(), 99);  // cut to a whole number
    EXPECT_FLOAT_EQ(field.height(), 20);
    field.setText("abab");
    // Both queries lay the text out first.
    EXPECT_FLOAT_EQ(field.width(), 99);
    auto bounds = field.textBounds();
    ASSERT_TRUE(bounds.has_value());
    EXPECT_FLOAT_EQ(bounds->x, 0);
    EXPECT_FLOAT_EQ(bounds->width, 34);  // a@0 b@8 a@18 b@26 (kerning a -> b), 8 wide
    // After a width change without redraw the container bounds describe the old layout.
    field.setText("a");
    field.redraw();
    auto before = field.getContainerBounds();
    field.setText("ababab");
    field.setWidth(50);
    EXPECT_EQ(field.getContainerBounds(), before);
    field.redraw();
    EXPECT_NE(field.getContainerBounds(), before);
}

TEST(QovTextField, AutoSize) {
    FieldScope scope;
    QovTextField field(10, 20, "ab\naaaa", "syn", -1);
    field.setHAlign("right");
    field.setAutoSize(TextFieldAutoSize::HORIZONTAL);
    // The box becomes as wide as the right edge of the rightmost glyph, left-aligned.
    EXPECT_FLOAT_EQ(field.width(), 38);
    field.setAutoSize(TextFieldAutoSize::NONE);
    EXPECT_FLOAT_EQ(field.width(), 38);  // kept until width is set
    field.setWidth(12);
    EXPECT_FLOAT_EQ(field.width(), 12);

    QovTextField both(1, 1, "aa aa\nb", "syn", -1);
    both.setAutoSize(TextFieldAutoSize::BOTH_DIRECTIONS);
    auto small = both.textBounds();
    ASSERT_TRUE(small.has_value());
    EXPECT_FLOAT_EQ(small->height, 20);  // only the explicit break: two lines
    EXPECT_FLOAT_EQ(small->width, 43);   // "aa aa" in one line
    both.setFontSize(-2);
    auto large = both.textBounds();
    EXPECT_FLOAT_EQ(large->width, 86);  // never wrapped nor shrunk: follows the size
    EXPECT_FLOAT_EQ(both.height(), 40);
}

TEST(QovTextField, FontRegistryAndUnregisteredNames) {
    FieldScope scope;
    EXPECT_NE(QovTextField::getBitmapFont("SYN"), nullptr);
    QovTextField field(100, 20, "ab", "syn");
    field.redraw();
    field.setFontName("Nowhere");
    EXPECT_EQ(field.fontName(), "nowhere");
    // The registry is left alone: no font appears under either name.
    EXPECT_EQ(QovTextField::getBitmapFont("nowhere"), nullptr);
    EXPECT_EQ(QovTextField::getBitmapFont("unknown"), nullptr);
    try {
        field.redraw();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Bitmap font not registered: nowhere");
    }
    EXPECT_TRUE(field.relayoutPending());
    // Registering under the name afterwards lets the field lay out.
    EXPECT_EQ(QovTextField::registerBitmapFont(scope.font(), std::string("NoWhere")), "NoWhere");
    field.redraw();
    EXPECT_FALSE(field.relayoutPending());
    QovTextField::unregisterBitmapFont("NOWHERE");
    EXPECT_EQ(QovTextField::getBitmapFont("nowhere"), nullptr);
}

TEST(QovTextField, AlignmentValuesAreChecked) {
    FieldScope scope;
    QovTextField field(100, 20, "ab", "syn");
    struct Case {
        bool horizontal;
        const char* value;
        const char* message;
    };
    for (const Case& c : {Case{true, "middle", "Invalid horizontal align: middle"},
                          Case{false, "left", "Invalid vertical align: left"}}) {
        try {
            if (c.horizontal) field.setHAlign(c.value);
            else field.setVAlign(c.value);
            FAIL() << c.value;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_EQ(field.hAlign(), "center");
    EXPECT_EQ(field.vAlign(), "center");
}

TEST(QovTextField, BorderOutlinesTheBoxInTheFieldsColour) {
    FieldScope scope;
    QovTextField field(50, 20, "", "syn", 10, 0xFF00FF00);
    field.setBorder(true);
    field.redraw();
    // A relayout puts the new glyph container on top; the border is the container of four quads.
    platform::scene::Sprite* border = nullptr;
    for (int i = 0; i < field.numChildren(); ++i)
        if (auto* s = dynamic_cast<platform::scene::Sprite*>(field.getChildAt(i)); s && s->numChildren() == 4) border = s;
    ASSERT_NE(border, nullptr);
    ASSERT_EQ(border->numChildren(), 4);
    const platform::scene::Rectangle expected[4] = {{0, 0, 50, 1}, {49, 0, 1, 20}, {0, 19, 50, 1}, {0, 0, 1, 20}};
    for (int i = 0; i < 4; ++i) {
        auto* q = static_cast<platform::scene::Quad*>(border->getChildAt(i));
        EXPECT_EQ(q->getBounds(&field), expected[i]) << i;
        EXPECT_EQ(q->color(), 0x00FF00u);
    }
    field.setBorder(false);
    EXPECT_EQ(field.numChildren(), 2);
}

TEST(QovTextField, FlatteningAnAncestorLaysTheTextOut) {
    FieldScope scope;
    auto root = std::make_shared<platform::scene::Sprite>();
    auto field = std::make_shared<CountingField>(100, 20, "ab", "syn");
    root->addChild(field);
    root->flatten();
    EXPECT_EQ(field->layouts, 1);
    EXPECT_FALSE(field->touchable());
}
