/*
 * Runs an HTTP peer on loopback in one of two modes. With routes from the caller, an httplib
 * server listens directly. In scripted mode a plain socket, the door, accepts connections and
 * peeks at the request line: it plays "hangup" and "garbage" itself and relays the rest to an
 * inner httplib server, whose handler takes the next scripted answer. Scripts, recorded requests,
 * connection threads and the stopping flag are shared between threads under one mutex, and stop
 * depends on a fixed order of shutdowns and joins.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <stdexcept>

namespace testsupport {

namespace {

void closeSocket(int fd) {
    // A failed socket call gives -1, which may be passed here without harm.
    if (fd < 0) return;
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

// Copies bytes both ways until both sides are done.
void pump(int a, int b) {
    pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    // open[i] means that side i may still send; the loop ends when neither does.
    bool open[2] = {true, true};
    char buf[16384];
    while (open[0] || open[1]) {
        // poll reports hang-ups and errors even with no events asked for, which is why the loop
        // below also tests open[i].
        fds[0].events = open[0] ? POLLIN : 0;
        fds[1].events = open[1] ? POLLIN : 0;
        // A timeout returns 0 with nothing flagged, and the loop simply polls again.
        if (::poll(fds, 2, 100) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (!open[i] || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::recv(fds[i].fd, buf, sizeof buf, 0);
            if (n <= 0) {
                // Only the one direction is closed. A client that has finished its request can
                // still receive the response.
                open[i] = false;
                ::shutdown(fds[1 - i].fd, SHUT_WR);
                continue;
            }
            ssize_t done = 0;
            // send may take fewer bytes than offered, so the rest is sent from where it stopped.
            while (done < n) {
                // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a
                // SIGPIPE that would end the process.
                const ssize_t w = ::send(fds[1 - i].fd, buf + done, size_t(n - done), MSG_NOSIGNAL);
                if (w <= 0) {
                    open[0] = open[1] = false;
                    break;
                }
                done += w;
            }
        }
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() : _scripted(true) { startScripted(0); }

// Port 0 lets the system choose the door's port; restart passes the earlier one to keep the
// address.
void LoopbackHttpServer::startScripted(int port) {
    // The peer httplib answers with, on a port of its own.
    _server = std::make_unique<httplib::Server>();
    // One request per connection, since the door looks only at the first request line of each.
    _server->set_keep_alive_max_count(1);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); };
    _server->Get(".*", handler);
    _server->Post(".*", handler);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // A preceding stop leaves the flag set, which would end waits at once.
        _stopping = false;
    }
    _innerPort = _server->bind_to_any_port("127.0.0.1");
    if (_innerPort <= 0) throw std::runtime_error("cannot bind a loopback port");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // Waits up to about 5 s (5000 turns of 1 ms) for the accept loop to run.
    for (int i = 0; i < 5000 && !_server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // The door peers connect to: it looks at each request line first, so a
    // connection can be closed unanswered or answered with bytes that are no HTTP.
    _door = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Address reuse lets a restart bind the same port while old connections linger in TIME_WAIT.
    int yes = 1;
    ::setsockopt(_door, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(port));
    bool bound = false;
    // Retries for about 2 s (200 turns of 10 ms) in case the port is not free yet.
    for (int i = 0; i < 200 && !bound; ++i) {
        bound = ::bind(_door, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        if (!bound) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    socklen_t len = sizeof addr;
    if (!bound || ::listen(_door, 64) != 0 || ::getsockname(_door, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("cannot listen on loopback port " + std::to_string(port));
    // getsockname has filled in the real port, which matters when 0 was asked for.
    _port = ntohs(addr.sin_port);
    _doorThread = std::thread([this] { serveDoor(); });
}

// A failed accept ends the loop only once stopping is set, so stop sets the flag before it shuts
// the door down.
void LoopbackHttpServer::serveDoor() {
    for (;;) {
        const int client = ::accept4(_door, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_stopping) return;
            continue;
        }
        std::lock_guard<std::mutex> lock(_mutex);
        // Each connection gets its own thread, so one that hangs does not hold up the others; stop
        // joins them.
        _connections.emplace_back([this, client] { serveConnection(client); });
    }
}

void LoopbackHttpServer::serveConnection(int client) {
    // The request line, without taking it from the socket.
    char head[512];
    ssize_t n = 0;
    // Polls for up to about 2 s until a whole line is there. Peeking leaves the bytes in the
    // socket for the relay or the drain below.
    for (int i = 0; i < 2000; ++i) {
        n = ::recv(client, head, sizeof head, MSG_PEEK | MSG_DONTWAIT);
        if (n > 0 && std::string_view(head, size_t(n)).find("\r\n") != std::string_view::npos) break;
        // Zero means that the peer closed without sending anything.
        if (n == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string method, path;
    if (n > 0) {
        const std::string line(head, size_t(n));
        const size_t sp1 = line.find(' ');
        // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, which gives the method "GET" and
        // the target "/a?b=1".
        const size_t sp2 = sp1 == std::string::npos ? sp1 : line.find(' ', sp1 + 1);
        if (sp2 != std::string::npos) {
            method = line.substr(0, sp1);
            path = line.substr(sp1 + 1, sp2 - sp1 - 1);
            // The query is cut off, so "/a?b=1" finds the script of "/a".
            path = path.substr(0, path.find('?'));
        }
    }
    // Only peeked at, because for relayed requests the inner server's handler takes the answer;
    // taking it here too would use up two.
    const std::string a = path.empty() ? std::string() : peekAnswer(path);
    if (a == "hangup" || a == "garbage") {
        // The inner server does not see this request, so its answer is used up here.
        nextAnswer(path);
        // Take in the whole request, so the peer sees it read.
        std::string bytes;
        char buf[4096];
        for (int i = 0; i < 100; ++i) {
            const ssize_t got = ::recv(client, buf, sizeof buf, MSG_DONTWAIT);
            if (got > 0) {
                bytes.append(buf, size_t(got));
                const size_t at = bytes.find("\r\n\r\n");
                const size_t lengthAt = bytes.find("Content-Length: ");
                // The request is complete when the body has the announced length. With the blank
                // line at 50 and a length of 10, that is at 64 bytes. Without a length header, the
                // blank line is enough.
                if (at != std::string::npos &&
                    (lengthAt == std::string::npos ||
                     bytes.size() - at - 4 >= size_t(std::stoul(bytes.substr(lengthAt + 16)))))
                    break;
                continue;
            }
            if (got == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (a == "garbage") {
            const char junk[] = "\x16\x03\x01 this is no HTTP at all\r\n\r\n";
            ::send(client, junk, sizeof junk - 1, MSG_NOSIGNAL);
        }
        // Query, content type and status are not filled in for these answers.
        Recorded r;
        r.method = method;
        r.path = path;
        const size_t at = bytes.find("\r\n\r\n");
        r.body = at == std::string::npos ? std::string() : bytes.substr(at + 4);
        r.answer = a;
        record(std::move(r));
        closeSocket(client);
        return;
    }
    const int inner = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(_innerPort));
    // The relay starts with the request line, as it was only peeked at. If the connection fails,
    // the client is closed unanswered.
    if (::connect(inner, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) pump(client, inner);
    closeSocket(inner);
    closeSocket(client);
}

std::string LoopbackHttpServer::peekAnswer(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _scripts.find(path);
    if (it == _scripts.end() || it->second.empty()) return _defaultAnswer;
    return it->second.front();
}

// With "503" and "200" scripted, a path answers 503, then 200, then the default from there on.
std::string LoopbackHttpServer::nextAnswer(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _scripts.find(path);
    if (it == _scripts.end() || it->second.empty()) return _defaultAnswer;
    std::string a = it->second.front();
    it->second.pop_front();
    return a;
}

void LoopbackHttpServer::record(Recorded r) {
    std::lock_guard<std::mutex> lock(_mutex);
    _requests.push_back(std::move(r));
}

// Runs on the inner server's threads. An answer is "delay:" with milliseconds, "hang", or a status
// number such as "503".
void LoopbackHttpServer::answer(const httplib::Request& req, httplib::Response& res) {
    const std::string a = nextAnswer(req.path);
    Recorded r;
    r.method = req.method;
    r.path = req.path;
    r.query = {req.params.begin(), req.params.end()};
    r.body = req.body;
    r.contentType = req.get_header_value("Content-Type");
    r.answer = a;
    int status = 200;
    if (a.rfind("delay:", 0) == 0) {
        std::unique_lock<std::mutex> lock(_mutex);
        // "delay:250" waits 250 ms and then answers 200. The wait gives up the mutex meanwhile,
        // and stop cuts it short.
        _released.wait_for(lock, std::chrono::milliseconds(std::stoi(a.substr(6))), [this] { return _stopping; });
    } else if (a == "hang") {
        std::unique_lock<std::mutex> lock(_mutex);
        // Holds the request until stop, or for 60 s at most, and then answers 504.
        _released.wait_for(lock, std::chrono::seconds(60), [this] { return _stopping; });
        status = 504;
    } else {
        status = std::stoi(a);
    }
    r.status = status;
    res.status = status;
    // A 204 response carries no body by the HTTP standard.
    if (status != 204) res.set_content("{}", "application/json");
    // Recorded after the wait, so a delayed or hanging request shows up in the list only once it
    // is released. The lock above has ended by then; record takes the same mutex.
    record(std::move(r));
}

void LoopbackHttpServer::script(const std::string& path, std::vector<std::string> answers) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Answers are added behind those still queued for the path.
    auto& q = _scripts[path];
    for (auto& a : answers) q.push_back(std::move(a));
}

void LoopbackHttpServer::setDefaultAnswer(const std::string& answer) {
    std::lock_guard<std::mutex> lock(_mutex);
    _defaultAnswer = answer;
}

std::vector<LoopbackHttpServer::Recorded> LoopbackHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // Returns a copy, so the caller can read it while connections go on recording.
    return _requests;
}

void LoopbackHttpServer::clearRequests() {
    std::lock_guard<std::mutex> lock(_mutex);
    _requests.clear();
}

void LoopbackHttpServer::stop() {
    // A second call finds no server and returns, so the destructor may follow an explicit stop.
    if (!_server) return;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the mutex so that a waiting handler cannot miss the notification that follows.
        _stopping = true;
    }
    _released.notify_all();
    // No new connection is taken; those under way end with the peer.
    ::shutdown(_door, SHUT_RDWR);
    // The shutdown wakes the blocked accept. The descriptor is closed only after the join, when
    // the door thread no longer uses it.
    if (_doorThread.joinable()) _doorThread.join();
    ::close(_door);
    _door = -1;
    _server->stop();
    if (_thread.joinable()) _thread.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The threads are moved out and joined without the lock, since they need the same mutex to
        // look up answers and to record. None can be added any more, as the door thread has ended.
        connections.swap(_connections);
    }
    for (auto& t : connections)
        if (t.joinable()) t.join();
    _server.reset();
}

// Scripts, the default answer and recorded requests survive; only the sockets and threads are new.
void LoopbackHttpServer::restart() {
    stop();
    startScripted(_port);
}

LoopbackHttpServer::LoopbackHttpServer(const std::function<void(httplib::Server&)>& routes)
    : _server(std::make_unique<httplib::Server>()) {
    start(routes);
}

LoopbackHttpServer::LoopbackHttpServer(const std::string& certFile, const std::string& keyFile,
                                       const std::function<void(httplib::Server&)>& routes)
    : _server(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), _scheme("https") {
    if (!_server->is_valid()) throw std::runtime_error("TLS server could not load " + certFile);
    start(routes);
}

void LoopbackHttpServer::start(const std::function<void(httplib::Server&)>& routes) {
    // Routes are registered before the thread starts, so no request is served without them.
    routes(*_server);
    // Bound and listening on return: connections wait in the backlog until the
    // thread accepts them.
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("cannot bind a loopback port");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // stop() only takes effect once the accept loop runs.
    for (int i = 0; i < 5000 && !_server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // Only scripted mode has a door and connection threads to take down.
    if (_scripted) {
        stop();
        return;
    }
    _server->stop();
    if (_thread.joinable()) _thread.join();
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return _scheme + "://127.0.0.1:" + std::to_string(_port) + path;
}

int LoopbackHttpServer::closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 has the system pick a free port, which getsockname then reads back.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("cannot find a free loopback port");
    ::close(fd);  // bound but never listened on: connecting is refused
    return ntohs(addr.sin_port);
}

}  // namespace testsupport
