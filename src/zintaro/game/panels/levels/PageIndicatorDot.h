#pragma once
#include <memory>

#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace core::assets::textureManager {
class ITextureManager;
}

namespace zintaro::game::panels::levels {

// One dot of the level grid's page row, standing for one page: its image is
// "scroll_selected" while it is the active page's dot, else "scroll_down".
class PageIndicatorDot : public platform::scene::Sprite {
public:
    static constexpr const char* ACTIVE_TEXTURE = "scroll_selected";
    static constexpr const char* DISABLED_TEXTURE = "scroll_down";

    void initialize(core::assets::textureManager::ITextureManager* textures, bool active, int index);
    void setActive(bool active);
    bool active() const { return _active; }
    int index() const { return _index; }

private:
    core::assets::textureManager::ITextureManager* _textures = nullptr;
    std::shared_ptr<platform::scene::Image> _image;
    bool _active = false;
    int _index = 0;
};

}  // namespace zintaro::game::panels::levels
