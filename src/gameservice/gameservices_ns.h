#pragma once

namespace core::gameservice {
class FakeManager;
class GoogleGamesManager;
}  // namespace core::gameservice

namespace gameservice {

// The access scope of the game-services package: only the providers can make
// this key, so only they reach the records' setters.
class gameservices_ns {
    friend class core::gameservice::FakeManager;
    friend class core::gameservice::GoogleGamesManager;
    gameservices_ns() = default;
};

}  // namespace gameservice
