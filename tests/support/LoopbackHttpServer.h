#pragma once
#include <httplib.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace testsupport {

// A cpp-httplib server on 127.0.0.1 with a port picked by the system, served
// from a thread of its own while the object lives. Routes are set up by the
// callback before the server accepts anything.
class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(const std::function<void(httplib::Server&)>& routes);
    // Serves HTTPS with the given certificate and key files (PEM).
    LoopbackHttpServer(const std::string& certFile, const std::string& keyFile,
                       const std::function<void(httplib::Server&)>& routes);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return _port; }
    // "http://127.0.0.1:<port><path>" (https for the TLS server).
    std::string url(const std::string& path) const;

    // A loopback port where nothing listens (connecting is refused).
    static int closedPort();

private:
    void start(const std::function<void(httplib::Server&)>& routes);

    std::unique_ptr<httplib::Server> _server;
    std::string _scheme = "http";
    int _port = -1;
    std::thread _thread;
};

}  // namespace testsupport
