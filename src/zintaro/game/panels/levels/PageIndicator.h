#pragma once
// The level grid's row of page dots, centred on its own origin, DOTS_GAP
// apart. A touch that begins on a dot raises DOT_ACTIVATE_EVENT_TYPE {index}
// on the indicator.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/Sprite.h"
#include "zintaro/game/panels/levels/PageIndicatorDot.h"

namespace zintaro::game::panels::levels {

class PageIndicator : public platform::scene::Sprite {
public:
    static constexpr std::string_view DOT_ACTIVATE_EVENT_TYPE = "DOT_ACTIVATE_EVENT_TYPE";
    static constexpr float DOTS_GAP = 35;

    void initialize(core::assets::textureManager::ITextureManager* textures, int pagesCount, int currentPage);
    // Only that page's dot is active (none for an index out of range).
    void setCurrentPage(int index);
    const std::vector<std::shared_ptr<PageIndicatorDot>>& dots() const { return _dots; }
    void dispose() override;

private:
    void onDotTouch(platform::events::Event& event);

    std::shared_ptr<platform::scene::Sprite> _container;
    std::vector<std::shared_ptr<PageIndicatorDot>> _dots;
};

}  // namespace zintaro::game::panels::levels
