/*
 * Supplies the checks, progress and answers shared by the file classes. Subclasses do the reading
 * and finish through dispatchComplete() or dispatchError(), which move a listener mark forward.
 */
#include "core/assets/fileManager/BaseFile.h"

#include "core/assets/AssetEvent.h"
#include "platform/log/Log.h"

namespace core::assets::fileManager {

BaseFile::BaseFile(IFileInfoPtr info) : _info(std::move(info)) {
    if (!_info)
        platform::log::error("assets", "file == null");
    else if (_info->url().empty())
        platform::log::error("assets", "name not found");
}

// Stays 0 while the total is unknown, which also avoids a division by zero.
double BaseFile::progress() const {
    if (_bytesLoaded == 0 || _bytesTotal == 0) return 0;
    return double(_bytesLoaded) / double(_bytesTotal);
}

void BaseFile::dispatchComplete() {
    auto keep = shared_from_this();
    const uint64_t since = _answeredUpTo;
    // The mark moves before the dispatch, so an answer triggered from inside a listener does not
    // start again from the old mark.
    _answeredUpTo = listenerMark();
    dispatchEventWithSince(AssetEvent::COMPLETE, since);
}

void BaseFile::dispatchError(const std::string& text) {
    auto keep = shared_from_this();
    platform::data::Value data;
    data[AssetEvent::TEXT] = text;
    const uint64_t since = _answeredUpTo;
    _answeredUpTo = listenerMark();
    dispatchEventWithSince(AssetEvent::ERROR, since, std::move(data));
}

}  // namespace core::assets::fileManager
