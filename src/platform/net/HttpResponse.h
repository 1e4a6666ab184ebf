#pragma once
#include "platform/net/HttpRequest.h"

namespace platform::net {

struct HttpResponse {
    int status = 0;
    HttpFields headers;
    std::string body;
};

}  // namespace platform::net
