#pragma once
#include "platform/net/HttpRequest.h"

namespace platform::net {

struct HttpResponse {
    int status = 0;
    HttpFields headers;
    std::string body;
    // The body went on past the request's maxBodyBytes: `body` holds its start only.
    bool bodyCut = false;
};

}  // namespace platform::net
