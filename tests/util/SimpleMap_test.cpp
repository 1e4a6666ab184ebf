/*
 * Pins down the map's key order, the results of put and remove, and what a lookup of an absent key
 * gives.
 */
#include "util/SimpleMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
std::vector<std::string> keysOf(const util::SimpleMap<int>& m) {
    std::vector<std::string> keys;
    for (int i = 0; i < m.getKeysCount(); ++i) keys.push_back(m.getKeyAt(i));
    return keys;
}
}  // namespace

TEST(SimpleMap, KeepsInsertionOrderAndReplacesInPlace) {
    util::SimpleMap<int> m;
    EXPECT_FALSE(m.put("a", 1));
    EXPECT_FALSE(m.put("b", 2));
    EXPECT_FALSE(m.put("c", 3));
    // put returns true when the key was already there; the value changes but "a" keeps index 0.
    EXPECT_TRUE(m.put("a", 10));
    EXPECT_EQ(keysOf(m), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(m.get("a"), 10);

    EXPECT_TRUE(m.remove("b"));
    EXPECT_EQ(keysOf(m), (std::vector<std::string>{"a", "c"}));
    // Removing "b" closes the gap: "c" moves from index 2 to 1 and is still found by key.
    EXPECT_EQ(m.getKeyAt(1), "c");
    EXPECT_EQ(m.get("c"), 3);

    EXPECT_FALSE(m.remove("missing"));
    EXPECT_EQ(m.getKeysCount(), 2);
    m.clear();
    EXPECT_EQ(m.getKeysCount(), 0);
}

TEST(SimpleMap, MissingKeyReadsEmptyAndKeysAreCaseSensitive) {
    util::SimpleMap<std::shared_ptr<int>> m;
    m.put("A", std::make_shared<int>(1));
    // An absent key reads as an empty value, here a null pointer, and adds no entry: the count
    // below is 2.
    EXPECT_EQ(m.get("a"), nullptr);
    EXPECT_EQ(m.get("nothing"), nullptr);
    ASSERT_NE(m.get("A"), nullptr);
    m.put("a", std::make_shared<int>(2));
    EXPECT_EQ(m.getKeysCount(), 2);
    EXPECT_EQ(*m.get("a"), 2);
}
