/*
 * Tests the store that keeps each entry as a text-named file in one working folder. A file is a
 * run of frames, each with a four-byte length, a tag letter and its bytes; saving replaces the
 * content and adding appends a frame. loadStorage() goes through the folder, returns the events it
 * can read and moves damaged files aside. The tests write raw bytes next to the store's own files
 * to reach the broken cases, then check the disk, the log and the reported losses.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/AnalyticsRig.h"
#include "tavrin/analytics/sdk/impl/filesystem/DeviceFileSystem.h"

using namespace tavrin::analytics::sdk;
using tavrin::analytics::sdk::api::StoredValue;
using tavrin::analytics::sdk::impl::filesystem::DeviceFileSystem;
namespace fs = std::filesystem;

namespace {

EventMessagePtr event(const std::string& id, double created) {
    auto m = std::make_shared<EventMessage>();
    m->eventName = "PageView";
    m->eventId = id;
    m->createTimeNumber = created;
    m->payload = platform::data::Value::map({{"PageName", "Title"}});
    return m;
}

// Turns a loaded value into one comparable string. "(none)" means that nothing could be loaded,
// while "null" means that an empty value was stored.
std::string textOf(const std::optional<StoredValue>& v) {
    if (!v) return "(none)";
    if (const auto* s = std::get_if<std::string>(&*v)) return "text:" + *s;
    if (const auto* m = std::get_if<EventMessagePtr>(&*v)) return "event:" + (*m)->eventId.value_or("?");
    return "null";
}

class DeviceFileSystemTest : public ::testing::Test {
protected:
    testsupport::AnalyticsRig rig;
    DeviceFileSystem files{std::string("AnalyticsEvents")};
};

// An entry name becomes a file name, so separators and dots are refused and the length ends at 64
// characters; the last two names have 64 and 65. saveData() must apply the same check itself.
// Working folders may be nested, as in "a/b", but may not be absolute, climb with ".." or contain
// an empty part.
TEST_F(DeviceFileSystemTest, EntryNamesAndWorkingFoldersThatAreRefused) {
    const struct {
        const char* name;
        bool ok;
    } names[] = {{"UserId", true},
                 {"0b5c2d8e-1111-4222-8333-944455556666", true},
                 {"", false},
                 {"../escape", false},
                 {"a/b", false},
                 {"name.txt", false},
                 {"x y", false},
                 {"a234567890123456789012345678901234567890123456789012345678901234", true},
                 {"a2345678901234567890123456789012345678901234567890123456789012345", false}};
    for (const auto& n : names) {
        EXPECT_EQ(DeviceFileSystem::validEntryName(n.name), n.ok) << n.name;
        EXPECT_EQ(files.saveData(n.name, std::string("v")), n.ok) << n.name;
    }
    const struct {
        const char* folder;
        bool ok;
    } folders[] = {{"AnalyticsEvents", true}, {"a/b", true}, {"", false}, {"..", false},
                   {"a/../..", false},        {"/tmp", false}, {"a//b", false}};
    for (const auto& f : folders) EXPECT_EQ(DeviceFileSystem::validWorkingFolder(f.folder), f.ok) << f.folder;
    // Nothing was written outside the working folder.
    EXPECT_FALSE(fs::exists(rig.dir().path() / "escape.txt"));
}

TEST_F(DeviceFileSystemTest, ValuesReadBackAsWritten) {
    EXPECT_EQ(textOf(files.loadData("UserId")), "(none)");
    EXPECT_TRUE(rig.log().contains("DeviceFileSystem => loadData: ERROR = no file UserId.txt"));
    ASSERT_TRUE(files.saveData("UserId", std::string("abc")));
    EXPECT_EQ(textOf(files.loadData("UserId")), "text:abc");
    ASSERT_TRUE(files.saveData("UserId", std::string("def")));
    EXPECT_EQ(textOf(files.loadData("UserId")), "text:def");
    // Appended values stay behind the first one.
    files.addData("log", event("e1", 1));
    files.addData("log", event("e2", 2));
    // loadData() returns the first frame, so an appended value never replaces what a reader sees.
    EXPECT_EQ(textOf(files.loadData("log")), "event:e1");
    // A default is stored once.
    EXPECT_EQ(std::get<std::string>(files.loadOrSetDefaultData("Other", std::string("first"))), "first");
    // The stored value wins over the new default, which is what keeps an id stable between runs.
    EXPECT_EQ(std::get<std::string>(files.loadOrSetDefaultData("Other", std::string("second"))), "first");
    // Clearing an entry that does not exist must pass without an exception.
    files.clearData(std::string("Missing"));
    files.clearData(std::string("Other"));
    EXPECT_EQ(textOf(files.loadData("Other")), "(none)");
    // No temporary file is left behind by the writes.
    for (const auto& name : rig.storedFiles()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_F(DeviceFileSystemTest, TheWholeFolderIsDeletedOnlyWhenItIsSafelyNamed) {
    ASSERT_TRUE(files.saveData("UserId", std::string("abc")));
    const fs::path keep = rig.dir().write("keep.txt", "data folder file");
    // An empty name would mean the data folder itself and ".." its parent, so clear() has to
    // refuse before it deletes anything.
    for (const char* folder : {"", "..", "/"}) {
        DeviceFileSystem bad{std::string(folder)};
        bad.clear();
        EXPECT_TRUE(fs::exists(keep)) << folder;
        EXPECT_TRUE(fs::exists(rig.eventsFolder() / "UserId.txt")) << folder;
    }
    EXPECT_TRUE(rig.log().contains("refused to delete a working folder"));
    // A proper name removes the working folder with its content and leaves its neighbours in the
    // data folder.
    files.clear();
    EXPECT_FALSE(fs::exists(rig.eventsFolder()));
    EXPECT_TRUE(fs::exists(keep));
}

TEST_F(DeviceFileSystemTest, StoredEventsLoadAndUnreadableFilesAreMovedAside) {
    files.saveData("e1", event("e1", 10));
    files.saveData("e2", event("e2", 20));
    files.saveData("UserId", std::string("user"));
    // Made by addData() under a name that is not the event's id; it is neither returned as a
    // stored event nor treated as damaged, and stays in place.
    files.addData("log", event("e3", 30));
    // The record is readable, but its id differs from the file name, so the file counts as
    // damaged.
    files.saveData("mismatch", event("other-id", 40));
    // The frame claims 32 bytes and holds 12. The literal is split after the length because E is a
    // hex digit and would otherwise join the escape before it.
    rig.dir().write("AnalyticsEvents/cut.txt", std::string("\0\0\0\x20" "E{\"eventName\"", 17));
    // The length of 5 matches "{bad}", so the frame is whole and only the JSON inside is at fault.
    rig.dir().write("AnalyticsEvents/badjson.txt", std::string("\0\0\0\x05" "E{bad}", 10));
    rig.dir().write("AnalyticsEvents/e9.txt.tmp", "half a write");
    rig.dir().write("AnalyticsEvents/notes.md", "not an entry");
    rig.dir().write("AnalyticsEvents/DeviceId.txt", "garbage, no id");

    std::vector<EventMessagePtr> loaded = files.loadStorage();
    std::vector<std::string> ids;
    for (const auto& m : loaded) ids.push_back(*m->eventId);
    // Sorted because a folder is listed in no fixed order.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"e1", "e2"}));
    for (const char* damaged : {"cut.txt", "badjson.txt", "mismatch.txt"}) {
        EXPECT_TRUE(fs::exists(rig.eventsFolder() / "damaged" / damaged)) << damaged;
        EXPECT_TRUE(rig.log().contains(std::string(damaged) + " cannot be read")) << damaged;
    }
    // Each lost event is told, by name where its record could still be read;
    // the environment's id entry is no event.
    std::multiset<std::string> dropped;
    for (const auto& e : rig.events("analytics.dropped")) {
        EXPECT_EQ(e["reason"].str(), "corrupted");
        dropped.insert(e["event"].isNull() ? "(unknown)" : e["event"].str());
    }
    // The cut and the bad JSON files give no event name; the mismatched one still tells that a
    // PageView was lost.
    EXPECT_EQ(dropped, (std::multiset<std::string>{"(unknown)", "(unknown)", "PageView"}));
    EXPECT_TRUE(fs::exists(rig.eventsFolder() / "damaged" / "DeviceId.txt"));
    // A leftover temporary file is an unfinished write and is deleted, not kept as damaged.
    EXPECT_FALSE(fs::exists(rig.eventsFolder() / "e9.txt.tmp"));
    EXPECT_TRUE(fs::exists(rig.eventsFolder() / "log.txt"));
    EXPECT_TRUE(rig.log().contains("DeviceFileSystem => loadStorage:: messages.length=2"));
    // A second load finds the same events and nothing new to move.
    rig.log().clear();
    rig.clearEvents();
    // Loading does not consume the events: their files stay, and the damaged folder is not
    // searched again.
    EXPECT_EQ(files.loadStorage().size(), 2u);
    EXPECT_FALSE(rig.log().contains("cannot be read"));
    EXPECT_TRUE(rig.events("analytics.dropped").empty());
}

TEST_F(DeviceFileSystemTest, AMissingFolderFailsTheLoad) {
    // The constructor does not create the folder, so a load before the first save throws instead
    // of returning an empty list.
    EXPECT_THROW(files.loadStorage(), std::runtime_error);
    DeviceFileSystem::setApplicationStorageDirectory({});
    DeviceFileSystem unrooted{std::string("AnalyticsEvents")};
    // Without a storage directory a save reports false and logs the reason; it does not throw.
    EXPECT_FALSE(unrooted.saveData("UserId", std::string("x")));
    EXPECT_TRUE(rig.log().contains("DeviceFileSystem => saveData: ERROR = no usable working folder"));
}

// Each case breaks one rule of the frame: two bytes cannot hold the length, 9 bytes are claimed
// where 3 follow, Z is no known tag, and N, the empty value, must have length zero.
TEST(StoredValueFrames, DecodeRefusesBrokenFrames) {
    const struct {
        std::string bytes;
        const char* fault;
    } cases[] = {
        {std::string("\0\0", 2), "cut short"},
        {std::string("\0\0\0\x09S", 5) + "abc", "claims 9 bytes"},
        {std::string("\0\0\0\x01Zx", 6), "unknown value tag"},
        {std::string("\0\0\0\x01Nx", 6), "an empty value carries bytes"},
    };
    for (const auto& c : cases) {
        std::vector<StoredValue> values;
        std::string error;
        EXPECT_FALSE(DeviceFileSystem::decode(c.bytes, values, error));
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
    std::vector<StoredValue> values;
    std::string error;
    // Two frames joined end to end must decode into two values in the same order.
    const std::string two = DeviceFileSystem::encode(std::string("a")) + DeviceFileSystem::encode(std::monostate{});
    ASSERT_TRUE(DeviceFileSystem::decode(two, values, error));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(std::get<std::string>(values[0]), "a");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(values[1]));
}

}  // namespace
