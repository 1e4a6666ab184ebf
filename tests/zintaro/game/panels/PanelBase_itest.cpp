// The panel base: the three layers fitted to the stage, the scrim, the fades
// and the reverse scale, on a real panel manager and the package's atlas.
#include <gtest/gtest.h>

#include "core/assets/textureManager/TextureManager.h"
#include "core/panels/events/PanelEvent.h"
#include "platform/tween/Juggler.h"
#include "support/GameplayRig.h"
#include "support/PackageAtlases.h"
#include "zintaro/game/panels/BaseZintaroPanel.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"

using zintaro::game::panels::BaseZintaroPanel;
using zintaro::game::settings::AssetsList;
using zintaro::gameplay::board::utils::GameProperties;

namespace {

// A panel with a scrim (or none) and one image-less child, its hooks noted.
class Probe : public BaseZintaroPanel {
public:
    explicit Probe(core::app::IApplicationContext& context) : BaseZintaroPanel(context) {}
    // Static because the panel manager creates the Probe itself, so a test has no instance to set
    // up before open(). The counters are shared for the same reason, and the Rig resets all three.
    static inline bool withScrim = true;
    static inline int shown = 0;
    static inline int hidden = 0;
    void dropScrim() { removeScrim(); }
    void resized() { onResized(); }

protected:
    void assetsLoaded() override {
        BaseZintaroPanel::assetsLoaded();
        if (withScrim) createScrim();
        // Comes last, so that a scrim already exists when the layers are fitted to the stage.
        onResized();
    }
    void doSceneShowing() override {
        // Counted when the hook runs, which is after the show fade has finished: a panel closed
        // during that fade leaves the count at 0.
        ++shown;
        BaseZintaroPanel::doSceneShowing();
    }
    void doSceneHiding() override {
        ++hidden;
        BaseZintaroPanel::doSceneHiding();
    }
};

// The member order matters. The gameplay rig's services receive a raw pointer to the texture
// manager in `atlases`, so `atlases` is built first and destroyed last.
struct Rig {
    testsupport::PackageAtlases atlases{1};
    testsupport::GameplayRig gameplay{""};
    Rig() {
        gameplay.services().addRealization<core::assets::textureManager::ITextureManager>(atlases.module->textures().get());
        gameplay.panels().registerPanel("Probe", core::panels::panelManager::PanelKind::of<Probe>());
        Probe::shown = Probe::hidden = 0;
        Probe::withScrim = true;
    }
    // The texture set, stage dimensions and scale factors are static and outlive the Rig. Tests
    // that open a panel without a resize rely on finding 480 x 740 at set 1 again.
    ~Rig() {
        AssetsList::resolutionIndex = 1;
        GameProperties::StageDimensions = {480, 740};
        GameProperties::updateScaleFactors();
    }
    // As the application view resizes: the factors, then the stage's size.
    void resize(int w, int h, int set) {
        AssetsList::resolutionIndex = set;
        GameProperties::StageDimensions = {double(w), double(h)};
        GameProperties::updateScaleFactors();
        gameplay.stage().setSize(float(w), float(h));
    }
    // Gives null if the manager opens nothing or the panel is not a Probe.
    std::shared_ptr<Probe> open() { return std::dynamic_pointer_cast<Probe>(gameplay.panels().open("Probe")); }
    static void advance(double s) {
        // Moves the main juggler by hand in steps of 0.05 s, so no real time passes; 0.25 takes
        // five steps. The 1e-9 prevents an extra step when the rounded sum ends just below `s`.
        for (double t = 0; t < s - 1e-9; t += 0.05) platform::tween::Juggler::main().advanceTime(0.05);
    }
};

}  // namespace

