/*
 * Holds what loaders share: the request's data and the two ways of reporting its end as an event.
 */
#include "core/assets/resourceManager/loader/Loader.h"

#include <stdexcept>

#include "core/assets/AssetEvent.h"

namespace core::assets::resourceManager::loader {

Loader::Loader(fileManager::IFileManager* fileManager, std::string resourceId, std::string path)
    : _fileManager(fileManager), _resourceId(std::move(resourceId)), _path(std::move(path)) {}

void Loader::load() { throw std::logic_error("Error: must be overridden"); }

void Loader::loadComplete() {
    // A listener may drop the last outside reference to this loader, so it is held until the
    // dispatch has returned.
    auto keep = shared_from_this();
    _progress = 1;
    dispatchEventWith(COMPLETE_LOAD);
}

void Loader::loadError(std::string_view text) {
    auto keep = shared_from_this();
    platform::data::Value data;
    // Without a text the event carries an empty value, with no TEXT entry.
    if (!text.empty()) data[AssetEvent::TEXT] = std::string(text);
    dispatchEventWith(ERROR_LOAD, false, std::move(data));
}

}  // namespace core::assets::resourceManager::loader
