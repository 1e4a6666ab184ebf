/*
 * Drives start-up loading as a chain of events. initialize loads the core asset list, the list is
 * parsed and its files are loaded, the platform list follows in the same way, and then the actions
 * run one after another until finish dispatches completion. A list that cannot be loaded, or any
 * fault in the core pass, ends in fail; faulty content or files of the platform pass are logged
 * and the actions still run. Each stage puts a new loader in _batchLoader, so the old one's
 * listeners are removed first.
 */
#include "core/app/preloader/ApplicationPreloadManager.h"

#include <pugixml.hpp>

#include <algorithm>

#include "core/animation/skeletal/ISkeletalAnimationManager.h"
#include "core/app/IApplicationContext.h"
#include "core/app/IScreenResolutionResolver.h"
#include "core/app/preloader/ApplicationPreloaderActionEvent.h"
#include "core/app/preloader/ApplicationPreloaderView.h"
#include "core/app/preloader/IApplicationPreloaderAction.h"
#include "core/assets/AssetEvent.h"
#include "core/assets/BatchResourceLoader.h"
#include "core/assets/fileManager/IFileManager.h"
#include "core/assets/resourceManager/IResourceManager.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/common/logger/Logger.h"
#include "platform/log/Log.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/PlayEvents.h"

namespace core::app::preloader {

using common::logger::Logger;
using platform::events::Event;
using platform::events::ListenerKey;

namespace {
constexpr const char* LOG = "preloader";
// Together with the object's address these values identify a listener, so a lambda can be removed
// later by naming the same pair.
enum Tag : uint64_t { BATCH_COMPLETE = 1, BATCH_ERROR, ACTION_COMPLETED, ACTION_FAILED, VIEW_FRAME };

double nowMs() { return double(platform::runtime::clock().nowMs()); }

std::string errorText(const Event& e) { return e.data()[assets::AssetEvent::TEXT].str(); }
}  // namespace

ApplicationPreloadManager::ApplicationPreloadManager(IApplicationContext& context, Actions actions)
    : _context(&context), _actions(std::move(actions)) {
    _screenResolver = context.getRealization<IScreenResolutionResolver>();
    // The resolver may be null here; the later steps then use texture set 1.
    _preloaderView = std::make_shared<ApplicationPreloaderView>(_screenResolver);
    double w = 0;
    for (const auto& action : _actions)
        if (action) w += action->getProgressWeight();
    // The cap keeps the share left for assets, 1 minus this sum, from going below zero. Weights
    // 0.7 and 0.5 add up to 1.2 and are stored as 1, so the actions start from progress 0.
    _summaryActionsLoadingWeight = std::min(w, 1.0);
}

ApplicationPreloadManager::~ApplicationPreloadManager() { destroy(); }

// Replaces the first placeholder only; the 3 is the length of "{r}". For set 1, "img/{r}/a.png"
// becomes "img/1/a.png", and a path without a placeholder comes back unchanged.
std::string ApplicationPreloadManager::substitute(std::string value, int setIndex) {
    const size_t at = value.find(SUBST_TEXTURES_SUBFOLDER_INDEX);
    if (at != std::string::npos) value.replace(at, 3, std::to_string(setIndex));
    return value;
}

void ApplicationPreloadManager::requireListed(const std::vector<std::string>& paths) {
    // Paths are appended, so several calls add up. They are checked only after the passes, in
    // checkCachedFileReads.
    _required.insert(_required.end(), paths.begin(), paths.end());
}

// loadList loads the list under this path and startPass fetches it from the file manager under the
// same one, so both must take it from here.
std::string ApplicationPreloadManager::listPath(Pass pass) const {
    return std::string(pass == Pass::Core ? ASSETS_FOLDER : PLATFORM_SPECIFIC_ASSETS_ROOT_FOLDER) + ASSETS_CONFIG_FILE;
}

void ApplicationPreloadManager::initialize() {
    // Holds the manager for the length of the call, since a listener told of progress or failure
    // may release the last outside reference. It is empty, and harmless, when no shared_ptr owns
    // the manager.
    auto keep = weak_from_this().lock();
    report(0);
    _initializationTime = nowMs();
    _preloaderView->addEventListener(Event::ENTER_FRAME, ListenerKey::of(this, VIEW_FRAME), [this](Event&) {
        Logger::trace("ApplicationPreloadManager :: assetsProgress=" +
                      Logger::textOf(_batchLoader ? _batchLoader->progress() : 0.0));
    });
    _skeletalAnimationManager = _context->getRealization<animation::skeletal::ISkeletalAnimationManager>();
    _fileManager = _context->getRealization<assets::fileManager::IFileManager>();
    _textureManager = _context->getRealization<assets::textureManager::ITextureManager>();
    _resourceManager = _context->getRealization<assets::resourceManager::IResourceManager>();
    // The skeletal-animation service is not required here: only lists with animation entries need
    // it, and startPass deals with its absence.
    if (!_fileManager || !_textureManager || !_resourceManager) {
        fail("the media services are missing: no asset can be loaded");
        return;
    }
    _textureManager->pauseCreateTextures(false);
    loadList(Pass::Core);
}

// Leaves the loader itself alone. The handlers capture a plain pointer to the manager, so they
// must be gone before the loader is replaced or the manager is destroyed.
void ApplicationPreloadManager::unhookBatch() {
    if (!_batchLoader) return;
    _batchLoader->removeEventListener(assets::AssetEvent::COMPLETE, ListenerKey::of(this, BATCH_COMPLETE));
    _batchLoader->removeEventListener(assets::AssetEvent::ERROR, ListenerKey::of(this, BATCH_ERROR));
}

void ApplicationPreloadManager::loadList(Pass pass) {
    unhookBatch();
    const std::string path = listPath(pass);
    _batchLoader = std::make_shared<assets::BatchResourceLoader>(_resourceManager);
    _batchLoader->add(_fileManager->createFileFromFileInfo(_fileManager->createFileInfo(path)));
    // The local reference keeps this loader alive during load(): if it finishes at once, the
    // handlers already put the next loader in _batchLoader. For the same reason the listeners are
    // attached before load() is called.
    auto batch = _batchLoader;
    batch->addEventListener(assets::AssetEvent::COMPLETE, ListenerKey::of(this, BATCH_COMPLETE),
                            [this, pass](Event&) { onListLoaded(pass); });
    batch->addEventListener(assets::AssetEvent::ERROR, ListenerKey::of(this, BATCH_ERROR),
                            [this, pass](Event& e) { onListFailed(pass, errorText(e)); });
    batch->load();
}

void ApplicationPreloadManager::onListLoaded(Pass pass) {
    Logger::log(pass == Pass::Core ? "ApplicationPreloadManager :: onCompleteLoadAssetsConfig"
                                   : "ApplicationPreloadManager :: onCompleteLoadPlatformSpecificAssetsConfig");
    unhookBatch();
    startPass(pass);
}

void ApplicationPreloadManager::onListFailed(Pass pass, const std::string& text) {
    if (pass == Pass::Core) Logger::log("ApplicationPreloadManager :: onErrorLoadAssetsConfig");
    unhookBatch();
    // This ends start-up for either pass: the platform list itself must be loadable, although
    // faults in its content are tolerated.
    fail("the asset list " + listPath(pass) + " could not be loaded" + (text.empty() ? "" : " (" + text + ")"));
}

void ApplicationPreloadManager::startPass(Pass pass) {
    startTimer();
    const std::string path = listPath(pass);
    _batchLoader = std::make_shared<assets::BatchResourceLoader>(_resourceManager);
    Logger::log("folder=" + path);

    assets::fileManager::IFilePtr file = _fileManager->getFile(path);
    // The view points into the file's own memory, so file has to stay in scope until the parser
    // has read it. A missing file gives empty content and ends in the same branch as malformed
    // XML.
    const std::string_view content = file ? file->content() : std::string_view();
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(content.data(), content.size());
    if (!parsed || !doc.document_element()) {
        const std::string fault = !parsed ? std::string(parsed.description()) + " at offset " +
                                                std::to_string(parsed.offset)
                                          : std::string("no root element");
        if (pass == Pass::Core) {
            fail("the asset list " + path + " is not XML: " + fault);
        } else {
            platform::log::error(LOG, "the asset list " + path + " is not XML: " + fault + "; nothing of it is loaded");
            startActions();
        }
        return;
    }

    const int set = _screenResolver ? _screenResolver->getAssetsSubFolderIndexForTextures() : 1;
    // Repeats are looked for within one list only, while _listed gathers the paths of both passes.
    // A path named once in each list is therefore no repeat.
    std::set<std::string> seen;
    std::string repeated;
    auto take = [&](const pugi::xml_node& node, const char* attribute) {
        std::string value = substitute(node.attribute(attribute).value(), set);
        // Paths are compared after substitution: with set 1, "a/{r}.png" and "a/1.png" count as
        // the same path. Only the first repeat is kept for the message.
        if (!seen.insert(value).second && repeated.empty()) repeated = value;
        _listed.insert(value);
        return value;
    };
    for (pugi::xml_node node = doc.document_element().first_child(); node; node = node.next_sibling()) {
        // Comments and text between the entries are passed over. Elements of a type not handled
        // below are skipped without a message.
        if (node.type() != pugi::node_element) continue;
        const std::string type = node.attribute("type").value();
        if (type == "file" || type == "font") {
            const std::string p = take(node, type == "file" ? "path" : "config");
            _batchLoader->add(_fileManager->createFileFromFileInfo(_fileManager->createFileInfo(p)));
        } else if (type == "texture") {
            const std::string image = take(node, "image");
            const std::string config = take(node, "config");
            _batchLoader->add(_textureManager->createTextureAtlasFromUrl(image, config));
        } else if (type == "animation") {
            // The name is not a path, so it bypasses take: it is neither tested for repeats nor
            // counted as a listed file.
            const std::string name = substitute(node.attribute("name").value(), set);
            const std::string image = take(node, "image");
            const std::string config = take(node, "config");
            const std::string skeleton = take(node, "skeleton");
            // The three paths are already recorded by now, so they count as listed even when the
            // library is skipped for lack of the service.
            if (_skeletalAnimationManager)
                _batchLoader->add(_skeletalAnimationManager->createLibraryFromUrls(name, image, config, skeleton));
            else
                platform::log::error(LOG, path + ": no skeletal-animation service for the library " + name);
        }
    }
    // Tested after the whole list has been read and before load(), so a list with a repeat loads
    // nothing at all.
    if (!repeated.empty()) {
        const std::string text = "the asset list " + path + " names " + repeated + " more than once";
        _batchLoader->destroy();
        if (pass == Pass::Core) {
            fail(text);
        } else {
            platform::log::error(LOG, text + "; nothing of it is loaded");
            startActions();
        }
        return;
    }
    // Held locally for the same reason as in loadList: a handler may replace _batchLoader while
    // load() is still running.
    auto batch = _batchLoader;
    batch->addEventListener(assets::AssetEvent::COMPLETE, ListenerKey::of(this, BATCH_COMPLETE),
                            [this, pass](Event&) { onPassComplete(pass); });
    batch->addEventListener(assets::AssetEvent::ERROR, ListenerKey::of(this, BATCH_ERROR),
                            [this, pass](Event& e) { onPassFailed(pass, errorText(e)); });
    batch->load();
}

void ApplicationPreloadManager::onPassComplete(Pass pass) {
    unhookBatch();
    if (pass == Pass::Core) {
        Logger::log("ApplicationPreloadManager :: onCompleteAssetBatchLoad");
        // Stopped while the platform list is fetched, or the timer would report the progress of
        // the list's loader as that of the assets. startPass starts it again.
        stopTimer();
        loadList(Pass::Platform);
    } else {
        Logger::log("ApplicationPreloadManager :: onCompletePlatformSpecificAssetBatchLoad");
        startActions();
    }
}

void ApplicationPreloadManager::onPassFailed(Pass pass, const std::string& text) {
    unhookBatch();
    const std::string what = text.empty() ? std::string("a file") : text;
    if (pass == Pass::Core) {
        Logger::log("ApplicationPreloadManager :: onErrorAssetBatchLoad");
        stopTimer();
        fail(what + " (listed in " + listPath(pass) + ") could not be loaded");
    } else {
        Logger::log("ApplicationPreloadManager :: onErrorPlatformSpecificAssetBatchLoad");
        platform::log::error(LOG, what + " (listed in " + listPath(pass) + ") could not be loaded; start-up goes on");
        // The platform pass is the last one, so a failed file leads to the same next step as
        // success.
        startActions();
    }
}

// Runs once the passes are over, because either list may name a path. A path that is missing is
// logged and shown, but start-up continues.
void ApplicationPreloadManager::checkCachedFileReads() {
    const int set = _screenResolver ? _screenResolver->getAssetsSubFolderIndexForTextures() : 1;
    for (const std::string& path : _required) {
        const std::string file = substitute(path, set);
        if (_listed.count(file)) continue;
        const std::string text = file + " is read from the file cache but no asset list names it";
        platform::log::error(LOG, text);
        if (_preloaderView) _preloaderView->showError(text);
    }
}

void ApplicationPreloadManager::startActions() {
    checkCachedFileReads();
    stopTimer();
    // Progress jumps to the point where the actions' share begins. With a total weight of 0.3 it
    // is set to 0.7, and each finished action adds its own weight to that.
    _preloadingProgressValue = 1 - _summaryActionsLoadingWeight;
    report(_preloadingProgressValue);
    if (_destroyed) return;
    runNextAction();
}

void ApplicationPreloadManager::runNextAction() {
    // The loop repeats only to step over empty entries. Otherwise one action is started and the
    // method returns; onActionDone calls it again for the next.
    while (true) {
        ++_currentActionIdx;
        if (size_t(_currentActionIdx) >= _actions.size()) {
            finish();
            return;
        }
        // This copy keeps the action alive while execute runs, whatever its listeners do to the
        // manager.
        const std::shared_ptr<IApplicationPreloaderAction> action = _actions[size_t(_currentActionIdx)];
        if (!action) continue;  // an empty entry counts for nothing
        // The handlers capture the plain pointer, because a shared one stored in the action's own
        // listeners would keep the action alive through itself.
        IApplicationPreloaderAction* raw = action.get();
        action->addEventListener(ApplicationPreloaderActionEvent::EVENT_ACTION_COMPLETED,
                                 ListenerKey::of(this, ACTION_COMPLETED), [this, raw](Event&) { onActionDone(raw, false); });
        action->addEventListener(ApplicationPreloaderActionEvent::EVENT_ACTION_FAILED,
                                 ListenerKey::of(this, ACTION_FAILED), [this, raw](Event&) { onActionDone(raw, true); });
        // The listeners are in place before this call, so an action that finishes at once is
        // noticed. The next action then starts inside this call, before it returns.
        action->execute(*_context);
        return;
    }
}

void ApplicationPreloadManager::onActionDone(IApplicationPreloaderAction* action, bool failed) {
    // An event from an action that is not the current one must not move the index, or the running
    // action would be passed over.
    if (_destroyed || _currentActionIdx < 0 || size_t(_currentActionIdx) >= _actions.size() ||
        _actions[size_t(_currentActionIdx)].get() != action)
        return;  // not the running action
    auto keep = weak_from_this().lock();
    action->removeEventListener(ApplicationPreloaderActionEvent::EVENT_ACTION_COMPLETED, ListenerKey::of(this, ACTION_COMPLETED));
    action->removeEventListener(ApplicationPreloaderActionEvent::EVENT_ACTION_FAILED, ListenerKey::of(this, ACTION_FAILED));
    if (failed) platform::log::error(LOG, "-- preloader action failed" + action->getId());
    // A failed action adds its weight too, because the chain goes on after it. From 0.7, weights
    // 0.2 and 0.1 lead to 0.9 and then 1.
    _preloadingProgressValue += action->getProgressWeight();
    report(_preloadingProgressValue);
    if (_destroyed) return;
    runNextAction();
}

void ApplicationPreloadManager::finish() {
    auto keep = weak_from_this().lock();
    Logger::log("total initialization time " + std::to_string(int64_t(nowMs() - _initializationTime)));
    // Sends exactly 1, whatever the added weights came to after rounding or the cap in the
    // constructor.
    report(1);
    // A listener may have destroyed the manager during the report; completion is then not
    // announced.
    if (_destroyed) return;
    // Set before the dispatch, so listeners that look at the manager find it complete.
    _complete = true;
    dispatchEventWith(Event::COMPLETE);
}

void ApplicationPreloadManager::fail(const std::string& text) {
    auto keep = weak_from_this().lock();
    // Stopped first, so no timed progress report follows the error.
    stopTimer();
    // The first failure is the one remembered; later ones are still logged, shown and dispatched.
    if (_failure.empty()) _failure = text;
    platform::log::error(LOG, text);
    if (_preloaderView) _preloaderView->showError(text);
    dispatchEventWith(EVENT_ERROR, false, platform::data::Value::map({{"text", text}}));
}

void ApplicationPreloadManager::report(double value) {
    const double now = nowMs();
    // The time logged is the number of milliseconds since the previous report, not since the
    // start.
    Logger::log("progress", value, "time", int64_t(now - _time));
    _time = now;
    if (_preloaderView) _preloaderView->progress(value);
    platform::runtime::PlayEvents::emit("boot.progress", {{"value", value}});
    // Dispatched last, as a listener may destroy the manager and nothing here may use its members
    // afterwards. The total is 1, so "loaded" is a fraction.
    dispatchEventWith(Event::PROGRESS, false, platform::data::Value::map({{"loaded", value}, {"total", 1}}));
}

void ApplicationPreloadManager::startTimer() {
    // A second call while the timer runs changes nothing; otherwise the first timer's handle would
    // be overwritten and it could not be cleared.
    if (_timerRunning) return;
    _timerRunning = true;
    _timer = platform::runtime::LoopQueue::main().setInterval(PROGRESS_TIMER_MS, [this] {
        if (!_batchLoader) return;
        report(CONTEXT_INNITIALIZATION_PROGRESS_PART + _batchLoader->progress() * LOAD_ASSETS_PROGRESS_PART * 0.5 -
               _summaryActionsLoadingWeight);
    });
}

void ApplicationPreloadManager::stopTimer() {
    // Calling this with no timer running does nothing, so startActions, fail and destroy need not
    // know whether one is.
    if (!_timerRunning) return;
    _timerRunning = false;
    platform::runtime::LoopQueue::main().clearTimer(_timer);
}

void ApplicationPreloadManager::destroy() {
    // The destructor calls this too, so a second call has to be harmless.
    if (_destroyed) return;
    _destroyed = true;
    if (_preloaderView) _preloaderView->removeEventListener(Event::ENTER_FRAME, ListenerKey::of(this, VIEW_FRAME));
    unhookBatch();
    // The running action is shared and may outlive the manager, so its handlers, which capture the
    // manager's plain pointer, are removed here. Actions already finished had theirs removed in
    // onActionDone.
    if (_currentActionIdx >= 0 && size_t(_currentActionIdx) < _actions.size() && _actions[size_t(_currentActionIdx)]) {
        auto& action = _actions[size_t(_currentActionIdx)];
        action->removeEventListener(ApplicationPreloaderActionEvent::EVENT_ACTION_COMPLETED, ListenerKey::of(this, ACTION_COMPLETED));
        action->removeEventListener(ApplicationPreloaderActionEvent::EVENT_ACTION_FAILED, ListenerKey::of(this, ACTION_FAILED));
    }
    _batchLoader.reset();
    // The context and the services are not owned, so their pointers are only cleared.
    _context = nullptr;
    _skeletalAnimationManager = nullptr;
    _fileManager = nullptr;
    _textureManager = nullptr;
    _resourceManager = nullptr;
    // The timer's callback captures the manager as well and must not fire once it is gone.
    stopTimer();
}

}  // namespace core::app::preloader
