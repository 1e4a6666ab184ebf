// Every call of the catalogue made through its cluster operation: its path,
// HTTP method, flags, the parameters it sends after the hand-over in their
// order, and what it signs.
#include <gtest/gtest.h>

#include <functional>

#include "core/networking/NetworkManagerUtil.h"
#include "core/networking/NetworkTransport.h"
#include "core/networking/ServiceParams.h"
#include "core/networking/calls/AbstractPlatformNetworkCall.h"
#include "core/networking/calls/UserAuthenticateNetworkCall.h"
#include "core/networking/calls/UserDetailsGetListNetworkCall.h"
#include "core/networking/calls/UserDetailsSaveNetworkCall.h"
#include "core/networking/clusters/GameDataCluster.h"
#include "core/networking/clusters/InventoryCluster.h"
#include "core/networking/clusters/LeaderBoardCluster.h"
#include "core/networking/clusters/StoreCluster.h"
#include "core/networking/clusters/UserDataCluster.h"
#include "core/networking/services/ICommonService.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LoopQueue.h"

using namespace core::networking;
using namespace core::networking::calls;
using platform::data::List;
using platform::data::Value;

namespace {

// A common service that keeps the calls its clusters hand it.
class RecordingCommonService : public services::ICommonService {
public:
    // Each cluster is given this object as the service to hand its calls to, so a cluster
    // operation ends up in executeCall or batchCall below. The object has to stay where it is,
    // since the clusters refer to its address.
    RecordingCommonService() : _store(*this), _inventory(*this), _userData(*this), _leaderBoard(*this), _gameData(*this) {}
    void initialize(bool, double, std::shared_ptr<ServiceParams>) override {}
    // Keeps the call without handing service params to it, so a test calls setServiceParams itself
    // before it reads the parameters.
    void executeCall(const NetworkCallPtr& call) override { executed.push_back(call); }
    void batchCall(const NetworkCallPtr& call) override { batched.push_back(call); }
    void flushBatch(const CallBack&) override {}
    void invalidateSession() override {}
    bool ifBatchHasCalls() const override { return !batched.empty(); }
    void removeCallBack(const CallBack&) override {}
    bool enabled() const override { return true; }
    void destroy() override {}
    clusters::IStoreCluster& store() override { return _store; }
    clusters::IInventoryCluster& inventory() override { return _inventory; }
    clusters::IUserDataCluster& userData() override { return _userData; }
    clusters::ILeaderBoardCluster& leaderBoard() override { return _leaderBoard; }
    clusters::IGameDataCluster& gameData() override { return _gameData; }

    std::vector<NetworkCallPtr> executed, batched;

private:
    clusters::StoreCluster _store;
    clusters::InventoryCluster _inventory;
    clusters::UserDataCluster _userData;
    clusters::LeaderBoardCluster _leaderBoard;
    clusters::GameDataCluster _gameData;
};

// Gives a new object on each call, with a different value per key, so a parameter filled from the
// wrong key shows up in a comparison. The start time 1000 and the salt "salt" go into the expected
// signatures.
std::shared_ptr<ServiceParams> fullParams() {
    auto p = std::make_shared<ServiceParams>();
    for (const auto& [k, v] : std::vector<std::pair<const char*, const char*>>{
             {ServiceParams::SALDOR_KEY, "tenant"},
             {ServiceParams::USER_AUTH_TOKEN, "token"},
             {ServiceParams::AUTHORIZATION_KEY, "authkey"},
             {ServiceParams::GAME_KEY, "game"},
             {ServiceParams::LOGIN, "ann"},
             {ServiceParams::MD_5_SIGN, "salt"},
             {ServiceParams::START_SERVER_TIME, "1000"},
             {ServiceParams::FB_APP_ACCESSTOKEN, "fbtoken"},
             {ServiceParams::PRODUCT_PAGE_URL, "https://shop.example/p"},
             {ServiceParams::HOST_ID, "player"}})
        p->setData(k, v);
    return p;
}

using Names = std::vector<std::pair<std::string, Value>>;

// Copies the parameters in their stored order, so order is part of a comparison made with the
// result. A call that is not an AbstractNetworkCall gives an empty list, which then fails against
// a row that expects parameters.
Names paramsOf(INetworkCall& call) {
    auto* base = dynamic_cast<AbstractNetworkCall*>(&call);
    return base ? Names(base->params().begin(), base->params().end()) : Names{};
}

struct Row {
    std::string name;
    std::function<void(services::ICommonService&, bool batch)> op;
    std::string path, method;
    bool batchable, cached, deduplicated;
    // An optional argument left unset can stay in the list with a null value, as
    // discountTypeKeyList does for "buy"; a missing service value is dropped instead, as
    // MissingServiceKeysAreLeftOut checks.
    Names params;       // after the hand-over, in order ("ts" and "sign" left out)
    // Not every parameter is covered: saving saldor data signs key and value alone, even in the
    // rows that set an expiry, a referral or an access.
    List signedValues;  // what "sign" covers before ts; empty: the call is not signed there
};

}  // namespace

