#include "zintaro/utils/GameUtility.h"

#include <cstdlib>

#include "core/ui/components/textfield/QovTextField.h"
#include "core/ui/components/textfield/TextFieldAutoSize.h"
#include "platform/render/TextureSmoothing.h"
#include "platform/scene/Image.h"

namespace zintaro::utils {

std::string GameUtility::millisecondsToTime(double ms) {
    return secondsToTime(int64_t(std::trunc(ms * 0.001)));
}

std::string GameUtility::secondsToTime(int64_t seconds) {
    const int64_t minutes = int64_t(std::floor(double(seconds) / 60.0));
    std::string rest = std::to_string(seconds % 60);
    if (rest.size() < 2) rest = "0" + rest;
    return std::to_string(minutes) + ":" + rest;
}

std::string GameUtility::addCommas(int64_t n) {
    const std::string digits = std::to_string(n < 0 ? -(n + 1) + 1ULL : uint64_t(n));
    std::string out;
    const size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, lead);
    for (size_t i = lead; i < digits.size(); i += 3) {
        out.push_back(',');
        out.append(digits, i, 3);
    }
    return n < 0 ? "-" + out : out;
}

void GameUtility::shuffleIntVector(std::vector<int>& list, const std::function<double()>& next01) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = size_t(next01() * double(n));
        if (j >= n) j = n - 1;
        std::swap(list[i], list[j]);
    }
}

namespace {
// The bitmap-font field in the shape autosizeTexts expects.
struct BitmapFieldFit {
    core::ui::components::textfield::QovTextField& f;
    struct Size {
        double width = 0, height = 0;
    };
    double width() const { return f.width(); }
    double height() const { return f.height(); }
    void setWidth(double w) { f.setWidth(float(w)); }
    void setHeight(double h) { f.setHeight(float(h)); }
    void setAutoSizeBoth() { f.setAutoSize(core::ui::components::textfield::TextFieldAutoSize::BOTH_DIRECTIONS); }
    void setAutoSizeNone() { f.setAutoSize(core::ui::components::textfield::TextFieldAutoSize::NONE); }
    void setAutoScale(bool on) { f.setAutoScale(on); }
    double fontSize() const { return f.fontSize(); }
    void setFontSize(double size) { f.setFontSize(size); }
    Size textBounds() const {
        const auto b = f.textBounds();
        return b ? Size{b->width, b->height} : Size{};
    }
};
}  // namespace

void GameUtility::autosizeTexts(core::ui::components::textfield::QovTextField& field) {
    BitmapFieldFit fit{field};
    autosizeTexts(fit);
}

std::shared_ptr<platform::scene::Image> GameUtility::scrimImage(std::shared_ptr<platform::texture::Texture> texture,
                                                                double width, double height) {
    auto image = std::make_shared<platform::scene::Image>(std::move(texture));
    image->setColor(0x000000);
    image->setSmoothing(platform::render::TextureSmoothing::None);
    image->setWidth(float(width));
    image->setHeight(float(height));
    return image;
}

}  // namespace zintaro::utils
