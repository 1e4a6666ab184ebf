/*
 * Runs the package loader against a temporary folder and a loop queue that the tests turn by hand.
 * A load call only queues work: reading, progress and the final value or error all come on later
 * turns, a chunk at a time for large files. An outcome object collects what the handlers report,
 * so a test can check both the result and that it came exactly once. Cancelling a load or
 * destroying its loader silences the handlers.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <memory>
#include <optional>

#include "platform/io/PackageLoader.h"
#include "platform/runtime/LoopQueue.h"
#include "support/TempDir.h"

using platform::io::LoadHandlers;
using platform::io::PackageLoader;
using platform::io::RgbaImage;
using platform::runtime::LoopQueue;
using testsupport::TempDir;

namespace {

// A 3 x 2 PNG: red, green, blue over white, half-transparent black, clear.
const std::uint8_t PIXELS[] = {255, 0,   0,   255, 0, 255, 0, 255, 0, 0, 255, 255,
                               255, 255, 255, 255, 0, 0,   0, 128, 0, 0, 0,   0};

// Encodes in two passes: the first call has no buffer and only yields the size needed, the second
// writes into a string of that size. The last resize trims it to the bytes really written.
std::string makePng() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 2;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, PIXELS, 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, PIXELS, 0, nullptr);
    out.resize(size);
    return out;
}

// Everything one load reported, in order.
template <class T>
struct Outcome {
    std::optional<T> value;
    std::optional<std::string> error;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    // Counts values and errors together but not progress, so 1 means that the load ended exactly
    // once.
    int calls = 0;

    // The handlers point back at this outcome, so it must outlive the load or the load must be
    // cancelled first.
    LoadHandlers<T> handlers() {
        return {[this](T v) { value = std::move(v), ++calls; }, [this](const std::string& e) { error = e, ++calls; },
                [this](std::uint64_t l, std::uint64_t t) { progress.emplace_back(l, t); }};
    }
};

class PackageLoaderTest : public ::testing::Test {
protected:
    TempDir package{"zintaro-package"};
    LoopQueue loop;
    // Declared last so that it is destroyed first, while the queue and the folder it was given
    // still exist.
    PackageLoader loader{package.path(), loop};

    void turns(int n = 20) {
        for (int i = 0; i < n; ++i) loop.runTurn();
    }
};

}  // namespace

TEST_F(PackageLoaderTest, RefusedPathsErrorOnALaterTurnNamingThePath) {
    package.write("inside.txt", "x");
    // The third path would lead to a file that exists inside the package, yet it is refused for
    // its ".." part alone.
    for (const std::string path : {"../x", "/etc/passwd", "a/../inside.txt"}) {
        Outcome<std::string> out;
        loader.loadText(path, out.handlers());
        EXPECT_EQ(out.calls, 0) << "reported inside the call";
        turns();
        ASSERT_TRUE(out.error.has_value()) << path;
        EXPECT_NE(out.error->find("'" + path + "'"), std::string::npos) << *out.error;
        EXPECT_FALSE(out.value.has_value());
        EXPECT_EQ(out.calls, 1);
    }
}

TEST_F(PackageLoaderTest, MissingFileAndFolderAreErrors) {
    std::filesystem::create_directories(package / "assets");
    // A folder exists on disk but cannot be read as a file, so it must end in an error just like a
    // missing path.
    for (const std::string path : {"assets/config/levels.xml", "assets"}) {
        Outcome<std::vector<std::uint8_t>> out;
        loader.loadBytes(path, out.handlers());
        turns();
        ASSERT_TRUE(out.error.has_value()) << path;
        EXPECT_NE(out.error->find("'" + path + "'"), std::string::npos);
        EXPECT_EQ(out.calls, 1);
    }
}

TEST_F(PackageLoaderTest, TextCompletesOnALaterTurnAfterProgress) {
    package.write("assets/config/levels.xml", "<levels/>");
    Outcome<std::string> out;
    loader.loadText("assets/config/levels.xml", out.handlers());
    EXPECT_EQ(out.calls, 0);
    EXPECT_TRUE(out.progress.empty());
    loop.runTurn();
    ASSERT_EQ(out.value, "<levels/>");
    // The text is 9 bytes long and fits in one chunk: a single report with loaded equal to total.
    EXPECT_EQ(out.progress, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{9, 9}}));
    EXPECT_EQ(loader.pending(), 0u);
}

TEST_F(PackageLoaderTest, LargeFileReportsProgressChunkByChunk) {
    // Two full chunks and 5 bytes over make three reads, the last one short.
    std::string big(2 * PackageLoader::CHUNK_BYTES + 5, '\0');
    // The pattern runs through all 256 byte values, including zero and those above 127, so any
    // text handling of the bytes would show.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    package.write("big.bin", big);
    Outcome<std::vector<std::uint8_t>> out;
    loader.loadBytes("big.bin", out.handlers());
    loop.runTurn();
    EXPECT_FALSE(out.value.has_value());
    turns();
    ASSERT_TRUE(out.value.has_value());
    // The cast matters where char is signed: byte 200 would be -56 on one side and 200 on the
    // other.
    EXPECT_TRUE(std::equal(big.begin(), big.end(), out.value->begin(), out.value->end(),
                           [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
    const std::uint64_t total = big.size();
    EXPECT_EQ(out.progress, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{
                                {PackageLoader::CHUNK_BYTES, total}, {2 * PackageLoader::CHUNK_BYTES, total},
                                {total, total}}));
    // Read into the one block reserved for it: never grown into (and copied to) a larger one.
    EXPECT_EQ(out.value->capacity(), out.value->size());
}

TEST_F(PackageLoaderTest, AFileOfWholeChunksEndsWithItsLastChunk) {
    package.write("two.bin", std::string(2 * PackageLoader::CHUNK_BYTES, 'x'));
    Outcome<std::vector<std::uint8_t>> out;
    loader.loadBytes("two.bin", out.handlers());
    // Two turns must be enough: the load ends with the chunk that reaches the total, without
    // another turn to discover the end of the file.
    loop.runTurn();
    loop.runTurn();
    ASSERT_TRUE(out.value.has_value());
    EXPECT_EQ(out.value->size(), 2 * PackageLoader::CHUNK_BYTES);
    EXPECT_EQ(out.progress.size(), 2u);
}

TEST_F(PackageLoaderTest, PngDecodesToRgba) {
    package.write("assets/1x/tiles.png", makePng());
    Outcome<RgbaImage> out;
    loader.loadImage("assets/1x/tiles.png", out.handlers());
    turns();
    ASSERT_TRUE(out.value.has_value()) << out.error.value_or("");
    EXPECT_EQ(out.value->width, 3);
    EXPECT_EQ(out.value->height, 2);
    // Compares colour and alpha exactly, so the half-transparent pixel must keep its 128.
    EXPECT_EQ(out.value->pixels, std::vector<std::uint8_t>(std::begin(PIXELS), std::end(PIXELS)));
}

TEST_F(PackageLoaderTest, BadPngIsAnErrorNamingTheFile) {
    const std::string png = makePng();
    // These fail in different ways: no PNG signature, a valid start with data missing, and no
    // bytes.
    const std::pair<std::string, std::string> files[] = {
        {"text.png", "this is not an image"},
        {"truncated.png", png.substr(0, png.size() / 2)},
        {"empty.png", ""},
    };
    for (const auto& [name, content] : files) {
        package.write(name, content);
        Outcome<RgbaImage> out;
        loader.loadImage(name, out.handlers());
        turns();
        ASSERT_TRUE(out.error.has_value()) << name;
        EXPECT_NE(out.error->find("'" + name + "'"), std::string::npos) << *out.error;
        EXPECT_EQ(out.calls, 1);
    }
}

TEST_F(PackageLoaderTest, CancelledAndOrphanedLoadsReportNothing) {
    package.write("a.txt", "a");
    Outcome<std::string> cancelled;
    auto token = loader.loadText("a.txt", cancelled.handlers());
    loader.cancel(token);

    Outcome<std::string> orphaned;
    auto other = std::make_unique<PackageLoader>(package.path(), loop);
    other->loadText("a.txt", orphaned.handlers());
    // Destroying the loader drops its queued load, although the queue itself lives on and is
    // turned below.
    other.reset();

    // A progress handler that cancels its own load.
    Outcome<std::string> selfCancelled;
    auto handlers = selfCancelled.handlers();
    PackageLoader::Token selfToken = 0;
    // Captures the token by reference because it is assigned only when the load call returns. That
    // works since progress never arrives inside the call. The whole file is read by then, yet the
    // value must still be withheld.
    handlers.onProgress = [&](std::uint64_t, std::uint64_t) { loader.cancel(selfToken); };
    selfToken = loader.loadText("a.txt", handlers);

    turns();
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_EQ(orphaned.calls, 0);
    EXPECT_EQ(selfCancelled.calls, 0);
    EXPECT_EQ(loader.pending(), 0u);
}
