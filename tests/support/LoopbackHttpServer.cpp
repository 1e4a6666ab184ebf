#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testsupport {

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
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("cannot find a free loopback port");
    ::close(fd);  // bound but never listened on: connecting is refused
    return ntohs(addr.sin_port);
}

}  // namespace testsupport
