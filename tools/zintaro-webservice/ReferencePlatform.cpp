/*
 * Plays the server side of the web services in memory, with faults injected on chosen requests.
 * next() counts a request and picks its fault; handle() then checks tenant, session and request
 * signature, lets answer() read or change the stored data, and signs the result where the method
 * calls for it. A batch is unpacked by batch(), which sends each element back through next() and
 * handle() as if it had come alone. Inventories, user data, points, sessions and transaction ids
 * are shared by all requests under one mutex. Most faults still compute an answer but store
 * nothing, so a client's retry finds the state unchanged.
 */
#include "ReferencePlatform.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "core/networking/NetworkCallTypes.h"
#include "core/networking/NetworkManagerUtil.h"
#include "core/networking/ServiceErrorCodes.h"
#include "core/networking/calls/AbstractPlatformNetworkCall.h"
#include "platform/crypto/Md5.h"

namespace webservice {

using core::networking::NetworkCallTypes;
using core::networking::NetworkManagerUtil;
using core::networking::ServiceErrorCodes;
using core::networking::calls::AbstractPlatformNetworkCall;
using platform::data::Dict;
using platform::data::List;
using platform::data::Value;

namespace {

// Empty pieces are dropped, so "a,,b," gives "a" and "b", and an empty text gives an empty list.
std::vector<std::string> splitList(const std::string& text, char sep = ',') {
    std::vector<std::string> out;
    size_t from = 0;
    while (from <= text.size()) {
        size_t at = text.find(sep, from);
        if (at == std::string::npos) at = text.size();
        if (at > from) out.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    return out;
}

// Null is handled first so that a null parameter reads as an empty string in lookups and keys.
std::string text(const Value& v) { return v.isNull() ? std::string() : NetworkManagerUtil::textOf(v); }

// Refusals travel in this same shape with a non-zero ErrorCode; a caller tells success by
// ErrorCode 0, not by whether Result is null.
Value envelope(int code, const std::string& message, Value result) {
    return Value::map({{"ErrorCode", code}, {"ErrorMessage", message}, {"Result", std::move(result)}});
}

// The fields a signed request covers, in order ("ts" last).
const std::map<std::string, std::vector<std::string>>& signedRequests() {
    // The order is part of the contract: the signature is made over the values in this order, so
    // moving a name makes correctly signed requests fail. A path that isn't listed needs no
    // request signature.
    static const std::map<std::string, std::vector<std::string>> fields = {
        {NetworkCallTypes::USER_DETAILS_SAVE,
         {"username", "fullName", "firstName", "lastName", "gender", "birthday", "email", "subscriptionFlag", "city", "state",
          "country", "localeKey", "ts"}},
        {NetworkCallTypes::SAVE_USER_SALDOR_DATA, {"key", "value", "ts"}},
        {NetworkCallTypes::STORE_BUY,
         {"keyQuantitySaleKeyList", "paymentKey", "totalPrice", "discountTypeKeyList", "transactionUniqId", "ts"}},
        {NetworkCallTypes::STORE_GET_FREE, {"keyAndQuantityList", "transactionUniqId", "ts"}},
        {NetworkCallTypes::SAVE_INVENTORY_BY_LIST, {"keyAndQuantityList", "transactionUniqId", "ts"}},
        {NetworkCallTypes::UNIVERSAL_LEADERBOARD_POINTS_SAVE, {"value", "isReplaceValue", "ts"}},
    };
    return fields;
}

bool isTransaction(const std::string& path) {
    return path == NetworkCallTypes::STORE_BUY || path == NetworkCallTypes::STORE_GET_FREE ||
           path == NetworkCallTypes::SAVE_INVENTORY_BY_LIST;
}

}  // namespace

// The options are also live state: authentication adds its new tokens to _options.sessions.
ReferencePlatform::ReferencePlatform(PlatformOptions options) : _options(std::move(options)) {}

// The four extra paths are added because pathOfBatchName() searches this list alone; a method
// absent from it is an unknown method inside a batch.
const std::vector<std::string>& ReferencePlatform::paths() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out(NetworkCallTypes::SERVICE_PATHS.begin(), NetworkCallTypes::SERVICE_PATHS.end());
        for (const char* extra : {NetworkCallTypes::USER_DETAILS_SAVE, NetworkCallTypes::USER_DETAILS_GET_LIST,
                                  NetworkCallTypes::USER_AUTHENTICATE, NetworkCallTypes::SECURITY_TRANSACTION_UNIQ_ID_CREATE})
            out.emplace_back(extra);
        return out;
    }();
    return all;
}

