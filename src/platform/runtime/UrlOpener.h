#pragma once
#include <string>
#include <string_view>

namespace platform::runtime {

// Opens a web address in the system browser by running `xdg-open URL` as an
// argument vector (never through a shell). Only http and https addresses are
// opened. The child is reaped on later turns of LoopQueue::main().
class UrlOpener {
public:
    explicit UrlOpener(std::string program = "xdg-open") : _program(std::move(program)) {}

    // "http://" or "https://" (any case) followed by a host, with no spaces or
    // control characters.
    static bool isWebUrl(std::string_view url);

    // False with `error` set when the address is refused or the program cannot
    // be started; the program's own failure is logged when it ends.
    bool open(const std::string& url, std::string* error = nullptr) const;

private:
    std::string _program;
};

}  // namespace platform::runtime
