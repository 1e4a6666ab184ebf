#pragma once
// Runs once between "all modules ready" and the game object: loads the core
// asset list "assets/config/assets.xml" and batch-loads what it names, then the
// platform list "assetsPlatformSpecific/config/assets.xml", then runs the
// preloader actions one after another, reporting progress on its boot screen.
//
// Asset lists: a root element with one child per asset, read in document
// order (comments and text skipped); the `type` attribute picks the kind:
//   file       path                         a file of the file cache
//   font       config                       the same, for a font description
//   texture    image, config                a texture atlas
//   animation  name, image, config, skeleton a skeletal-animation library
// Other types are skipped. The first "{r}" of every value becomes the texture
// set. A path may appear once in a list.
//
// A list that cannot be read or is not XML, a repeated path, or a failed
// resource of the core pass stops start-up with an error naming the file, in
// the log and on the boot screen. A failed resource of the platform pass or a
// failed action is logged as an error and start-up goes on.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/preloader/IApplicationPreloadManager.h"
#include "platform/runtime/LoopQueue.h"

namespace core::assets {
class BatchResourceLoader;
namespace fileManager {
class IFileManager;
}
namespace resourceManager {
class IResourceManager;
}
namespace textureManager {
class ITextureManager;
}
}  // namespace core::assets
namespace core::animation::skeletal {
class ISkeletalAnimationManager;
}

namespace core::app {
class IApplicationContext;
class IScreenResolutionResolver;
}  // namespace core::app

namespace core::app::preloader {

class IApplicationPreloaderAction;

class ApplicationPreloadManager : public IApplicationPreloadManager,
                                  public std::enable_shared_from_this<ApplicationPreloadManager> {
public:
    static constexpr const char* ASSETS_FOLDER = "assets/";
    static constexpr const char* PLATFORM_SPECIFIC_ASSETS_ROOT_FOLDER = "assetsPlatformSpecific/";
    static constexpr const char* ASSETS_CONFIG_FILE = "config/assets.xml";
    static constexpr const char* SUBST_TEXTURES_SUBFOLDER_INDEX = "{r}";
    static constexpr double CONTEXT_INNITIALIZATION_PROGRESS_PART = 0.1;
    static constexpr double LOAD_ASSETS_PROGRESS_PART = 0.9;
    static constexpr int64_t PROGRESS_TIMER_MS = 16;

    using Actions = std::vector<std::shared_ptr<IApplicationPreloaderAction>>;

    ApplicationPreloadManager(IApplicationContext& context, Actions actions = {});
    ~ApplicationPreloadManager() override;

    void initialize() override;
    std::shared_ptr<ApplicationPreloaderView> getView() const override { return _preloaderView; }
    void destroy() override;

    // Paths that code reads from the file cache ("{r}" allowed); after the
    // passes, each one that no list names is reported as an error.
    void requireListed(const std::vector<std::string>& paths);

    // The summed action weights, capped at 1.
    double summaryActionsLoadingWeight() const { return _summaryActionsLoadingWeight; }
    // Every path the lists named, after "{r}" was replaced.
    const std::set<std::string>& listedPaths() const { return _listed; }
    // The start-up failure that stopped the preloader, or empty.
    const std::string& failure() const { return _failure; }
    bool isComplete() const { return _complete; }

    // The first "{r}" of `value` replaced by the set index.
    static std::string substitute(std::string value, int setIndex);

private:
    enum class Pass { Core, Platform };

    void loadList(Pass pass);
    void onListLoaded(Pass pass);
    void onListFailed(Pass pass, const std::string& text);
    void startPass(Pass pass);
    void onPassComplete(Pass pass);
    void onPassFailed(Pass pass, const std::string& text);
    void checkCachedFileReads();
    void startActions();
    void runNextAction();
    void onActionDone(IApplicationPreloaderAction* action, bool failed);
    void finish();
    void fail(const std::string& text);
    void report(double value);
    void startTimer();
    void stopTimer();
    void unhookBatch();
    std::string listPath(Pass pass) const;

    IApplicationContext* _context;
    IScreenResolutionResolver* _screenResolver = nullptr;
    std::shared_ptr<ApplicationPreloaderView> _preloaderView;
    double _initializationTime = 0;
    double _time = 0;
    Actions _actions;
    int32_t _currentActionIdx = -1;
    double _summaryActionsLoadingWeight = 0;
    double _preloadingProgressValue = 0;
    std::shared_ptr<assets::BatchResourceLoader> _batchLoader;
    animation::skeletal::ISkeletalAnimationManager* _skeletalAnimationManager = nullptr;
    assets::fileManager::IFileManager* _fileManager = nullptr;
    assets::textureManager::ITextureManager* _textureManager = nullptr;
    assets::resourceManager::IResourceManager* _resourceManager = nullptr;
    platform::runtime::LoopQueue::Token _timer = 0;
    bool _timerRunning = false;

    std::vector<std::string> _required;
    std::set<std::string> _listed;
    std::string _failure;
    bool _complete = false;
    bool _destroyed = false;
};

}  // namespace core::app::preloader