TEST(WebServiceClusters, EveryOperationBuildsItsCall) {
    // The hand-over adds this 500 to the start time 1000, hence the ts 1500. The calls are not
    // given the clock; they reach it through the main loop, so setMain has to come before the
    // hand-over.
    platform::runtime::ManualClock clock(500);
    platform::runtime::LoopQueue loop(&clock);
    platform::runtime::LoopQueue::setMain(&loop);
    const std::string ts = "1500";  // "startServerTime" plus the app clock at the hand-over
    using T = std::optional<std::string>;
    // Some rows pin a conversion. The keys a and b become "a,b", and missing keys the empty text;
    // an unset user becomes the login "ann"; an empty division becomes "default". The page
    // purchase percent-encodes its keys, so "pack 1" becomes pack%201 and "sale&1" becomes
    // sale%261, which keeps the & from starting a new query parameter. Its arguments 2, 1 and 3
    // end up as quantity, quantityMin and quantityMax.
    const std::vector<Row> rows = {
        {"units by category",
         [](auto& s, bool b) { s.store().callPurchasableUnitGetListByCategoryKey(b, "cat", true, "free"); },
         "PurchasableUnit/GetListByCategoryKey", "GET", true, true, true,
         {{"categoryKey", "cat"}, {"recursive", true}, {"isFreeFilter", "free"}, {"externalGameId", "game"}}, {}},
        {"units by keys", [](auto& s, bool b) { s.store().callPurchasableUnitGetList(b, std::vector<std::string>{"a", "b"}); },
         "PurchasableUnit/GetList", "POST", true, true, true, {{"keys", "a,b"}}, {}},
        {"units without keys", [](auto& s, bool b) { s.store().callPurchasableUnitGetList(b, std::nullopt); },
         "PurchasableUnit/GetList", "POST", true, true, true, {{"keys", ""}}, {}},
        {"buy", [](auto& s, bool b) { s.store().callStoreBuy(b, "a,2,x;", "card", 99, "buy", "first"); }, "Store/Buy", "POST",
         false, false, false,
         {{"keyQuantitySaleKeyList", "a,2,x;"}, {"paymentKey", "card"}, {"totalPrice", 99}, {"transactionType", "buy"},
          {"transactionComment", "first"}, {"discountTypeKeyList", Value()}, {"userSessionKey", "token"}},
         {}},
        {"free", [](auto& s, bool b) { s.store().callStoreGetFree(b, "a,1;", "gift", "c"); }, "Store/GetFree", "POST", false,
         true, true,
         {{"keyAndQuantityList", "a,1;"}, {"transactionType", "gift"}, {"transactionComment", "c"}, {"userSessionKey", "token"}},
         {}},
        {"unit", [](auto& s, bool b) { s.store().callPurchasableUnitGetNetworkCall(b, "k"); }, "PurchasableUnit/Get", "GET",
         true, true, true, {{"key", "k"}}, {}},
        {"page purchase", [](auto& s, bool) { s.store().callPurchaseItem("pack 1", "sale&1", nullptr, 2, "t", "c", 1, 3, "pp", "de_DE"); },
         "purchaseItem", "POST", false, false, false,
         {{"product", "https://shop.example/p?Key=pack%201&SaleKey=sale%261&userLocale=de_DE"},
          {"quantity", 2}, {"quantityMin", 1}, {"quantityMax", 3}},
         {}},
        {"inventory", [](auto& s, bool b) { s.inventory().callUserInventoryGetAll(b, "bob", false); }, "User/Inventory/GetAll",
         "GET", true, true, true, {{"userId", "bob"}, {"includeEmpty", false}, {"authorizationKey", "authkey"}}, {}},
        {"save inventory", [](auto& s, bool b) { s.inventory().callUserInventorySaveList(b, "a,3;", "set", "c"); },
         "User/Inventory/SaveList", "POST", false, true, true,
         {{"keyAndQuantityList", "a,3;"}, {"transactionType", "set"}, {"transactionComment", "c"}, {"userSessionKey", "token"}},
         {}},
        {"category of the logged-in user", [](auto& s, bool b) { s.inventory().callUserInventoryGetCategory(b, std::nullopt, "cat"); },
         "User/Inventory/GetCategory", "GET", true, true, true,
         {{"userId", "ann"}, {"categoryKey", "cat"}, {"recursive", true}, {"authorizationKey", "authkey"}}, {}},
        {"saldor data", [](auto& s, bool b) { s.userData().callUserSaldorDataGetList(b, "k1,k2", "ann"); },
         "User/SaldorData/GetList", "POST", true, true, true,
         {{"keys", "k1,k2"}, {"logins", "ann"}, {"authorizationKey", "authkey"}}, {}},
        {"save saldor data", [](auto& s, bool b) { s.userData().callUserSaldorDataSave(b, "k", "v", std::nullopt, T("ref"), T("public")); },
         "User/SaldorData/Save", "POST", true, true, true,
         {{"key", "k"}, {"value", "v"}, {"expirationDate", Value()}, {"referralUserLogin", "ref"}, {"access", "public"},
          {"authorizationKey", "authkey"}, {"userAuthToken", "token"}},
         {Value("k"), Value("v")}},
        {"save saldor data with expiry", [](auto& s, bool b) { s.userData().callUserSaldorDataSave(b, "k", "v", int64_t(86400000), T(), T()); },
         "User/SaldorData/Save", "POST", true, true, true,
         {{"key", "k"}, {"value", "v"}, {"expirationDate", int64_t(86400000)}, {"referralUserLogin", Value()}, {"access", Value()},
          {"authorizationKey", "authkey"}, {"userAuthToken", "token"}},
         {Value("k"), Value("v")}},
        {"leaderboard page", [](auto& s, bool b) { s.leaderBoard().callUniversalLeaderboardGetPage(b, "lb", "week", 10, 2, 5, "u1,u2", "d"); },
         "UniversalLeaderboard/GetPage", "POST", true, true, true,
         {{"leaderboardKey", "lb"}, {"timeFrame", "week"}, {"pageSize", 10}, {"pageNumber", 2}, {"offset", 5}, {"userIds", "u1,u2"},
          {"userDataKeys", "d"}, {"authorizationKey", "authkey"}},
         {}},
        {"save points", [](auto& s, bool b) { s.leaderBoard().callUniversalLeaderboardSavePoints(b, "lb", 40.0, true); },
         "UniversalLeaderboard/SavePoints", "POST", true, true, true,
         {{"leaderboardKey", "lb"}, {"value", 40.0}, {"isReplaceValue", true}, {"userSessionKey", "token"}},
         {Value("40"), Value("true")}},  // the shortest text of the value
        {"save fractional points", [](auto& s, bool b) { s.leaderBoard().callUniversalLeaderboardSavePoints(b, "lb", 12.5, false); },
         "UniversalLeaderboard/SavePoints", "POST", true, true, true,
         {{"leaderboardKey", "lb"}, {"value", 12.5}, {"isReplaceValue", false}, {"userSessionKey", "token"}},
         {Value("12.5"), Value("false")}},
        {"game data in the default division", [](auto& s, bool b) { s.gameData().callGameDataGet(b, "", "k"); }, "GameData/Get",
         "GET", true, true, true, {{"externalGameId", "game"}, {"gameDivision", "default"}, {"key", "k"}}, {}},
        {"game data list", [](auto& s, bool b) { s.gameData().callGameDataGetList(b, "div", "a,b"); }, "GameData/GetList", "POST",
         true, true, true, {{"externalGameId", "game"}, {"gameDivision", "div"}, {"keys", "a,b"}}, {}},
    };
    for (const Row& row : rows) {
        // The built call must be the same whether it is executed or queued; the two runs differ
        // only in the list it is expected in.
        for (bool batch : {false, true}) {
            // A new service for each run, so a count of 1 below means that this operation put a
            // single call into the expected list.
            RecordingCommonService service;
            row.op(service, batch);
            // Follows the flag passed in, not batchable(): "buy" is expected in batched although
            // it is not batchable, because turning such a call away from the batch is left to the
            // service, not the cluster.
            const bool queued = batch && row.name != "page purchase";  // the page purchase is always executed
            ASSERT_EQ(queued ? service.batched.size() : service.executed.size(), 1u) << row.name;
            NetworkCallPtr call = queued ? service.batched.front() : service.executed.front();
            EXPECT_EQ(call->id(), row.path) << row.name;
            EXPECT_EQ(call->requestMethod(), row.method) << row.name;
            EXPECT_EQ(call->batchable(), row.batchable) << row.name;
            EXPECT_EQ(call->useCachedData(), row.cached) << row.name;
            EXPECT_EQ(call->preventDuplicateSends(), row.deduplicated) << row.name;
            // Service values, ts and sign can only be filled in from the params given here, so the
            // parameters are read afterwards.
            call->setServiceParams(fullParams());
            Names sent = paramsOf(*call);
            Names withoutSignature;
            // Both start as null, so a call without a signature is recognised by sign still being
            // null after the loop.
            Value sign, sentTs;
            for (auto& [n, v] : sent) {
                if (n == "sign") sign = v;
                else if (n == "ts") sentTs = v;
                else withoutSignature.emplace_back(n, v);
            }
            EXPECT_EQ(withoutSignature, row.params) << row.name;
            if (row.signedValues.empty()) {
                EXPECT_TRUE(sign.isNull()) << row.name;
            } else {
                EXPECT_EQ(sentTs, Value(ts)) << row.name;
                // Copied because the rows are const and ts must be appended. For saving saldor
                // data the list becomes k, v, 1500, signed with the salt "salt".
                List signedList = row.signedValues;
                signedList.push_back(Value(ts));
                EXPECT_EQ(sign, Value(NetworkManagerUtil::createSignature(signedList, std::string("salt")))) << row.name;
                // In the signed rows sign closes the list, with the user token before it; saving
                // user details differs, as its token follows sign.
                EXPECT_EQ(sent.back().first, "sign") << row.name;
            }
        }
    }
    // The loop is a local object, so the main pointer is cleared before it goes away; otherwise it
    // would point to a dead loop in the next test.
    platform::runtime::LoopQueue::setMain(nullptr);
}

