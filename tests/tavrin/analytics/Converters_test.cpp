/*
 * Runs one fixed set of analytics operations through the web, mobile and Tapjoy converters and
 * compares the record text each writes into its payload. calls() holds the operations by name and
 * checkTable() runs them against a table of expected texts; each converter has its own table and
 * its own record key, gaEvent, gamEvent or tjEvent. The later tests chain the converters over one
 * payload and plug in Hook, which can replace the default record of a custom event. The arguments
 * in calls() are shared, so changing one can change the expected text in all three tables.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "tavrin/analytics/ga/GoogleAnalyticEventConverter.h"
#include "tavrin/analytics/gamobile/GAMEventConverter.h"
#include "tavrin/analytics/tapjoy/TapjoyEventConverter.h"

using namespace tavrin::analytics;
using platform::data::Value;
namespace model = tavrin::analytics::sdk::impl::model;

namespace {

using Call = std::function<Value(IAnalyticEventConverter&)>;

// The operations with the arguments every table below converts.
const std::map<std::string, Call>& calls() {
    // The map is built once, on the first call. The lambdas that need the item, price or
    // transaction capture the shared pointers by value, which keeps those objects alive after this
    // initializer has returned.
    static const std::map<std::string, Call> all = [] {
        // The key and the name differ on purpose, so a record shows which one it used: the tables
        // expect "coins" as the item in actions and names, while Tapjoy's inventory row carries
        // the key in param2.
        auto item = std::make_shared<model::ItemInfo>("zintaro_coinpack_01", "coins", "coins", 100);
        auto price = std::make_shared<model::PriceInfo>(0.99, 100);
        auto tx = std::make_shared<model::TransactionInfo>("p", "Qovarra", &model::TransactionResult::Success());
        std::map<std::string, Call> m;
        m["userIdentity"] = [](IAnalyticEventConverter& c) { return c.userIdentity("me", "Play", {}, 0); };
        m["beginSession"] = [](IAnalyticEventConverter& c) { return c.beginSession({}, 0); };
        m["endSession"] = [](IAnalyticEventConverter& c) { return c.endSession({}, 0); };
        m["beginGamePlay"] = [](IAnalyticEventConverter& c) {
            return c.beginGamePlay("g1", "3", false, std::string("Score"), std::nullopt, {}, 0);
        };
        m["pauseGamePlay"] = [](IAnalyticEventConverter& c) { return c.pauseGamePlay("g1", "3", 250, {}, 0); };
        m["resumeGamePlay"] = [](IAnalyticEventConverter& c) {
            return c.resumeGamePlay("g1", "3", std::string("Score"), std::string("sub"), {}, 0);
        };
        // This is the one operation given importance 1 instead of 0, which proves that the
        // argument reaches the record: each endGamePlay row ends in 1.
        m["endGamePlay"] = [](IAnalyticEventConverter& c) {
            return c.endGamePlay("g1", "3", 1200.5, model::EndState::Succeeded(), {}, 1);
        };
        // The 4 appears in none of the three records; the pageView rows hold the page name and,
        // where there is a value member, null.
        m["pageView"] = [](IAnalyticEventConverter& c) { return c.pageView("TitleScreen", std::nullopt, 4, {}, 0); };
        m["purchase"] = [=](IAnalyticEventConverter& c) { return c.purchase(tx, item, price, std::nullopt, {}, 0); };
        // The same item is passed in both item places, so these rows cannot tell which of the two
        // a converter reads.
        m["purchaseVirtual"] = [=](IAnalyticEventConverter& c) { return c.purchaseVirtual(tx, item, item, std::nullopt, {}, 0); };
        m["adImpression"] = [](IAnalyticEventConverter& c) { return c.adImpression("App", "Fullscreen", "OptIn", {}, 0); };
        m["adClick"] = [](IAnalyticEventConverter& c) { return c.adClick("App", "Fullscreen", "OptInAd", {}, 0); };
        m["customEvent"] = [](IAnalyticEventConverter& c) { return c.customEvent("ContentComplete", true, {}, 0); };
        m["inventoryUpdate"] = [=](IAnalyticEventConverter& c) { return c.inventoryUpdate(item, nullptr, {}, 0); };
        m["userGender"] = [](IAnalyticEventConverter& c) { return c.userGender(model::Gender::Male(), {}, 0); };
        // Milliseconds since 1970 in UTC: 643161600000 / 86400000 is exactly 7444 days, midnight
        // on 20 May 1990. The tables expect that day, so a conversion using a local time zone west
        // of UTC would give 19 May.
        m["userDateOfBirth"] = [](IAnalyticEventConverter& c) { return c.userDateOfBirth(643161600000, {}, 0); };
        m["userLocation"] = [](IAnalyticEventConverter& c) { return c.userLocation("Berlin", {}, 0); };
        m["userLocationByGPS"] = [](IAnalyticEventConverter& c) { return c.userLocationByGPS(52.5, 13.25, 3, {}, 0); };
        m["error"] = [](IAnalyticEventConverter& c) { return c.error("boom", nullptr, {}, 0); };
        m["awardEarned"] = [](IAnalyticEventConverter& c) { return c.awardEarned("star", {}, 0); };
        // No importance is passed here, and the tables expect 2, so the activity rows pin the
        // default.
        m["activity"] = [](IAnalyticEventConverter& c) { return c.activity({}); };
        return m;
    }();
    return all;
}

// Converts every operation and compares the text under the given key. Equal sizes together with
// at(), which throws on an unknown name, mean that the table and calls() hold exactly the same
// names; an operation added to calls() therefore needs a row in all three tables.
void checkTable(IAnalyticEventConverter& converter, const char* key, const std::map<std::string, std::string>& table) {
    ASSERT_EQ(table.size(), calls().size()) << "every operation has a row";
    for (const auto& [op, expected] : table) {
        // Names the operation in a failure message, since every row fails on the same line below.
        SCOPED_TRACE(op);
        Value payload = calls().at(op)(converter);
        // The record is stored in the payload as JSON text, not as a nested object. The comparison
        // is therefore exact down to the order of members, the spacing and the way numbers are
        // written.
        EXPECT_EQ(payload[key].str(), expected);
    }
}

TEST(WebConverter, MappingTable) {
    ga::GoogleAnalyticEventConverter c;
    // Builds the expected text, with label and value passed as one ready piece of JSON. For
    // example r("session", "endSession") gives
    // {"category":"session","action":"endSession","label":null,"value":null,"importance":0}.
    const auto r = [](const char* category, const char* action, const char* rest = R"("label":null,"value":null)",
                      int importance = 0) {
        return std::string(R"({"category":")") + category + R"(","action":")" + action + "\"," + rest +
               ",\"importance\":" + std::to_string(importance) + "}";
    };
    // The web record has no params member, so details such as the ad provider, the gender or the
    // coordinates are written into the action text. Only the item operations fill label and value,
    // with the quantity 100.
    checkTable(c, "gaEvent",
               {{"userIdentity", r("identy", "userIdenty")},
                {"beginSession", r("session", "beginSession")},
                {"endSession", r("session", "endSession")},
                {"beginGamePlay", r("gameplay", "beginGameplay")},
                {"pauseGamePlay", r("gameplay", "pauseGameplay")},
                {"resumeGamePlay", r("gameplay", "resumeGameplay")},
                {"endGamePlay", r("gameplay", "endGameplay", R"("label":null,"value":null)", 1)},
                {"pageView", r("pageView", "pageView TitleScreen")},
                {"purchase", r("purchase", "item=coins", R"("label":"quantity","value":100)")},
                {"purchaseVirtual", r("purchaseVirtual", "item=coins", R"("label":"quantity","value":100)")},
                {"adImpression", r("ad", "impression. adProvider=App")},
                {"adClick", r("ad", "click. adProvider=App")},
                {"customEvent", r("custom", "ContentComplete")},
                {"inventoryUpdate", r("inventory", "update. Item=coins", R"("label":"quantity","value":100)")},
                {"userGender", r("userInfo", "userGender=Male")},
                {"userDateOfBirth", r("userInfo", "userDateOfBirth=Sun May 20 1990")},
                {"userLocation", r("userInfo", "location=Berlin")},
                {"userLocationByGPS", r("userInfo", "locationByGPS. lat=52.5, long=13.25")},
                {"error", r("error", "message=boom")},
                {"awardEarned", r("award", "award=star")},
                {"activity", r("activity", "activity", R"("label":null,"value":null)", 2)}});
}

TEST(MobileConverter, MappingTable) {
    gamobile::GAMEventConverter c;
    // Here params is raw JSON as well, so a row passes either an object or the word null. It comes
    // after importance in the text, although it comes before it in the argument list.
    const auto r = [](const char* category, const char* action, const char* labelValue, const char* params,
                      int importance = 0) {
        return std::string(R"({"category":")") + category + R"(","action":")" + action + "\"," + labelValue +
               ",\"importance\":" + std::to_string(importance) + ",\"params\":" + params + "}";
    };
    // Some mobile records leave the value null and others write 0. The two pieces keep that
    // difference visible, because the texts must match exactly.
    const char* none = R"("label":null,"value":null)";
    const char* zero = R"("label":null,"value":0)";
    // Arguments can be dropped on the way: resumeGamePlay is called with the sub mode "sub", but
    // its params stop at gameMode. beginGamePlay does keep gameSubMode and writes null when none
    // is given. The purchase row puts price, currency and quantity in params, while
    // purchaseVirtual also repeats the quantity as label and value.
    checkTable(c, "gamEvent",
               {{"userIdentity", r("identy", "userIdenty", zero, R"({"identity":"me","identityProvider":"Play"})")},
                {"beginSession", r("session", "beginSession", none, "null")},
                {"endSession", r("session", "endSession", none, "null")},
                {"beginGamePlay", r("gameplay", "beginGameplay", zero,
                                    R"({"gamePlayId":"g1","level":"3","gameMode":"Score","gameSubMode":null})")},
                {"pauseGamePlay", r("gameplay", "pauseGameplay", zero, R"({"gamePlayId":"g1","level":"3","score":250})")},
                {"resumeGamePlay", r("gameplay", "resumeGameplay", zero, R"({"gamePlayId":"g1","level":"3","gameMode":"Score"})")},
                {"endGamePlay", r("gameplay", "endGameplay", zero,
                                  R"({"gamePlayId":"g1","level":"3","score":1200.5,"endState":"Succeeded"})", 1)},
                {"pageView", r("pageView", "TitleScreen", none, "null")},
                {"purchase", r("purchase", "coins", none, R"({"price":0.99,"currencyCode":"USD","quantity":100})")},
                {"purchaseVirtual", r("purchaseVirtual", "coins", R"("label":"quantity","value":100)",
                                      R"({"name":"coins","quantity":100,"type":"coins"})")},
                {"adImpression", r("ad", "impression. adProvider=App", R"("label":"Fullscreen","value":0)", "null")},
                {"adClick", r("ad", "click. adProvider=App", R"("label":"Fullscreen","value":0)", "null")},
                {"customEvent", r("custom", "ContentComplete", none, "null")},
                {"inventoryUpdate", r("inventory", "update. Item=coins", R"("label":"quantity","value":100)",
                                      R"({"name":"coins","quantity":100})")},
                {"userGender", r("userInfo", "userGender=Male", R"("label":"Male","value":0)", "null")},
                {"userDateOfBirth", r("userInfo", "userDateOfBirth=Sun May 20 1990",
                                      R"("label":"Sun May 20 1990 00:00:00 GMT+0000","value":0)", "null")},
                {"userLocation", r("userInfo", "location=Berlin", R"("label":"Berlin","value":0)", "null")},
                {"userLocationByGPS", r("userInfo", "locationByGPS", zero, R"({"latitude":52.5,"longitude":13.25})")},
                {"error", r("error", "message=boom", none, "null")},
                {"awardEarned", r("award", "award=star", none, "null")},
                {"activity", r("activity", "activity", none, "null", 2)}});
}

TEST(TapjoyConverter, MappingTable) {
    tapjoy::TapjoyEventConverter c;
    // The name comes before the category here, the reverse of the other two tables. Parameters are
    // inserted as raw JSON, so a text needs its own quotes, as in R"("me")", and a bare null means
    // that it is absent.
    const auto r = [](const char* name, const char* category, const char* p1 = "null", const char* p2 = "null",
                      const char* values = "null", int importance = 0) {
        return std::string(R"({"name":")") + name + R"(","category":")" + category + R"(","param1":)" + p1 +
               ",\"param2\":" + p2 + ",\"values\":" + values + ",\"importance\":" + std::to_string(importance) + "}";
    };
    // Numbers and flags become text in this record: the score 250 is "250", the price is "0.99"
    // and the false given to beginGamePlay is "false". With only two parameters some arguments are
    // left out; endGamePlay sends the level and the end state but not the score 1200.5.
    checkTable(c, "tjEvent",
               {{"userIdentity", r("userIdenty", "identy", R"("me")", R"("Play")")},
                {"beginSession", r("beginSession", "session")},
                {"endSession", r("endSession", "session")},
                {"beginGamePlay", r("beginGameplay", "gameplay", R"("3")", R"("false")")},
                {"pauseGamePlay", r("pauseGameplay", "gameplay", R"("3")", R"("250")")},
                {"resumeGamePlay", r("resumeGameplay", "gameplay", R"("3")", R"("Score")")},
                {"endGamePlay", r("endGameplay", "gameplay", R"("3")", R"("Succeeded")", "null", 1)},
                {"pageView", r("pageView TitleScreen", "pageView")},
                {"purchase", r("coins", "purchase", R"("0.99")", R"("USD")", R"("quantity=100")")},
                {"purchaseVirtual", r("coins", "purchaseVirtual", R"("quantity=100")")},
                {"adImpression", r("impression. adProvider=App", "ad", R"("Fullscreen")", R"("OptIn")")},
                {"adClick", r("click. adProvider=App", "ad", R"("Fullscreen")", R"("OptInAd")")},
                {"customEvent", r("ContentComplete", "custom")},
                {"inventoryUpdate", r("update. Item=coins", "inventory", R"("quantity=100")", R"("zintaro_coinpack_01")")},
                {"userGender", r("userGender=Male", "userInfo", R"("Male")")},
                {"userDateOfBirth", r("userDateOfBirth=Sun May 20 1990", "userInfo", R"("Sun May 20 1990 00:00:00 GMT+0000")")},
                {"userLocation", r("location=Berlin", "userInfo", R"("Berlin")")},
                {"userLocationByGPS", r("locationByGPS", "userInfo", R"("52.5")", R"("13.25")")},
                {"error", r("message=boom", "error")},
                {"awardEarned", r("award=star", "award")},
                {"activity", r("activity", "activity", "null", "null", "null", 2)}});
}

TEST(Converters, PayloadsFlagsAndTheOrderOfTheChain) {
    ga::GoogleAnalyticEventConverter web;
    gamobile::GAMEventConverter mobile;
    tapjoy::TapjoyEventConverter tj;
    // Without a payload each makes one holding only its key (and its flags).
    const struct {
        const char* op;
        IAnalyticEventConverter* converter;
        std::vector<std::string> keys;
    } fresh[] = {
        {"beginSession", &web, {"gaEvent"}},
        {"purchase", &web, {"gaEvent"}},
        {"purchase", &mobile, {"isPurchase", "gamEvent"}},
        {"pageView", &mobile, {"isPageView", "gamEvent"}},
        {"purchase", &tj, {"isPurchase", "tjEvent"}},
        {"pageView", &tj, {"tjEvent"}},
        {"purchaseVirtual", &mobile, {"gamEvent"}},
    };
    for (const auto& f : fresh) {
        Value p = calls().at(f.op)(*f.converter);
        std::vector<std::string> keys;
        // The keys are gathered in the payload's own order, so the flag must come before the
        // record: "isPurchase" is expected ahead of "gamEvent", which alphabetical order would
        // reverse.
        for (const auto& [k, v] : p.asMap()) keys.push_back(k);
        EXPECT_EQ(keys, f.keys) << f.op;
    }
    // A given payload keeps its members; the record key is replaced; all three write into one object.
    auto item = std::make_shared<model::ItemInfo>("k", "coins", "coins", 1);
    auto price = std::make_shared<model::PriceInfo>(0.99, 1);
    // "gamEvent" starts with a stale value to show that the mobile converter overwrites it, while
    // "RefSource" belongs to no converter and must survive all three.
    Value p = Value::map({{"RefSource", "page"}, {"gamEvent", "old"}});
    // The payload is moved into each call and taken back from its result, so each converter works
    // on what the one before it left. The mobile converter runs last, so the stale record also has
    // to get past the other two.
    for (IAnalyticEventConverter* c : std::initializer_list<IAnalyticEventConverter*>{&web, &tj, &mobile})
        p = c->purchase(nullptr, item, price, std::nullopt, std::move(p), 0);
    EXPECT_EQ(p["RefSource"].str(), "page");
    EXPECT_NE(p["gamEvent"].str(), "old");
    for (const char* k : {"gaEvent", "tjEvent", "gamEvent", "isPurchase"}) EXPECT_TRUE(p.has(k)) << k;
    // Tapjoy and mobile both write this flag; the second write must leave a plain true.
    EXPECT_EQ(p["isPurchase"], Value(true));
}

// A custom event converter that the test scripts: it notes every request in asked and answers with
// whatever make builds. While make is empty it returns null, which tells the caller to keep its
// default record.
class Hook : public ICustomEventConverter {
public:
    std::function<std::shared_ptr<CustomEventConversion>()> make;
    std::vector<std::string> asked;
    std::shared_ptr<CustomEventConversion> convertCustomEvent(const std::string& eventName, const std::string& category,
                                                              const Value& payload, const std::string& providerId) override {
        // Joins the arguments into one line, such as "Shop/custom/Tapjoy/0". The last part is the
        // payload's size; 0 shows that the hook is asked before the converter adds its own flag or
        // record.
        asked.push_back(eventName + "/" + category + "/" + providerId + "/" + std::to_string(payload.size()));
        return make ? make() : nullptr;
    }
};

TEST(Converters, CustomEventConversions) {
    auto hook = std::make_shared<Hook>();
    ga::GoogleAnalyticEventConverter web;
    gamobile::GAMEventConverter mobile;
    tapjoy::TapjoyEventConverter tj;
    // All three converters share one hook, so asked lists their requests in call order and back()
    // is the latest.
    for (IAnalyticEventConverter* c : std::initializer_list<IAnalyticEventConverter*>{&web, &mobile, &tj})
        c->setCustomEventConverter(hook);
    // Parses the record text back into a value, so the checks below can look at single members
    // instead of the whole text.
    auto run = [&](IAnalyticEventConverter& c, const char* key) {
        return Value::parse(c.customEvent("Shop", true, {}, 0)[key].str());
    };
    // A hook that gives nothing: the default record.
    EXPECT_EQ(run(web, "gaEvent")["action"].str(), "Shop");
    EXPECT_EQ(hook->asked.back(), "Shop/custom/GoogleAnalytic/0");
    // The same parameters are read differently. For {"T", 5} and {"U", 7} the web record takes the
    // first text as label and the second number as value, "T"/7, mobile lists the texts as param0
    // and param1, and Tapjoy sends both texts. With {"T", 5} alone the web value stays null: the 5
    // is not used.
    const struct {
        std::vector<std::pair<std::string, double>> params;
        const char* web;
        const char* mobileParams;
        const char* tapjoy;
    } cases[] = {
        {{}, R"(null/null)", "{}", R"(null/null)"},
        {{{"T", 5}}, R"("T"/null)", R"({"param0":"T"})", R"("T"/null)"},
        {{{"T", 5}, {"U", 7}}, R"("T"/7)", R"({"param0":"T","param1":"U"})", R"("T"/"U")"},
    };
    for (const auto& c : cases) {
        // Set anew for each case, so every conversion in this round gets a fresh object holding
        // this case's parameters.
        hook->make = [&] {
            auto conv = std::make_shared<CustomEventConversion>("Bought", "purchase");
            for (const auto& [t, n] : c.params) conv->addEventParam(t, n);
            return conv;
        };
        Value w = run(web, "gaEvent");
        EXPECT_EQ(w["category"].str(), "purchase");
        EXPECT_EQ(w["label"].dump() + "/" + w["value"].dump(), c.web);
        // Called directly and not through run(), because isPurchase lies in the payload beside the
        // record. The flag follows from the category "purchase" that the hook returned, as the
        // event itself was a plain "Shop".
        Value m = mobile.customEvent("Shop", true, {}, 0);
        EXPECT_EQ(Value::parse(m["gamEvent"].str())["params"].dump(), c.mobileParams);
        EXPECT_TRUE(m.has("isPurchase"));
        Value t = run(tj, "tjEvent");
        EXPECT_EQ(t["param1"].dump() + "/" + t["param2"].dump(), c.tapjoy);
    }
    EXPECT_EQ(hook->asked.back(), "Shop/custom/Tapjoy/0");
    // Made from a text alone, the parameter must report that it holds no number.
    CustomEventConversionParam textOnly("x");
    EXPECT_FALSE(textOnly.isNumber());
    EXPECT_EQ(textOnly.valueAsString(), "x");
}

}  // namespace
