#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/data/Value.h"
#include "tavrin/analytics/sdk/Settings.h"
#include "tavrin/analytics/sdk/api/IDispatcher.h"
#include "tavrin/analytics/sdk/api/IEnvironment.h"
#include "tavrin/analytics/sdk/api/IEventSender.h"
#include "tavrin/analytics/sdk/api/IPersistentQueue.h"
#include "tavrin/analytics/sdk/impl/QueueWorker.h"
#include "tavrin/analytics/sdk/impl/model/EndState.h"
#include "tavrin/analytics/sdk/impl/model/Gender.h"
#include "tavrin/analytics/sdk/impl/model/InventoryTransactionInfo.h"
#include "tavrin/analytics/sdk/impl/model/ItemInfo.h"
#include "tavrin/analytics/sdk/impl/model/PriceInfo.h"
#include "tavrin/analytics/sdk/impl/model/TransactionInfo.h"
#include "tavrin/analytics/sdk/impl/model/UserIdentity.h"
#include "tavrin/analytics/sdk/impl/model/ViralType.h"

namespace tavrin::analytics::sdk::impl {

// One operation per event kind. Each hands its work to the dispatcher and
// returns the handle at once; the work builds the message (standard keys,
// gameplay keys, the operation's keys, then the gameplay counters) and puts
// it on the important queue, or on the not-important one for a custom event
// made with important false.
class TrackingManager {
public:
    using Action = std::shared_ptr<api::IAsyncAction>;
    using Payload = platform::data::Value;
    using Text = std::optional<std::string>;
    template <class T>
    using Ptr = std::shared_ptr<T>;

    static constexpr uint32_t CHECK_CONNECTION_INTERVAL = 60000;

    TrackingManager(std::shared_ptr<api::IEnvironment> environment, std::shared_ptr<api::IPersistentQueue> importantQueue,
                    std::shared_ptr<api::IPersistentQueue> notImportantQueue, std::shared_ptr<api::IEventSender> sender,
                    std::shared_ptr<api::IDispatcher> dispatcher, std::shared_ptr<const Settings> settings);
    ~TrackingManager();

    // Starts delivery of the queue head unless a delivery is in flight.
    void flushEvents();
    EventMessagePtr createEventMessage(const std::string& eventName, const Payload& payload = {}, const Text& gamePlayId = {});

    const std::shared_ptr<api::IEnvironment>& environment() const { return _environment; }
    double lastEventTime() const { return _lastEventTime; }
    QueueWorker& queueWorker() { return *_queueWorker; }
    const std::shared_ptr<api::IPersistentQueue>& importantQueue() const { return _importantQueue; }
    const std::shared_ptr<api::IPersistentQueue>& notImportantQueue() const { return _notImportantQueue; }
    const std::shared_ptr<api::IDispatcher>& dispatcher() const { return _dispatcher; }

    Action beginSession(Payload payload = {});
    Action endSession(Payload payload = {});
    Action beginGamePlay(Text gamePlayId, std::string level, bool isReplay, Text gameMode = {}, Text gameSubMode = {},
                         Payload payload = {});
    Action pauseGamePlay(Text gamePlayId, std::string level, double score, Payload payload = {});
    Action resumeGamePlay(Text gamePlayId, std::string level, Text gameMode = {}, Text gameSubMode = {}, Payload payload = {});
    Action endGamePlay(Text gamePlayId, std::string level, double score, const model::EndState& endState, Payload payload = {});
    Action increaseCounter(Text gamePlayId, std::string name, int32_t value = 1);
    Action purchase(Ptr<model::TransactionInfo> transaction, Ptr<model::ItemInfo> purchaseItem, Ptr<model::PriceInfo> priceInfo,
                    Text location = {}, Payload payload = {});
    Action purchaseVirtual(Ptr<model::TransactionInfo> transaction, Ptr<model::ItemInfo> purchaseItem,
                           Ptr<model::ItemInfo> paymentItem, Text location = {}, Payload payload = {});
    Action inventoryUpdate(Ptr<model::ItemInfo> item, Ptr<model::InventoryTransactionInfo> transaction = nullptr,
                           Payload payload = {});
    Action userGender(const model::Gender& gender, Payload payload = {});
    // Milliseconds since the epoch; sent as its UTC ISO-8601 text.
    Action userDateOfBirth(int64_t dateOfBirth, Payload payload = {});
    Action userLocation(std::string location, Payload payload = {});
    Action userLocationByGPS(double latitude, double longitude, double accuracy, Payload payload = {});
    Action userIdentity(Ptr<const model::UserIdentity> userIdentity, Payload payload = {});
    Action ping(Payload payload = {});
    Action error(std::string message, std::exception_ptr exception, Payload payload = {});
    Action customEvent(std::string eventName, bool important = true, Payload payload = {});
    Action awardEarned(std::string award, Payload payload = {});
    Action adImpression(std::string adProvider, std::string adDimensions, std::string ad, Payload payload = {});
    Action adClick(std::string adProvider, std::string adDimensions, std::string ad, Payload payload = {});
    Action pageView(std::string pageName, int32_t stepNumber = -1, Payload payload = {});
    Action viralRequest(Text requestId, const model::ViralType& type, std::string viralItem,
                        Ptr<const model::UserIdentity> sentUserInfo = nullptr, Payload payload = {});
    Action viralResponse(Text requestId, const model::ViralType& type, std::string viralItem, Payload payload = {});
    Action activity();

    // The app's deactivate: runs the pending work and sends, unless a send
    // or the offline wait runs.
    void flushNow();
    // The app's quit: runs the pending work and sends what is queued or due
    // for a re-send, whatever the offline wait; `turn` runs one turn of the
    // main loop and tells whether to go on waiting for answers.
    void flushAtQuit(const std::function<bool()>& turn);

    static constexpr const char* ERROR_NO_GAMEPLAY_ID =
        "GamePlayId must be specified for this method. Make sure that you specified GamePlayId for this method or method "
        "BeginGamePlay was called before this method.";
    static constexpr const char* ERROR_NO_CURRENT_GAMEPLAY =
        "Current gamePlayId could not detected. Please check that you specified valid GamePlayId or you have called "
        "BeginGamePlay before.";
    static constexpr const char* ERROR_NO_CONTEXT =
        "GamePlayContext for the specified gamePlayId could not be found. Please check you called BeginGamePlay or "
        "ResumeGamePlay before.";
    static constexpr const char* ERROR_NO_IDENTITY = "User identity should be specified.";
    static constexpr const char* ERROR_BAD_REQUEST_ID = "Parameter 'requestId' must be valid, not empty GUID.";

private:
    Action run(std::function<void()> work);
    void enqueue(const EventMessagePtr& message, bool important = true);
    // The given id when it is not blank, else the current gameplay's.
    Text resolveId(const Text& gamePlayId) const;
    void addCounters(platform::data::Value& payload, const Text& gamePlayId) const;
    void nowMoment();

    std::shared_ptr<api::IEnvironment> _environment;
    std::shared_ptr<api::IPersistentQueue> _importantQueue;
    std::unique_ptr<QueueWorker> _queueWorker;
    std::shared_ptr<const Settings> _settings;
    std::shared_ptr<api::IDispatcher> _dispatcher;
    std::shared_ptr<api::IPersistentQueue> _notImportantQueue;
    double _lastEventTime;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavrin::analytics::sdk::impl