// A batch names a method by its path without slashes, so "Misc/BatchExecute" would be matched as
// "MiscBatchExecute". The slashes can't be put back from the name, hence the search. No match
// gives an empty string, which batch() answers with 404.
std::string ReferencePlatform::pathOfBatchName(const std::string& batchName) {
    for (const auto& path : paths()) {
        std::string name;
        for (char c : path)
            if (c != '/') name += c;
        if (name == batchName) return path;
    }
    return {};
}

// The methods whose answers carry a signature. handle(), batch() and faultApplies() all rely on
// this one set, and a path added here also needs its signed fields chosen in signAnswer().
bool ReferencePlatform::isChecked(const std::string& path) {
    return path == NetworkCallTypes::GET_INVENTORY || path == NetworkCallTypes::GET_INVENTORY_BY_CATEGORY_KEY ||
           path == NetworkCallTypes::LOAD_GAME_DATA || path == NetworkCallTypes::LIST_GAME_DATA_BY_KEYS ||
           path == NetworkCallTypes::LIST_USER_SALDOR_DATA_BY_KEYS;
}

// These faults change what the answer says, so a single batch element can carry one. The others,
// such as "cut" or "slow", concern the whole transfer, and batch() drops them from an element's
// own fault.
bool ReferencePlatform::isEnvelopeFault(const std::string& fault) {
    return isSignatureFault(fault) || fault == "code" || fault == "duplicate";
}

bool ReferencePlatform::isSignatureFault(const std::string& fault) {
    return fault == "badsign" || fault == "nosign" || fault == "ts0";
}

// Returns the reason a fault can't be used on a path, or an empty string when it can. "badsign" on
// a store purchase is refused, for example, because that answer has no signature to spoil.
std::string ReferencePlatform::faultApplies(const std::string& fault, const std::string& path) {
    const bool batch = path == NetworkCallTypes::BATCH_CALL;
    if (fault == "short" && !batch) return "fault \"short\" applies to Misc/BatchExecute only";
    if (isSignatureFault(fault) && !batch && !isChecked(path))
        return "fault \"" + fault + "\" applies to a method with signed answers or to Misc/BatchExecute only";
    return {};
}

// These methods act on the session's own user, so handle() has to find a login before answer()
// stores anything under it.
bool ReferencePlatform::needsSession(const std::string& path) {
    return isTransaction(path) || path == NetworkCallTypes::SECURITY_TRANSACTION_UNIQ_ID_CREATE ||
           path == NetworkCallTypes::UNIVERSAL_LEADERBOARD_POINTS_SAVE || path == NetworkCallTypes::USER_DETAILS_SAVE ||
           path == NetworkCallTypes::SAVE_USER_SALDOR_DATA;
}

// Wall-clock time, since clients compare it with dates; it can jump if the system clock is set.
int64_t ReferencePlatform::now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Counting starts at 1 and goes on whether or not a fault matches, so a fault with nth 2 hits the
// second request for its path. Elements of a batch count towards their own paths too. If two
// faults match, the first in the options wins.
Fault ReferencePlatform::next(const std::string& path) {
    std::lock_guard lock(_mutex);
    const int n = ++_requests[path];
    for (const auto& f : _options.faults)
        if (f.method == path && f.nth == n) return f;
    return {};
}

// Returns a copy made under the lock, so the caller can read it while requests go on. An unknown
// login gives an empty map and creates no entry.
std::map<std::string, int64_t> ReferencePlatform::inventoryOf(const std::string& login) const {
    std::lock_guard lock(_mutex);
    auto it = _inventory.find(login);
    return it == _inventory.end() ? std::map<std::string, int64_t>{} : it->second;
}

void ReferencePlatform::setDetails(const std::string& login, const Value& record) {
    std::lock_guard lock(_mutex);
    _details[login] = record;
}

// Counts ids spent by transactions that took effect; ids merely issued, refused or used in a
// faulted request are not in it.
size_t ReferencePlatform::transactionsUsed() const {
    std::lock_guard lock(_mutex);
    return _used.size();
}

