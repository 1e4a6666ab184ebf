#pragma once
#include <filesystem>
#include <functional>
#include <memory>

#include "core/assets/fileManager/IUrlLoader.h"

namespace core::assets::fileManager {

// Where files get their URL loaders: the package loader of the runtime, or a
// stand-in that tests install.
class UrlLoading {
public:
    using Creator = std::function<std::unique_ptr<IUrlLoader>()>;
    static std::unique_ptr<IUrlLoader> create();
    // An empty creator restores the package loader; returns the previous one.
    static Creator setCreator(Creator creator);
    // The folder the package loader reads from (URLs are relative to it).
    static void setPackageRoot(std::filesystem::path root);
    static const std::filesystem::path& packageRoot();
};

}  // namespace core::assets::fileManager
