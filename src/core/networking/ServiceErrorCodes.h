#pragma once

namespace core::networking {

// Result codes of the platform and of the client.
class ServiceErrorCodes {
public:
    ServiceErrorCodes() = delete;
    static constexpr int SUCCESS = 0;
    static constexpr int DATABASE_ERROR = 100;
    static constexpr int USER_SESSION_UNDEFINED = 101;
    static constexpr int WRONG_SALDOR_ACCESS_KEY = 200;
    static constexpr int CHEATING = 352;
    static constexpr int INVALID_SIGNATURE = 501;
    // No readable answer envelope.
    static constexpr int BAD_CONNECTION = 1000;
    // The time limit ran out after the request was sent: the server may have
    // read and applied it, so its outcome is unknown (see NetworkCallTypes).
    static constexpr int TIMEOUT = 1001;
    static constexpr int SECURITY_ERROR = 1002;
    static constexpr int HTTP_STATUS = 1003;
    // The request failed at the input-output level: refused, unreachable,
    // timed out before it was sent, or the connection was lost before the
    // answer was complete.
    static constexpr int IO_ERROR = 1004;
    static constexpr int FB_AUTH_STATUS = 2000;
    static constexpr int FB_AUTH_FAILD = 2001;
    static constexpr int FB_REQUEST_IO_ERROR = 2003;
    static constexpr int FB_REQUEST_FAILD = 2004;
    static constexpr int FB_DATA_ERROR = 2005;
    // No common-service URL to send to: the call is never sent.
    static constexpr int NO_SERVICE_URL = 99999;
};

}  // namespace core::networking