// Recomputes the signature from the received parameters and the shared salt and compares the
// texts. A listed path without a signature, with an empty one or without "ts" fails before
// anything is computed.
bool ReferencePlatform::requestSignatureOk(const std::string& path, const Value& params) const {
    auto it = signedRequests().find(path);
    if (it == signedRequests().end()) return true;
    const Value& sign = params["sign"];
    if (!sign.isString() || sign.str().empty() || params["ts"].isNull()) return false;
    List values;
    for (const auto& name : it->second) values.push_back(params[name]);
    return NetworkManagerUtil::createSignature(values, _options.salt) == sign.str();
}

void ReferencePlatform::signAnswer(const std::string& path, Value& env, const std::string& fault) const {
    // This refers into env, so the signed fields are gathered from it before "sign" and "ts" are
    // added below.
    const Value& result = env["Result"];
    List fields;
    if (path == NetworkCallTypes::LOAD_GAME_DATA)
        fields = AbstractPlatformNetworkCall::objectFields(result, {"Key", "Value"});
    else if (path == NetworkCallTypes::GET_INVENTORY || path == NetworkCallTypes::GET_INVENTORY_BY_CATEGORY_KEY)
        fields = AbstractPlatformNetworkCall::listFields(result, {"Key", "PrivatePayload", "Quantity"});
    else
        fields = AbstractPlatformNetworkCall::listFields(result, {"Key", "Value"});
    // With "ts0" the zero also goes into the signature, so the signature still matches and the
    // timestamp is the only thing wrong.
    const int64_t ts = fault == "ts0" ? 0 : now();
    fields.push_back(Value(std::to_string(ts)));
    std::string sign = NetworkManagerUtil::createSignature(fields, _options.salt);
    // Hashing the right signature gives a wrong one that still looks like an MD5 text, so the
    // client has to compare it rather than reject its form. "nosign" leaves out the signature
    // alone; "ts" is still set.
    if (fault == "badsign") sign = platform::crypto::Md5::hex("not " + sign);
    if (fault != "nosign") env["sign"] = Value(sign);
    env["ts"] = Value(ts);
}

ReferencePlatform::Answer ReferencePlatform::handle(const std::string& tenant, const std::string& path, const Value& params,
                                                    const Fault& fault) {
    // The lock is held for the whole request, so checking and spending a transaction id is one
    // step. A batch comes back into handle() and next() on the same thread, so the mutex has to
    // allow being locked again by its owner.
    std::lock_guard lock(_mutex);
    Answer out;
    if (tenant != _options.tenant) {
        out.envelope = envelope(ServiceErrorCodes::WRONG_SALDOR_ACCESS_KEY, "wrong tenant key", Value());
        return out;
    }
    if (path == NetworkCallTypes::BATCH_CALL) {
        // A faulted batch is one request: its elements run only where the fault
        // lies in their answers, and apply nothing where it lies in the batch's.
        if (fault.fault == "code") {
            out.envelope = envelope(fault.code, "fault code", Value());
            return out;
        }
        if (fault.fault == "duplicate") {
            // With no earlier good batch to repeat, the request falls through and its elements run
            // as usual, but the result isn't remembered as a good one.
            if (auto last = _lastGood.find(path); last != _lastGood.end()) {
                out.envelope = last->second;
                return out;
            }
        }
        out.envelope = envelope(0, "OK", batch(tenant, params, fault, out.applied));
        if (fault.fault.empty() || fault.fault == "slow") _lastGood[path] = out.envelope;
        return out;
    }
    std::string login;
    if (needsSession(path)) {
        // userSessionKey wins whenever it is present, even if it is null; userAuthToken is looked
        // at only when the key is absent.
        const Value& token = params.has("userSessionKey") ? params["userSessionKey"] : params["userAuthToken"];
        auto session = _options.sessions.find(text(token));
        if (token.isNull() || session == _options.sessions.end()) {
            out.envelope = envelope(ServiceErrorCodes::USER_SESSION_UNDEFINED, "Session undefined", Value());
            return out;
        }
        login = session->second;
    }
    // Checked ahead of the planned fault, so a badly signed request gets INVALID_SIGNATURE even
    // where a fault was due.
    if (!requestSignatureOk(path, params)) {
        out.envelope = envelope(ServiceErrorCodes::INVALID_SIGNATURE, "invalid request signature", Value());
        return out;
    }
    // "slow" counts as no fault here: the request takes effect and its answer may be repeated
    // later. Any other fault makes answer() run without storing, so a "cut" purchase leaves its
    // transaction id unspent and a retry with that id succeeds.
    const bool faulted = !fault.fault.empty() && fault.fault != "slow";
    if (fault.fault == "code") {
        out.envelope = envelope(fault.code, "fault code", Value());
        return out;
    }
    if (fault.fault == "duplicate") {
        // Ids only grow, so the highest issued one is the latest. Handing it out again lets a
        // client meet an id that may already be spent, which a later transaction then refuses.
        if (path == NetworkCallTypes::SECURITY_TRANSACTION_UNIQ_ID_CREATE && !_issued.empty()) {
            out.envelope = envelope(0, "OK", Value(*_issued.rbegin()));
            return out;
        }
        // The remembered answer is kept per path, not per user or parameters, so it can belong to
        // a different request. If there is none, the code below computes an answer without storing
        // its effects.
        auto last = _lastGood.find(path);
        if (last != _lastGood.end()) {
            out.envelope = last->second;
            return out;
        }
    }
    int code = 0;
    Value result = answer(path, params, login, !faulted, out.applied, code);
    out.envelope = envelope(code, code == 0 ? "OK" : "refused", std::move(result));
    if (isChecked(path)) signAnswer(path, out.envelope, fault.fault);
    // Stored after signing, so a repeated answer carries its old timestamp and signature.
    if (!faulted && code == 0) _lastGood[path] = out.envelope;
    return out;
}

