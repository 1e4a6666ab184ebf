/*
 * Checks an address, starts a program with it as the only argument and returns without waiting for
 * the program to end. A poller on the main loop queue then asks after the child without blocking
 * and removes itself once there is nothing left to wait for. A true result therefore says only
 * that the program started, and the child is reaped only while that queue keeps turning.
 */
#include "platform/runtime/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/log/Log.h"
#include "platform/runtime/LoopQueue.h"

extern char** environ;

namespace platform::runtime {

namespace {

// Only the text is folded to lower case, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool UrlOpener::isWebUrl(std::string_view url) {
    size_t rest;
    if (startsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (startsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;  // no host
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

bool UrlOpener::open(const std::string& url, std::string* error) const {
    if (!isWebUrl(url)) {
        if (error) *error = "refused to open \"" + url + "\": only http and https addresses are opened";
        log::warning("runtime", "refused to open a non-web address");
        return false;
    }
    // The argument vector takes writable char pointers, so both strings are copied into locals
    // that outlive the spawn call.
    std::string program = _program;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        if (error) *error = "cannot start " + _program + ": " + std::strerror(rc);
        log::error("runtime", "cannot start " + _program + ": " + std::strerror(rc));
        return false;
    }
    // Only the host is logged: an address may carry a token in its path or query.
    const size_t hostStart = url.find("//") + 2;
    const size_t hostEnd = url.find_first_of("/?#", hostStart);
    log::info("runtime", "opening a web address on " + url.substr(hostStart, hostEnd - hostStart) + " with " + _program);
    auto token = std::make_shared<LoopQueue::Token>(0);
    LoopQueue& queue = LoopQueue::main();
    // The poller can run after this opener is gone, so it captures a copy of the name instead of
    // this. Its own token is known only once addPoller has returned, hence the shared cell that is
    // filled then and read on a later turn.
    const std::string name = _program;
    *token = queue.addPoller([pid, token, name, &queue] {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == 0) return;
        // Here waitpid has returned the pid, or -1 when it failed; both end the polling, but only
        // a child that ended badly is logged.
        if (done == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            log::warning("runtime", name + " could not open the address (status " + std::to_string(status) + ")");
        }
        queue.removePoller(*token);
    });
    return true;
}

}  // namespace platform::runtime
