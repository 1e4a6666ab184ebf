/*
 * Checks the localisation manager against string tables served by a test network, and the
 * substitution of tags in texts. A fixture wires the manager to a file manager, a resource manager
 * and an event bus, and counts the events it sends. Most tests follow one order: serve the tables,
 * make a manager, load, then ask for texts. The order matters, because texts cannot be asked for
 * before the load, and a table that was not served counts as a failed one.
 */
#include <gtest/gtest.h>

#include "core/assets/AssetsTestSupport.h"
#include "core/assets/resourceManager/ResourceManager.h"
#include "core/assets/fileManager/FileManager.h"
#include "core/eventbus/EventBusProxy.h"
#include "core/localization/LocalizationManager.h"
#include "core/localization/util/SubstitutionManager.h"
#include "platform/log/Log.h"

using core::localization::LocalizationManager;
using core::localization::util::SubstitutionManager;
using platform::events::Event;

namespace {

// Builds a string table. Ids and texts go in without escaping, so a row must already be valid
// inside XML. With declaration set, the XML header and an unused namespace are added, to show that
// such a file reads the same.
std::string table(std::initializer_list<std::pair<const char*, const char*>> rows, bool declaration = false) {
    std::string xml = declaration ? "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Strings xmlns:x=\"urn:x\">" : "<Strings>";
    for (auto& [id, text] : rows) xml += std::string("<String id=\"") + id + "\">" + text + "</String>";
    return xml + "</Strings>";
}

// Members are built from top to bottom and destroyed in reverse, so the manager goes before the
// bus and the resources whose addresses it was given.
struct LocaleFixture : ::testing::Test {
    assets_test::LoopScope loop;
    core::assets::fileManager::FileManager files;
    core::assets::resourceManager::ResourceManager resources{&files};
    core::eventbus::EventBusProxy bus{static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr};
    std::unique_ptr<LocalizationManager> manager;
    int completes = 0, errors = 0;
    std::vector<std::string> changes;

    void SetUp() override {
        files.initialize();
        resources.initialize();
        // Completion is listened for on the manager's topic, while errors and changes are listened
        // for without one.
        bus.addEventListener("complete", [this](Event&) { ++completes; }, LocalizationManager::MANAGER_TOPIC);
        bus.addEventListener("error", [this](Event&) { ++errors; });
        bus.addEventListener("change", [this](Event& e) {
            changes.push_back(e.data()["oldLanguage"].str() + ">" + e.data()["newLanguage"].str());
        });
    }
    // The base has no slash at its end here because the path adds one; make() is given the form
    // with the slash.
    void serve(const std::string& locale, const std::string& xml, const std::string& base = "assets") {
        loop.net.serve(base + "/data/locale/" + locale + "/strings.xml", xml);
    }
    LocalizationManager& make(const std::string& locales, const std::string& base = "assets/",
                              const std::string& defaultLocale = "en-US") {
        // A second call destroys the previous manager, so references from an earlier call must not
        // be used after it. If the constructor throws, the previous one stays.
        manager = std::make_unique<LocalizationManager>(&bus, &resources, base, locales, defaultLocale);
        return *manager;
    }
    // Loads the tables and lets every retry run out.
    void load() {
        manager->init();
        loop.advance(20000, 100);
    }
};

}  // namespace

// Resolution tries the exact locale, then another country of the same language, then the default:
// de-AT gives de-DE, and pt-BR gives en-US.
TEST_F(LocaleFixture, CurrentLanguageResolvesAgainstTheSupportedLocales) {
    serve("en-US", table({{"a", "A"}}));
    serve("de-DE", table({{"a", "A de"}}, true));
    auto& m = make("en-US, de-DE");
    load();
    struct Row {
        const char* asked;
        const char* current;
    } rows[] = {{"de-AT", "de-DE"}, {"pt-BR", "en-US"}, {"de-DE", "de-DE"}, {"en-US", "en-US"}};
    for (auto& r : rows) {
        m.setCurrentLanguage(r.asked);
        EXPECT_EQ(m.currentLanguage(), r.current) << r.asked;
    }
    // The manager starts at en-US and each of the four requests moves it, so there are four
    // entries. They name the resolved locale, not the one asked for.
    EXPECT_EQ(changes, (std::vector<std::string>{"en-US>de-DE", "de-DE>en-US", "en-US>de-DE", "de-DE>en-US"}));
    m.setCurrentLanguage("en-US");
    EXPECT_EQ(changes.size(), 4u) << "the current locale again announces nothing";
    // Both malformed forms throw: an underscore in place of the hyphen, and a third part.
    EXPECT_THROW(m.setCurrentLanguage("en_US"), std::exception);
    EXPECT_THROW(make("en-US-x"), std::exception);
}

