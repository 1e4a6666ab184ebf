#pragma once
// The real board model with the real board view and effects on a stage, for
// the designers' viewer, the view tests and the benchmark.
#include <map>
#include <memory>
#include <string>

#include "core/app/ApplicationContext.h"
#include "core/app/IRealizationProvider.h"
#include "core/eventbus/EventBusProxy.h"
#include "core/fsm/DefaultFSMFactory.h"
#include "core/poolmanager/DefaultPoolManagerImplementation.h"
#include "platform/data/Value.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "zintaro/gameplay/board/base/ObjectUpdateController.h"
#include "zintaro/gameplay/view/board/IBoardViewHost.h"

namespace core::assets {
class AssetsModule;
class BatchResourceLoader;
}
namespace core::sounds {
class ISoundManager;
}
namespace platform::native {
class IVibration;
}
namespace platform::render {
class Renderer;
}
namespace zintaro::gameplay::board {
class Board;
}
namespace zintaro::gameplay::view::board {
class BoardView;
}
namespace zintaro::gameplay::view::effects {
class EffectsManager;
}

namespace boardview {

// Services by interface name, for what no module of the viewer provides.
class Realizations : public core::app::IRealizationProvider {
public:
    platform::data::Value getRealizationByName(std::string_view name) const override;
    void addRealizationByName(std::string_view name, platform::data::Value object) override;
    void clear() override { _services.clear(); }
    void remove(std::string_view name);

private:
    std::map<std::string, platform::data::Value, std::less<>> _services;
};

// The package's media of one texture set (1 unless told), loaded through the
// asset module: both atlases and the sixteen particle files. A renderer must be current.
class Media {
public:
    Media();
    ~Media();
    Media(const Media&) = delete;
    Media& operator=(const Media&) = delete;

    // False with `error` naming what did not load.
    bool load(const std::string& packageDir, std::string& error, int set = 1);
    // Loads a batch on the main loop until it answers; false with the batch's error.
    static bool runBatch(core::assets::BatchResourceLoader& batch, std::string& error);
    core::app::IApplicationContext& context() { return _context; }
    Realizations& realizations() { return _realizations; }
    core::assets::AssetsModule& assets() { return *_assets; }
    std::shared_ptr<platform::texture::Texture> region(const std::string& name) const;

private:
    platform::data::Dict _params;
    core::app::ApplicationContext _context;
    Realizations _realizations;
    std::shared_ptr<core::assets::AssetsModule> _assets;
};

// One level on screen: the board on the frame services, the board view and
// the effects layer in a content layer fitted to the window (480 x 740 design
// pixels, scaled by the smaller fit and centred), over the backdrop. Time runs
// on a virtual clock of 1000/60 ms per frame with logic ticks of 33 ms, as
// the main loop runs them.
class BoardViewer : public zintaro::gameplay::view::board::IBoardViewHost {
public:
    static constexpr double FRAME_MS = 1000.0 / 60.0;
    static constexpr double TICK_MS = 33;

    BoardViewer(Media& media, int width = 480, int height = 740, core::sounds::ISoundManager* sounds = nullptr,
                platform::native::IVibration* vibration = nullptr, bool backdrop = true);
    ~BoardViewer() override;
    BoardViewer(const BoardViewer&) = delete;
    BoardViewer& operator=(const BoardViewer&) = delete;

    // Builds level `index` (from 0) of a level file's text; false with the load error.
    bool buildLevel(const std::string& text, const std::string& fileName, int index, std::string& error);
    bool loadLevel(const std::string& path, int index, std::string& error);

    // One frame: the logic ticks due, the animation clock, the render pass.
    void frame();
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Plays frames until the board is at rest (its move over since the last
    // tap) and no effect, finite burst, tween or timed call is left (at most
    // `limit` frames; a warned tile shakes until the limit); false when it
    // never got there.
    bool settle(int limit = 1200);
    bool atRest() const;
    // Hovers and taps the cell's tile, as the game panel does; false without a tile.
    bool tap(int col, int row);
    bool hover(int col, int row);
    // The frame as the renderer draws it.
    void render(platform::render::Renderer& renderer);

    zintaro::gameplay::board::Board& board() { return *_board; }
    zintaro::gameplay::view::board::BoardView& boardView() { return *_boardView; }
    zintaro::gameplay::view::effects::EffectsManager& effects() { return *_effects; }
    platform::scene::Stage& stage() { return _stage; }
    platform::scene::Sprite& content() { return *_content; }
    core::eventbus::EventBusProxy& bus() { return _bus; }
    zintaro::gameplay::board::base::ObjectUpdateController& registry() { return _registry; }
    double nowMs() const { return _now; }
    int ticks() const { return _ticks; }

    platform::scene::DisplayObjectContainer* tilesOverFueLayer() override { return _tilesOverFue.get(); }
    platform::scene::DisplayObjectContainer* uiOverFueLayer() override { return _uiOverFue.get(); }
    platform::scene::DisplayObject* powerupMetersView() override { return nullptr; }
    void returnPowerMetter() override {}

private:
    void tick();
    void teardown();

    Media& _media;
    core::sounds::ISoundManager* _sounds;
    platform::native::IVibration* _vibration;
    platform::data::Dict _params{{"param.EventBusModule.usePoolManager", true}};
    core::poolmanager::DefaultPoolManagerImplementation _pools;
    core::eventbus::EventBusProxy _bus{&_pools, &_params};
    core::fsm::DefaultFSMFactory _fsm{&_bus, &_pools};
    zintaro::gameplay::board::base::ObjectUpdateController _registry;
    platform::scene::Stage _stage;
    std::shared_ptr<platform::scene::Image> _backdrop;
    std::shared_ptr<platform::scene::Sprite> _content;
    std::shared_ptr<platform::scene::Sprite> _uiOverFue;
    std::shared_ptr<platform::scene::Sprite> _tilesOverFue;
    std::unique_ptr<zintaro::gameplay::board::Board> _board;
    std::shared_ptr<zintaro::gameplay::view::board::BoardView> _boardView;
    std::shared_ptr<zintaro::gameplay::view::effects::EffectsManager> _effects;
    double _now = 0;
    double _nextTick = TICK_MS;
    int _ticks = 0;
    int _tapTick = -1;
};

}  // namespace boardview