Value ReferencePlatform::batch(const std::string& tenant, const Value& params, const Fault& fault, bool& applied) {
    List results;
    for (const Value& method : params["methods"].asList()) {
        const std::string path = pathOfBatchName(method["MethodName"].str());
        Dict elementParams;
        // Name and value pairs become a plain map, the shape handle() gets for a single request,
        // so both routes share the same checks.
        for (const Value& p : method["Params"].asList()) elementParams.set(p["Name"].str(), p["Value"]);
        const Value asValue(elementParams);
        // An unknown name isn't counted, since there is no path to count it under.
        Fault own = path.empty() ? Fault{} : next(path);
        // The element's own fault is settled first; the batch's fault below may then replace its
        // name.
        if (!isEnvelopeFault(own.fault)) own = {};
        // The batch's signature fault breaks every signed element's answer; a
        // transport fault ("cut") leaves every element unapplied.
        if (isSignatureFault(fault.fault) && isChecked(path))
            own.fault = fault.fault;
        else if (!fault.fault.empty() && fault.fault != "slow" && fault.fault != "short" && !isEnvelopeFault(fault.fault))
            own.fault = fault.fault;
        // An unknown method fails in its own element only; the batch's ErrorCode stays 0 and the
        // other elements still run.
        Answer element = path.empty() ? Answer{envelope(404, "unknown method", Value()), false} : handle(tenant, path, asValue, own);
        applied = applied || element.applied;
        // Called while handle() holds the lock, so time spent in the reporter holds up other
        // requests.
        if (_reporter)
            _reporter(Value::map({{"method", path.empty() ? method["MethodName"] : Value(path)},
                                  {"params", asValue},
                                  {"fault", own.fault.empty() ? Value() : Value(own.fault)},
                                  {"applied", element.applied},
                                  {"batch", true}}));
        results.push_back(Value::map({{"MethodResult", element.envelope}}));
    }
    // The last element has already run and may have changed data; only its result is missing, so
    // the client gets one result fewer than it sent methods.
    if (fault.fault == "short" && !results.empty()) results.pop_back();
    return Value(std::move(results));
}