TEST(PanelBase, FitsTheContentAndCoversWithTheBackgroundOnTallAndWideStages) {
    struct Case {
        int w, h, set;
        float content, contentX, contentY, background, backgroundX, backgroundY;
    };
    // The content takes the smaller of w / 480 and h / 740 so that it fits, the background the
    // larger so that it covers. At 1080 x 1920 these are 2.25 and about 2.59, and the content's y
    // is (1920 - 1665) / 2 = 127.5.
    const Case cases[] = {
        // Taller than the canvas: width ratio, centred vertically; background by height, centred, to the bottom.
        {480, 1000, 1, 1.f, 0.f, 130.f, 1000.f / 740, (480 - 480 * 1000.f / 740) / 2, 0.f},
        {1080, 1920, 2, 2.25f, 0.f, (1920 - 740 * 2.25f) / 2, 1920.f / 740, (1080 - 480 * 1920.f / 740) / 2, 0.f},
        // Wider: height ratio, centred horizontally; background by width, bottom-aligned (a negative y).
        {1000, 740, 1, 1.f, 260.f, 0.f, 1000.f / 480, 0.f, 740 - 740 * 1000.f / 480},
        {1920, 1080, 2, 1080.f / 740, (1920 - 480 * 1080.f / 740) / 2, 0.f, 4.f, 0.f, 1080 - 740 * 4.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " at " + std::to_string(c.set));
        Rig rig;
        // Resized before the panel opens, so this checks the first fit; refitting an open panel
        // has its own test below.
        rig.resize(c.w, c.h, c.set);
        auto panel = rig.open();
        ASSERT_NE(panel, nullptr);
        const auto* content = panel->contentLayer();
        const auto* background = panel->backgroundLayer();
        EXPECT_NEAR(content->scaleX(), c.content, 1e-4);
        EXPECT_NEAR(content->scaleY(), c.content, 1e-4);
        EXPECT_NEAR(content->x(), c.contentX, 1e-3);
        EXPECT_NEAR(content->y(), c.contentY, 1e-3);
        EXPECT_NEAR(background->scaleX(), c.background, 1e-4);
        EXPECT_NEAR(background->x(), c.backgroundX, 1e-3);
        EXPECT_NEAR(background->y(), c.backgroundY, 1e-3);
        // The scrim is 1.1 times the stage, times the texture set, at the scrim layer's origin.
        ASSERT_NE(panel->scrim(), nullptr);
        // At 1080 x 1920 with set 2 the width is 1.1 * 1080 * 2 = 2376.
        EXPECT_NEAR(panel->scrim()->width(), 1.1 * c.w * c.set, 1e-2);
        EXPECT_NEAR(panel->scrim()->height(), 1.1 * c.h * c.set, 1e-2);
        EXPECT_FLOAT_EQ(panel->scrim()->alpha(), 0.5f);
        EXPECT_EQ(panel->scrimLayer()->scaleX(), 1.f);
        // Drawing order: background, scrim, content.
        EXPECT_EQ(panel->getChildIndex(background), 0);
        EXPECT_EQ(panel->getChildIndex(panel->scrimLayer()), 1);
        EXPECT_EQ(panel->getChildIndex(content), 2);
    }
}

TEST(PanelBase, AResizeRefitsTheLayersAndTheScrimWhileThereIsOne) {
    Rig rig;
    auto panel = rig.open();
    ASSERT_NE(panel->scrim(), nullptr);
    // The height ratio of 1 is the smaller one, so the content keeps its scale and is centred at
    // (600 - 480) / 2 = 60. The scrim grows to 1.1 times 600 and 740.
    rig.resize(600, 740, 1);
    EXPECT_FLOAT_EQ(panel->contentLayer()->x(), 60.f);
    EXPECT_NEAR(panel->scrim()->width(), 660, 1e-3);
    EXPECT_NEAR(panel->scrim()->height(), 814, 1e-3);
    panel->dropScrim();
    EXPECT_EQ(panel->scrim(), nullptr);
    EXPECT_EQ(panel->scrimLayer()->numChildren(), 0);
    rig.resize(480, 1000, 1);  // no scrim to touch
    EXPECT_FLOAT_EQ(panel->contentLayer()->y(), 130.f);
    EXPECT_EQ(panel->scrim(), nullptr);
    // A panel that has been closed no longer follows the stage.
    rig.gameplay.panels().close(panel.get());
    // Longer than the hide fade, at whose end the panel is disposed. The test's shared pointer
    // keeps the object alive, so it can still be asked about its state.
    Rig::advance(0.6);
    ASSERT_TRUE(panel->isDisposed());
    // Nothing is expected after this: the test only needs the resize to run through with the
    // closed panel still held.
    rig.resize(700, 740, 1);
}

