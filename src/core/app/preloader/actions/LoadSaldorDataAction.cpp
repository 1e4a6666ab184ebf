/*
 * Sends three requests through the communication manager and reports completion once the ones that
 * matter are done. Without a manager, or when its configuration rules the protocol out, execute()
 * completes at once. Requests may finish inside sendRequest() or later, so _sending holds back
 * early answers and _done lets complete() act only once. This action never reports failure itself.
 */
#include "core/app/preloader/actions/LoadSaldorDataAction.h"

#include "core/app/IApplicationContext.h"
#include "core/saldor/CommunicationEvent.h"
#include "core/saldor/ICommunicationManager.h"
#include "core/saldor/requests/GetPurchasableUnits.h"
#include "core/saldor/requests/GetUserBalanceRequest.h"
#include "core/saldor/requests/LoadDataRequest.h"
#include "core/saldor/requests/RequestEvent.h"
#include "platform/log/Log.h"

namespace core::app::preloader::actions {

using saldor::CommunicationEvent;
using saldor::requests::RequestEvent;

LoadSaldorDataAction::LoadSaldorDataAction() : BaseApplicationPreloaderAction(std::string(ID), WEIGHT) {}

LoadSaldorDataAction::~LoadSaldorDataAction() { stopListening(); }

void LoadSaldorDataAction::execute(IApplicationContext& context) {
    _context = &context;
    _communicationManager = context.getRealization<saldor::ICommunicationManager>();
    if (!_communicationManager) {
        platform::log::warning("preloader", "no page bridge: nothing is fetched from a hosting page");
        complete();
        return;
    }
    if (!_communicationManager->configuration().saldorWithGameProtocol()) {
        complete();
        return;
    }
    auto load = std::make_shared<saldor::requests::LoadDataRequest>();
    auto packs = std::make_shared<saldor::requests::GetPurchasableUnits>();
    loadDataRequest = load;
    purchasableUnitsRequest = packs;
    const bool registered = _communicationManager->configuration().userIsRegistered();
    if (registered)
        _communicationManager->addEventListener(CommunicationEvent::ON_REQUEST_COMPLETED, this,
                                                &LoadSaldorDataAction::onRequestCompleted);
    else
        packs->addEventListener(RequestEvent::ON_COMPLETED_REQUEST, this, &LoadSaldorDataAction::onPacksCompleted);

    // While this is set, onRequestCompleted() ignores completions. Otherwise a first request that
    // finishes inside sendRequest() would be the only one listed and would end the action before
    // the other two were sent.
    _sending = true;
    // A local copy, because complete() may run inside sendRequest() and clear the member.
    saldor::ICommunicationManager* manager = _communicationManager;
    manager->sendRequest(load);
    if (_done) return;
    manager->sendRequest(std::make_shared<saldor::requests::GetUserBalanceRequest>());
    if (_done) return;
    manager->sendRequest(packs);
    _sending = false;
    if (_done) return;
    // If all three finished while being sent, their events were ignored and no more will come; the
    // empty list is the only sign left.
    if (registered && _communicationManager->requests().empty()) complete();
}

void LoadSaldorDataAction::onRequestCompleted(platform::events::Event&) {
    // The manager announces a completion before it takes the request off its
    // list: the last one is done when only it is left.
    if (_sending || _done || !_communicationManager) return;
    if (_communicationManager->requests().size() <= 1) complete();
}

void LoadSaldorDataAction::onPacksCompleted(platform::events::Event&) {
    if (!_done) complete();
}

void LoadSaldorDataAction::stopListening() {
    if (auto packs = purchasableUnitsRequest.lock())
        packs->removeEventListener(RequestEvent::ON_COMPLETED_REQUEST, this, &LoadSaldorDataAction::onPacksCompleted);
    if (_communicationManager)
        _communicationManager->removeEventListener(CommunicationEvent::ON_REQUEST_COMPLETED, this,
                                                   &LoadSaldorDataAction::onRequestCompleted);
}

void LoadSaldorDataAction::complete() {
    if (_done) return;
    _done = true;
    _sending = false;
    // Needs the manager pointer, so it runs before that is cleared. The outcome is announced last,
    // when listeners find the action already detached.
    stopListening();
    _communicationManager = nullptr;
    _context = nullptr;
    handleExecutionCompleted();
}

}  // namespace core::app::preloader::actions
