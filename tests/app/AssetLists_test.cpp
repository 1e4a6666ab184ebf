// The shipped asset lists: every listed path exists in the assembled package
// for both texture sets, none is listed twice, the platform list is empty, and
// every file the game reads from the file cache is listed.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/app/preloader/ApplicationPreloadManager.h"
#include "support/TempDir.h"
#include "zintaro/app/BaseApplicationConfigurator.h"

namespace fs = std::filesystem;
using core::app::preloader::ApplicationPreloadManager;

namespace {

// Each entry's path attributes, in document order, as the preloader reads them.
std::vector<std::string> listedPaths(const fs::path& list, int set) {
    pugi::xml_document doc;
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. A
    // list that fails to load yields no paths, so the callers' own checks fail as well.
    EXPECT_TRUE(doc.load_file(list.c_str())) << list;
    std::vector<std::string> paths;
    // Maps an entry's type to the attributes that hold paths: a file entry gives one path, an
    // animation entry three. Entries of a type that is not in this map are passed over, so a new
    // type must be added here before its paths are checked.
    const std::map<std::string, std::vector<const char*>> attributes = {
        {"file", {"path"}}, {"font", {"config"}}, {"texture", {"image", "config"}},
        {"animation", {"image", "config", "skeleton"}}};
    for (pugi::xml_node n : doc.document_element().children()) {
        auto it = attributes.find(n.attribute("type").value());
        if (it == attributes.end()) continue;
        for (const char* a : it->second) paths.push_back(ApplicationPreloadManager::substitute(n.attribute(a).value(), set));
    }
    return paths;
}

}  // namespace

TEST(AssetLists, EveryListedPathExistsInThePackageOnceForBothSets) {
    const fs::path package = ZINTARO_PACKAGE_DIR;
    for (int set : {1, 2}) {
        SCOPED_TRACE("texture set " + std::to_string(set));
        const std::vector<std::string> paths = listedPaths(package / "assets/config/assets.xml", set);
        EXPECT_FALSE(paths.empty());
        // Starts empty for each texture set, because a path without {r} is the same in both sets
        // and would otherwise count as a duplicate.
        std::set<std::string> seen;
        for (const std::string& p : paths) {
            EXPECT_TRUE(seen.insert(p).second) << p << " is listed twice";
            EXPECT_TRUE(fs::is_regular_file(package / p)) << p << " is not in the package";
            EXPECT_EQ(p.find("{r}"), std::string::npos) << p;
        }
    }
}

TEST(AssetLists, ThePlatformListsAreEmpty) {
    const fs::path package = ZINTARO_PACKAGE_DIR;
    for (const char* list : {"assetsPlatformSpecific/config/assets.xml", "assetsPlatformSpecific/config/sounds.xml"}) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((package / list).c_str())) << list;
        // Tells a list whose root element is present but empty from a document that has no root at
        // all.
        EXPECT_TRUE(doc.document_element()) << list;
        EXPECT_FALSE(doc.document_element().first_child()) << list << " has entries";
    }
}

TEST(AssetLists, EveryFileTheGameReadsFromTheCacheIsListed) {
    testsupport::TempDir data;
    zintaro::app::BaseApplicationConfigurator config({}, data.path());
    // With no reads to look up, the loops below would check nothing and the test would pass
    // regardless.
    ASSERT_FALSE(config.cachedFileReads().empty());
    for (int set : {1, 2}) {
        const std::vector<std::string> paths = listedPaths(fs::path(ZINTARO_PACKAGE_DIR) / "assets/config/assets.xml", set);
        // Only membership matters here; duplicates are the concern of the first test.
        const std::set<std::string> listed(paths.begin(), paths.end());
        for (const std::string& read : config.cachedFileReads())
            EXPECT_TRUE(listed.count(ApplicationPreloadManager::substitute(read, set))) << read << " set " << set;
    }
}
