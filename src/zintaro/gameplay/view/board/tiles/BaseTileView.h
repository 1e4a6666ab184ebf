#pragma once
#include <memory>
#include <string_view>

#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "zintaro/gameplay/board/base/BaseObjectView.h"

namespace core::assets::textureManager {
class ITextureManager;
}

namespace zintaro::gameplay::view::board {
namespace model = ::zintaro::gameplay::board;
}

namespace zintaro::gameplay::view::board::tiles {

// The base of the tile and glass views: a body sprite that holds the
// pictures and that animations scale, turn and move.
class BaseTileView : public model::base::BaseObjectView {
public:
    ~BaseTileView() override;
    platform::scene::Sprite* body() const { return _body.get(); }
    float bodyNormalWidth() const { return _bodyNormalWidth; }
    float bodyNormalHeight() const { return _bodyNormalHeight; }
    // Removes the body, then the sprite's own disposal.
    void dispose() override;

    // An image of an atlas region, or null with one log line per missing name.
    static std::shared_ptr<platform::scene::Image> regionImage(::core::assets::textureManager::ITextureManager* textures,
                                                              std::string_view name);

protected:
    // Stops the body's tweens and delayed calls, takes it off and disposes it.
    void removeBody();

    std::shared_ptr<platform::scene::Sprite> _body;
    float _bodyNormalWidth = 0;
    float _bodyNormalHeight = 0;
};

}  // namespace zintaro::gameplay::view::board::tiles
