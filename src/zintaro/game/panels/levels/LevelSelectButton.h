#pragma once
// One tile of the level grid, centred on its origin: the zone's artwork (or
// a lock), the displayed number and the earned stars of the level. A release
// on an unlocked tile plays "ButtonClick" and raises "levelSelectButtonClicked"
// {levelNum} on the tile; a locked tile does nothing. Its button is named
// "level" + the displayed number.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Button.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "zintaro/game/settings/levels/LevelInfo.h"

namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::sounds {
class ISoundManager;
}
namespace core::ui::components::textfield {
class QovTextField;
}

namespace zintaro::game::panels::levels {

class LevelSelectButton : public platform::scene::Sprite {
public:
    static constexpr const char* NUMBERS_FONT = "level-numbers-white";
    static constexpr const char* NUMBERS_FONT_3_STARS = "level-numbers-yellow";
    static constexpr double NUMBERS_SIZE = 40;
    // Stars are drawn at this multiple of their 1x size.
    static constexpr double STAR_SCALE = 1.09;

    LevelSelectButton(core::assets::textureManager::ITextureManager* textures, core::sounds::ISoundManager* sounds);

    void initialize(const settings::levels::LevelInfo& levelInfo, float width, float height);
    // Releases the tile and takes it off its page.
    void destroy();

    int levelNum() const { return _levelNum; }
    bool unlocked() const { return _unlocked; }
    platform::scene::Button* button() const { return _button.get(); }
    core::ui::components::textfield::QovTextField* numberText() const { return _number.get(); }
    const std::vector<std::shared_ptr<platform::scene::Image>>& stars() const { return _stars; }
    platform::scene::Image* lock() const { return _lock.get(); }

private:
    void onTriggered(platform::events::Event& event);

    core::assets::textureManager::ITextureManager* _textures;
    core::sounds::ISoundManager* _sounds;
    int _levelNum = 0;
    bool _unlocked = false;
    std::shared_ptr<platform::scene::Button> _button;
    std::shared_ptr<platform::scene::Image> _lock;
    std::shared_ptr<core::ui::components::textfield::QovTextField> _number;
    std::vector<std::shared_ptr<platform::scene::Image>> _stars;
};

}  // namespace zintaro::game::panels::levels
