/*
 * Checks how a store's name becomes a database file name and how typed values behave in the
 * in-memory store. The file-name tests call only the static SqliteStore::fileNameFor, so they need
 * no store object. The value tests pin down the kinds of StoreValue and its equality, and the
 * round trip then leans on that equality when it compares what get() returns with freshly built
 * values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

using platform::store::MemoryStore;
using platform::store::SqliteStore;
using platform::store::StoreValue;

TEST(StoreFileName, EncodesEveryByteOutsideLowerCaseLettersDigitsAndDash) {
    struct Case {
        const char* name;
        const char* file;
    };
    // A byte that is not kept becomes an underscore and two lower-case hex digits, so 'S' (0x53)
    // turns into _53. The underscore is escaped too, as _5f, and a two-byte UTF-8 letter gives two
    // escapes.
    const Case cases[] = {
        {"zintaroSO", "zintaro_53_4f.sqlite"},
        {"ZintaroSO", "_5aintaro_53_4f.sqlite"},
        {"plain-name-42", "plain-name-42.sqlite"},
        {"a_b", "a_5fb.sqlite"},
        {"../etc", "_2e_2e_2fetc.sqlite"},
        {"a b", "a_20b.sqlite"},
        {"\xc3\xa9", "_c3_a9.sqlite"},
    };
    for (const auto& c : cases) EXPECT_EQ(SqliteStore::fileNameFor(c.name), c.file) << c.name;
}

TEST(StoreFileName, NamesDifferingOnlyInCaseNeverShareAFileOnACaseFoldingFilesystem) {
    // The last name is the encoded form of the first. Its own underscores are escaped, giving
    // zintaro_5f53_5f4f, so the two stay apart.
    const std::string names[] = {"zintaroSO", "ZintaroSO", "ZINTAROSO", "zintaroso", "zIntaroSo", "zintaro_53_4f"};
    std::set<std::string> folded;
    for (const auto& n : names) {
        std::string file = SqliteStore::fileNameFor(n);
        EXPECT_TRUE(std::none_of(file.begin(), file.end(), [](unsigned char c) { return std::isupper(c); })) << file;
        EXPECT_EQ(file.find('/'), std::string::npos);
        EXPECT_NE(file.front(), '.');
        std::string lower = file;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        folded.insert(lower);
    }
    EXPECT_EQ(folded.size(), std::size(names));
}

TEST(StoreValueTest, KeepsItsKind) {
    EXPECT_TRUE(StoreValue::text("true").isText());
    EXPECT_TRUE(StoreValue::json("{}").isJson());
    EXPECT_TRUE(StoreValue::flag(false).isFlag());
    EXPECT_TRUE(StoreValue::real(1.0).isReal());
    EXPECT_NE(StoreValue::text("x"), StoreValue::json("x"));
    EXPECT_NE(StoreValue::flag(true), StoreValue::real(1.0));
    // NaN is unequal to itself under the plain double comparison, so equality has to treat this
    // case specially.
    EXPECT_EQ(StoreValue::real(NAN), StoreValue::real(NAN));
    // Reading a value as another kind gives an empty or zero default, not a conversion.
    EXPECT_EQ(StoreValue::flag(true).asText(), "");
    EXPECT_EQ(StoreValue::text("x").asReal(), 0.0);
}

TEST(MemoryStoreTest, TypedRoundTripAndAbsentKeys) {
    MemoryStore store("zintaroSO");
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(store.ok());
    EXPECT_FALSE(store.get("dataAccessor").has_value());
    store.putJson("dataAccessor", R"({"coins":5})");
    store.putFlag("vibration_on_key", false);
    store.putReal("highScore_level0", 1234.5);
    store.putText("regularLevelsCompleted", "true");
    EXPECT_EQ(store.get("dataAccessor"), StoreValue::json(R"({"coins":5})"));
    EXPECT_EQ(store.get("vibration_on_key"), StoreValue::flag(false));
    EXPECT_EQ(store.get("highScore_level0"), StoreValue::real(1234.5));
    EXPECT_EQ(store.get("regularLevelsCompleted"), StoreValue::text("true"));
    // Keys come back sorted, not in the order of the puts above.
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"dataAccessor", "highScore_level0", "regularLevelsCompleted",
                                                      "vibration_on_key"}));
    store.remove("dataAccessor");
    EXPECT_FALSE(store.get("dataAccessor").has_value());
    store.clear();
    EXPECT_TRUE(store.keys().empty());
}
