/*
 * Takes the assets module through its whole life: start, lookup of its managers by interface name,
 * and destruction. Everything happens inside direct calls on a private main loop, with no turn
 * run, which is how the tests show that the module is ready as soon as initialize() returns. The
 * second test starts it with a base URL and looks at the root path of its file manager.
 */
#include <gtest/gtest.h>

#include "core/app/IApplicationContext.h"
#include "core/assets/AssetsModule.h"
#include "core/assets/TextureTestSupport.h"
#include "core/assets/fileManager/FileManager.h"
#include "core/assets/textureManager/TextureManager.h"
#include "core/modules/ModuleEvent.h"
#include "platform/log/Log.h"

using namespace core::assets;

namespace {
// The module reads nothing from its context; a context that serves nothing will do.
class EmptyContext : public core::app::IApplicationContext {
public:
    void initialize(platform::data::Dict&) override {}
    bool isInitialized() const override { return true; }
    void destroy() override {}
    // Lookups answer with null or an empty value. If the module began to depend on its context,
    // these tests would notice.
    std::shared_ptr<core::modules::IModule> getModule(std::string_view) const override { return nullptr; }
    void addModule(std::shared_ptr<core::modules::IModule>) override {}
    void setRealizationProvider(core::app::IRealizationProvider*) override {}
    platform::data::Value getRealizationByName(std::string_view) const override { return {}; }
};
}  // namespace

TEST(AssetsModuleTest, ServesItsThreeManagersAndIsReadyAtOnce) {
    // Declared first so that the main loop and the fake network exist before the module, and are
    // removed after it.
    assets_test::LoopScope loop;
    auto renderer = platform::render::Renderer::createHeadless();
    EmptyContext context;
    AssetsModule module;
    bool ready = false;
    // The listener has to be added before initialize(), because the event is raised inside that
    // call.
    module.addEventListener(core::modules::ModuleEvent::EVENT_MODULE_INITIALIZED,
                            [&](platform::events::Event&) { ready = true; });
    platform::data::Dict params;
    module.initialize(context, params);
    EXPECT_TRUE(ready);
    EXPECT_EQ(module.getModuleInfo()->getName(), "AssetsModule");
    EXPECT_EQ(module.getModuleInfo()->getVersion(), "1.0.2 dev");
    EXPECT_TRUE(module.getModuleInfo()->getDependencies().empty());
    // The order of the names is part of the comparison.
    EXPECT_EQ(module.getInterfaces(),
              (std::vector<std::string>{"core::assets::fileManager::IFileManager",
                                        "core::assets::resourceManager::IResourceManager",
                                        "core::assets::textureManager::ITextureManager"}));
    // These are plain pointers to managers that the module owns. They must not be used after
    // destroy().
    auto* files = module.getRealization(AssetsModule::INTERFACE_FILE_MANAGER).as<fileManager::IFileManager>();
    auto* resources =
        module.getRealization(AssetsModule::INTERFACE_RESOURCE_MANAGER).as<resourceManager::IResourceManager>();
    auto* textures = module.getRealization(AssetsModule::INTERFACE_TEXTURE_MANAGER).as<textureManager::ITextureManager>();
    ASSERT_NE(files, nullptr);
    ASSERT_NE(resources, nullptr);
    ASSERT_NE(textures, nullptr);
    // A second lookup gives the same object, not a new one.
    EXPECT_EQ(module.getRealization(AssetsModule::INTERFACE_FILE_MANAGER).as<fileManager::IFileManager>(), files);
    // No base URL was passed, so the root stays empty.
    EXPECT_EQ(files->rootPath(), "");
    EXPECT_EQ(module.textures()->createInterval(), 25);
    // 256 MiB, which is 268435456 bytes.
    EXPECT_EQ(module.textures()->budget(), 256 * 1048576LL);
    {
        platform::log::Capture log;
        // An unknown name gives a null value and a log line, and the capture lives just long
        // enough to see it.
        EXPECT_TRUE(module.getRealization("core::sounds::ISoundManager").isNull());
        EXPECT_TRUE(log.contains("interface not registred"));
    }
    // The texture manager's loaders are registered in the resource manager.
    EXPECT_NE(resources->createResource("LoaderFactoryTextureAtlas", "x.atf", {platform::data::Value("x.xml")}), nullptr);

    // A weak handle does not keep the manager alive, so its expiry after destroy() proves that no
    // other owner is left holding it.
    std::weak_ptr<textureManager::TextureManager> weak = module.textures();
    module.destroy();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(module.files(), nullptr);
    module.destroy();  // a second destroy does nothing more
}

TEST(AssetsModuleTest, BaseUrlParameterBecomesTheRootPath) {
    assets_test::LoopScope loop;
    EmptyContext context;
    AssetsModule module;
    platform::data::Dict params;
    // Set before initialize(), which is where the parameter is read.
    params.set(AssetsModule::PARAM_BASE_URL, "/opt/zintaro/");
    module.initialize(context, params);
    EXPECT_EQ(module.files()->rootPath(), "/opt/zintaro/");
}
