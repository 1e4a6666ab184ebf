/*
 * Parses the sound list from the file cache and hands its root element to the sound manager, then
 * waits for the manager's initialized event to report completion. The list must therefore be in
 * the cache before execute() runs. A missing manager, file or valid XML is logged and reported as
 * a failure.
 */
#include "core/app/preloader/actions/SoundManagerInitializationAction.h"

#include "core/app/IApplicationContext.h"
#include "core/assets/fileManager/IFileManager.h"
#include "core/common/logger/Logger.h"
#include "core/sounds/ISoundManager.h"
#include "core/sounds/SoundManagerEvent.h"
#include "platform/log/Log.h"

namespace core::app::preloader::actions {

using common::logger::Logger;

SoundManagerInitializationAction::SoundManagerInitializationAction() : BaseApplicationPreloaderAction(std::string(ID), WEIGHT) {}

SoundManagerInitializationAction::~SoundManagerInitializationAction() { stopListening(); }

void SoundManagerInitializationAction::stopListening() {
    if (_sm) _sm->removeEventListener(sounds::SoundManagerEvent::INITIALIZED, this, &SoundManagerInitializationAction::onInitialized);
}

void SoundManagerInitializationAction::execute(IApplicationContext& context) {
    _sm = context.getRealization<sounds::ISoundManager>();
    auto* files = context.getRealization<assets::fileManager::IFileManager>();
    assets::fileManager::IFilePtr file = files ? files->getFile(FILE_SOUNDS_CONFIG) : nullptr;
    std::string fault;
    // The checks stop at the first fault, so the file is touched only once it is known to be
    // loaded. The parsed document is a member because the element passed to initialize() points
    // into it.
    if (!_sm) fault = "there is no sound manager";
    else if (!file || !file->isLoaded()) fault = std::string(FILE_SOUNDS_CONFIG) + " is not in the file cache";
    else if (const auto parsed = _soundList.load_buffer(file->content().data(), file->content().size()); !parsed)
        fault = std::string(FILE_SOUNDS_CONFIG) + " is not XML: " + parsed.description();
    if (!fault.empty()) {
        platform::log::error("preloader", "the sounds cannot be initialised: " + fault);
        // No listener was added yet, so clearing the pointer leaves the destructor nothing to
        // remove.
        _sm = nullptr;
        handleExecutionFailed();
        return;
    }
    // Listening starts before initialize(), so an event sent from inside that call is not missed.
    _sm->addEventListener(sounds::SoundManagerEvent::INITIALIZED, this, &SoundManagerInitializationAction::onInitialized);
    Logger::log("--- Preloader action execution. Sound Manager initialization started");
    _sm->initialize(_soundList.document_element());
}

void SoundManagerInitializationAction::onInitialized(platform::events::Event&) {
    Logger::log("--- Preloader action execution. Sound Manager initialization completed");
    // Detached before reporting, so a later initialized event cannot complete the action twice.
    stopListening();
    _sm = nullptr;
    handleExecutionCompleted();
}

}  // namespace core::app::preloader::actions
