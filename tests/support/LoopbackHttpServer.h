#pragma once
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A cpp-httplib server on 127.0.0.1 with a port picked by the system, served
// from a thread of its own while the object lives. Routes are set up by the
// callback before the server accepts anything.
//
// Without routes it is a scripted peer: every request is recorded and
// answered by the script of its path (in turn; "200" once a script is used
// up): a status ("200", "204", "400", "503", ...), "delay:<ms>" (then 200),
// "hang" (held until stop() or the destructor, then 504), "hangup" (the
// connection is closed without an answer) or "garbage" (bytes that are no
// HTTP). stop() and restart() take the peer down and bring it back on the
// same port. Each connection carries one request.
class LoopbackHttpServer {
public:
    struct Recorded {
        std::string method;
        std::string path;
        std::multimap<std::string, std::string> query;
        std::string body;
        std::string contentType;
        std::string answer;  // the script entry it got
        int status = 0;      // the status sent (0: none)
    };

    LoopbackHttpServer();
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

    // Scripted peer only.
    void script(const std::string& path, std::vector<std::string> answers);
    // The answer every path gets once its script is used up (default "200").
    void setDefaultAnswer(const std::string& answer);
    std::vector<Recorded> requests() const;
    void clearRequests();
    void stop();
    void restart();
    bool running() const { return _server != nullptr; }

private:
    void start(const std::function<void(httplib::Server&)>& routes);
    void startScripted(int port);
    std::string nextAnswer(const std::string& path);
    std::string peekAnswer(const std::string& path);
    void record(Recorded r);
    void answer(const httplib::Request& req, httplib::Response& res);
    void serveDoor();
    void serveConnection(int client);

    std::unique_ptr<httplib::Server> _server;
    std::string _scheme = "http";
    int _port = -1;
    std::thread _thread;
    bool _scripted = false;
    int _innerPort = -1;
    int _door = -1;
    std::thread _doorThread;
    std::vector<std::thread> _connections;
    mutable std::mutex _mutex;
    std::condition_variable _released;
    bool _stopping = false;
    std::map<std::string, std::deque<std::string>> _scripts;
    std::string _defaultAnswer = "200";
    std::vector<Recorded> _requests;
};

}  // namespace testsupport
