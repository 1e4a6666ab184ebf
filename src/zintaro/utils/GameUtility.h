#pragma once
// Small helpers of the game: time and number formatting, fitting a text into
// its box, and the colour shuffle of a level.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace core::ui::components::textfield {
class QovTextField;
}
namespace platform::scene {
class Image;
}
namespace platform::texture {
class Texture;
}

namespace zintaro::utils {

class GameUtility {
public:
    // A text that does not fit its box at any size stops shrinking here.
    static constexpr double MIN_AUTOSIZE_FONT_SIZE = 6;

    // "m:ss" of the whole seconds in ms (the fraction of a second is cut).
    static std::string millisecondsToTime(double ms);
    // Minutes without a leading zero, ":", seconds with two digits: 65 -> "1:05".
    static std::string secondsToTime(int64_t seconds);
    // 1234567 -> "1,234,567", -1234 -> "-1,234".
    static std::string addCommas(int64_t n);
    // In place: every index i swaps with j = int(next01() * length), drawn from
    // the whole list.
    static void shuffleIntVector(std::vector<int>& list, const std::function<double()>& next01);

    // Shrinks the font of a text field until its laid-out text fits the box it
    // has now, never below MIN_AUTOSIZE_FONT_SIZE. The field type offers:
    //   double width() const, height() const; void setWidth(double), setHeight(double);
    //   void setAutoSizeBoth(), setAutoSizeNone(); void setAutoScale(bool);
    //   double fontSize() const; void setFontSize(double);
    //   textBounds() with .width and .height (laying the text out when needed).
    template <class TextField>
    static void autosizeTexts(TextField& field) {
        const double w = std::trunc(field.width());
        const double h = std::trunc(field.height());
        field.setAutoSizeBoth();
        field.setAutoScale(true);
        while (true) {
            const auto bounds = field.textBounds();
            if (!(bounds.width > w || bounds.height > h)) break;
            const double next = field.fontSize() - 1;
            if (next < MIN_AUTOSIZE_FONT_SIZE) break;
            field.setFontSize(next);
        }
        field.setAutoSizeNone();
        field.setWidth(w);
        field.setHeight(h);
    }
    // The same for the game's bitmap-font text field.
    static void autosizeTexts(core::ui::components::textfield::QovTextField& field);

    // A scrim's image: the texture (a white square) drawn black and unsmoothed,
    // at `width` x `height`; its alpha is the caller's.
    static std::shared_ptr<platform::scene::Image> scrimImage(std::shared_ptr<platform::texture::Texture> texture,
                                                               double width, double height);
};

}  // namespace zintaro::utils
