/*
 * Launch parameters are loaded into a fresh object and read back by name. The parameter "params"
 * is itself a list of name=value pairs, and these take precedence over parameters of the same
 * name. Later writes go through two calls, one that fills gaps and one that replaces.
 */
#include "core/data/LaunchVars.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/data/LaunchVarsConstants.h"

using core::data::LaunchParameters;
using core::data::LaunchVars;

namespace {
// An empty optional stands for "no value", which is kept apart from an empty text.
struct Expect {
    const char* name;
    std::optional<std::string> value;
};
LaunchParameters table(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    LaunchParameters p;
    for (const auto& [n, v] : pairs) p.set(n, v);
    return p;
}
struct Case {
    const char* title;
    LaunchParameters given;
    std::vector<Expect> expect;
};
}  // namespace

TEST(LaunchVars, OverridePairsOfParams) {
    // "a=1=2" splits into three parts, of which the third is ignored; "c" has no value part and is
    // skipped; "=x" is stored under the empty name. An empty pair value does not hide the
    // parameter, so "a=" still yields 9.
    const std::vector<Case> cases{
        {"two pairs", table({{"params", "a=1,b=2"}}), {{"a", "1"}, {"b", "2"}}},
        {"extra parts dropped, no '=' skipped, empty name kept",
         table({{"params", "a=1=2,c,=x"}}),
         {{"a", "1"}, {"c", std::nullopt}, {"", "x"}}},
        {"later pair wins", table({{"params", "a=1,a=2"}}), {{"a", "2"}}},
        {"pair overrides parameter", table({{"a", "9"}, {"params", "a=1"}}), {{"a", "1"}}},
        {"empty pair value falls back", table({{"a", "9"}, {"params", "a="}}), {{"a", "9"}}},
        {"blanks kept", table({{"params", " a = 1 "}}), {{" a ", " 1 "}, {"a", std::nullopt}}},
        {"no params", table({{"TelemetricsSessionKey", "k1"}}), {{"TelemetricsSessionKey", "k1"}, {"x", std::nullopt}}},
        {"empty parameter is no value", table({{"e", ""}}), {{"e", std::nullopt}}},
    };
    for (const Case& c : cases) {
        LaunchVars vars;
        vars.initialize(c.given);
        for (const Expect& e : c.expect) EXPECT_EQ(vars.getData(e.name), e.value) << c.title << ": " << e.name;
    }
}

TEST(LaunchVars, OverWriteUndefinedVarSetsOnlyOnce) {
    LaunchVars vars;
    vars.initialize(table({{"given", "g"}}));
    EXPECT_EQ(vars.getData("name"), std::nullopt);
    vars.overWriteUndefinedVar("name", "first");
    EXPECT_EQ(vars.getData("name"), "first");
    vars.overWriteUndefinedVar("name", "second");
    EXPECT_EQ(vars.getData("name"), "first");
    // A value given at launch counts as defined, so this call changes nothing, while setData()
    // below replaces it.
    vars.overWriteUndefinedVar("given", "other");
    EXPECT_EQ(vars.getData("given"), "g");
    vars.setData("given", "set");
    EXPECT_EQ(vars.getData("given"), "set");
    EXPECT_EQ(vars.getData(core::data::LaunchVarsConstants::TELEMETRICS_SESSION_KEY), std::nullopt);
}

TEST(LaunchVars, ToStringListsTheLaunchParameters) {
    LaunchVars vars;
    vars.initialize(table({{"a", "1"}, {"params", "b=2"}}));
    // The list shows the parameters as they were given: "params" appears whole, and its pair b=2
    // has no line of its own.
    EXPECT_EQ(vars.toString(), "   launch var : a  =  1\n   launch var : params  =  b=2\n");
    vars.destroy();
    EXPECT_EQ(vars.toString(), "");
    // destroy() empties the listed parameters, but pairs already taken from "params" can still be
    // read.
    EXPECT_EQ(vars.getData("b"), "2");
}
