/*
 * Checks the file layer from the path up: how a path decides the kind of a file, how files are
 * cached under their names, how often a failing download is tried, and how a list of files answers
 * as one. Files are made from descriptors by the manager and loaded over a fake network whose
 * outcomes are scripted. A first load answers only when the loop is drained, whereas loading an
 * ended file again answers inside the call. The last test covers the arithmetic that fits a
 * picture into a box.
 */
#include <gtest/gtest.h>

#include "core/assets/AssetsTestSupport.h"
#include "core/assets/fileManager/BoxFit.h"
#include "core/assets/fileManager/FileBinary.h"
#include "core/assets/fileManager/FileInfo.h"
#include "core/assets/fileManager/FileList.h"
#include "core/assets/fileManager/FileManager.h"
#include "platform/log/Log.h"

using namespace core::assets::fileManager;
using assets_test::Counter;
using assets_test::LoopScope;

// A typeArg of 0 lets the path decide the type; any other value used here overrides the path, and
// then no extension is worked out.
struct InfoCase {
    std::string path;
    int typeArg;
    int type;
    std::optional<std::string> extension;
};

TEST(FileInfoTest, TypeAndExtensionFollowThePath) {
    // Some rows pin down the edges. The query is cut off before the extension is taken, or
    // "levels.json?v=3.2" would end in "2". Matching is case sensitive, so "PNG" is binary. A dot
    // in a directory counts too, giving "v2/readme".
    const std::vector<InfoCase> cases = {
        {"assets/config/sounds.xml", 0, FileInfo::STRING_TYPE, "xml"},
        {"assets/textures/{r}x/game-atlas.atf", 0, FileInfo::BINARY_TYPE, "atf"},
        {"assets/textures/{r}x/powerups/powerup-bar-mask.png", 0, FileInfo::IMAGE_TYPE, "png"},
        {"assets/data/levels.json?v=3.2", 0, FileInfo::STRING_TYPE, "json"},
        {"assets/IMAGE.PNG", 0, FileInfo::BINARY_TYPE, "PNG"},
        {"assets/dir.v2/readme", 0, FileInfo::BINARY_TYPE, "v2/readme"},
        {"assets/README", 0, FileInfo::BINARY_TYPE, std::nullopt},
        {"assets/config/gui/pause_popup.xml", 3, FileInfo::BINARY_TYPE, std::nullopt},
        {"assets/config/gui/pause_popup.xml", 7, FileInfo::BINARY_TYPE, std::nullopt},
        {"assets/a.png", 2, FileInfo::STRING_TYPE, std::nullopt},
        {"assets/sounds/click.mp3", 0, FileInfo::BINARY_TYPE, "mp3"},
        {"assets/fonts/a.fnt", 0, FileInfo::STRING_TYPE, "fnt"},
        {"assets/p/stars.pex", 0, FileInfo::STRING_TYPE, "pex"},
        {"assets/b.jpeg", 0, FileInfo::IMAGE_TYPE, "jpeg"},
    };
    for (const auto& c : cases) {
        FileInfo info(c.path, c.typeArg);
        EXPECT_EQ(info.type(), c.type) << c.path << " / " << c.typeArg;
        EXPECT_EQ(info.extension(), c.extension) << c.path << " / " << c.typeArg;
        EXPECT_EQ(info.url(), c.path);
        EXPECT_EQ(info.name(), c.path);
    }
}

