#pragma once
#include <string>
#include <string_view>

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

private:
    fileManager::IFileManager* _fileManager;
    std::string _resourceId;
    std::string _path;
    double _progress = 0;
};

}  // namespace core::assets::resourceManager::loader
