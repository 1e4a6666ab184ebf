/*
 * Puts a ReferencePlatform behind an httplib server. One handler takes GET and POST alike: it
 * splits the target into tenant and path, draws the next fault for that path, then either plays a
 * transport fault itself or lets the platform answer and wraps the envelope in {"response": ...}.
 * The constructor binds the port, starts the listening thread and waits for it; stop() must free
 * hanging handlers before the thread can be joined. Handler threads share the platform, the stop
 * flag and the reporter, which report() calls one at a time with secrets masked.
 */
#include "ReferenceServer.h"

#include <httplib.h>

#include <chrono>
#include <set>
#include <stdexcept>

#include "core/networking/NetworkCallTypes.h"

namespace webservice {

using platform::data::Dict;
using platform::data::Value;

namespace {

const std::set<std::string>& knownFaults() {
    // parseFaults accepts only these names, so a new fault must be added here as well as where it
    // is played.
    static const std::set<std::string> all = {"status500", "cut",      "empty", "notjson", "noenvelope", "hang", "slow",
                                              "duplicate", "badsign", "nosign", "ts0",    "short",      "code"};
    return all;
}

// Parameters that carry a user's or the tenant's secret: shown only as set.
bool isSecretParameter(const std::string& name) {
    // Exact, case-sensitive names: a new secret parameter that is not listed here appears in the
    // reports in clear.
    return name == "userSessionKey" || name == "userAuthToken" || name == "authorizationKey" ||
           name == "externalUserAuthToken" || name == "saldorKey";
}

// The params with every secret replaced, also inside a batch's "methods".
Value masked(const Value& params) {
    if (params.isList()) {
        platform::data::List out;
        for (const Value& e : params.asList()) {
            // In a {Name, Value} pair the secret's name is itself a value, so the key test for
            // maps below would not catch it. {"Name": "saldorKey", "Value": "k"} keeps its name
            // and gets "(secret)" as value.
            if (e.isMap() && e.has("Name") && e.has("Value") && isSecretParameter(e["Name"].str()))
                out.push_back(Value::map({{"Name", e["Name"]}, {"Value", "(secret)"}}));
            else
                out.push_back(masked(e));
        }
        return Value(std::move(out));
    }
    if (!params.isMap()) return params;
    Dict out;
    // A secret's value is replaced whole, whatever its type; other values are searched deeper.
    for (const auto& [name, value] : params.asMap()) out.set(name, isSecretParameter(name) ? Value("(secret)") : masked(value));
    return Value(std::move(out));
}

constexpr const char* CROSSDOMAIN =
    "<?xml version=\"1.0\"?>\n<cross-domain-policy>\n  <allow-access-from domain=\"127.0.0.1\"/>\n</cross-domain-policy>\n";

}  // namespace

// Stops at the first bad entry; the index in the message counts from 0.
std::vector<Fault> ReferenceServer::parseFaults(const std::string& json) {
    std::string error;
    const Value list = Value::parse(json, &error);
    if (!error.empty()) throw std::runtime_error("the fault list is not JSON: " + error);
    if (!list.isList()) throw std::runtime_error("the fault list must be a JSON list");
    std::vector<Fault> faults;
    for (size_t i = 0; i < list.size(); ++i) {
        const Value& e = list.at(i);
        const std::string where = "fault " + std::to_string(i);
        if (!e.isMap()) throw std::runtime_error(where + " is not an object");
        Fault f;
        if (!e["method"].isString()) throw std::runtime_error(where + ": \"method\" must be a text");
        f.method = e["method"].str();
        const auto& paths = ReferencePlatform::paths();
        if (std::find(paths.begin(), paths.end(), f.method) == paths.end())
            throw std::runtime_error(where + ": unknown method \"" + f.method + "\"");
        if (!e["fault"].isString() || !knownFaults().count(e["fault"].str()))
            throw std::runtime_error(where + ": unknown fault \"" + e["fault"].str() + "\"");
        f.fault = e["fault"].str();
        if (const std::string why = ReferencePlatform::faultApplies(f.fault, f.method); !why.empty())
            throw std::runtime_error(where + ": " + why);
        // An absent "nth" means the first request; 0 or 1.5 is refused.
        if (e.has("nth") && !(e["nth"].isInt() && e["nth"].asInt() >= 1))
            throw std::runtime_error(where + ": \"nth\" must be a whole number from 1");
        f.nth = int(e["nth"].asInt(1));
        if (e.has("ms") && !(e["ms"].isNumber() && e["ms"].asNumber() >= 0))
            throw std::runtime_error(where + ": \"ms\" must be a number of milliseconds");
        f.ms = e["ms"].asInt(0);
        // Only the fault "code" must bring a code; for the others an absent one becomes 0.
        if (f.fault == "code" && !e["code"].isInt()) throw std::runtime_error(where + ": fault \"code\" needs a whole \"code\"");
        f.code = int(e["code"].asInt(0));
        faults.push_back(std::move(f));
    }
    return faults;
}

// The callbacks capture `this`, so the object must keep its address as long as the server runs.
ReferenceServer::ReferenceServer(PlatformOptions options, int port, Reporter reporter)
    : _platform(std::make_unique<ReferencePlatform>(std::move(options))),
      _server(std::make_unique<httplib::Server>()),
      _reporter(std::move(reporter)) {
    _platform->setReporter([this](const Value& line) { report(line); });
    // One request per connection: stopping never waits for idle keep-alive connections.
    _server->set_keep_alive_max_count(1);
    // Registered before the catch-all pattern: httplib takes the first match, and the general
    // handler would answer this path with 404.
    _server->Get("/crossdomain.xml", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(CROSSDOMAIN, "text/xml");
    });
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        // "/<tenant>/<path>": the tenant is one percent-encoded segment.
        std::string raw = req.target.empty() ? req.path : req.target;
        // Splitting comes before decoding, so that an encoded slash stays inside the tenant:
        // "/a%2Fb/Misc/BatchExecute?x=1" loses its query, the separator is found at 6, and the
        // tenant becomes "a/b" with the path "Misc/BatchExecute".
        raw = raw.substr(0, raw.find('?'));
        const size_t slash = raw.find('/', 1);
        // Without a second slash the length is 0, so tenant and path both come out empty. The
        // false leaves a "+" as it is.
        const std::string tenant = httplib::detail::decode_url(raw.substr(1, slash == std::string::npos ? 0 : slash - 1), false);
        const std::string path = slash == std::string::npos ? std::string() : raw.substr(slash + 1);
        const auto& paths = ReferencePlatform::paths();
        // Refused before next(), so an unknown path uses up no fault count and is not reported.
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
            res.status = 404;
            res.set_content("no such method", "text/plain");
            return;
        }
        Value params;
        if (req.method == "GET") {
            Dict query;
            for (const auto& [name, value] : req.params) query.set(name, value);
            params = Value(std::move(query));
        } else {
            params = Value::parse(req.body);
        }
        // Called once per request, since each call advances the path's count that "nth" refers to.
        const Fault fault = _platform->next(path);
        // Every way out from here on calls this once, so a request gives one line of its own.
        auto line = [&](bool applied) {
            report(Value::map({{"method", path},
                               {"params", params},
                               {"fault", fault.fault.empty() ? Value() : Value(fault.fault)},
                               {"applied", applied}}));
        };
        if (fault.fault == "slow") std::this_thread::sleep_for(std::chrono::milliseconds(fault.ms));
        if (fault.fault == "hang") {
            std::unique_lock lock(_hangMutex);
            // The predicate also covers a stop() that came before the wait, as well as spurious
            // wakeups.
            _hangWake.wait(lock, [this] { return _stopping.load(); });
            line(false);
            res.status = 503;
            return;
        }
        if (fault.fault == "status500") {
            line(false);
            res.status = 500;
            res.set_content("internal server error", "text/plain");
            return;
        }
        if (fault.fault == "empty" || fault.fault == "notjson" || fault.fault == "noenvelope") {
            line(false);
            res.set_content(fault.fault == "empty" ? "" : fault.fault == "notjson" ? "<html>no</html>" : "{}",
                            "application/json");
            return;
        }
        // Transport faults apply nothing either: the platform answers without applying.
        const ReferencePlatform::Answer answer = _platform->handle(tenant, path, params, fault);
        const std::string body = Value::map({{"response", answer.envelope}}).dump();
        if (fault.fault == "cut") {
            line(false);
            // The length of the whole answer, then half of it, then the connection closes.
            res.set_content_provider(body.size(), "application/json",
                                     [body](size_t offset, size_t, httplib::DataSink& sink) {
                                         // For a body of 100 bytes the first call writes 50 and
                                         // returns true; the next comes with offset 50 and returns
                                         // false, which makes httplib drop the connection. The
                                         // body is captured by copy because the provider runs
                                         // after the handler has returned.
                                         if (offset == 0) sink.write(body.data(), body.size() / 2);
                                         return offset == 0;
                                     });
            return;
        }
        line(answer.applied);
        res.set_content(body, "application/json");
    };
    _server->Get(R"(/.+)", handler);
    _server->Post(R"(/.+)", handler);
    // Binding here and not on the thread makes the port known to url() at once and lets a failure
    // throw before there is a thread to join.
    _port = port == 0 ? _server->bind_to_any_port("127.0.0.1") : (_server->bind_to_port("127.0.0.1", port) ? port : -1);
    if (_port <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // Waits for the listening loop, for 5000 naps of 1 ms at most, because httplib's stop() has no
    // effect on a server that is not running yet.
    for (int i = 0; i < 5000 && !_server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ReferenceServer::~ReferenceServer() { stop(); }

// Can be called again, as the destructor does after an explicit stop: the thread is then no longer
// joinable.
void ReferenceServer::stop() {
    {
        // Setting the flag under the mutex keeps a handler from missing the wakeup between testing
        // the flag and going to sleep.
        std::lock_guard lock(_hangMutex);
        _stopping = true;
    }
    // Must precede the join: the listening thread ends only after its handlers have returned, and
    // a hanging one returns only when woken.
    _hangWake.notify_all();
    if (_server) _server->stop();
    if (_thread.joinable()) _thread.join();
}

std::string ReferenceServer::url() const { return "http://127.0.0.1:" + std::to_string(_port); }

void ReferenceServer::report(const Value& line) {
    if (!_reporter) return;
    // Masks a copy, since the caller's params stay in use. The lock is held during the reporter
    // call, so a reporter must not wait for another request to this server.
    Value shown = line;
    shown["params"] = masked(line["params"]);
    std::lock_guard lock(_reportMutex);
    _reporter(shown);
}

}  // namespace webservice
