#pragma once
// Both atlases of one texture set of the built package, loaded through the
// assets module and a batch on a headless renderer, with a manual clock.
#include <memory>

#include "core/app/ApplicationContext.h"
#include "core/assets/AssetsModule.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LoopQueue.h"

namespace testsupport {

struct PackageAtlases {
    platform::runtime::ManualClock clock;
    platform::runtime::LoopQueue queue{&clock};
    std::unique_ptr<platform::render::Renderer> renderer = platform::render::Renderer::createHeadless();
    core::app::ApplicationContext context;
    std::shared_ptr<core::assets::AssetsModule> module = std::make_shared<core::assets::AssetsModule>();
    platform::data::Dict params;
    bool loaded = false;

    explicit PackageAtlases(int set);
    ~PackageAtlases();
    PackageAtlases(const PackageAtlases&) = delete;
    PackageAtlases& operator=(const PackageAtlases&) = delete;
};

}  // namespace testsupport
