/*
 * Feeds page dictionaries to a Configuration and reads the getters back: defaults, flags drawn
 * from the event list, locale choice and the printed form. A dictionary changes only the fields
 * for which it holds a usable value, so table cases each build their own object and carry nothing
 * over. Where one object is initialized twice, the test is about what the second call keeps or
 * replaces.
 */
#include "core/saldor/Configuration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"

using core::saldor::Configuration;
using platform::data::Dict;
using platform::data::Value;

TEST(SaldorConfiguration, DefaultsAreThoseOfADeviceWithoutPage) {
    // A null value and an empty dictionary must both leave the defaults in place, so a caller
    // without a page can pass either one.
    for (const Value& dictionary : {Value(), Value(Dict{})}) {
        Configuration c;
        c.initializeFrom(dictionary);
        EXPECT_EQ(c.language(), "en_US");
        EXPECT_EQ(c.callbackExpirationTime(), 2000u);
        EXPECT_EQ(c.gameSecret(), "");
        EXPECT_TRUE(c.gameEvents().empty());
        EXPECT_TRUE(c.isShowGameEnd());
        EXPECT_EQ(c.saldorName(), "default_saldor_name");
        EXPECT_FALSE(c.deviceType().has_value());
        EXPECT_FALSE(c.gameName().has_value());
        EXPECT_FALSE(c.saldorWithGameProtocol());
        EXPECT_FALSE(c.saldorWithRegistration() || c.userIsRegistered() || c.isData() || c.isStore());
        // The input is kept beside the fields read from it and must compare equal to whichever
        // form went in.
        EXPECT_EQ(c.sourceDictionary(), dictionary);
    }
}

// The event text is percent-decoded, split at commas, and each word is compared exactly, without
// trimming. "%75ser" decodes to "user" and sets the user flag; ",user," splits into "", "user" and
// "", where the empty words set nothing.
TEST(SaldorConfiguration, EventWordsGiveTheFlags) {
    struct Case {
        std::string events;
        bool signIn, user, data, store;
    };
    for (const Case& c : std::vector<Case>{
             {"user%2Cdata", false, true, true, false},   // the escaped comma decodes before the split
             {"user, data", false, true, false, false},   // " data" is not "data"
             {"sign_in,user,data,store", true, true, true, true},
             {"User,DATA", false, false, false, false},   // case matters
             {"store", false, false, false, true},
             {"%75ser", false, true, false, false},
             {",user,", false, true, false, false},
         }) {
        Configuration conf;
        conf.initializeFrom(Value::map({{"events", c.events}}));
        EXPECT_EQ(conf.saldorWithRegistration(), c.signIn) << c.events;
        EXPECT_EQ(conf.userIsRegistered(), c.user) << c.events;
        EXPECT_EQ(conf.isData(), c.data) << c.events;
        EXPECT_EQ(conf.isStore(), c.store) << c.events;
    }
    // Empty words stay in the list, so two commas give three entries and positions follow the
    // text.
    Configuration conf;
    conf.initializeFrom(Value::map({{"events", "user,,data"}}));
    EXPECT_EQ(conf.gameEvents(), (std::vector<std::string>{"user", "", "data"}));
}

// The flag starts as true. Non-empty text other than "true" turns it off, while null and "" pass
// only because they leave that default alone.
TEST(SaldorConfiguration, ShowGameEndIsTrueOnlyForTheWordTrue) {
    struct Case {
        Value value;
        bool expected;
    };
    for (const Case& c : std::vector<Case>{{"true", true}, {"false", false}, {"yes", false}, {"TRUE", false},
                                           {"", true} /* empty: left as it was */, {Value(), true}, {Value(true), true}}) {
        Configuration conf;
        conf.initializeFrom(Value::map({{"show_game_end", c.value}}));
        EXPECT_EQ(conf.isShowGameEnd(), c.expected) << c.value.dump();
    }
}

