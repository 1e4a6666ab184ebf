/*
 * Opens real hidden windows, clears them through GL and reads the pixels back, once with the
 * default configuration and once with GL ES disallowed. Pixels are compared as 0xRRGGBBAA values,
 * with row 0 at the top of the image. The first test also writes the image out as a PNG.
 */
#include "platform/runtime/GLWindow.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <filesystem>

#include "platform/runtime/PngWriter.h"

namespace platform::runtime {
namespace {

TEST(GLWindow, ClearsToAKnownColourAndReadsItBackTopDown) {
    std::string error;
    GLWindow::Config config;
    config.width = 64;
    config.height = 48;
    config.hidden = true;
    auto window = GLWindow::open(config, &error);
    // Asserted and not merely expected, because the lines below dereference the window.
    ASSERT_NE(window, nullptr) << error;
    EXPECT_FALSE(window->videoDriver().empty());
    EXPECT_FALSE(window->glRenderer().empty());
    EXPECT_TRUE(window->isES());  // Mesa offers GL ES 2.0 (and newer) everywhere we run

    window->clear(1.0f, 0.0f, 0.0f, 1.0f);
    RgbaImage image = window->readPixels();
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 48);
    EXPECT_EQ(image.at(0, 0), 0xFF0000FFu);
    EXPECT_EQ(image.at(63, 47), 0xFF0000FFu);

    // A scissored clear of the bottom rows shows up at the bottom of the read-back image.
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom, so this box covers image rows 40 to 47 of 48. Blue at row 47
    // and red at row 0 show that readPixels turns the picture over.
    glScissor(0, 0, 64, 8);
    window->clear(0.0f, 0.0f, 1.0f, 1.0f);
    glDisable(GL_SCISSOR_TEST);
    image = window->readPixels();
    EXPECT_EQ(image.at(10, 47), 0x0000FFFFu);
    EXPECT_EQ(image.at(10, 0), 0xFF0000FFu);

    auto path = std::filesystem::temp_directory_path() / "zintaro-glwindow-itest.png";
    // The assert stops the test before file_size, which throws when the file is missing.
    ASSERT_TRUE(PngWriter::write(path.string(), image, &error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);
}

TEST(GLWindow, TheDesktopGlFallbackClearsAndReadsBackToo) {
    std::string error;
    GLWindow::Config config;
    config.width = 16;
    config.height = 16;
    config.hidden = true;
    config.allowES = false;
    auto window = GLWindow::open(config, &error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_FALSE(window->isES());
    window->clear(0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(window->readPixels().at(8, 8), 0x00FF00FFu);
}

}  // namespace
}  // namespace platform::runtime
