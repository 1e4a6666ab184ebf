#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"

namespace core::saldor {
class ICommunicationManager;
}

namespace core::saldor::requests {

// One exchange with the hosting page: posted by the manager, answered by the
// page or expired, then completed exactly once (RequestEvent
// ON_COMPLETED_REQUEST). Requests live in shared pointers; after completion
// their result fields stay readable.
class ICommunicationRequest : public platform::events::EventDispatcher,
                              public std::enable_shared_from_this<ICommunicationRequest> {
public:
    using CompletedCallback = std::function<void(ICommunicationRequest&)>;

    // The page's answer (the whole message); none means the page answered nothing.
    virtual void externalCallBack(const std::optional<std::string>& message = std::nullopt) = 0;
    virtual void execute() = 0;
    // Stops the expiry timer and drops the completion callback and the manager.
    virtual void destroy() = 0;
    virtual const CompletedCallback& onCompleted() const = 0;
    virtual void setOnCompleted(CompletedCallback callback) = 0;
    virtual ICommunicationManager* communicationManager() const = 0;
    virtual void setCommunicationManager(ICommunicationManager* manager) = 0;
    virtual const std::string& requestId() const = 0;
    virtual const std::string& requestCallbackId() const = 0;
    virtual const std::string& responceErrorMessage() const = 0;
    virtual int responceError() const = 0;
    virtual const platform::data::Value& responceResult() const = 0;

    // Whether the request gave up the player function "HostGameCallBack", so
    // that the manager registers its router again.
    virtual bool isNeedsRestoreGlobalCallback() const = 0;
    virtual bool completed() const = 0;
    // A one-line form for debug output.
    virtual std::string toString() const = 0;
};

}  // namespace core::saldor::requests
