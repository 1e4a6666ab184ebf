#pragma once
// The reference platform behind zintaro-webservice: the common web service's
// state and answers (sessions, transaction ids, inventories, user data,
// profiles, game data, leaderboards) without any HTTP. Answers are envelopes
// {ErrorCode, ErrorMessage, Result[, sign, ts]}; checked answers are signed
// with the salt and the current server clock, signed requests are checked
// (501), calls for a user are checked against the sessions (101).
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/data/Value.h"

namespace webservice {

// A fault to inject: the nth request (from 1) of a method gets it. A faulted
// request applies nothing. On "Misc/BatchExecute" a fault takes effect on the
// batch as a whole: "code" and "duplicate" answer it without running its
// elements, a signature fault breaks every signed element's answer, "cut"
// leaves every element unapplied, "short" drops the last element's answer.
struct Fault {
    std::string method;
    int nth = 1;
    std::string fault;
    int64_t ms = 0;
    int code = 0;
};

struct PlatformOptions {
    std::string salt = "reference-salt";
    std::string tenant = "zintaro-reference";
    // Session token to login.
    std::map<std::string, std::string> sessions;
    // "DIVISION/KEY" to value.
    std::map<std::string, std::string> gameData;
    std::vector<Fault> faults;
};

class ReferencePlatform {
public:
    struct Answer {
        platform::data::Value envelope;
        // Whether the request changed the platform's state.
        bool applied = false;
    };
    // The faults that change the answer envelope (the others are the
    // transport's): "badsign", "nosign", "ts0", "code", "duplicate" (the last
    // good answer of the method again; for transaction ids, one already issued).
    static bool isEnvelopeFault(const std::string& fault);
    // "badsign", "nosign", "ts0": on a batch, every signed element's answer gets it.
    static bool isSignatureFault(const std::string& fault);
    // Why the fault means nothing for the path ("short" off a batch, a
    // signature fault on a method whose answers are not signed); empty when it applies.
    static std::string faultApplies(const std::string& fault, const std::string& path);

    explicit ReferencePlatform(PlatformOptions options);

    // Every path the platform serves: the catalogue's paths and the four the calls add.
    static const std::vector<std::string>& paths();
    // The path of a batch method name (the path without its "/"), or empty.
    static std::string pathOfBatchName(const std::string& batchName);
    // Whether the path's answers are signed.
    static bool isChecked(const std::string& path);

    // The fault for the next request of the path (counting it), or none.
    Fault next(const std::string& path);
    // One request, with the fault `next` gave it. A faulted request applies
    // nothing. A batch's elements count as requests of their own methods and
    // are reported one by one.
    Answer handle(const std::string& tenant, const std::string& path, const platform::data::Value& params,
                  const Fault& fault = {});
    // Receives one line per batch element: {method, params, fault, applied}.
    void setReporter(std::function<void(const platform::data::Value& line)> reporter) { _reporter = std::move(reporter); }
    // The server clock, in ms since the Unix epoch.
    int64_t now() const;

    // Seeds the stored profile of a login (an object of the profile answer's members).
    void setDetails(const std::string& login, const platform::data::Value& record);
    // State, for tests and the tool's report.
    std::map<std::string, int64_t> inventoryOf(const std::string& login) const;
    size_t transactionsUsed() const;

private:
    // The Result of a request that passed the checks; `apply` false changes nothing.
    platform::data::Value answer(const std::string& path, const platform::data::Value& params, const std::string& login,
                                 bool apply, bool& applied, int& code);
    platform::data::Value batch(const std::string& tenant, const platform::data::Value& params, const Fault& fault,
                                bool& applied);
    bool requestSignatureOk(const std::string& path, const platform::data::Value& params) const;
    void signAnswer(const std::string& path, platform::data::Value& envelope, const std::string& fault) const;
    static bool needsSession(const std::string& path);

    PlatformOptions _options;
    mutable std::recursive_mutex _mutex;
    int64_t _nextTransaction = 1000;
    std::set<int64_t> _issued, _used;
    std::map<std::string, std::map<std::string, int64_t>> _inventory;          // login -> key -> quantity
    std::map<std::string, std::map<std::string, std::string>> _saldorData;     // login -> key -> value
    std::map<std::string, platform::data::Value> _details;                     // login -> profile record
    std::map<std::string, std::map<std::string, double>> _points;              // leaderboard -> login -> points
    std::map<std::string, platform::data::Value> _lastGood;                    // path -> last good envelope
    int _nextUser = 1;
    std::map<std::string, int> _requests;  // path -> requests so far
    std::function<void(const platform::data::Value&)> _reporter;
};

}  // namespace webservice