TEST(PanelBase, FadesInAndOutAndClosingTwiceClosesOnce) {
    Rig rig;
    auto panel = rig.open();
    EXPECT_FLOAT_EQ(panel->alpha(), 0.f);
    // The fade is still under way after 0.25 s and complete by 0.55 s, which brackets its length
    // without fixing it exactly.
    Rig::advance(0.25);
    EXPECT_GT(panel->alpha(), 0.f);
    EXPECT_LT(panel->alpha(), 1.f);
    Rig::advance(0.3);
    EXPECT_FLOAT_EQ(panel->alpha(), 1.f);
    EXPECT_EQ(Probe::shown, 1);
    int closes = 0;
    auto key = rig.gameplay.panels().addEventListener(core::panels::events::PanelEvent::CLOSE,
                                                      [&](platform::events::Event&) { ++closes; });
    rig.gameplay.panels().close(panel.get());
    Rig::advance(0.3);
    const float midway = panel->alpha();
    EXPECT_LT(midway, 1.f);
    // The second close starts the fade again from opaque.
    rig.gameplay.panels().close(panel.get());
    EXPECT_FLOAT_EQ(panel->alpha(), 1.f);
    // By now 0.6 s have passed since the first close, yet the panel is still there, because the
    // second close restarted the fade. It is disposed only after another 0.3 s, with one CLOSE
    // event and one call of the hiding hook in all.
    Rig::advance(0.3);
    EXPECT_FALSE(panel->isDisposed());
    Rig::advance(0.3);
    EXPECT_TRUE(panel->isDisposed());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Probe::hidden, 1);
    // The listener writes to the local `closes`, so it is removed before that variable goes out of
    // scope.
    rig.gameplay.panels().removeEventListener(core::panels::events::PanelEvent::CLOSE, key);
}

TEST(PanelBase, ClosingDuringTheShowFadeReplacesIt) {
    Rig rig;
    auto panel = rig.open();
    Rig::advance(0.2);
    rig.gameplay.panels().close(panel.get());
    // The panel jumps to opaque from wherever the show fade had got to, and the hide fade starts
    // from there. The show fade does not finish later, so its hook is not called.
    EXPECT_FLOAT_EQ(panel->alpha(), 1.f);
    Rig::advance(1.0);
    EXPECT_TRUE(panel->isDisposed());
    EXPECT_EQ(Probe::shown, 0);
    EXPECT_EQ(Probe::hidden, 1);
}

TEST(PanelBase, AChildAddedWithReverseScaleShowsAtDesignSize) {
    struct Case {
        int set;
        float scale, expected;
    };
    // The child's scale is divided by the texture set, not overwritten: -2 at set 2 becomes -1, so
    // a mirrored child stays mirrored.
    for (const Case& c : {Case{1, 1, 1}, Case{2, 1, 0.5f}, Case{2, -2, -1}}) {
        AssetsList::resolutionIndex = c.set;
        zintaro::ui::ContentLayer layer;
        auto child = std::make_shared<platform::scene::Sprite>();
        child->setScale(c.scale);
        layer.addChildWithReverseScale(child);
        EXPECT_FLOAT_EQ(child->scaleX(), c.expected);
        EXPECT_FLOAT_EQ(child->scaleY(), c.expected);
        EXPECT_EQ(child->parent(), &layer);
        platform::scene::Sprite other;
        auto second = std::make_shared<platform::scene::Sprite>();
        // The same scaling, but the child goes to the parent passed in and not to the layer. It
        // starts at scale 1, so it ends at 1 / set.
        layer.addChildWithReverseScaleToParent(second, other);
        EXPECT_FLOAT_EQ(second->scaleX(), 1.f / float(c.set));
        EXPECT_EQ(second->parent(), &other);
    }
    // There is no Rig here to restore the static index, so the test puts it back itself for those
    // that follow.
    AssetsList::resolutionIndex = 1;
}
