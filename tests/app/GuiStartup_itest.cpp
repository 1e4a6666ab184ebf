// The GUI toolkit in the running app's start-up: the panel manager gets the
// scene root, and the GUI builder builds a layout from the file cache at the
// chosen texture set.
#include <gtest/gtest.h>

#include "core/app/Application.h"
#include "core/app/IApplicationContext.h"
#include "core/app/IApplicationView.h"
#include "core/assets/fileManager/IFileManager.h"
#include "core/panels/Panel.h"
#include "core/panels/panelManager/PanelManager.h"
#include "core/ui/guiSystem/GuiLayout.h"
#include "core/ui/guiSystem/IGuiBuilder.h"
#include "platform/scene/Sprite.h"
#include "support/BootRig.h"
#include "zintaro/game/settings/AssetsList.h"

using core::app::Application;

namespace {
// Adds nothing to Panel but its inherited constructors: a bare type of the test's own to register
// and open by name.
class Plain : public core::panels::Panel {
public:
    using Panel::Panel;
};
}  // namespace

TEST(GuiStartup, ThePanelManagerHasTheSceneRootAndTheBuilderTheCachedLayouts) {
    // `set` is both the expected texture set index and the scale handed to the GUI builder: 480 x
    // 740 expects 1, 1080 x 1920 expects 2.
    struct Case {
        int width, height, set;
    };
    for (const Case& c : {Case{480, 740, 1}, Case{1080, 1920, 2}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // A new rig for each case, since the window size is fixed when it is constructed; start()
        // comes before boot(), and the checks below need the booted context.
        testsupport::BootRig rig(ZINTARO_PACKAGE_DIR, c.width, c.height);
        rig.start();
        ASSERT_TRUE(rig.boot());
        auto* context = Application::context();
        auto* panels = dynamic_cast<core::panels::panelManager::PanelManager*>(
            context->getRealization<core::panels::panelManager::IPanelManager>());
        ASSERT_NE(panels, nullptr);
        const auto& root = Application::view()->sceneView();
        ASSERT_TRUE(root);
        // Layers count from 1, so the loop covers 1 to 6; comparing pointers proves each container
        // hangs directly under this very scene root, not just somewhere below it.
        for (int layer = 1; layer <= 6; ++layer) EXPECT_EQ(panels->layerContainer(layer)->parent(), root.get());
        // A panel opened now gets the stage's size and lies in the scene.
        panels->registerPanel("Plain", core::panels::panelManager::PanelKind::of<Plain>());
        auto plain = panels->open("Plain");
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->panelWidth(), c.width);
        EXPECT_EQ(plain->panelHeight(), c.height);
        EXPECT_TRUE(dynamic_cast<Plain*>(plain.get())->isOnStage());
        panels->close(plain.get());

        EXPECT_EQ(zintaro::game::settings::AssetsList::resolutionIndex, c.set);
        auto* builder = context->getRealization<core::ui::guiSystem::IGuiBuilder>();
        ASSERT_NE(builder, nullptr);
        auto* files = context->getRealization<core::assets::fileManager::IFileManager>();
        // Each layout gets its own document, container and problem list, so a failure is reported
        // against the file that caused it.
        for (std::string_view file : core::ui::guiSystem::GuiLayout::PACKAGE_LAYOUTS) {
            std::string path = std::string(core::ui::guiSystem::GuiLayout::GUI_PATH) + std::string(file), error;
            pugi::xml_document doc;
            // A failed load ends the test here, because buildUI needs the parsed document.
            ASSERT_TRUE(core::ui::guiSystem::GuiLayout::load(*files, path, doc, &error)) << error;
            platform::scene::Sprite container;
            std::vector<std::string> problems;
            auto built = builder->buildUI(doc, container, float(c.set), path, &problems);
            // The message after << is evaluated only when the check fails, so front() is never
            // called on an empty list.
            EXPECT_TRUE(problems.empty()) << problems.front();
            EXPECT_FALSE(built.empty()) << path;
        }
    }
}
