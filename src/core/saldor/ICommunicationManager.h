#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/saldor/IConfiguration.h"
#include "core/saldor/requests/ICommunicationRequest.h"
#include "platform/events/EventDispatcher.h"

namespace core::saldor {

// The bridge to a web page that hosts the player (SaldorModule's service).
// Without a page it is ready within initialize(), the page protocol stays off
// and every request is ignored; only the configuration matters then.
class ICommunicationManager : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::saldor::ICommunicationManager";
    using RequestPtr = std::shared_ptr<requests::ICommunicationRequest>;

    // Runs the handshake and the configuration request where a page exists;
    // raises CommunicationEvent ON_COMMUNICATION_INITIALIZED when done.
    virtual void initialize() = 0;
    // Lists and executes the request when the configuration's
    // saldorWithGameProtocol is on (it may complete inside this call);
    // otherwise does nothing at all: the request never completes.
    virtual void sendRequest(const RequestPtr& request) = 0;
    virtual bool inited() const = 0;
    virtual IConfiguration& configuration() = 0;
    virtual const IConfiguration& configuration() const = 0;
    virtual int userBalance() const = 0;
    virtual void setUserBalance(int balance) = 0;
    // The pending requests in sending order (the list itself).
    virtual std::vector<RequestPtr>& requests() = 0;
    // The first pending request with that id, or null.
    virtual RequestPtr getRequestById(const std::string& id) const = 0;
    // Destroys every pending request; the manager is not used afterwards.
    virtual void destroy() = 0;
    // The encryption service's decryption of Base64 text.
    virtual std::string decryptResult(const std::string& text) = 0;
};

}  // namespace core::saldor
