#pragma once

namespace tavrin::analytics::ga::web {

// Where hits go: the site's own server (the local hit path), the analytics
// service (the collect URL), or both.
enum class ServerOperationMode { Local = 0, Remote = 1, Both = 2 };

}  // namespace tavrin::analytics::ga::web