// Each locale without the text logs one line, so the number of lines tells how many were tried in
// vain.
TEST_F(LocaleFixture, MissingTextsFallBackToTheCurrentThenTheDefaultLocaleOnce) {
    serve("en-US", table({{"a", "A en"}, {"onlyEn", "only"}}));
    serve("de-DE", table({{"a", "A de"}, {"empty", ""}}));
    serve("fr-FR", table({{"a", "A fr"}}));
    auto& m = make("en-US,de-DE,fr-FR");
    load();
    platform::log::Capture log;
    // de-DE lacks the id and logs one miss; en-US, both current and default here, then has the
    // text.
    EXPECT_EQ(m.getString("onlyEn", std::string("de-DE")), "only");
    EXPECT_EQ(log.count("Cannot find data for language"), 1u);
    EXPECT_TRUE(log.contains("localization,Cannot find data for language,de-DE,with string id,onlyEn"));
    log.clear();
    // With fr-FR as the current language the same question misses in de-DE and fr-FR before en-US
    // answers, hence two lines.
    m.setCurrentLanguage("fr-FR");
    EXPECT_EQ(m.getString("onlyEn", std::string("de-DE")), "only") << "asked, current, then default";
    EXPECT_EQ(log.count("Cannot find data for language"), 2u);
    log.clear();
    // Tries fr-FR and then en-US, two misses, and stops. The blank entry in de-DE plays no part,
    // as that locale was not asked.
    EXPECT_EQ(m.getString("empty"), std::nullopt) << "no locale has a text: null, never endless";
    EXPECT_EQ(log.count("Cannot find data for language"), 2u);
    log.clear();
    // This id is in none of the tables and gets a different message, which names the id alone.
    EXPECT_EQ(m.getString("goal"), std::nullopt);
    EXPECT_TRUE(log.contains("localization,Cannot find string id,goal"));
}

TEST_F(LocaleFixture, SubstitutionOnRequestOnly) {
    // One text covers the cases: a defined tag twice, an undefined one, a doubled separator, and a
    // name with a hyphen that cannot be a tag.
    serve("en-US", table({{"t", "%who% and %who%, %nobody% at 50%% %a-b%"}}));
    auto& m = make("en-US");
    load();
    m.defineSubstitution("who", "Ann");
    EXPECT_EQ(m.getString("t", std::nullopt, true), "Ann and Ann, %nobody% at 50%% %a-b%");
    EXPECT_EQ(m.getString("t"), "%who% and %who%, %nobody% at 50%% %a-b%");
    EXPECT_EQ(m.replacementSeparator(), "%");
}

TEST(Substitution, TagsAndSeparatorsAreTakenLiterally) {
    SubstitutionManager s;
    // A tag must not be empty or contain a blank, a separator or a hyphen. The message ends with
    // the refused tag as it was given.
    for (const char* bad : {"", "a b", "%%", "x-y"}) {
        try {
            s.defineSubstitution(bad, "v");
            ADD_FAILURE() << "accepted " << bad;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), std::string("SubstitutionManager: bad tag value: ") + bad);
        }
    }
    s.defineSubstitution("\\n", "\n");  // accepted, can never match a token
    s.defineSubstitution("n", "N");
    // The text holds a backslash and an n without separators around them, so it stays, while %n%
    // becomes N.
    EXPECT_EQ(s.process("a\\nb %n%"), "a\\nb N");
    // A separator with a meaning in regular expressions is matched as itself.
    s.setReplacementSeparator(".");
    // As a pattern the dot would also match the x on both sides of the second n; taken literally,
    // "xnx" stays.
    EXPECT_EQ(s.process(".n. xnx"), "N xnx");
    s.setReplacementSeparator("$");
    EXPECT_EQ(s.process("$n$ n"), "N n");
    s.setReplacementSeparator("{{");
    // A separator may be longer than one character, and the same text opens and closes a tag.
    // Single braces around n therefore do not count.
    EXPECT_EQ(s.process("{{n{{ {n{"), "N {n{");
    s.destroy();
    // The definitions made above no longer have an effect after destroy.
    EXPECT_EQ(s.process("{{n{{"), "{{n{{");
}

