#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tavrin::analytics::ga::web {

struct Configuration;
struct DebugConfiguration;

// Where a visit came from.
struct Campaign {
    std::string source, medium, name, term, content;
    bool empty() const { return source.empty() && medium.empty() && name.empty() && term.empty() && content.empty(); }
    bool operator==(const Campaign&) const = default;
};

// The tracker's cookies for one domain and path: the visitor, its sessions
// (times in seconds since the epoch), the campaign of the visit and the
// visitor's custom variable.
struct Cookies {
    std::string visitorId;
    int64_t firstVisit = 0, previousSession = 0, currentSession = 0, lastHit = 0;
    int sessionCount = 0;
    Campaign campaign;
    std::string customVar;
    bool operator==(const Cookies&) const = default;
};

// The hit buffer: the cookies of every domain and path the tracker writes.
// Kept ones live in the process's cookie jar, so every tracker of the run
// shares them (a desktop run keeps no browser cookies beyond itself);
// volatile ones live and die with the buffer.
class Buffer {
public:
    Buffer(std::shared_ptr<const Configuration> config, std::shared_ptr<const DebugConfiguration> debug, bool isVolatile);

    // The cookies of the domain under the configured path (made empty when missing).
    Cookies& cookies(const std::string& domain);
    // The next hit begins a new session.
    void resetSession() { _resetSession = true; }

    // Begins a hit at `now`: cookies past their time-out (or none) are made
    // anew for a fresh visitor id; a session past its time-out, a reset session
    // or none begins again. True when this hit begins a session.
    bool beginHit(const std::string& domain, int64_t now, const std::function<std::string()>& freshVisitorId);

    // Copies the domain's cookies to another path.
    void copyCookies(const std::string& domain, const std::string& toPath);

    // The cookies as linker data: "__utma=<visitor>.<first>.<previous>.<current>.<sessions>&__utmz=<campaign>".
    static std::string linkerData(const Cookies& cookies);
    // The cookies that linker data among the variables of a query (or
    // fragment) text carries; false when it carries none that is whole.
    static bool readLinker(std::string_view variables, Cookies& into);

    // Empties the process's cookie jar.
    static void clearJar();

private:
    std::map<std::string, Cookies>& jar();
    const std::map<std::string, Cookies>& jar() const;
    std::string key(const std::string& domain, const std::string& path) const { return domain + "|" + path; }

    std::shared_ptr<const Configuration> _config;
    std::shared_ptr<const DebugConfiguration> _debug;
    bool _volatile;
    bool _resetSession = false;
    std::map<std::string, Cookies> _own;
};

}  // namespace tavrin::analytics::ga::web
