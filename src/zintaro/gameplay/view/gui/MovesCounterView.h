#pragma once
#include <memory>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::eventbus {
class IQovEventBus;
}
namespace core::localization {
class ILocalizationManager;
}
namespace core::ui::components::textfield {
class QovTextField;
}
namespace zintaro::gameplay::view::effects {
class EffectsManager;
class SimpleAnimatedSprite;
}

namespace zintaro::gameplay::view::gui {

// The HUD's moves left: a number on a plate, under a localised header that
// the owner places and adds itself. Built in texture pixels. Hidden for good
// by a negative count (a level without a move limit); bursts stars when extra
// moves are bought and catches fire, once more per event, when the won
// level's party fires the moves left.
class MovesCounterView : public platform::scene::Sprite {
public:
    static constexpr float PLATE_SCALE = 1.2f;

    MovesCounterView(::core::assets::textureManager::ITextureManager* textures,
                     ::core::localization::ILocalizationManager* localization, ::core::eventbus::IQovEventBus* bus);
    ~MovesCounterView() override;

    void initialize();
    const std::shared_ptr<::core::ui::components::textfield::QovTextField>& headerLabel() const { return _headerLabel; }
    void setMovesLeft(int n);
    // Unsubscribes, releases its parts and the header, leaves its parent and disposes itself.
    void destroy();
    void dispose() override;

    ::core::ui::components::textfield::QovTextField* countLabel() const { return _label.get(); }
    platform::scene::Image* plate() const { return _plate.get(); }
    platform::scene::Sprite* fireContainer() const { return _fire.get(); }

private:
    void subscribe(bool on);
    void onExtraMoves(platform::events::Event& e);
    void onMovesOnFire(platform::events::Event& e);
    void releaseFire();

    ::core::assets::textureManager::ITextureManager* _tm;
    ::core::localization::ILocalizationManager* _localization;
    ::core::eventbus::IQovEventBus* _bus;
    bool _subscribed = false;
    std::shared_ptr<::core::ui::components::textfield::QovTextField> _headerLabel, _label;
    std::shared_ptr<platform::scene::Image> _plate;
    std::shared_ptr<platform::scene::Sprite> _fire;
    std::vector<std::shared_ptr<effects::SimpleAnimatedSprite>> _fires;
    std::weak_ptr<effects::EffectsManager> _effects;
};

}  // namespace zintaro::gameplay::view::gui
