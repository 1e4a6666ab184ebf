// The package's atlases of both texture sets through the assets module, a
// batch and the atlas loader, drawn on a real GL context (offscreen when there
// is no display) and compared with reference images, before and after a
// simulated context loss.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/app/ApplicationContext.h"
#include "core/assets/AssetsModule.h"
#include "core/assets/AtlasSet.h"
#include "core/assets/BatchResourceLoader.h"
#include "core/assets/fileManager/UrlLoading.h"
#include "core/assets/resourceManager/ResourceManager.h"
#include "core/assets/textureManager/TextureManager.h"
#include "core/assets/textureManager/util/AdvancedTexture.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GLWindow.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/scene/Image.h"
#include "platform/scene/Stage.h"
#include "platform/texture/BitmapData.h"

using namespace core::assets;
namespace fs = std::filesystem;

namespace {

// The clock is declared before the queue that keeps a pointer to it, and members die in reverse
// order, so the queue never outlives its clock. Time moves only when a test advances this clock,
// which makes the length of a load independent of the machine.
struct Chain {
    platform::runtime::ManualClock clock;
    platform::runtime::LoopQueue queue{&clock};
    core::app::ApplicationContext context;
    std::shared_ptr<AssetsModule> module = std::make_shared<AssetsModule>();
    platform::data::Dict params;

    // The main queue and the package root are set before the module is initialised, so work that
    // starts during initialisation already has a loop to run on and the right directory to read
    // from.
    Chain() {
        platform::runtime::LoopQueue::setMain(&queue);
        fileManager::UrlLoading::setPackageRoot(ZINTARO_PACKAGE_DIR);
        context.addModule(module);
        context.initialize(params);
    }
    // The module is destroyed while its queue is still the main one. The main pointer is cleared
    // after that, because the queue is a member and dies as soon as this body ends; a pointer left
    // behind would dangle into the next Chain.
    ~Chain() {
        module->destroy();
        platform::runtime::LoopQueue::setMain(nullptr);
    }
    textureManager::TextureManager& textures() { return *module->textures(); }
    // Turns of 25 ms until `done` holds (bounded: a hang fails the test).
    template <class F>
    bool runUntil(F done, int maxTurns = 4000) {
        // The condition is tested before each turn, so one that already holds costs no turn. The
        // default bound is 4000 turns of 25 ms, or 100 seconds of simulated time, with no real
        // waiting between them.
        for (int i = 0; i < maxTurns && !done(); ++i) {
            clock.advance(25);
            queue.runTurn();
        }
        // The condition is asked once more, so one that came true in the very last turn still
        // counts. It must therefore give the same answer when called again.
        return done();
    }
};

int maxChannelDifference(const platform::texture::BitmapData& a, const platform::texture::BitmapData& b,
                         int* differing) {
    // The sizes are compared first, so the loop below can index both buffers by the length of one.
    // The answer 256 lies above 255, the largest difference two bytes can have, and so cannot be
    // mistaken for a measured one.
    if (a.width() != b.width() || a.height() != b.height()) return 256;
    int worst = 0;
    *differing = 0;
    for (size_t i = 0; i < a.bytes().size(); ++i) {
        int d = std::abs(int(a.bytes()[i]) - int(b.bytes()[i]));
        worst = std::max(worst, d);
        // This counts channels, not pixels: a pixel that is off in three channels adds three. A
        // difference of 8 is let through and 9 is counted, while the worst value records both.
        if (d > 8) ++*differing;
    }
    return worst;
}

// Background, the first tile and the party-bomb frames in a row, in design pixels.
std::shared_ptr<platform::scene::Stage> compose(textureManager::TextureManager& textures, int set) {
    auto stage = std::make_shared<platform::scene::Stage>(480, 740, 0x000000);
    stage->setViewPort(480, 740);
    // Set 1 is drawn at scale 1 and set 2 at 0.5, so art drawn at twice the size covers the same
    // area of the stage and one layout serves both sets.
    float s = 1.0f / float(set);
    auto add = [&](const std::string& name, float x, float y) {
        auto image = std::make_shared<platform::scene::Image>(textures.getTextureInAtlas(name));
        image->setPosition(x, y);
        image->setScale(s);
        stage->addChild(image);
    };
    add("background", 0, 0);
    add("tile1_1", 40, 60);
    std::vector<std::shared_ptr<platform::texture::Texture>> frames;
    // The row is as long as the number of frames found under this name, so a change in the package
    // art changes the scene as well as the pixels.
    textures.getTextures("party-bomb", frames);
    float x = 10;
    for (auto& frame : frames) {
        auto image = std::make_shared<platform::scene::Image>(frame);
        image->setPosition(x, 400);
        image->setScale(s * 0.5f);
        stage->addChild(image);
        // Frames start at 10, 68, 126 and so on without wrapping; a ninth would start at 474,
        // almost at the right edge of the 480 wide stage.
        x += 58;
    }
    return stage;
}

// The package art changes with the generator; after such a change the
// references are rewritten with ZINTARO_UPDATE_REFERENCES=1.
platform::texture::BitmapData expectMatchesReference(platform::render::Renderer& renderer,
                                                     platform::scene::Stage& stage, const std::string& name) {
    renderer.renderStage(stage);
    auto shot = renderer.screenshot();
    EXPECT_FALSE(shot.empty());
    std::string path = std::string(ZINTARO_TESTS_DIR) + "/core/assets/reference/" + name;
    // In this mode the picture is written and nothing is compared, so a wrong scene passes here.
    // The test calls this twice with one name, so the picture taken after the context loss is the
    // one that stays on disk.
    if (std::getenv("ZINTARO_UPDATE_REFERENCES")) {
        EXPECT_TRUE(shot.savePng(path));
        return shot;
    }
    std::string error;
    auto reference = platform::texture::BitmapData::loadPng(path, &error);
    EXPECT_TRUE(reference.has_value()) << error;
    // EXPECT_TRUE lets the function go on, and the ASSERT forms cannot be used in a function that
    // returns a value, so this return is what keeps an absent reference from being dereferenced.
    if (!reference) return shot;
    int differing = 0;
    int worst = maxChannelDifference(shot, *reference, &differing);
    // One channel in a thousand may differ by more than 8, which leaves room for small drawing
    // differences between machines. A shot of 1,420,800 bytes allows 1420 such channels.
    EXPECT_LE(differing, int(shot.bytes().size() / 1000)) << name << ": worst channel difference " << worst;
    return shot;
}

}  // namespace

