#pragma once
#include <string>

namespace platform::net {

struct HttpError {
    enum class Kind {
        Io,        // no answer: refused, reset, unresolved host, timed out
        Security,  // TLS failed: certificate not trusted, host name mismatch, handshake
    };
    Kind kind = Kind::Io;
    bool timedOut = false;
    // The status, when one had arrived before the failure; else 0.
    int status = 0;
    std::string message;
};

}  // namespace platform::net
