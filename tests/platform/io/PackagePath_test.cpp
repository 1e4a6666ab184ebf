/*
 * Checks which package paths are refused, with a message quoting the path, and how accepted ones
 * are joined to the root.
 */
#include <gtest/gtest.h>

#include "platform/io/PackagePath.h"

using platform::io::PackagePath;

TEST(PackagePathTest, RefusesAbsolutePathsAndEveryDotDotPart) {
    // "a/../b" would stay inside the root but is refused as well: the rule looks at the parts, not
    // at where they lead.
    for (const char* bad : {"../x", "/etc/passwd", "..", "a/..", "assets/../../x", "a/../b", "assets/..//x", ""}) {
        auto why = PackagePath::refusal(bad);
        ASSERT_TRUE(why.has_value()) << bad;
        EXPECT_NE(why->find(std::string("'") + bad + "'"), std::string::npos) << *why;
    }
    EXPECT_FALSE(PackagePath::resolve("/pkg", "../x").has_value());
}

TEST(PackagePathTest, AcceptsRelativeNamesInsideTheRoot) {
    // Only a part of exactly two dots is refused; other names containing dots are ordinary.
    for (const char* good : {"assets/config/levels.xml", "./a", "a//b", "...", "..a", "a..", "a/.../b"})
        EXPECT_FALSE(PackagePath::refusal(good).has_value()) << good;
    EXPECT_EQ(PackagePath::resolve("/pkg", "./assets//config/levels.xml")->string(), "/pkg/assets/config/levels.xml");
}