TEST_F(LocaleFixture, LocaleListsWithBlanksAndRepeatsLoadEachTableOnce) {
    serve("en-US", table({{"a", "A"}}));
    serve("de-DE", table({{"a", "A de"}}));
    // The list mixes blanks, a line break, a tab, a repeat and a trailing comma; the base ends in
    // two slashes, which must shrink to one in the paths.
    auto& m = make(" en-US ,\n de-DE,\tde-DE ,", "assets//");
    // The repeat stays in the list of countries, yet its table is requested a single time.
    EXPECT_EQ(m.supportedLocales().at("de"), (std::vector<std::string>{"DE", "DE"}));
    load();
    EXPECT_EQ(loop.net.count("assets/data/locale/de-DE/strings.xml"), 1u);
    EXPECT_EQ(loop.net.count("assets/data/locale/en-US/strings.xml"), 1u);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(m.initialized());
    // A path is built for a locale outside the list too.
    EXPECT_EQ(m.tablePath("it-IT"), "assets/data/locale/it-IT/strings.xml");
}

TEST_F(LocaleFixture, TextsAreTrimmedUtf8AndTheLaterDuplicateWins) {
    // The first text has blanks, a line break and a tab around it, which are cut off. The id a2
    // occurs twice, to show which entry is kept.
    serve("en-US", table({{"a", "  \n Ünïcödé ✓ \t"}, {"a2", "first"}, {"a2", "second"}, {"nl", "Level\\nComplete!"}}));
    auto& m = make("en-US");
    EXPECT_THROW(m.getString("a"), std::exception) << "before the tables have loaded";
    load();
    EXPECT_EQ(m.getString("a"), "Ünïcödé ✓");
    EXPECT_EQ(m.getString("a2"), "second");
    EXPECT_EQ(m.getString("nl"), "Level\\nComplete!");
}

// es-ES is supported but not served. Its failure gives one error event, and the manager still
// completes because the default table has loaded.
TEST_F(LocaleFixture, AFailedOtherTableStillReportsReadyAndNamesTheFile) {
    platform::log::Capture log;
    serve("en-US", table({{"a", "A"}}));
    auto& m = make("en-US,es-ES");
    load();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(m.initialized());
    EXPECT_TRUE(log.contains("assets/data/locale/es-ES/strings.xml"));
    EXPECT_TRUE(log.contains("Can't find locale file"));
    // The table asked for is missing, so the text comes from en-US.
    EXPECT_EQ(m.getString("a", std::string("es-ES")), "A");
}

// The default locale is not in the supported list here, and its table is required all the same; a
// good de-DE table does not make up for it.
TEST_F(LocaleFixture, AFailedOrBrokenDefaultTableStopsWithAClearError) {
    for (bool broken : {false, true}) {
        platform::log::Capture log;
        // Both rounds share the fixture, so the counters and the served files of the first must be
        // cleared.
        completes = errors = 0;
        loop.net.scripts.clear();
        // Without this line the file is missing; with it the file arrives but breaks off inside a
        // closing tag. Both must end in the same error.
        if (broken) serve("en-US", "<Strings><String id=\"a\">A</Strin");
        serve("de-DE", table({{"a", "A de"}}));
        auto& m = make("de-DE", "assets/", "en-US");
        load();
        EXPECT_EQ(completes, 0) << broken;
        EXPECT_EQ(errors, 1) << broken;
        EXPECT_FALSE(m.initialized()) << broken;
        EXPECT_TRUE(log.contains("the default locale's string table could not be loaded (assets/data/locale/en-US/strings.xml)"))
            << broken;
    }
}

// Empty entries in the supported-locales list (a trailing comma, two commas
// together) are skipped; the entries around them load as usual.
TEST_F(LocaleFixture, EmptyEntriesInTheLocaleListAreSkipped) {
    struct Case {
        const char* list;
        std::vector<std::string> germanCountries;
    };
    // The countries are those expected under "de"; a list without a German entry gives none, as in
    // "en-US,".
    for (const Case& c : {Case{"en-US,", {}}, Case{"en-US,,de-DE", {"DE"}}, Case{",de-DE", {"DE"}}, Case{",", {}},
                          Case{"en-US, ,de-AT,", {"AT"}}}) {
        SCOPED_TRACE(c.list);
        serve("en-US", table({{"a", "A"}}));
        serve("de-DE", table({{"a", "A de"}}));
        serve("de-AT", table({{"a", "A at"}}));
        completes = 0;
        LocalizationManager* m = nullptr;
        ASSERT_NO_THROW(m = &make(c.list));
        auto supported = m->supportedLocales();
        EXPECT_EQ(supported.count("de") ? supported.at("de") : std::vector<std::string>{}, c.germanCountries);
        // The default en-US is supported even if the list leaves it out, as in ",", and it is not
        // doubled if the list names it.
        EXPECT_EQ(supported.at("en"), (std::vector<std::string>{"US"}));
        EXPECT_EQ(supported.count(""), 0u) << "no empty language";
        load();
        EXPECT_EQ(completes, 1);
        EXPECT_TRUE(m->initialized());
    }
}
