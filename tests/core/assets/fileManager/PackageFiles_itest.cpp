/*
 * Reads real files from a temporary package folder through the whole chain: FileManager builds
 * file resources, BatchResourceLoader loads them, and the main LoopQueue delivers the answer. The
 * fixture writes the files and sets the package root before the tests create their batches. Each
 * test then turns the queue by hand until "complete" or "error" arrives.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/assets/BatchResourceLoader.h"
#include "core/assets/fileManager/FileManager.h"
#include "core/assets/fileManager/UrlLoading.h"
#include "core/assets/resourceManager/ResourceManager.h"
#include "platform/log/Log.h"
#include "platform/runtime/LoopQueue.h"

using namespace core::assets;
namespace fs = std::filesystem;

namespace {
struct PackageFixture : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("zintaro-files-" + std::to_string(::getpid()));
    platform::runtime::LoopQueue queue;
    fileManager::FileManager files;
    resourceManager::ResourceManager manager{&files};

    void SetUp() override {
        fs::create_directories(root / "assets/config");
        std::ofstream(root / "assets/config/a.xml") << "<a>1</a>";
        // The length is given because the middle byte is zero, and a plain C string would end
        // there.
        std::ofstream(root / "assets/config/b.bin", std::ios::binary) << std::string("\x01\x00\x02", 3);
        platform::runtime::LoopQueue::setMain(&queue);
        fileManager::UrlLoading::setPackageRoot(root);
        files.initialize();
        manager.initialize();
    }
    void TearDown() override {
        // The queue is a member of the fixture, so the global pointer must be cleared before the
        // fixture is destroyed.
        platform::runtime::LoopQueue::setMain(nullptr);
        fs::remove_all(root);
    }
    // Stops as soon as a listener has set the flag. The limit of 200 turns makes a batch that
    // never answers fail its assertion instead of hanging the run.
    void run(const std::shared_ptr<BatchResourceLoader>& b, bool& answered) {
        for (int i = 0; i < 200 && !answered; ++i) queue.runTurn();
        (void)b;
    }
};
}  // namespace

TEST_F(PackageFixture, BatchOfPackageFilesCompletesWithTheirContent) {
    auto b = std::make_shared<BatchResourceLoader>(&manager);
    b->add(files.createFileFromFileInfo(files.createFileInfo("assets/config/a.xml")));
    b->add(files.createFileFromFileInfo(files.createFileInfo("assets/config/b.bin")));
    bool answered = false, ok = false;
    b->addEventListener("complete", [&](platform::events::Event&) { answered = ok = true; });
    b->addEventListener("error", [&](platform::events::Event&) { answered = true; });
    b->load();
    // load() must not answer from inside itself; the listeners run only when the queue is turned.
    EXPECT_FALSE(answered);
    run(b, answered);
    ASSERT_TRUE(ok);
    EXPECT_EQ(files.getFile("assets/config/a.xml")->content(), "<a>1</a>");
    EXPECT_EQ(files.getFile("assets/config/b.bin")->content(), std::string("\x01\x00\x02", 3));
}

TEST_F(PackageFixture, RootPathOfThePackageFolderReadsInsideThePackage) {
    // With a root set, the file's path becomes absolute, yet it must still be read as a file of
    // the package, and getFile must still find it under the short name.
    files.setRootPath(root.string() + "/");
    auto b = std::make_shared<BatchResourceLoader>(&manager);
    auto file = files.createFileFromFileInfo(files.createFileInfo("assets/config/a.xml"));
    EXPECT_EQ(file->path(), root.string() + "/assets/config/a.xml");
    b->add(file);
    bool answered = false, ok = false;
    b->addEventListener("complete", [&](platform::events::Event&) { answered = ok = true; });
    b->addEventListener("error", [&](platform::events::Event&) { answered = true; });
    b->load();
    run(b, answered);
    EXPECT_TRUE(ok);
    EXPECT_EQ(files.getFile("assets/config/a.xml")->content(), "<a>1</a>");
}

TEST_F(PackageFixture, MissingOrEscapingPathsEndWithErrorAndALogLine) {
    // Three ways to fail: a name that does not exist, a relative path that climbs out of the
    // package, and an absolute path outside it.
    for (std::string path : {"assets/config/none.xml", "../outside.xml", "/etc/passwd"}) {
        platform::log::Capture log;
        auto b = std::make_shared<BatchResourceLoader>(&manager);
        b->add(files.createFileFromFileInfo(files.createFileInfo(path)));
        bool answered = false, failed = false;
        b->addEventListener("error", [&](platform::events::Event&) { answered = failed = true; });
        // Also ends the wait on a wrong success; failed then stays false and the check below
        // reports it.
        b->addEventListener("complete", [&](platform::events::Event&) { answered = true; });
        b->load();
        run(b, answered);
        EXPECT_TRUE(failed) << path;
        EXPECT_TRUE(log.contains(path)) << path;
    }
}
