/*
 * Declares a sound service that keeps clips and their parameters in maps keyed by string id, and
 * mute flags and volumes in arrays indexed by sound type. Callers come in through the
 * ISoundManager overrides, while the private part holds the shared helpers and the callbacks for
 * four kinds of load: initial, pack, remaining and on demand. A load in progress is tracked both
 * by sound id and by file path, which lets a finished file be matched to the ids that wait for it.
 * Context, services and library are held as raw pointers, so holding them here doesn't keep them
 * alive.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/sounds/ISoundManager.h"
#include "core/sounds/soundManager/Queue.h"
#include "core/sounds/soundManager/SoundClip.h"
#include "core/sounds/soundManager/utils/ISoundTimeline.h"

namespace core::app {
class IApplicationContext;
}
namespace core::assets::fileManager {
class IFile;
class IFileManager;
}
namespace core::assets::resourceManager {
class IResourceManager;
}
namespace platform::audio {
class AudioDevice;
}

namespace core::sounds::soundManager {

// What a sound manager works with; anything left null comes from the context
// (files, resources), from AudioDevice::current() (audio) or is the scene's
// main animation clock (timeline).
struct SoundServices {
    // Four plain pointers, so copying the struct copies only the addresses and the objects behind
    // them stay shared.
    assets::fileManager::IFileManager* files = nullptr;
    assets::resourceManager::IResourceManager* resources = nullptr;
    platform::audio::AudioDevice* audio = nullptr;
    utils::ISoundTimeline* timeline = nullptr;
};

// The sound service over the file manager, batches and the sound output.
class SoundManager : public ISoundManager {
public:
    static constexpr std::string_view NOT_INITIALIZED = "SoundManager isn't initialized. Please call initialize method.";

    using Services = SoundServices;

    // Omitting the services passes a struct of four nulls. A caller can also set just one, say the
    // timeline, and leave the others null.
    explicit SoundManager(app::IApplicationContext* context, Services services = {});
    ~SoundManager() override;

    // Passes all three arguments on. The longer form gives its batch no default, and that keeps a
    // call with only the sound list unambiguous.
    void initialize(const pugi::xml_node& soundList) override { initialize(soundList, nullptr, nullptr); }
    void initialize(const pugi::xml_node& soundList, BatchPtr batch, ISoundLibrary* library = nullptr) override;
    std::shared_ptr<ISoundClip> getSound(const std::string& id) override;
    void addSound(std::shared_ptr<platform::audio::ISound> sound, SoundClipParamsPtr params) override;
    void removeSound(const std::string& id) override;
    int getNumSounds(int type = -1) const override;
    // Default arguments are picked by the static type at the call: a call through ISoundManager
    // uses the defaults written there, not these. Changing -1 or -2 here alone would make the same
    // call behave differently depending on the pointer's type.
    std::shared_ptr<ISoundChannel> playSound(std::string_view id, double pan = 0, double volume = -1, int loops = -2,
                                             double start = 0, Callback onComplete = {}, Callback onLoop = {}) override;
    // playSound with the clip channel's own type.
    ISoundClipChannelPtr play(const std::string& id, double pan = 0, double volume = -1, int loops = -2,
                              double start = 0, Callback onComplete = {}, Callback onLoop = {});
    void stopSound(const std::string& id) override;
    void pauseSound(const std::string& id) override;
    void resumeSound(const std::string& id) override;
    // The default -1 lies outside the range validType accepts, so it can't be confused with a real
    // type, the lowest of which is 0.
    void stopAllSounds(int type = -1) override;
    void pauseAllSounds(int type = -1) override;
    void resumeAllSounds(int type = -1) override;
    void toggleSoundType(int type) override;
    void muteSoundType(int type, bool muted) override;
    bool isSoundTypeMuted(int type) const override;
    void setSoundTypeVolume(int type, double volume) override;
    double getSoundTypeVolume(int type) const override;
    void addSoundWithoutParams(std::shared_ptr<platform::audio::ISound> sound, const std::string& id,
                               double length = 0) override;
    void loadOtherSounds(BatchPtr batch = nullptr) override;
    void loadSoundsPack(int pack, BatchPtr batch = nullptr) override;

    void destroy();
    bool initialized() const { return _initialized; }
    utils::ISoundTimeline* timeline() const { return _services.timeline; }

private:
    using Entries = std::vector<std::pair<std::string, std::string>>;  // (id, path)
    // Passing the action as a value lets apply, actOn and actOnAll each serve stop, pause and
    // resume through a single signature.
    enum class Op { STOP, PAUSE, RESUME };

    void addClip(std::shared_ptr<platform::audio::ISound> sound, const std::string& id, SoundClipParamsPtr record,
                 double length, bool startWaitingPlay);
    // Makes the sound of a loaded file under the id; null when nothing is made.
    // The file is the cached one of the path unless given.
    std::shared_ptr<platform::audio::ISound> addSoundFromByteArray(const std::string& id, const std::string& path,
                                                                   double& length,
                                                                   std::shared_ptr<assets::fileManager::IFile> file = nullptr);
    void checkDuplicatePaths(const std::string& path, const std::shared_ptr<platform::audio::ISound>& sound,
                             double length);
    bool checkMaxPlaybacks(const std::string& asked, const SoundClipPtr& clip);
    static void apply(const SoundClipPtr& clip, Op op);
    void actOn(const std::string& id, Op op, const char* verb);
    void actOnAll(int type, Op op);
    void announce(std::string_view event, int type);
    // Takes both keys because the two on-demand callbacks below receive just the path; the id has
    // to be recorded for them to find it again.
    void startOnDemandLoad(const std::string& id, const std::string& path);
    void onDemandLoaded(const std::string& path);
    void onDemandFailed(const std::string& path);
    void onInitBatch(bool ok, const std::string& errorText);
    void onPackBatch(int pack, const BatchPtr& batch, bool ok);
    void onOtherBatch(const BatchPtr& batch, bool ok);
    BatchPtr batchFor(const BatchPtr& given);
    void requireInitialized() const;
    std::string failedFiles(const Entries& entries) const;
    // Guards the indexes into _muted and _volume: 0, 1 and 2 pass, -1 and 3 don't. The bound 3 has
    // to change together with the sizes of both arrays, or an accepted type could index past their
    // end.
    static bool validType(int type) { return type >= 0 && type < 3; }

    app::IApplicationContext* _context;
    Services _services;
    std::vector<BatchPtr> _batches;
    // Erasing an entry of a std::map invalidates only iterators to that entry, so a loop that may
    // remove the current sound has to step on before the removal.
    std::map<std::string, SoundClipPtr> _soundList;
    std::map<std::string, SoundClipParamsPtr> _soundParams;
    std::map<std::string, SoundClipParamsPtr> _multiSoundsParams;
    std::map<std::string, std::vector<std::pair<std::string, SoundClipPtr>>> _multiSoundsList;
    std::map<std::string, std::shared_ptr<Queue>> _multiSoundsListQueue;
    std::map<std::string, std::string> _soundPaths;
    bool _soundPathsDropped = false;
    std::map<int, Entries> _soundLoadPackPaths;
    std::map<std::string, std::string> _duplicatePaths;
    // Several ids may name one path: two ids waiting for the same file take two entries here but
    // share a single entry in _onDemandFiles.
    std::map<std::string, std::string> _waitForLoad;  // id -> path of its on-demand load
    std::map<std::string, std::shared_ptr<assets::fileManager::IFile>> _onDemandFiles;  // path -> file loading
    bool _muted[3] = {false, false, false};
    // All three values are spelled out because an element left out of the list would start at 0,
    // not 1.
    double _volume[3] = {1, 1, 1};
    int _numSounds = 0;
    bool _initialized = false;
    ISoundLibrary* _library = nullptr;
};

}  // namespace core::sounds::soundManager
