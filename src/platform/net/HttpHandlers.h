#pragma once
#include <functional>

#include "platform/net/HttpError.h"
#include "platform/net/HttpResponse.h"

namespace platform::net {

// What one request reports, on the main loop and never inside send(): the
// status (with the answer's headers) as soon as it arrives, then exactly one of
// completion (any status, 500 included) or error.
struct HttpHandlers {
    std::function<void(int status, const HttpFields& headers)> onStatus;
    std::function<void(const HttpResponse& response)> onComplete;
    std::function<void(const HttpError& error)> onError;
};

}  // namespace platform::net
