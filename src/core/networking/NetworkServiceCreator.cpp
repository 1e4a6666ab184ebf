/*
 * Hands out services by name, making each on first request and returning the same object until it
 * is removed. The three kinds live in separate maps, so one name can stand for a service of each
 * kind. The maps own the services and callers get plain pointers, which must not be used after
 * removal.
 */
#include "core/networking/NetworkServiceCreator.h"

#include "core/networking/services/AssetService.h"
#include "core/networking/services/AuthService.h"
#include "core/networking/services/CommonService.h"

namespace core::networking {

namespace {

template <class Concrete, class Map>
auto* getOrCreate(Map& map, const std::string& name) {
    // Indexing inserts an empty slot for a new name, which the next line fills.
    auto& slot = map[name];
    if (!slot) slot = std::make_shared<Concrete>();
    return slot.get();
}

template <class Map>
void remove(Map& map, const std::string& name) {
    auto it = map.find(name);
    if (it == map.end()) return;
    auto service = it->second;  // alive until destroy has run
    // Erased before destroy runs, so a call back into the creator from there no longer finds this
    // service.
    map.erase(it);
    if (service) service->destroy();
}

// Takes the first entry afresh each round, so no iterator is held while a destroy may change the
// map. The name passed refers into that entry, so remove must not read it after the erase.
template <class Map>
void removeAll(Map& map) {
    while (!map.empty()) remove(map, map.begin()->first);
}

}  // namespace

NetworkServiceCreator::~NetworkServiceCreator() { destroy(); }

services::ICommonService* NetworkServiceCreator::getCommonService(const std::string& name) {
    return getOrCreate<services::CommonService>(_common, name);
}
services::IAuthService* NetworkServiceCreator::getAuthService(const std::string& name) {
    return getOrCreate<services::AuthService>(_auth, name);
}
services::IAssetService* NetworkServiceCreator::getAssetService(const std::string& name) {
    return getOrCreate<services::AssetService>(_asset, name);
}

void NetworkServiceCreator::removeCommonService(const std::string& name) { remove(_common, name); }
void NetworkServiceCreator::removeAuthService(const std::string& name) { remove(_auth, name); }
void NetworkServiceCreator::removeAssetService(const std::string& name) { remove(_asset, name); }

void NetworkServiceCreator::destroy() {
    removeAll(_common);
    removeAll(_auth);
    removeAll(_asset);
}

}  // namespace core::networking
