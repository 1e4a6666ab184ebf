#pragma once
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
};

}  // namespace core::assets::fileManager
