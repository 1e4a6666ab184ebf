#pragma once
#include <memory>

#include "zintaro/gameplay/view/board/tiles/BaseTileView.h"

namespace core::app {
class IApplicationContext;
}
namespace zintaro::gameplay::board::tiles {
class GlassSpace;
class BaseTile;
}

namespace zintaro::gameplay::view::board::tiles {

// The ancient symbol under a cell: its picture for its strength at 0.97 of
// the cell, centred; nothing at strength 0. A hit that leaves it at 0 or more
// bursts. It takes no touches and is not rendered per frame.
class GlassSpaceView : public BaseTileView {
public:
    static constexpr double GLASS_SCALE = 0.97;

    GlassSpaceView(::core::app::IApplicationContext* context, model::tiles::GlassSpace* glass);

    void updatePosition();
    void updateBody();
    void dispose() override;

    platform::scene::Image* bodyImage() const { return _bodyImage.get(); }
    model::tiles::GlassSpace* glass() const;

private:
    void onTakeDamage(platform::events::Event& e);
    void onUpdateBody(platform::events::Event& e);
    void listen(bool on);

    model::tiles::GlassSpace* _glass = nullptr;
    std::weak_ptr<model::tiles::BaseTile> _glassRef;
    ::core::assets::textureManager::ITextureManager* _tm = nullptr;
    std::shared_ptr<platform::scene::Image> _bodyImage;
    bool _listening = false;
};

}  // namespace zintaro::gameplay::view::board::tiles