TEST(SaldorConfiguration, PageKeysAreTakenAsTheyStandAndEmptyOnesLeaveTheField) {
    Configuration conf;
    conf.initializeFrom(Value::map({{"events", "user"},
                                    {"play_id", "p%201"},
                                    {"device_type", "desktop"},
                                    {"saldor_name", "zintaro"},
                                    {"user_id", "42"},
                                    {"user_name", "Ann"},
                                    {"game_name", "Zintaro"},
                                    {"unknown", "x"}}));
    EXPECT_EQ(conf.playId(), "p%201");  // no decoding outside "events"
    EXPECT_EQ(conf.deviceType(), "desktop");
    EXPECT_EQ(conf.saldorName(), "zintaro");
    EXPECT_EQ(conf.userId(), "42");
    EXPECT_EQ(conf.userName(), "Ann");
    EXPECT_EQ(conf.gameName(), "Zintaro");
    // A second dictionary without "events" and with empty values keeps the earlier fields.
    conf.initializeFrom(Value::map({{"play_id", ""}, {"locale", ""}, {"user_name", Value()}}));
    // The flags come from the first dictionary's events. Without that key the second call must not
    // recompute them to false.
    EXPECT_TRUE(conf.userIsRegistered());
    EXPECT_EQ(conf.playId(), "p%201");
    EXPECT_EQ(conf.language(), "en_US");
    EXPECT_EQ(conf.userName(), "Ann");
    // Unlike the fields, the source dictionary is replaced by each call: it shows the raw "" while
    // playId() still gives "p%201".
    EXPECT_EQ(conf.sourceDictionary()["play_id"], Value(""));
}

// An exact match, with either separator, is stored with an underscore. Otherwise a supported
// locale of the same language is taken, and failing that the default. Both fallbacks are logged,
// so "de_AT" logs even though it ends as German.
TEST(SaldorConfiguration, APageLocaleBecomesASupportedLocale) {
    struct Case {
        std::string page, language;
        bool logged;
    };
    for (const Case& c : std::vector<Case>{
             {"de_DE", "de_DE", false},   // shown as de-DE
             {"fr-FR", "fr_FR", false},
             {"de_AT", "de_DE", true},   // a supported language, an unlisted country
             {"pt_BR", "en_US", true},   // an unsupported language
             {"en", "en_US", true},      // not a locale
             {"de_DE_x", "en_US", true},
             {"../../etc", "en_US", true},
             {"de_D\xC3\x89", "en_US", true},
             {"de_de", "de_DE", true},   // case matters: "de" is listed, "de" as a country is not
         }) {
        // The capture must exist before initializeFrom to see its message, and a new one per case
        // keeps earlier messages out.
        platform::log::Capture log;
        Configuration conf;
        conf.initializeFrom(Value::map({{"locale", c.page}}));
        EXPECT_EQ(conf.language(), c.language) << c.page;
        EXPECT_EQ(log.contains("is not a supported locale"), c.logged) << c.page;
    }
    Configuration narrow;
    // Blanks and line breaks around the list entries are dropped, and the second argument is the
    // fallback. "en_US" matches no entry here, so the language becomes es_ES instead of staying at
    // the earlier es_MX.
    narrow.setSupportedLocales(" es-ES ,\n es-MX", "es-ES");
    narrow.initializeFrom(Value::map({{"locale", "es_MX"}}));
    EXPECT_EQ(narrow.language(), "es_MX");
    narrow.initializeFrom(Value::map({{"locale", "en_US"}}));
    EXPECT_EQ(narrow.language(), "es_ES");
}

// The first check alone would also pass on an empty text, so the other two make sure that the
// marker and an ordinary field are really printed.
TEST(SaldorConfiguration, TextFormNeverShowsTheGameSecret) {
    Configuration conf;
    conf.setGameSecret("s3cr3t-value");
    const std::string text = conf.toString();
    EXPECT_EQ(text.find("s3cr3t-value"), std::string::npos);
    EXPECT_NE(text.find("gameSecret: (set)"), std::string::npos);
    EXPECT_NE(text.find("language: en_US"), std::string::npos);
}
