/*
 * Declares the loader factory for text files, which keeps the file manager it is built with and
 * passes it to each loader.
 */
#pragma once
#include <string_view>

#include "core/assets/resourceManager/factory/ILoaderFactory.h"

namespace core::assets::fileManager {
class IFileManager;
}

namespace core::assets::resourceManager::factory {

class LoaderFactoryString : public ILoaderFactory {
public:
    static constexpr std::string_view ID = "LoaderFactoryString";
    explicit LoaderFactoryString(fileManager::IFileManager* fileManager) : _fileManager(fileManager) {}
    loader::ILoaderPtr create(const std::string& id, const std::string& path,
                              const platform::data::List& extra = {}) override;

private:
    // Not owned here, so it has to outlive the factory and the loaders made with it.
    fileManager::IFileManager* _fileManager;
};

}  // namespace core::assets::resourceManager::factory