Value ReferencePlatform::answer(const std::string& path, const Value& params, const std::string& sessionLogin, bool apply,
                                bool& applied, int& code) {
    // The quantity may arrive as a text or a number. A text is read in base ten, so "3" gives 3
    // and a text without leading digits gives 0.
    auto quantityList = [](const std::string& list, bool withSaleKey) {
        std::vector<std::pair<std::string, int64_t>> items;
        const List parsed = withSaleKey ? NetworkManagerUtil::deserializeKeyQuantitySaleKeyList(list)
                                        : NetworkManagerUtil::deserializeKeyAndQuantityList(list);
        for (const Value& item : parsed) {
            const Value& q = item["Quantity"];
            items.emplace_back(item["Key"].str(), q.isString() ? std::strtoll(q.str().c_str(), nullptr, 10) : q.asInt());
        }
        return items;
    };
    // Entries with quantity 0 are left out unless asked for. PrivatePayload is present though
    // null, because it is among the fields signAnswer() signs.
    auto inventoryList = [this](const std::string& login, bool includeEmpty) {
        List items;
        for (const auto& [key, quantity] : _inventory[login])
            if (includeEmpty || quantity != 0)
                items.push_back(Value::map({{"Key", key}, {"PrivatePayload", Value()}, {"Quantity", quantity}}));
        return Value(std::move(items));
    };

    if (path == NetworkCallTypes::GET_SERVER_TIME_MS) return Value(std::to_string(now()));
    if (path == NetworkCallTypes::MISC_PING) return Value("pong");
    if (path == NetworkCallTypes::USER_AUTHENTICATE) {
        // The number is used up even when nothing is stored, so a faulted login returns a token
        // that no session knows, and the next attempt gets a fresh one.
        const int n = _nextUser++;
        const std::string token = "session-" + std::to_string(n);
        const std::string external = text(params["externalUserAuthToken"]);
        // With an external token the login is that token itself, so two logins with the same one
        // get different sessions for the same user.
        const std::string login = external.empty() ? "user" + std::to_string(n) : external;
        if (apply) {
            _options.sessions[token] = login;
            applied = true;
        }
        return Value::map({{"IsNewUser", true},
                           {"AuthToken", token},
                           {"ExpiresIn", Value::map({{"DateTime", "/Date(" + std::to_string(now() + 3600000) + ")/"}})}});
    }
    if (path == NetworkCallTypes::SECURITY_TRANSACTION_UNIQ_ID_CREATE) {
        // An id from a faulted request is also gone for good but isn't recorded as issued, so a
        // transaction using it is refused.
        const int64_t id = _nextTransaction++;
        if (apply) {
            _issued.insert(id);
            applied = true;
        }
        return Value(id);
    }
    if (isTransaction(path)) {
        const int64_t id = params["transactionUniqId"].asInt();
        // Each id works once: it must have been issued and not yet spent. This is what stops a
        // repeated request from being booked twice.
        if (!_issued.count(id) || _used.count(id)) {
            code = ServiceErrorCodes::CHEATING;
            return Value();
        }
        const bool buy = path == NetworkCallTypes::STORE_BUY;
        const std::string list = text(params[buy ? "keyQuantitySaleKeyList" : "keyAndQuantityList"]);
        const auto items = quantityList(list, buy);
        if (apply) {
            // Spent together with the change to the inventory, even when the list is empty.
            _used.insert(id);
            auto& inventory = _inventory[sessionLogin];
            for (const auto& [key, quantity] : items) {
                // Saving sets the quantity while buying and getting free items add to it: with 5
                // in stock and 3 in the list, a save leaves 3 and a purchase leaves 8. A key
                // listed twice is added twice, but on a save its last value stands.
                if (path == NetworkCallTypes::SAVE_INVENTORY_BY_LIST)
                    inventory[key] = quantity;
                else
                    inventory[key] += quantity;
            }
            applied = true;
        }
        // A faulted request returns the inventory as it was, without the requested change.
        return inventoryList(sessionLogin, false);
    }
    if (path == NetworkCallTypes::GET_INVENTORY || path == NetworkCallTypes::GET_INVENTORY_BY_CATEGORY_KEY) {
        // The user comes from the parameters here, as this method needs no session.
        std::string login = text(params["userId"]);
        return inventoryList(login, params["includeEmpty"].isTrue() || text(params["includeEmpty"]) == "true");
    }
    if (path == NetworkCallTypes::SAVE_USER_SALDOR_DATA) {
        if (apply) {
            _saldorData[sessionLogin][text(params["key"])] = text(params["value"]);
            applied = true;
        }
        return Value(true);
    }
    if (path == NetworkCallTypes::LIST_USER_SALDOR_DATA_BY_KEYS) {
        List items;
        for (const auto& login : splitList(text(params["logins"])))
            for (const auto& key : splitList(text(params["keys"]))) {
                // Looked up with find() so that asking for an unknown user creates no entry.
                // Missing pairs are skipped, so the list can be shorter than logins times keys.
                auto user = _saldorData.find(login);
                if (user == _saldorData.end() || !user->second.count(key)) continue;
                items.push_back(Value::map({{"Key", key}, {"Value", user->second[key]}, {"Login", login}}));
            }
        return Value(std::move(items));
    }
    if (path == NetworkCallTypes::USER_DETAILS_SAVE) {
        if (apply) {
            // The record is built anew, so it replaces everything stored for the user before,
            // including what setDetails() put there. The locale key is signed but not kept.
            Dict record{{"Login", sessionLogin}};
            for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{
                     {"username", "Username"}, {"fullName", "FullName"}, {"firstName", "FirstName"}, {"lastName", "LastName"},
                     {"gender", "Gender"}, {"birthday", "Birthday"}, {"email", "Email"},
                     {"subscriptionFlag", "SubscriptionFlag"}, {"city", "City"}, {"state", "State"}, {"country", "Country"}})
                record.set(to, params[from]);
            _details[sessionLogin] = Value(std::move(record));
            applied = true;
        }
        return Value(true);
    }
    if (path == NetworkCallTypes::USER_DETAILS_GET_LIST) {
        List items;
        for (const auto& login : splitList(text(params["logins"]))) {
            auto it = _details.find(login);
            if (it != _details.end()) items.push_back(it->second);
        }
        return Value(std::move(items));
    }
    if (path == NetworkCallTypes::LOAD_GAME_DATA || path == NetworkCallTypes::LIST_GAME_DATA_BY_KEYS) {
        const std::string division = text(params["gameDivision"]);
        // Game data is keyed as "division/key". A missing entry gives null, which a single load
        // returns as its Result and the list form leaves out.
        auto entry = [&](const std::string& key) -> Value {
            auto it = _options.gameData.find(division + "/" + key);
            return it == _options.gameData.end() ? Value() : Value::map({{"Key", key}, {"Value", it->second}});
        };
        if (path == NetworkCallTypes::LOAD_GAME_DATA) return entry(text(params["key"]));
        List items;
        for (const auto& key : splitList(text(params["keys"])))
            if (Value e = entry(key); !e.isNull()) items.push_back(e);
        return Value(std::move(items));
    }
    if (path == NetworkCallTypes::UNIVERSAL_LEADERBOARD_POINTS_SAVE) {
        if (apply) {
            // A first save starts from 0. With 10 points stored and a value of 5, replacing gives
            // 5 and adding gives 15.
            double& points = _points[text(params["leaderboardKey"])][sessionLogin];
            const double value = params["value"].asNumber();
            points = params["isReplaceValue"].isTrue() ? value : points + value;
            applied = true;
        }
        return Value(true);
    }
    if (path == NetworkCallTypes::UNIVERSAL_LEADERBOARD_GET_PAGE) {
        std::vector<std::pair<std::string, double>> rows(_points[text(params["leaderboardKey"])].begin(),
                                                         _points[text(params["leaderboardKey"])].end());
        // Highest points first; the stable sort leaves equal rows in their stored order, so
        // repeated requests list ties alike. Ranks follow the position, so two users with equal
        // points still get ranks 1 and 2.
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        List items;
        for (size_t i = 0; i < rows.size(); ++i)
            items.push_back(Value::map({{"Login", rows[i].first}, {"Value", rows[i].second}, {"Rank", int64_t(i + 1)}}));
        return Value(std::move(items));
    }
    // There is no catalogue of units: any key asked for exists, and the answer is made from the
    // request.
    if (path == NetworkCallTypes::GET_PURCHASABLE_UNIT_BY_KEY) return Value::map({{"Key", params["key"]}});
    if (path == NetworkCallTypes::GET_PURCHASABLE_UNITS_BY_KEYS) {
        List items;
        for (const auto& key : splitList(text(params["keys"]))) items.push_back(Value::map({{"Key", key}}));
        return Value(std::move(items));
    }
    // A category holds one made-up unit, so "gems" gives the key "gems-pack".
    if (path == NetworkCallTypes::GET_PURCHASABLE_UNITS_BY_CATEGORY)
        return Value::list({Value::map({{"Key", text(params["categoryKey"]) + "-pack"}, {"CategoryKey", params["categoryKey"]}})});
    // A method without a call class: its name back.
    return Value::map({{"method", path}});
}

}  // namespace webservice