// Lookups use the name as given, without the root, so changing a lookup to use path() would miss
// every file created under a root.
TEST(FileManagerTest, CacheKeyIsTheGivenPathWhileThePathCarriesTheRoot) {
    LoopScope loop;
    FileManager fm;
    fm.initialize();
    fm.setRootPath("/pkg/");
    auto file = fm.createFileFromFileInfo(fm.createFileInfo("assets/config/sounds.xml"));
    EXPECT_EQ(file->path(), "/pkg/assets/config/sounds.xml");
    EXPECT_EQ(fm.getFile("assets/config/sounds.xml"), file);
    EXPECT_EQ(fm.getFile("/pkg/assets/config/sounds.xml"), nullptr);
    // The file has been created but never loaded, so true here means only that the name is in the
    // cache, not that content has arrived.
    EXPECT_TRUE(fm.isLoadedFile("assets/config/sounds.xml"));
    EXPECT_EQ(fm.getFile("never/created.xml"), nullptr);

    // A second create with the same name gives the first file, whatever the flags.
    auto again = fm.createFileFromFileInfo(std::make_shared<FileInfo>("assets/config/sounds.xml", 3), false, false);
    EXPECT_EQ(again, file);

    // Uncached creation from one descriptor twice prefixes the root twice.
    auto info = fm.createFileInfo("assets/x.xml");
    // The root is written into the descriptor itself. The first call makes its path
    // "/pkg/assets/x.xml" and the second puts "/pkg/" in front of that, so a descriptor should
    // serve for one creation only.
    auto a = fm.createFileFromFileInfo(info, false);
    EXPECT_EQ(a->path(), "/pkg/assets/x.xml");
    auto b = fm.createFileFromFileInfo(info, false);
    EXPECT_EQ(b->path(), "/pkg//pkg/assets/x.xml");
    EXPECT_EQ(fm.getFile("assets/x.xml"), nullptr);
    EXPECT_EQ(a->resourceId(), "BaseFile");
}

// A file gets three attempts in all. Two failures and a success use three requests and give one
// "complete"; after three failures the scripted "ok" is never asked for. Listeners hear only the
// final outcome, not each failed attempt.
TEST(FileManagerTest, RetriesGiveOneAnswer) {
    struct Case {
        std::vector<std::string> outcomes;
        int complete, error, requests;
    };
    for (const Case& c : {Case{{"fail", "fail", "ok"}, 1, 0, 3}, Case{{"fail", "fail", "fail", "ok"}, 0, 1, 3},
                          Case{{"ok"}, 1, 0, 1}}) {
        LoopScope loop;
        platform::log::Capture log;
        loop.net.serve("data/a.txt", "hello", c.outcomes);
        FileManager fm;
        auto file = fm.createFileFromFileInfo(fm.createFileInfo("data/a.txt"));
        Counter n;
        n.watch(*file);
        file->load();
        EXPECT_EQ(n.complete + n.error, 0) << "answers come on a later turn";
        loop.drain();
        EXPECT_EQ(n.complete, c.complete);
        EXPECT_EQ(n.error, c.error);
        EXPECT_EQ(int(loop.net.count("data/a.txt")), c.requests);
        if (c.error) {
            EXPECT_TRUE(file->content().empty());
            EXPECT_TRUE(log.contains("ERROR:ERROR_LOAD + "));
            EXPECT_TRUE(log.contains("data/a.txt"));
        } else {
            EXPECT_EQ(file->content(), "hello");
            EXPECT_TRUE(file->isLoaded());
            EXPECT_DOUBLE_EQ(file->progress(), 1.0);
        }
    }
}

TEST(FileManagerTest, LoadAgainAnswersAgainInsideTheCall) {
    LoopScope loop;
    loop.net.serve("ok.bin", "xyz");
    FileManager fm;
    auto ok = fm.createFileFromFileInfo(fm.createFileInfo("ok.bin"));
    auto bad = fm.createFileFromFileInfo(fm.createFileInfo("missing.bin"));
    ok->load();
    bad->load();
    loop.drain();
    // The counters are attached after the first answers have gone out, so they record only what
    // the second load() sends.
    Counter nOk, nBad;
    nOk.watch(*ok);
    nBad.watch(*bad);
    ok->load();
    bad->load();
    EXPECT_EQ(nOk.complete, 1);
    EXPECT_EQ(nBad.error, 1);
    // The request counts are still those of the first load, one for the good file and three for
    // the failed one: both outcomes are remembered, and a failed file is not fetched again.
    EXPECT_EQ(loop.net.count("ok.bin"), 1u);
    EXPECT_EQ(loop.net.count("missing.bin"), 3u);
    // The path makes this an image descriptor, which the binary file class refuses in its
    // constructor.
    EXPECT_THROW(FileBinary(std::make_shared<FileInfo>("a.png")), std::invalid_argument);
}

