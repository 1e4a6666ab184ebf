#pragma once
#include <memory>
#include <string_view>

#include "core/app/preloader/BaseApplicationPreloaderAction.h"

namespace core::saldor {
class ICommunicationManager;
namespace requests {
class LoadDataRequest;
class GetPurchasableUnits;
}  // namespace requests
}  // namespace core::saldor

namespace core::app::preloader::actions {

// Fetches the saved data, the balance and the store packs from a hosting page
// that speaks the page protocol; without one (the desktop, a device) it
// completes inside execute(). A registered user's action completes once all
// three requests are done, an unregistered user's once the packs are.
class LoadSaldorDataAction : public BaseApplicationPreloaderAction {
public:
    static constexpr std::string_view ID = "LoadSaldorDataAction";
    static constexpr double WEIGHT = 0.05;

    // The last requests an instance made (held weakly: the bridge owns them).
    static inline std::weak_ptr<saldor::requests::LoadDataRequest> loadDataRequest;
    static inline std::weak_ptr<saldor::requests::GetPurchasableUnits> purchasableUnitsRequest;

    LoadSaldorDataAction();
    ~LoadSaldorDataAction() override;
    void execute(IApplicationContext& context) override;

private:
    void onRequestCompleted(platform::events::Event& event);
    void onPacksCompleted(platform::events::Event& event);
    void complete();
    void stopListening();

    saldor::ICommunicationManager* _communicationManager = nullptr;
    IApplicationContext* _context = nullptr;
    bool _sending = false;
    bool _done = false;
};

}  // namespace core::app::preloader::actions
