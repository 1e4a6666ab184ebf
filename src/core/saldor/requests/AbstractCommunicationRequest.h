#pragma once
#include <vector>

#include "core/saldor/requests/ICommunicationRequest.h"
#include "platform/runtime/LoopQueue.h"

namespace core::saldor {
class IConfiguration;
}

namespace core::saldor::requests {

// The common steps of every page request: posting the message, taking and
// giving up the player function "HostGameCallBack", the expiry timer (a
// one-shot timer of the main loop) and the completion sequence.
class AbstractCommunicationRequest : public ICommunicationRequest {
public:
    // The page function every message is posted to.
    static constexpr const char* POST_MESSAGE_FUNCTION = "qovPage.postMessage";
    // The player function the page answers through.
    static constexpr const char* HOST_CALLBACK = "HostGameCallBack";
    // The page function that forwards answers to HOST_CALLBACK.
    static constexpr const char* PAGE_CALLBACK = "JsGameCallBack";

    AbstractCommunicationRequest(std::string requestId, std::string callbackId);
    ~AbstractCommunicationRequest() override;

    // The base completes the request.
    void externalCallBack(const std::optional<std::string>& message = std::nullopt) override;
    void destroy() override;
    const CompletedCallback& onCompleted() const override { return _onCompleted; }
    void setOnCompleted(CompletedCallback callback) override { _onCompleted = std::move(callback); }
    ICommunicationManager* communicationManager() const override { return _manager; }
    void setCommunicationManager(ICommunicationManager* manager) override { _manager = manager; }
    const std::string& requestId() const override { return _requestId; }
    const std::string& requestCallbackId() const override { return _requestCallbackId; }
    const std::string& responceErrorMessage() const override { return _responceErrorMessage; }
    int responceError() const override { return _responceError; }
    const platform::data::Value& responceResult() const override { return _responceResult; }
    bool isNeedsRestoreGlobalCallback() const override { return _needsRestoreGlobalCallback; }
    bool completed() const override { return _completed; }
    std::string toString() const override;

    // The message posted to the page: "event=<id>", "&<param>" for each
    // request parameter, and "&callback=JsGameCallBack" while the expiry timer runs.
    std::string message() const;
    bool expiryRunning() const { return _timer != 0; }

protected:
    // The manager's configuration, or null when the request has no manager.
    IConfiguration* configuration() const;
    // Posts message() to the page, when one is there.
    void post();
    // Offers the own answer handler as "HostGameCallBack", when a page is there.
    void takePlayerFunction();
    void giveUpPlayerFunction();
    // (Re)starts the one-shot expiry timer of the configuration's expiry time.
    void armExpiry();
    void stopExpiry();
    // What an expiry does; the base does nothing.
    virtual void onExpired() {}
    // Timer stopped, player function given up, completion callback,
    // ON_COMPLETED_REQUEST, destroy. Runs once; later calls do nothing.
    void complete();
    // The fields of the one-line text form after the id.
    virtual std::string fieldsText() const { return {}; }
    // Execution of a data request: completes at once, posting nothing, when
    // the configuration's feature flag is off; else posts the message.
    void postWhen(bool (IConfiguration::*featureOn)() const);
    // Keeps a data answer as responceResult and decodes its payload; for a
    // JSON object also reads "error_code" (missing: 0) and "error_message".
    platform::data::Value readAnswer(const std::optional<std::string>& message);

    std::vector<std::string> _requestParams;
    platform::data::Value _responceResult;
    int _responceError = 0;
    std::string _responceErrorMessage;

private:
    std::string _requestId;
    std::string _requestCallbackId;
    CompletedCallback _onCompleted;
    ICommunicationManager* _manager = nullptr;
    platform::runtime::LoopQueue::Token _timer = 0;
    platform::runtime::LoopQueue* _timerQueue = nullptr;
    bool _ownCallback = false;
    bool _needsRestoreGlobalCallback = false;
    bool _completed = false;
};

}  // namespace core::saldor::requests
