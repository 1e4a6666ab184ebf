#pragma once
#include <string>
#include <string_view>

#include <memory>
#include <utility>

#include "core/assets/AssetEvent.h"
#include "core/assets/resourceManager/loader/ILoader.h"

namespace core::assets::fileManager {
class IFileManager;
}

namespace core::assets::resourceManager::loader {

// Base of every loader: resource id, path, progress and the two reports.
class Loader : public ILoader {
public:
    static constexpr std::string_view COMPLETE_LOAD = "completeLoad";
    static constexpr std::string_view ERROR_LOAD = "errorLoad";

    Loader(fileManager::IFileManager* fileManager, std::string resourceId, std::string path);

    std::string resourceId() const override { return _resourceId; }
    std::string path() const override { return _path; }
    double progress() const override { return _progress; }
    // Every real loader overrides this.
    void load() override;

protected:
    // Progress 1, then "completeLoad".
    void loadComplete();
    // "errorLoad"; progress stays.
    void loadError(std::string_view text = {});
    void setProgress(double p) { _progress = p; }
    fileManager::IFileManager* fileManager() const { return _fileManager; }

    // Waits for the end of the file or file list this loader started and holds in
    // `slot`. At either end the listeners go and the slot is emptied before anything
    // else runs; a completed source goes to `onComplete(self, source)`, a failed one
    // is unloaded and the loader reports "errorLoad" with its text. Nothing runs on a
    // loader that is gone.
    template <class Self, class Source, class OnComplete>
    void awaitSource(std::shared_ptr<Source> Self::*slot, OnComplete onComplete) {
        Self* me = static_cast<Self*>(this);
        std::weak_ptr<ILoader> weak = weak_from_this();
        auto detach = [weak, slot]() -> std::pair<std::shared_ptr<Self>, std::shared_ptr<Source>> {
            auto self = std::static_pointer_cast<Self>(weak.lock());
            if (!self || !((*self).*slot)) return {};
            auto source = std::move((*self).*slot);
            source->removeListenersOf(self.get());
            return {self, source};
        };
        using platform::events::Event;
        using platform::events::ListenerKey;
        (me->*slot)->addEventListener(AssetEvent::COMPLETE, ListenerKey::of(me, 1), [detach, onComplete](Event&) {
            auto [self, source] = detach();
            if (self) onComplete(*self, *source);
        });
        (me->*slot)->addEventListener(AssetEvent::ERROR, ListenerKey::of(me, 2), [detach](Event& e) {
            auto [self, source] = detach();
            if (!self) return;
            source->unload();
            static_cast<Loader&>(*self).loadError(e.data()[AssetEvent::TEXT].str());
        });
    }

private:
    fileManager::IFileManager* _fileManager;
    std::string _resourceId;
    std::string _path;
    double _progress = 0;
};

}  // namespace core::assets::resourceManager::loader
