#pragma once
#include <memory>

#include "platform/scene/Sprite.h"

namespace core::assets::textureManager {
class ITextureManager;
}
namespace zintaro::gameplay::board::grid {
class Grid;
}

namespace zintaro::gameplay::view::board {

// The dark placemat under the board: one black square, 3 pixels beyond its
// cell on every side, for every playable cell and every liana seed.
class Background : public platform::scene::Sprite {
public:
    static constexpr int EXTRA_PADDING = 6;
    static constexpr float ALPHA = 0.86f;

    explicit Background(::core::assets::textureManager::ITextureManager* textures) : _tm(textures) {}
    void initialize(::zintaro::gameplay::board::grid::Grid& grid);
    // Disposes the placemat and takes the background off its parent.
    void destroy();
    platform::scene::Sprite* placemat() const { return _placemat.get(); }

private:
    ::core::assets::textureManager::ITextureManager* _tm;
    std::shared_ptr<platform::scene::Sprite> _placemat;
};

}  // namespace zintaro::gameplay::view::board