// One window and one renderer serve both sets, while each set gets its own Chain, which is torn
// down at the end of its round before the next one takes over the main queue. The window is opened
// first because the GL renderer needs its context.
TEST(AtlasChainTest, BothSetsLoadDrawAndComeBackAfterAContextLoss) {
    std::string error;
    auto window = platform::runtime::GLWindow::open({480, 740, false, true, false}, &error);
    ASSERT_NE(window, nullptr) << error;
    auto renderer = platform::render::Renderer::createGL();
    for (int set : {1, 2}) {
        SCOPED_TRACE("set " + std::to_string(set));
        Chain chain;
        auto& textures = chain.textures();
        textures.pauseCreateTextures(false);
        auto batch = AtlasSet::batch(textures, chain.module->resources(), set);
        bool complete = false, failed = false;
        batch->addEventListener("complete", [&](platform::events::Event&) { complete = true; });
        batch->addEventListener("error", [&](platform::events::Event&) { failed = true; });
        batch->load();
        // Waiting for either answer ends the loop at once on an error instead of running out all
        // turns. A failure here thus means that no answer came, and a failure on the next line
        // means that the batch reported an error.
        ASSERT_TRUE(chain.runUntil([&] { return complete || failed; }));
        ASSERT_TRUE(complete);
        EXPECT_DOUBLE_EQ(batch->progress(), 1);
        for (auto name : AtlasSet::NAMES) EXPECT_TRUE(textures.isTextureAtlas(AtlasSet::imagePath(name, set)));

        // The boom-1 frames, exactly and in order.
        auto game = textures.getTextureAtlas(AtlasSet::imagePath("game-atlas", set));
        std::vector<std::shared_ptr<platform::texture::Texture>> boom;
        textures.getTextures("boom-1", boom);
        auto names = game->getNames("boom-1");
        ASSERT_FALSE(names.empty());
        ASSERT_EQ(boom.size(), names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            // The number is padded to two digits, so index 9 expects "boom-1_09" and index 10
            // "boom-1_10". A gap, a wrong start or an unsorted list fails at the first name that
            // is off.
            EXPECT_EQ(names[i], "boom-1_" + std::string(i < 10 ? "0" : "") + std::to_string(i));
            EXPECT_EQ(boom[i], game->getTexture(names[i]));
        }

        auto stage = compose(textures, set);
        std::string reference = "atlas-scene-" + std::to_string(set) + "x.png";
        auto before = expectMatchesReference(*renderer, *stage, reference);

        // A disposed texture is not restored; every live one is reloaded from its file.
        auto dropped = textureManager::util::AdvancedTexture::fromBitmapData(
            std::make_shared<platform::texture::BitmapData>(4, 4, 0xFFFFFFFF), false, true);
        // The local pointer keeps the object alive after its removal, so its GPU id can still be
        // read once the restore is over.
        textures.addTexture("dropped", dropped, 1);
        textures.removeTexture("dropped", true);
        renderer->simulateContextLoss(stage.get());
        auto* resources = chain.module->resources();
        // The reloads pass through the resource manager, so an empty loading queue marks the end
        // of the restore.
        ASSERT_TRUE(chain.runUntil([&] { return resources->loadingQueue().empty(); }));
        EXPECT_EQ(dropped->root()->gpuId(), 0u);
        for (auto name : AtlasSet::NAMES)
            EXPECT_EQ(textures.atlasItem(AtlasSet::imagePath(name, set))->useTexture, name == "game-atlas" ? 2 : 1);
        auto after = expectMatchesReference(*renderer, *stage, reference);
        int differing = 0;
        // Both pictures come from the same renderer in the same run, so the tolerance used against
        // the stored reference is not needed and not one channel may differ.
        EXPECT_EQ(maxChannelDifference(before, after, &differing), 0) << "the restored scene is the same";
    }
}