TEST(FileListTest, CompletesOnceEveryFileIsIn) {
    LoopScope loop;
    loop.net.serve("a.xml", "<a/>");
    loop.net.serve("b.xml", "<b/>");
    FileManager fm;
    auto a = fm.createFileFromFileInfo(fm.createFileInfo("a.xml"));
    // One of the two files is loaded before the list exists, so the list has to count an entry
    // that is already in and still wait for the other.
    a->load();
    loop.drain();

    auto list = fm.createFilesFromFileInfoList({fm.createFileInfo("a.xml"), fm.createFileInfo("b.xml")});
    Counter n;
    n.watch(*list);
    list->load();
    EXPECT_EQ(n.complete, 0);
    loop.drain();
    EXPECT_EQ(n.complete, 1);
    EXPECT_EQ(list->getLoadedFile("a.xml"), a);
    EXPECT_EQ(list->getLoadedFile("b.xml")->content(), "<b/>");
    {
        platform::log::Capture log;
        // Asking for a name outside the list gives null and a log line, not an exception.
        EXPECT_EQ(list->getLoadedFile("c.xml"), nullptr);
        EXPECT_TRUE(log.contains("file not founded"));
    }
    // Unloading the list leaves the cached file whole.
    list->unload();
    EXPECT_EQ(a->content(), "<a/>");
    EXPECT_FALSE(list->isLoaded());

    // A name listed twice is one file.
    loop.net.serve("c.xml", "<c/>");
    // If the repeated name were counted as two entries, the list would wait for a second answer
    // that a single file does not send.
    auto twice = fm.createFilesFromFileInfoList({fm.createFileInfo("c.xml"), fm.createFileInfo("c.xml")});
    Counter t;
    t.watch(*twice);
    twice->load();
    loop.drain();
    EXPECT_EQ(t.complete, 1);
    EXPECT_EQ(loop.net.count("c.xml"), 1u);

    auto empty = fm.createFilesFromFileInfoList({});
    Counter e;
    e.watch(*empty);
    empty->load();
    EXPECT_EQ(e.complete, 1) << "an empty list answers inside load()";
}

// The good file is shared with the cache, so the failure of its neighbour must end the list
// without unloading it for its other readers.
TEST(FileListTest, FirstErrorEndsTheListAndSparesCachedFiles) {
    LoopScope loop;
    loop.net.serve("a.xml", "<a/>");
    FileManager fm;
    auto cached = fm.createFileFromFileInfo(fm.createFileInfo("a.xml"));
    auto list = fm.createFilesFromFileInfoList({fm.createFileInfo("a.xml"), fm.createFileInfo("gone.xml")});
    Counter n;
    n.watch(*list);
    list->load();
    loop.drain();
    EXPECT_EQ(n.error, 1);
    EXPECT_EQ(n.complete, 0);
    EXPECT_TRUE(cached->isLoaded());
    EXPECT_EQ(cached->content(), "<a/>");
}

// The scale is the larger of 50/200 and 50/100, so 0.5, which covers the box and lets the picture
// overflow. The scaled picture is 100 by 50 and is centred on the origin at -50, -25; the 50 by 50
// mask is centred there too, at -25, -25.
TEST(BoxFitTest, CoversTheBoxAndCentres) {
    auto fit = BoxFit::compute(200, 100, 50, 50, "center");
    EXPECT_DOUBLE_EQ(fit.scale, 0.5);
    EXPECT_DOUBLE_EQ(fit.x, -50);
    EXPECT_DOUBLE_EQ(fit.y, -25);
    EXPECT_TRUE(fit.masked);
    EXPECT_DOUBLE_EQ(fit.maskX, -25);
    EXPECT_DOUBLE_EQ(fit.maskY, -25);
    EXPECT_DOUBLE_EQ(fit.maskWidth, 50);
    EXPECT_DOUBLE_EQ(fit.maskHeight, 50);

    // The scale is unchanged, but picture and mask now start at 0, so the part that overflows lies
    // wholly to the right.
    auto lt = BoxFit::compute(200, 100, 50, 50, "leftTop");
    EXPECT_DOUBLE_EQ(lt.scale, 0.5);
    EXPECT_DOUBLE_EQ(lt.x, 0);
    EXPECT_DOUBLE_EQ(lt.maskX, 0);

    // A box of -1 by -1 means no box: the picture keeps its size, has no mask and is still
    // centred, at -200/2 = -100.
    auto none = BoxFit::compute(200, 100, -1, -1, "center");
    EXPECT_DOUBLE_EQ(none.scale, 1);
    EXPECT_FALSE(none.masked);
    EXPECT_DOUBLE_EQ(none.x, -100);
}
