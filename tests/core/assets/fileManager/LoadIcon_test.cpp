/*
 * Drives FileManager::loadIcon with a fake network that serves one 200x100 image. The call returns
 * an empty container at once, and the picture is added to it only when the loop is drained.
 */
#include <gtest/gtest.h>

#include "core/assets/AssetsTestSupport.h"
#include "core/assets/fileManager/FileManager.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

using namespace core::assets::fileManager;

TEST(LoadIconTest, TheImageArrivesFittedIntoItsBox) {
    assets_test::LoopScope loop;
    auto renderer = platform::render::Renderer::createHeadless();
    auto image = std::make_shared<platform::io::RgbaImage>();
    image->width = 200;
    image->height = 100;
    image->pixels.assign(200 * 100 * 4, 0xFF);
    loop.net.serveImage("icons/a.png", image);
    FileManager fm;
    fm.initialize();
    // The root would show up in the recorded request if loadIcon prefixed the path with it.
    fm.setRootPath("/never/");
    auto icon = fm.loadIcon("icons/a.png", 50, 50);
    EXPECT_EQ(icon->numChildren(), 0);
    loop.drain();
    EXPECT_EQ(loop.net.requests, (std::vector<std::string>{"icons/a.png"})) << "no root, one request";
    EXPECT_EQ(fm.getFile("icons/a.png"), nullptr) << "not cached";
    ASSERT_EQ(icon->numChildren(), 1);
    auto* shown = dynamic_cast<platform::scene::Image*>(icon->getChildAt(0));
    ASSERT_NE(shown, nullptr);
    // The larger ratio wins: max(50/200, 50/100) = 0.5, so the image becomes 100x50. Centred on
    // the origin it starts at (-50, -25), and the 50x50 clip cuts 25 off its left and right.
    EXPECT_FLOAT_EQ(shown->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(shown->x(), -50);
    EXPECT_FLOAT_EQ(shown->y(), -25);
    ASSERT_TRUE(icon->clipRect().has_value());
    EXPECT_FLOAT_EQ(icon->clipRect()->x, -25);
    EXPECT_FLOAT_EQ(icon->clipRect()->y, -25);
    EXPECT_FLOAT_EQ(icon->clipRect()->width, 50);
    EXPECT_FLOAT_EQ(icon->clipRect()->height, 50);

    // A missing image leaves the container empty, and nothing is thrown.
    auto none = fm.loadIcon("icons/none.png");
    loop.drain();
    EXPECT_EQ(none->numChildren(), 0);
}
