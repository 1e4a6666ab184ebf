#pragma once
#include "core/saldor/requests/AbstractCommunicationRequest.h"

namespace core::saldor::requests {

// The handshake: finds out whether the hosting page speaks the protocol and,
// when it does, switches the configuration's saldorWithGameProtocol on. Up
// to TRIES attempts of the expiry time each; without a page it completes at once.
class InitializeJSRequest : public AbstractCommunicationRequest {
public:
    static constexpr const char* REQUEST_ID = "InitializeJSRequest";
    static constexpr const char* REQUEST_CALLBACK_ID = "InitializeJSRequest_result";
    static constexpr int TRIES = 5;
    // The player function the page answers the handshake through.
    static constexpr const char* PAGE_INFO_CALLBACK = "QovPageInfoCallBack";
    // The page function the handshake installs and calls.
    static constexpr const char* PAGE_INFO_FUNCTION = "getQovPageInfofromPage";
    // What a page that speaks the protocol answers: the type of its protocol object.
    static constexpr const char* PROTOCOL_OBJECT_TYPE = "object";
    // The page-side expression that appends a script element with the given
    // source to the document body.
    static constexpr const char* APPEND_SCRIPT =
        "(function(source){var s=document.createElement('script');s.text=source;document.body.appendChild(s);})";

    InitializeJSRequest();
    void execute() override;
    void externalCallBack(const std::optional<std::string>& message = std::nullopt) override;
    int triesLeft() const { return _tries; }

    // The page script that defines PAGE_INFO_FUNCTION for the player element of that id.
    static std::string pageInfoScript(const std::string& objectId);
    // The page script that defines JsGameCallBack, forwarding to HostGameCallBack.
    static std::string pageCallbackScript(const std::string& objectId);

protected:
    void onExpired() override;

private:
    void attempt();
    int _tries = TRIES;
};

}  // namespace core::saldor::requests