TEST(WebServiceClusters, MissingServiceKeysAreLeftOut) {
    platform::runtime::LoopQueue loop;
    platform::runtime::LoopQueue::setMain(&loop);
    RecordingCommonService service;
    service.inventory().callUserInventoryGetCategory(false, std::nullopt, "cat");
    // The value 1 is sent as the number 1.0 but signed as the text "1".
    service.leaderBoard().callUniversalLeaderboardSavePoints(false, "lb", 1, false);
    service.gameData().callGameDataGet(false, std::nullopt, "k");
    // With empty params none of the service keys has a value; the hand-over must still work and
    // leave the call's own parameters in place.
    for (auto& call : service.executed) call->setServiceParams(std::make_shared<ServiceParams>());
    // The authorizationKey is absent too, while the table's row for the same operation, run with
    // full params, ends in it.
    EXPECT_EQ(paramsOf(*service.executed[0]), (Names{{"categoryKey", "cat"}, {"recursive", true}}));  // no login: no userId
    // Without "startServerTime" no ts; the signature covers the values alone, with the salt "null".
    EXPECT_EQ(paramsOf(*service.executed[1]),
              (Names{{"leaderboardKey", "lb"}, {"value", 1.0}, {"isReplaceValue", false},
                     {"sign", NetworkManagerUtil::createSignature({Value("1"), Value("false")}, std::nullopt)}}));
    // The division "default" does not depend on the service params and stays, while
    // externalGameId, which is taken from them, is dropped.
    EXPECT_EQ(paramsOf(*service.executed[2]), (Names{{"gameDivision", "default"}, {"key", "k"}}));
    platform::runtime::LoopQueue::setMain(nullptr);
}

