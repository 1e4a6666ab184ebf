#pragma once
#include <memory>

#include "zintaro/gameplay/view/board/tiles/TileView.h"

namespace platform::particles {
class ParticleSystem;
}

namespace zintaro::gameplay::view::board::tiles {

// A black hole through its cycle: the dormant picture; while it warns and
// takes, the spinning active picture over the dormant one and a particle
// stream from the far end of the warned run into the hole, which collapses
// when the hole takes. The spin steps once per rendered frame.
class BlackHoleTileView : public TileView {
public:
    static constexpr double SPIN_STEP = 0.02;
    static constexpr double PULL = 3;

    using TileView::TileView;
    void initialize(model::tiles::Tile* tile) override;
    void renderView(double factor) override;
    std::shared_ptr<platform::scene::Image> createBodyImage() override;
    void dispose() override;

    bool spinning() const { return _spin; }
    platform::particles::ParticleSystem* prediction() const { return _prediction.get(); }
    platform::scene::Image* backImage() const { return _backImage.get(); }

protected:
    void updateBody() override;

private:
    void onStateChanged(platform::events::Event& e);
    void removePrediction();
    int state() const;

    bool _spin = false;
    bool _listeningHole = false;
    std::shared_ptr<platform::particles::ParticleSystem> _prediction;
    std::weak_ptr<effects::EffectsManager> _predictionOwner;
    std::shared_ptr<platform::scene::Image> _backImage;
};

}  // namespace zintaro::gameplay::view::board::tiles
