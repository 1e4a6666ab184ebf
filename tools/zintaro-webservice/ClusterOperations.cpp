/*
 * Turns a call plan's JSON argument lists into typed calls on the clusters of a common service. A
 * lookup in the table by operation name yields a function that wraps the list in an Args reader,
 * takes the values out one by one in the call's own order, and passes them with the callback to
 * the matching cluster. Position alone ties a value to its parameter; the names given to the
 * reader serve the error texts only. A bad count or type throws ArgumentError before the cluster
 * method is entered, so no call is made from a half-read list.
 */
#include "ClusterOperations.h"

#include <cstdint>

#include "core/networking/clusters/IGameDataCluster.h"
#include "core/networking/clusters/IInventoryCluster.h"
#include "core/networking/clusters/ILeaderBoardCluster.h"
#include "core/networking/clusters/IStoreCluster.h"
#include "core/networking/clusters/IUserDataCluster.h"
#include "core/networking/services/ICommonService.h"

namespace webservice {

using core::networking::calls::CallBack;
using core::networking::services::ICommonService;
using platform::data::List;
using platform::data::Value;
using Text = std::optional<std::string>;

namespace {

// Reads the arguments of one operation in order.
class Args {
public:
    // Only too many arguments are refused here; a shorter list is accepted and the readers decide
    // what a missing value means. The list is held by reference, so it must outlive the reader, as
    // it does inside each operation.
    Args(const List& args, size_t count) : _args(args) {
        if (args.size() > count)
            throw ArgumentError("takes at most " + std::to_string(count) + " arguments, got " + std::to_string(args.size()));
    }
    // Keeps null apart from an empty text: null or a missing argument gives nullopt, while ""
    // stays a text of length zero.
    Text text(const char* name) {
        const Value& v = next();
        if (v.isNull()) return std::nullopt;
        if (!v.isString()) throw ArgumentError(std::string("argument ") + name + " must be a text or null");
        return v.str();
    }
    // For calls that take a plain string: null becomes the fallback, which is the empty string
    // unless one is given, so the callee can't tell null from "" by default.
    std::string plain(const char* name, const std::string& fallback = {}) { return text(name).value_or(fallback); }
    bool flag(const char* name, bool fallback = false) {
        const Value& v = next();
        if (v.isNull()) return fallback;
        if (!v.isBool()) throw ArgumentError(std::string("argument ") + name + " must be true or false");
        return v.isTrue();
    }
    // The range is checked on the 64-bit value before the cast, so 2147483648 is refused instead
    // of wrapping to a negative number. A fractional number fails isInt() and is refused too.
    int32_t whole(const char* name, int32_t fallback = 0) {
        const Value& v = next();
        if (v.isNull()) return fallback;
        if (!v.isInt() || v.asInt() < INT32_MIN || v.asInt() > INT32_MAX)
            throw ArgumentError(std::string("argument ") + name + " must be a 32-bit whole number");
        return int32_t(v.asInt());
    }
    // Has no null branch and no fallback, so this is the one reader whose argument can't be left
    // out.
    double real(const char* name) {
        const Value& v = next();
        if (!v.isNumber()) throw ArgumentError(std::string("argument ") + name + " must be a number");
        return v.asNumber();
    }
    // Keeps the full 64 bits, since present-day times in milliseconds don't fit whole()'s 32-bit
    // range.
    std::optional<int64_t> date(const char* name) {
        const Value& v = next();
        if (v.isNull()) return std::nullopt;
        if (!v.isInt()) throw ArgumentError(std::string("argument ") + name + " must be ms since the Unix epoch or null");
        return v.asInt();
    }
    // An empty list gives an empty vector, which is not the same as the nullopt that null gives.
    // One element that isn't a text, null included, refuses the whole list.
    std::optional<std::vector<std::string>> texts(const char* name) {
        const Value& v = next();
        if (v.isNull()) return std::nullopt;
        if (!v.isList()) throw ArgumentError(std::string("argument ") + name + " must be a list of texts or null");
        std::vector<std::string> out;
        for (const Value& e : v.asList()) {
            if (!e.isString()) throw ArgumentError(std::string("argument ") + name + " must be a list of texts");
            out.push_back(e.str());
        }
        return out;
    }

private:
    // Past the end it yields null, so a left-out trailing argument behaves just like an explicit
    // null. To skip a middle argument the plan has to write null, because the position moves on by
    // one with each read.
    const Value& next() { return _at < _args.size() ? _args[_at++] : (++_at, Value::null()); }
    const List& _args;
    size_t _at = 0;
};

}  // namespace

const std::map<std::string, ClusterOperation>& clusterOperations() {
    // Built once on first use and kept for the life of the program, so references into it stay
    // valid. The count given to each Args has to match the number of reads that follow it; a
    // smaller one would refuse valid plans, and a larger one would let extra values pass unread.
    static const std::map<std::string, ClusterOperation> ops = {
        {"store.callPurchasableUnitGetListByCategoryKey",
         [](ICommonService& s, bool b, const List& l, CallBack cb) {
             // Values are read into locals first because C++ leaves the order in which function
             // arguments are evaluated open. Two reads inside the final call could swap their
             // values, so at most one read, the last, stands there.
             Args a(l, 3);
             auto key = a.text("categoryKey");
             auto recursive = a.flag("recursive");
             s.store().callPurchasableUnitGetListByCategoryKey(b, key, recursive, a.text("isFreeFilter"), cb);
         }},
        {"store.callPurchasableUnitGetList",
         [](ICommonService& s, bool b, const List& l, CallBack cb) {
             Args a(l, 1);
             s.store().callPurchasableUnitGetList(b, a.texts("keys"), cb);
         }},
        {"store.callStoreBuy",
         [](ICommonService& s, bool b, const List& l, CallBack cb) {
             Args a(l, 6);
             auto list = a.text("keyQuantitySaleKeyList");
             auto payment = a.text("paymentKey");
             auto price = a.whole("totalPrice");
             auto type = a.text("transactionType");
             auto comment = a.text("transactionComment");
             s.store().callStoreBuy(b, list, payment, price, type, comment, a.text("discountTypeKeyList"), cb);
         }},
        {"store.callStoreGetFree",
         [](ICommonService& s, bool b, const List& l, CallBack cb) {
             Args a(l, 3);
             auto list = a.text("keyAndQuantityList");
             auto type = a.text("transactionType");
             s.store().callStoreGetFree(b, list, type, a.text("transactionComment"), cb);
         }},
        {"store.callPurchasableUnitGetNetworkCall",
         [](ICommonService& s, bool b, const List& l, CallBack cb) {
             Args a(l, 1);
             s.store().callPurchasableUnitGetNetworkCall(b, a.text("key"), cb);
         }},
        {"store.callPurchaseItem",
         [](ICommonService& s, bool, const List& l, CallBack cb) {
             // This call takes no batch flag, so the one from the plan is ignored. Its callback
             // also sits third, ahead of the quantity, which is why the order of the call differs
             // from the order of the reads.
             Args a(l, 9);
             auto key = a.plain("key");
             auto sale = a.plain("saleKey");
             // The quantity and both its bounds fall back to 1, not to the 0 that whole() gives by
             // default, so a plan with just a key asks for one item.
             auto quantity = a.whole("quantity", 1);
             auto type = a.plain("transactionType");
             auto comment = a.plain("transactionComment");
             auto qmin = a.whole("quantityMin", 1);
             auto qmax = a.whole("quantityMax", 1);
             auto price = a.plain("pricepointId");
             s.store().callPurchaseItem(key, sale, cb, quantity, type, comment, qmin, qmax, price, a.plain("userLocale"));
         }},
        {"inventory.callUserInventoryGetAll",
         [](ICommonService& s, bool b, const List& l, CallBack cb) {
             Args a(l, 2);
             auto user = a.text("userId");
             s.inventory().callUserInventoryGetAll(b, user, a.flag("includeEmpty"), cb);
         }},
        {"inventory.callUserInventorySaveList",
         [](ICommonService& s, bool b, const List& l, CallBack cb) {
             Args a(l, 3);
             auto list = a.text("keyAndQuantityList");
             auto type = a.text("transactionType");
             s.inventory().callUserInventorySaveList(b, list, type, a.text("transactionComment"), cb);
         }},
        {"inventory.callUserInventoryGetCategory",
         [](ICommonService& s, bool b, const List& l, CallBack cb) {
             Args a(l, 3);
             auto user = a.text("userId");
             auto category = a.text("categoryKey");
             // Recursive defaults to true here, while the store's category operation defaults to
             // false; a plan that leaves it out gets a different depth from each.
             s.inventory().callUserInventoryGetCategory(b, user, category, a.flag("recursive", true), cb);
         }},
        {"userData.callUserSaldorDataGetList",
         [](ICommonService& s, bool b, const List& l, CallBack cb) {
             Args a(l, 2);
             auto keys = a.text("keys");
             s.userData().callUserSaldorDataGetList(b, keys, a.text("logins"), cb);
         }},
        {"userData.callUserSaldorDataSave",
         [](ICommonService& s, bool b, const List& l, CallBack cb) {
             Args a(l, 5);
             auto key = a.text("key");
             auto value = a.text("value");
             auto expiry = a.date("expirationDate");
             auto referral = a.text("referralUserLogin");
             s.userData().callUserSaldorDataSave(b, key, value, expiry, referral, a.text("access"), cb);
         }},
        {"leaderBoard.callUniversalLeaderboardGetPage",
         [](ICommonService& s, bool b, const List& l, CallBack cb) {
             Args a(l, 7);
             auto key = a.text("leaderboardKey");
             auto frame = a.text("timeFrame");
             auto size = a.whole("pageSize");
             auto number = a.whole("pageNumber");
             auto offset = a.whole("offset");
             auto users = a.text("userIds");
             s.leaderBoard().callUniversalLeaderboardGetPage(b, key, frame, size, number, offset, users, a.text("userDataKeys"), cb);
         }},
        {"leaderBoard.callUniversalLeaderboardSavePoints",
         [](ICommonService& s, bool b, const List& l, CallBack cb) {
             Args a(l, 3);
             auto key = a.text("leaderboardKey");
             // The points are required: a plan that stops after the leaderboard key throws here.
             auto value = a.real("value");
             s.leaderBoard().callUniversalLeaderboardSavePoints(b, key, value, a.flag("isReplaceValue"), cb);
         }},
        {"gameData.callGameDataGet",
         [](ICommonService& s, bool b, const List& l, CallBack cb) {
             Args a(l, 2);
             auto division = a.text("gameDivision");
             s.gameData().callGameDataGet(b, division, a.text("key"), cb);
         }},
        {"gameData.callGameDataGetList",
         [](ICommonService& s, bool b, const List& l, CallBack cb) {
             Args a(l, 2);
             auto division = a.text("gameDivision");
             s.gameData().callGameDataGetList(b, division, a.text("keys"), cb);
         }},
    };
    return ops;
}

}  // namespace webservice
