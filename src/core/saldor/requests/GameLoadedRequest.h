#pragma once
#include "core/saldor/requests/AbstractCommunicationRequest.h"

namespace core::saldor::requests {

// Tells the page the game has loaded and applies the page's answer, key=value
// pairs joined by "&", to the configuration. One try of the expiry time.
class GameLoadedRequest : public AbstractCommunicationRequest {
public:
    static constexpr const char* REQUEST_ID = "game_loaded";
    static constexpr const char* REQUEST_CALLBACK_ID = "game_loaded_result";

    GameLoadedRequest();
    void execute() override;
    void externalCallBack(const std::optional<std::string>& message = std::nullopt) override;

protected:
    void onExpired() override { complete(); }
};

}  // namespace core::saldor::requests
