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
    // Whether any of the request had been written to the connection: the
    // server may then have it, and may have acted on it, even though no answer
    // came (a time-out or a lost connection leaves the outcome unknown).
    bool sent = false;
    // The status, when one had arrived before the failure; else 0.
    int status = 0;
    std::string message;
};

}  // namespace platform::net