TEST(WebServiceClusters, UserCallsAddTheirServiceValues) {
    platform::runtime::ManualClock clock(500);
    platform::runtime::LoopQueue loop(&clock);
    platform::runtime::LoopQueue::setMain(&loop);
    auto auth = std::make_shared<UserAuthenticateNetworkCall>();
    auth->setServiceParams(fullParams());
    // Besides forceCreate the call sends service values alone; the token stored under
    // FB_APP_ACCESSTOKEN goes out as externalUserAuthToken. The three arguments that the next call
    // is given are unset here and leave no parameter behind.
    EXPECT_EQ(paramsOf(*auth), (Names{{"saldorKey", "tenant"}, {"externalUserAuthToken", "fbtoken"}, {"authorizationKey", "authkey"},
                                      {"forceCreate", true}}));
    auto located = std::make_shared<UserAuthenticateNetworkCall>("10.0.0.1", "home", "r");
    EXPECT_NE(located->hash(), auth->hash());  // its values are its cache identity before they are parameters
    auto details = std::make_shared<UserDetailsGetListNetworkCall>("ann,bob");
    details->setServiceParams(fullParams());
    EXPECT_EQ(paramsOf(*details), (Names{{"logins", "ann,bob"}, {"authorizationKey", "authkey"}}));

    auto save = std::make_shared<UserDetailsSaveNetworkCall>("ann", "Ann Lee", std::nullopt, "Lee", std::nullopt, "1990-01-01",
                                                             "a@example.com", 0, std::nullopt, std::nullopt, "US", std::nullopt);
    save->setServiceParams(fullParams());
    const Names sent = paramsOf(*save);
    // Twelve arguments, unset ones included, then ts, sign and userAuthToken make 15. The size is
    // asserted first because the fixed indexes below depend on it.
    ASSERT_EQ(sent.size(), 15u);
    EXPECT_EQ(sent[2], (std::pair<std::string, Value>{"firstName", Value()}));  // none is sent as null
    // The flag 0 is a set value, not an absent one: it is sent as a number here and signed below
    // as "0".
    EXPECT_EQ(sent[7], (std::pair<std::string, Value>{"subscriptionFlag", 0}));
    EXPECT_EQ(sent[12].first, "ts");
    // The signature leaves out the five unset arguments and covers the seven set ones in their
    // order, followed by the ts 1500, the start time 1000 plus the clock's 500.
    EXPECT_EQ(sent[13].second, Value(NetworkManagerUtil::createSignature(
                                   {Value("ann"), Value("Ann Lee"), Value("Lee"), Value("1990-01-01"), Value("a@example.com"),
                                    Value("0"), Value("US"), Value("1500")},
                                   std::string("salt"))));
    // The token comes after sign and is not among the signed values.
    EXPECT_EQ(sent[14], (std::pair<std::string, Value>{"userAuthToken", "token"}));
    platform::runtime::LoopQueue::setMain(nullptr);
}

// The hashes are compared without a hand-over, so they rest on the calls' own arguments. These
// calls use cached data, so if two keys shared a hash, one could be given the other's answer.
TEST(WebServiceClusters, GameDataKeysAreTheirCacheIdentity) {
    RecordingCommonService service;
    service.gameData().callGameDataGet(false, "d", "a");
    service.gameData().callGameDataGet(false, "d", "b");
    service.gameData().callGameDataGet(false, "", "a");
    service.gameData().callGameDataGet(false, "default", "a");
    EXPECT_NE(service.executed[0]->hash(), service.executed[1]->hash());
    // An empty division counts as "default" in the hash already, so both spellings share one cache
    // identity.
    EXPECT_EQ(service.executed[2]->hash(), service.executed[3]->hash());
}
