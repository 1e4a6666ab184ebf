#pragma once
// The reference server: the reference platform over HTTP on 127.0.0.1,
// serving "/<tenant>/<path>" for every path it knows and "/crossdomain.xml",
// with transport faults ("status500", "cut", "empty", "notjson",
// "noenvelope", "hang", "slow", "short") on top of the platform's envelope
// faults. Every request is reported as one JSON line, its tokens and keys
// shown only as "(secret)".
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "ReferencePlatform.h"

namespace httplib {
class Server;
}

namespace webservice {

class ReferenceServer {
public:
    using Reporter = std::function<void(const platform::data::Value& line)>;

    // Port 0: a free one. Starts serving on a thread of its own.
    ReferenceServer(PlatformOptions options, int port = 0, Reporter reporter = nullptr);
    ~ReferenceServer();
    ReferenceServer(const ReferenceServer&) = delete;
    ReferenceServer& operator=(const ReferenceServer&) = delete;

    // Ends every hanging request and stops serving.
    void stop();
    int port() const { return _port; }
    // "http://127.0.0.1:<port>": the common-service base URL.
    std::string url() const;
    ReferencePlatform& platform() { return *_platform; }

    // A fault list: a JSON list of {"method", "nth", "fault", "ms", "code"}.
    // Throws std::runtime_error naming the entry and the fault.
    static std::vector<Fault> parseFaults(const std::string& json);

private:
    void report(const platform::data::Value& line);

    std::unique_ptr<ReferencePlatform> _platform;
    std::unique_ptr<httplib::Server> _server;
    Reporter _reporter;
    std::mutex _reportMutex;
    std::mutex _hangMutex;
    std::condition_variable _hangWake;
    std::atomic<bool> _stopping{false};
    int _port = -1;
    std::thread _thread;
};

}  // namespace webservice
