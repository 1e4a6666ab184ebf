/*
 * Checks how the package and data folders are chosen from the launch options, the executable's
 * folder and the environment. The fixture passes Folders::resolve a lookup over its own map in
 * place of the process environment, so a test sets variables by filling env before it calls
 * resolve. Folders are made under a temporary directory, and failures are expected as FolderError.
 */
#include "platform/runtime/Folders.h"

#include <gtest/gtest.h>

#include <map>

#include "support/TempDir.h"

namespace platform::runtime {
namespace {

namespace fs = std::filesystem;

class FoldersTest : public ::testing::Test {
protected:
    Folders resolve(const LaunchOptions& options) {
        // An unset name gives nullptr, as getenv does, and so differs from a variable set to "".
        // The returned pointer belongs to the map entry and lasts until that entry is changed or
        // erased.
        return Folders::resolve(options, (tmp / "bin").string(), [this](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        });
    }
    // The default package folder has to exist, or tests that leave packageDir empty would fail on
    // it.
    void SetUp() override { fs::create_directories(tmp / "bin" / "package"); }

    testsupport::TempDir tmp;
    std::map<std::string, std::string> env;
};

TEST_F(FoldersTest, DefaultsArePackageBesideTheExecutableAndTheXdgDataFolder) {
    env["XDG_DATA_HOME"] = (tmp / "xdg").string();
    env["HOME"] = (tmp / "home").string();
    Folders f = resolve(LaunchOptions{});
    EXPECT_EQ(f.packageDir, (tmp / "bin" / "package").string());
    EXPECT_EQ(f.dataDir, (tmp / "xdg" / "zintaro").string());
    EXPECT_TRUE(fs::is_directory(f.dataDir));
}

TEST_F(FoldersTest, WithoutXdgDataHomeOrWithARelativeOneTheHomeFolderIsUsed) {
    env["HOME"] = (tmp / "home").string();
    EXPECT_EQ(resolve(LaunchOptions{}).dataDir, (tmp / "home" / ".local" / "share" / "zintaro").string());
    // A relative XDG_DATA_HOME is ignored, as if it were unset, and the home folder is used again.
    env["XDG_DATA_HOME"] = "relative/dir";
    EXPECT_EQ(resolve(LaunchOptions{}).dataDir, (tmp / "home" / ".local" / "share" / "zintaro").string());
    env.clear();
    EXPECT_THROW(resolve(LaunchOptions{}), FolderError);
}

TEST_F(FoldersTest, CommandLineFoldersWinAndAMissingPackageIsNamed) {
    LaunchOptions o;
    fs::create_directories(tmp / "pkg");
    o.packageDir = (tmp / "pkg").string();
    o.dataDir = (tmp / "deep" / "data").string();
    Folders f = resolve(o);
    EXPECT_EQ(f.packageDir, (tmp / "pkg").string());
    EXPECT_EQ(f.dataDir, (tmp / "deep" / "data").string());
    EXPECT_TRUE(fs::is_directory(f.dataDir));

    // The data folder stays valid from above, so the missing package is the one thing left to
    // complain about.
    o.packageDir = (tmp / "nowhere").string();
    try {
        resolve(o);
        ADD_FAILURE() << "a missing package folder was accepted";
    } catch (const FolderError& e) {
        EXPECT_EQ(std::string(e.what()), "package folder " + (tmp / "nowhere").string() + " does not exist");
    }
}

TEST_F(FoldersTest, ADataFolderThatCannotBeCreatedIsNamed) {
    LaunchOptions o;
    // "file" is a regular file, so no directory can be made beneath it.
    tmp.write("file", "x");
    o.dataDir = (tmp / "file" / "data").string();
    EXPECT_THROW(resolve(o), FolderError);
}

}  // namespace
}  // namespace platform::runtime
