/*
 * Builds a catalogue of sounds from an XML list, loads their files in stages and plays them by id.
 * initialize() sorts the entries into a start-up batch, numbered packs and on-demand paths. Loaded
 * files pass through addSoundFromByteArray() to addClip(), which registers the clip, adds it to
 * its variant group and starts a play that was waiting for it. play() resolves a group id to one
 * variant, checks the playback limit and hands over to the clip. Type volume and mute are stored
 * here and announced as events. loadSoundsPack() and loadOtherSounds() throw before initialize().
 */
#include "core/sounds/soundManager/SoundManager.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "core/app/IApplicationContext.h"
#include "core/assets/AssetEvent.h"
#include "core/assets/BatchResourceLoader.h"
#include "core/assets/fileManager/BaseFile.h"
#include "core/assets/fileManager/FileBinary.h"
#include "core/assets/fileManager/IFileManager.h"
#include "core/assets/resourceManager/IResourceManager.h"
#include "core/common/api/Error.h"
#include "core/common/logger/ErrorLog.h"
#include "core/common/logger/Logger.h"
#include "core/sounds/SoundDefines.h"
#include "core/sounds/SoundManagerEvent.h"
#include "core/sounds/soundManager/SoundClipEvent.h"
#include "core/sounds/soundManager/utils/JugglerSoundTimeline.h"
#include "core/sounds/soundManager/utils/Utils.h"
#include "platform/audio/AudioDevice.h"
#include "platform/log/Log.h"

namespace core::sounds::soundManager {

using assets::AssetEvent;
using common::logger::ErrorLog;
using common::logger::Logger;
using platform::data::Value;
using platform::events::Event;
using platform::events::ListenerKey;
using utils::Utils;

namespace {
constexpr std::string_view LOG = "sound";
// Listener tags on batches and files.
constexpr uint64_t TAG_INIT = 1, TAG_OTHER = 2, TAG_FILE = 3, TAG_PACK = 1000;

void notFound(const char* verb, const std::string& id) {
    Logger::trace(std::string("Sound Cannot ") + verb + " sound " + id + ". Sound not found.");
}
// A file not derived from BaseFile has no failure flag to ask, so isLoaded() alone decides for it.
bool fileLoaded(const assets::fileManager::IFilePtr& f) {
    if (!f || !f->isLoaded()) return false;
    auto base = std::dynamic_pointer_cast<assets::fileManager::BaseFile>(f);
    return !base || !base->hasFailed();
}
}  // namespace

SoundManager::SoundManager(app::IApplicationContext* context, Services services)
    : _context(context), _services(services) {
    if (!_services.timeline) _services.timeline = &utils::JugglerSoundTimeline::main();
}

SoundManager::~SoundManager() { destroy(); }

void SoundManager::requireInitialized() const {
    if (!_initialized) throw common::api::Error(std::string(NOT_INITIALIZED));
}

SoundManager::BatchPtr SoundManager::batchFor(const BatchPtr& given) {
    if (given) {
        // A caller may pass one batch for several packs; it is recorded once, so that later
        // cleanup can take this object's listeners off it.
        if (std::find(_batches.begin(), _batches.end(), given) == _batches.end()) _batches.push_back(given);
        return given;
    }
    // The batch of initialisation has answered already: every later load gets
    // a fresh one.
    auto fresh = std::make_shared<assets::BatchResourceLoader>(_services.resources);
    _batches.push_back(fresh);
    return fresh;
}

void SoundManager::initialize(const pugi::xml_node& xml, BatchPtr batch, ISoundLibrary* library) {
    _initialized = true;
    // Services given to the constructor take precedence; the context fills the gaps.
    if (!_services.files && _context) _services.files = _context->getRealization<assets::fileManager::IFileManager>();
    if (!_services.resources && _context)
        _services.resources = _context->getRealization<assets::resourceManager::IResourceManager>();
    if (!_services.audio) _services.audio = platform::audio::AudioDevice::current();
    if (!_services.files) {
        platform::log::error(LOG, "no file manager: the sound list is not loaded");
        // The usual closing events are sent here too, so that a start-up waiting for them goes on
        // without sounds.
        dispatchEventWith(SoundManagerEvent::LOADING_PROGRESS, false, Value::map({{std::string(SoundManagerEvent::RATIO), 1}}));
        dispatchEventWith(SoundManagerEvent::INITIALIZED);
        return;
    }
    // A late answer from an earlier initialisation must not reach the lists that are rebuilt
    // below.
    for (auto& b : _batches) b->removeListenersOf(this);
    _batches.clear();
    const bool madeBatch = !batch;
    if (!batch) batch = std::make_shared<assets::BatchResourceLoader>(_services.resources);
    // The start-up batch has to be first in the list: onInitBatch() takes it from the front.
    _batches.push_back(batch);

    // Running the list again starts from nothing: old clips are destroyed, and type volumes and
    // mutes return to their defaults.
    for (auto& [id, clip] : _soundList) clip->destroy();
    _soundList.clear();
    _soundParams.clear();
    _multiSoundsParams.clear();
    _multiSoundsList.clear();
    _multiSoundsListQueue.clear();
    _soundPaths.clear();
    _soundPathsDropped = false;
    _soundLoadPackPaths.clear();
    _duplicatePaths.clear();
    _waitForLoad.clear();
    _numSounds = 0;
    for (int t = 0; t < 3; ++t) {
        _muted[t] = false;
        _volume[t] = 1;
    }
    // Borrowed, not owned; destroy() just forgets it.
    _library = library;

    pugi::xml_node root = xml;
    // Accepts a document, an element that wraps the list, or the "sounds" element itself.
    if (root.type() == pugi::node_document || (root && std::string_view(root.name()) != "sounds"))
        if (auto inner = root.child("sounds")) root = inner;

    // Group records are read before any clip is made, because addClip() looks them up by group
    // name. A clip "step#1" takes the record with the id "step".
    for (pugi::xml_node e : root.children("params")) {
        const std::string id = e.attribute("id").value();
        auto record = std::make_shared<SoundClipParams>(id);
        record->deserializeXML(e);
        _multiSoundsParams[id] = record;
    }
    bool added = false;
    for (pugi::xml_node e : root.children("sound")) {
        pugi::xml_attribute pathAttr = e.attribute("path");
        if (!pathAttr) {
            std::ostringstream text;
            e.print(text, "", pugi::format_raw);
            Logger::trace("Sound data " + text.str() + " does not contains path!");
            continue;  // skipped: it names no file
        }
        const std::string path = pathAttr.value();
        std::string id;
        // An entry without an id is named after its path, if a name can be drawn from it.
        if (auto a = e.attribute("id"))
            id = a.value();
        else if (auto name = Utils::getAssetNameFromUrl(path))
            id = *name;
        auto record = std::make_shared<SoundClipParams>(id);
        record->deserializeXML(e);
        // When an id is repeated, the later record replaces the earlier one.
        _soundParams[id] = record;
        pugi::xml_attribute preload = e.attribute("preload");
        const std::string p = preload ? preload.value() : "";
        // The exact text "0" means on demand, which differs from pack 0. An entry without the
        // attribute lands in pack 0, as does text that atoi() cannot read, while "3" gives pack 3.
        if (preload && p == "0") {
            _soundPaths[id] = path;
        } else if (p == "1") {
            // A path the file manager already holds is not queued again. Its id waits in
            // _duplicatePaths until a sound is made from the same path, and then shares that
            // sound.
            if (!_services.files->getFile(path)) {
                auto file = _services.files->createFileFromFileInfo(_services.files->createFileInfo(path));
                batch->add(file);
                _soundLoadPackPaths[1].emplace_back(id, path);
                added = true;
            } else {
                _duplicatePaths[id] = path;
            }
        } else {
            const int pack = preload ? std::atoi(p.c_str()) : 0;
            _soundLoadPackPaths[pack].emplace_back(id, path);
        }
    }
    if (_library) {
        // Pack -1 is made by the library straight away, with no file to load. Entries it cannot
        // make are passed over.
        auto builtIn = _soundLoadPackPaths[-1];
        for (auto& [id, path] : builtIn) {
            auto sound = _library->makeSound(path);
            if (!sound) continue;
            addClip(sound, id, nullptr, 0, true);
            checkDuplicatePaths(path, sound, 0);
        }
    }
    if (added) {
        batch->addEventListener(AssetEvent::COMPLETE, ListenerKey::of(this, TAG_INIT),
                                [this](Event&) { onInitBatch(true, {}); });
        batch->addEventListener(AssetEvent::ERROR, ListenerKey::of(this, TAG_INIT),
                                [this](Event& e) { onInitBatch(false, e.data()[AssetEvent::TEXT].str()); });
        // A batch handed in is started by its owner, who may still be adding files to it.
        if (madeBatch) batch->load();
    } else {
        // With nothing to load, the answer comes before initialize() returns, so listeners must be
        // in place before the call.
        dispatchEventWith(SoundManagerEvent::LOADING_PROGRESS, false, Value::map({{std::string(SoundManagerEvent::RATIO), 1}}));
        dispatchEventWith(SoundManagerEvent::INITIALIZED);
    }
}

// Lists the paths, parted by commas, that the file manager does not know or that are marked as
// failed. An empty result means that no single file could be blamed.
std::string SoundManager::failedFiles(const Entries& entries) const {
    std::string names;
    for (auto& [id, path] : entries) {
        auto f = _services.files ? _services.files->getFile(path) : nullptr;
        auto base = std::dynamic_pointer_cast<assets::fileManager::BaseFile>(f);
        if (!f || (base && base->hasFailed())) names += (names.empty() ? "" : ", ") + path;
    }
    return names;
}

void SoundManager::onInitBatch(bool ok, const std::string& errorText) {
    // destroy() empties this list, so there is nothing left to finish.
    if (_batches.empty()) return;
    _batches.front()->removeListenersOf(this);
    // Copied and unlisted before any clip is made. A later loadSoundsPack(1) then finds no such
    // pack and reports it as loaded at once.
    Entries pack = _soundLoadPackPaths[1];
    _soundLoadPackPaths.erase(1);
    if (ok) {
        for (auto& [id, path] : pack) {
            double length = 0;
            // One file that yields no sound does not hold up the rest of the batch.
            if (auto sound = addSoundFromByteArray(id, path, length)) checkDuplicatePaths(path, sound, length);
        }
    } else {
        ErrorLog::add("Sound pack loading error:1");
        std::string names = failedFiles(pack);
        // If no file can be named, the batch's own error text goes to the log instead.
        if (names.empty()) names = errorText;
        platform::log::error(LOG, "the sounds of the start-up batch are not listed; files that failed: " + names);
    }
    dispatchEventWith(SoundManagerEvent::LOADING_PROGRESS, false, Value::map({{std::string(SoundManagerEvent::RATIO), 1}}));
    dispatchEventWith(SoundManagerEvent::INITIALIZED);
}

std::shared_ptr<platform::audio::ISound> SoundManager::addSoundFromByteArray(const std::string& id,
                                                                             const std::string& path, double& length,
                                                                             assets::fileManager::IFilePtr file) {
    // Stays 0 unless the file is parsed as wav; addClip() then asks the sound for its own length.
    length = 0;
    if (!file && _services.files) file = _services.files->getFile(path);
    if (!file) return nullptr;
    if (!_services.audio) {
        platform::log::error(LOG, "no sound output to make " + path);
        return nullptr;
    }
    const auto& ext = file->file() ? file->file()->extension() : std::optional<std::string>();
    std::shared_ptr<platform::audio::ISound> sound;
    // A file without an extension is treated as compressed too.
    if (!ext || *ext != "wav") {
        sound = _services.audio->soundFromCompressed(file->content(), path);
        if (!sound) return nullptr;
        addClip(sound, id, nullptr, 0, true);
        return sound;
    }
    utils::Wav wav = Utils::parseWavSound(file->content());
    file->unload();  // the samples are held once, as the sound's PCM
    if (!wav.data) {
        platform::log::error(LOG, path + ": " + (wav.error.empty() ? std::string("no \"data\" chunk") : wav.error));
        return nullptr;
    }
    if (wav.bitsPerSample != 16 && wav.bitsPerSample != 32) {
        platform::log::error(LOG, path + ": " + std::to_string(wav.bitsPerSample) +
                                      "-bit samples are not played (only 16-bit integers and 32-bit floats)");
        return nullptr;
    }
    if (wav.bitsPerSample == 32 && !wav.isFloat32()) {
        // Integers read as floats would play as full-scale noise.
        platform::log::error(LOG, path + ": 32-bit integer samples are not played (only 16-bit integers and 32-bit floats)");
        return nullptr;
    }
    if (wav.channels > 2) {
        platform::log::error(LOG, path + ": " + std::to_string(wav.channels) + " channels are not played (mono or stereo only)");
        return nullptr;
    }
    // The checks above leave 16-bit samples or 32-bit floats in at most two channels.
    sound = _services.audio->soundFromSamples(*wav.data, wav.frames(),
                                              wav.format == utils::Wav::SHORT ? platform::audio::SampleFormat::SHORT
                                                                              : platform::audio::SampleFormat::FLOAT,
                                              wav.stereo, wav.samplesPerSec);
    if (!sound) return nullptr;
    // Set before addClip(), because that call may already start a waiting play, and the channel
    // needs the length for its timers.
    length = wav.lengthMs();
    addClip(sound, id, nullptr, length, true);
    return sound;
}

void SoundManager::checkDuplicatePaths(const std::string& path, const std::shared_ptr<platform::audio::ISound>& sound,
                                       double length) {
    // The length the sound reports wins; the one measured by the caller is the fallback.
    const double len = sound->length() > 0 ? sound->length() : length;
    // The ids are collected first, because the loop below erases from the map being searched here.
    // Several ids may share one path, and each gets its own clip on the same sound.
    std::vector<std::string> ids;
    for (auto& [id, p] : _duplicatePaths)
        if (p == path) ids.push_back(id);
    for (auto& id : ids) {
        _duplicatePaths.erase(id);
        addClip(sound, id, nullptr, len, true);
    }
}

void SoundManager::addSoundWithoutParams(std::shared_ptr<platform::audio::ISound> sound, const std::string& id,
                                         double length) {
    addClip(std::move(sound), id, nullptr, length, true);
}

// A variant of a known group is given the group's record in place of the caller's. Unlike
// addSoundWithoutParams(), this does not start a play that was waiting for the id.
void SoundManager::addSound(std::shared_ptr<platform::audio::ISound> sound, SoundClipParamsPtr params) {
    if (!params) return;
    const std::string id = params->name;
    auto multi = Utils::getMultiSoundName(id);
    if (multi)
        if (auto it = _multiSoundsParams.find(multi->first); it != _multiSoundsParams.end()) params = it->second;
    addClip(std::move(sound), id, params, 0, false);
}

void SoundManager::addClip(std::shared_ptr<platform::audio::ISound> sound, const std::string& id,
                           SoundClipParamsPtr record, double length, bool startWaitingPlay) {
    // The first clip under an id stays; a second one is reported and dropped before any count or
    // table changes.
    if (_soundList.count(id)) {
        Logger::trace("Sound Cannot add sound " + id + ". Sound already exists.");
        return;
    }
    // Paired with the decrement in removeSound().
    ++_numSounds;
    auto multi = Utils::getMultiSoundName(id);
    SoundClipParamsPtr groupRecord;
    if (multi)
        if (auto it = _multiSoundsParams.find(multi->first); it != _multiSoundsParams.end()) groupRecord = it->second;
    // Without a given record, the group's comes first, then the one listed for the id, then a
    // fresh one that carries just the name. The group record is shared by its variants, not
    // copied.
    if (!record) {
        if (groupRecord)
            record = groupRecord;
        else if (auto it = _soundParams.find(id); it != _soundParams.end())
            record = it->second;
        else
            record = std::make_shared<SoundClipParams>(id);
    }
    auto clip = std::make_shared<SoundClip>(sound, record, this, _services.timeline);
    // A length of 0 from the caller means unknown, so the sound is asked. If it does not know
    // either, the clip's length stays 0.
    clip->setLength(length > 0 ? length : (sound ? sound->length() : 0));
    _soundList[id] = clip;
    if (multi) {
        auto& table = _multiSoundsList[multi->first];
        auto it = std::find_if(table.begin(), table.end(), [&](auto& v) { return v.first == multi->second; });
        // removeSound() leaves the group table as it is, so a variant added again replaces its old
        // entry and its name stays unique in the queue.
        if (it != table.end())
            it->second = clip;
        else
            table.emplace_back(multi->second, clip);
        std::vector<std::string> names;
        for (auto& [name, c] : table) names.push_back(name);
        // The queue is built anew for each added variant, so a rotation in progress starts over.
        // Without a group record, variants are picked at random.
        _multiSoundsListQueue[multi->first] = std::make_shared<Queue>(
            multi->first, names, groupRecord ? groupRecord->playBehavior : std::string(PlayBehavior::RANDOM));
    }
    if (startWaitingPlay && _waitForLoad.count(id)) {
        // The wait must be cleared before the play, as play() returns null for an id that is still
        // waiting. The play uses default arguments, since the wait stores nothing but the path.
        _waitForLoad.erase(id);
        playSound(id);
    }
}

std::shared_ptr<ISoundClip> SoundManager::getSound(const std::string& id) {
    std::string resolved = id;
    // A group id draws a variant from the same queue as play(), so two calls can answer with
    // different clips.
    if (auto q = _multiSoundsListQueue.find(id); q != _multiSoundsListQueue.end()) resolved = q->second->next();
    auto it = _soundList.find(resolved);
    return it == _soundList.end() ? nullptr : it->second;
}

void SoundManager::removeSound(const std::string& id) {
    auto it = _soundList.find(id);
    if (it == _soundList.end()) {
        notFound("remove", id);
        return;
    }
    // Held locally and taken off the list before destroy(), so that a lookup made meanwhile no
    // longer finds the clip.
    auto clip = it->second;
    _soundList.erase(it);
    clip->destroy();
    --_numSounds;
}

int SoundManager::getNumSounds(int type) const {
    if (type == SoundDefines::TYPE_ALL) return _numSounds;
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (auto& [id, clip] : _soundList) n += clip->type() == type;
    return n;
}

std::shared_ptr<ISoundChannel> SoundManager::playSound(std::string_view id, double pan, double volume, int loops,
                                                       double start, Callback onComplete, Callback onLoop) {
    return play(std::string(id), pan, volume, loops, start, std::move(onComplete), std::move(onLoop));
}

ISoundClipChannelPtr SoundManager::play(const std::string& id, double pan, double volume, int loops, double start,
                                        Callback onComplete, Callback onLoop) {
    std::string resolved = id;
    if (auto q = _multiSoundsListQueue.find(id); q != _multiSoundsListQueue.end()) resolved = q->second->next();
    // The file for this id is already on its way. Repeated requests during the load merge into the
    // single play that addClip() starts.
    if (_waitForLoad.count(resolved)) return nullptr;
    auto it = _soundList.find(resolved);
    if (it == _soundList.end()) {
        // A missing sound with an on-demand path starts loading here. This call still returns
        // null, and the sound plays when the file arrives.
        notFound("play", resolved);
        if (!_soundPathsDropped)
            if (auto p = _soundPaths.find(resolved); p != _soundPaths.end()) startOnDemandLoad(resolved, p->second);
        return nullptr;
    }
    auto clip = it->second;
    // The id as asked is passed, not the resolved one, so the limit of a group counts the channels
    // of its variants together.
    if (!checkMaxPlaybacks(id, clip)) return nullptr;
    return clip->play(volume, loops, start, std::move(onComplete), std::move(onLoop), pan);
}

bool SoundManager::checkMaxPlaybacks(const std::string& asked, const SoundClipPtr& clip) {
    std::vector<ISoundClipChannelPtr> channels;
    SoundClipParamsPtr record;
    std::vector<SoundClipPtr> holders;
    if (auto g = _multiSoundsList.find(asked); g != _multiSoundsList.end()) {
        auto r = _multiSoundsParams.find(asked);
        if (r == _multiSoundsParams.end()) return true;  // a group without a record has no limit
        record = r->second;
        for (auto& [name, c] : g->second) {
            holders.push_back(c);
            for (auto& ch : c->channels()) channels.push_back(ch);
        }
    } else {
        // A variant asked for by its full name, such as "step#1", ends up here and is counted
        // alone.
        auto r = _soundParams.find(asked);
        record = r != _soundParams.end() ? r->second : clip->params();
        holders.push_back(clip);
        channels = clip->channels();
    }
    // With a limit of 3 and two channels running the play goes ahead. With three running, NONE
    // refuses it and the other behaviours give up a channel to make room.
    if (!record || int(channels.size()) < record->maxPlaybacks) return true;
    if (record->maxPlaybacksBehavior == PlaybacksBehavior::NONE) return false;
    auto stolen = Utils::stealChannel(channels, record->maxPlaybacksBehavior);
    // If no channel is offered for removal, the new playback goes ahead all the same.
    if (stolen)
        for (auto& h : holders) {
            auto list = h->channels();
            if (std::find(list.begin(), list.end(), stolen) != list.end()) {
                // The channel has to be removed through the clip that lists it, hence the search.
                // Removal is immediate, with no fade-out.
                h->removeChannel(stolen, true);
                break;
            }
        }
    return true;
}

void SoundManager::startOnDemandLoad(const std::string& id, const std::string& path) {
    auto files = _services.files;
    if (!files) return;
    auto file = files->getFile(path);
    auto base = std::dynamic_pointer_cast<assets::fileManager::BaseFile>(file);
    // A file that has given up stays failed in the cache: a new attempt reads a fresh one.
    if (!file) {
        file = files->createFileFromFileInfo(files->createFileInfo(path));
    } else if (base && base->hasFailed()) {
        auto info = files->createFileInfo(path);
        // This file is not made through the file manager, so the root path is added by hand.
        info->addRootPath(files->rootPath());
        file = std::make_shared<assets::fileManager::FileBinary>(info);
    }
    if (!file) return;
    // Keeps the file alive during the load and gives onDemandLoaded() this very instance; for a
    // retried path, the file manager may still answer with the failed one.
    _onDemandFiles[path] = file;
    _waitForLoad[id] = path;
    file->addEventListener(AssetEvent::COMPLETE, ListenerKey::of(this, TAG_FILE),
                           [this, path](Event&) { onDemandLoaded(path); });
    // A failed load clears its wait, so that a later play tries again.
    file->addEventListener(AssetEvent::ERROR, ListenerKey::of(this, TAG_FILE),
                           [this, path](Event&) { onDemandFailed(path); });
    // Called last: a load that answers at once must find the wait and both listeners in place.
    file->load();
}

void SoundManager::onDemandLoaded(const std::string& path) {
    // Taken out of the table at once, so the path is free for another load whatever follows.
    auto file = _onDemandFiles[path];
    _onDemandFiles.erase(path);
    if (file) file->removeListenersOf(this);
    // Copied because addClip() erases from _waitForLoad as each id is served.
    std::vector<std::string> ids;
    for (auto& [id, p] : _waitForLoad)
        if (p == path) ids.push_back(id);
    if (ids.empty()) return;
    double length = 0;
    std::shared_ptr<platform::audio::ISound> sound;
    for (auto& id : ids) {
        // The file is decoded once, for the first id; the others get clips on the same sound.
        if (!sound) {
            sound = addSoundFromByteArray(id, path, length, file);
            if (!sound) break;
        } else {
            addClip(sound, id, nullptr, sound->length() > 0 ? sound->length() : length, true);
        }
    }
    if (!sound) {
        // Without this, play() would go on returning null for these ids as if the file were still
        // loading.
        for (auto& id : ids) _waitForLoad.erase(id);
        return;
    }
    checkDuplicatePaths(path, sound, length);
}

void SoundManager::onDemandFailed(const std::string& path) {
    if (auto file = _onDemandFiles[path]) file->removeListenersOf(this);
    _onDemandFiles.erase(path);
    // erase() returns the next valid iterator, so entries can be dropped while walking the map.
    for (auto it = _waitForLoad.begin(); it != _waitForLoad.end();)
        it = it->second == path ? _waitForLoad.erase(it) : std::next(it);
    platform::log::error(LOG, "the sound file " + path + " failed to load; a later play tries again");
}

void SoundManager::apply(const SoundClipPtr& clip, Op op) {
    if (op == Op::STOP) clip->stop(false);
    if (op == Op::PAUSE) clip->pause();
    if (op == Op::RESUME) clip->resume(false);
}

void SoundManager::actOn(const std::string& id, Op op, const char* verb) {
    if (auto g = _multiSoundsList.find(id); g != _multiSoundsList.end()) {
        // A copy, since stopping a clip can run callbacks that add sounds and change the table.
        auto variants = g->second;
        for (auto& [name, clip] : variants) {
            // Variants are looked up again under their full name, "step" and "1" giving "step#1".
            // One that was removed is reported rather than acted on through the old table entry.
            const std::string full = id + "#" + name;
            auto it = _soundList.find(full);
            if (it == _soundList.end())
                notFound(verb, full);
            else
                apply(it->second, op);
        }
        return;
    }
    auto it = _soundList.find(id);
    if (it == _soundList.end()) {
        notFound(verb, id);
        return;
    }
    apply(it->second, op);
}

void SoundManager::stopSound(const std::string& id) { actOn(id, Op::STOP, "stop"); }
void SoundManager::pauseSound(const std::string& id) { actOn(id, Op::PAUSE, "pause"); }
void SoundManager::resumeSound(const std::string& id) { actOn(id, Op::RESUME, "resume"); }

void SoundManager::actOnAll(int type, Op op) {
    // Collected before acting, because callbacks may change _soundList. The shared pointers keep a
    // clip alive even if it is removed halfway.
    std::vector<SoundClipPtr> clips;
    for (auto& [id, clip] : _soundList)
        if (type == SoundDefines::TYPE_ALL || clip->type() == type) clips.push_back(clip);
    for (auto& clip : clips) apply(clip, op);
}

void SoundManager::stopAllSounds(int type) { actOnAll(type, Op::STOP); }
void SoundManager::pauseAllSounds(int type) { actOnAll(type, Op::PAUSE); }
void SoundManager::resumeAllSounds(int type) { actOnAll(type, Op::RESUME); }

void SoundManager::announce(std::string_view event, int type) {
    dispatchEventWith(event, false, Value::map({{std::string(SoundClipEvent::TYPE), type}}));
}

void SoundManager::muteSoundType(int type, bool muted) {
    if (type == SoundDefines::TYPE_ALL) {
        for (int t = 0; t < 3; ++t) {
            // The new state is stored before the event, so a listener that asks the manager reads
            // the new value. This holds for the volumes too.
            _muted[t] = muted;
            announce(SoundClipEvent::MUTE_CHANGED, t);
        }
        return;
    }
    if (!validType(type)) return;
    _muted[type] = muted;
    announce(SoundClipEvent::MUTE_CHANGED, type);
}

void SoundManager::toggleSoundType(int type) {
    // There is no toggle for the whole set: it mutes the three types whatever their state.
    if (type == SoundDefines::TYPE_ALL) {
        muteSoundType(SoundDefines::TYPE_ALL, true);
        return;
    }
    if (validType(type)) muteSoundType(type, !_muted[type]);
}

bool SoundManager::isSoundTypeMuted(int type) const {
    // One audible type is enough for the whole set to count as not muted.
    if (type == SoundDefines::TYPE_ALL) return _muted[0] && _muted[1] && _muted[2];
    return validType(type) && _muted[type];
}

void SoundManager::setSoundTypeVolume(int type, double volume) {
    if (type == SoundDefines::TYPE_ALL) {
        for (int t = 0; t < 3; ++t) {
            _volume[t] = volume;
            announce(SoundClipEvent::VOLUME_CHANGED, t);
        }
        return;
    }
    // An unchanged volume is not announced for a single type, whereas the loop above announces
    // each type regardless.
    if (!validType(type) || _volume[type] == volume) return;
    _volume[type] = volume;
    announce(SoundClipEvent::VOLUME_CHANGED, type);
}

// A type that validType() rejects gets 1, the neutral factor.
double SoundManager::getSoundTypeVolume(int type) const { return validType(type) ? _volume[type] : 1; }

void SoundManager::loadSoundsPack(int pack, BatchPtr given) {
    requireInitialized();
    auto it = _soundLoadPackPaths.find(pack);
    // A pack that is unknown, or was finished before, is reported as loaded at once, so the caller
    // gets its event either way.
    if (it == _soundLoadPackPaths.end()) {
        dispatchEventWith(SoundManagerEvent::SOUNDS_PACK_LOADED, false,
                          Value::map({{std::string(SoundManagerEvent::PACK_NUMBER), pack}}));
        return;
    }
    auto batch = batchFor(given);
    Entries keep;
    bool added = false;
    for (auto& [id, path] : it->second) {
        if (!_services.files->getFile(path)) {
            batch->add(_services.files->createFileFromFileInfo(_services.files->createFileInfo(path)));
            keep.emplace_back(id, path);
            added = true;
        } else {
            _duplicatePaths[id] = path;
        }
    }
    // From here the pack lists just the ids whose files are in this batch; onPackBatch() makes its
    // clips from this list.
    it->second = keep;
    if (!added) {
        _soundLoadPackPaths.erase(pack);
        dispatchEventWith(SoundManagerEvent::SOUNDS_PACK_LOADED, false,
                          Value::map({{std::string(SoundManagerEvent::PACK_NUMBER), pack}}));
        return;
    }
    // Each completion acts on its own pack.
    const uint64_t tag = TAG_PACK + uint64_t(uint32_t(pack));
    // Weak because the batch stores these listeners: a strong pointer in them would make the batch
    // keep itself alive.
    std::weak_ptr<assets::BatchResourceLoader> weak = batch;
    batch->addEventListener(AssetEvent::COMPLETE, ListenerKey::of(this, tag), [this, pack, weak](Event&) {
        if (auto b = weak.lock()) onPackBatch(pack, b, true);
    });
    batch->addEventListener(AssetEvent::ERROR, ListenerKey::of(this, tag), [this, pack, weak](Event&) {
        if (auto b = weak.lock()) onPackBatch(pack, b, false);
    });
    // A batch from outside waits for its owner, so several packs can be gathered in it before it
    // starts.
    if (!given) batch->load();
}

void SoundManager::onPackBatch(int pack, const BatchPtr& batch, bool ok) {
    // Must match the tag of loadSoundsPack(), or the listeners would not be found. Pack 2 gives
    // 1002. A negative number goes through uint32_t, so -1 gives 4294968295 and stays clear of the
    // small fixed tags.
    const uint64_t tag = TAG_PACK + uint64_t(uint32_t(pack));
    batch->removeEventListener(AssetEvent::COMPLETE, ListenerKey::of(this, tag));
    batch->removeEventListener(AssetEvent::ERROR, ListenerKey::of(this, tag));
    Entries entries = _soundLoadPackPaths[pack];
    // The pack is unlisted on either outcome, so a repeated request for it is answered at once.
    _soundLoadPackPaths.erase(pack);
    if (ok) {
        for (auto& [id, path] : entries) {
            double length = 0;
            if (auto sound = addSoundFromByteArray(id, path, length)) checkDuplicatePaths(path, sound, length);
        }
    } else {
        ErrorLog::add("Sound pack loading error:" + std::to_string(pack));
        platform::log::error(LOG, "sound pack " + std::to_string(pack) + " failed to load: " + failedFiles(entries));
    }
    dispatchEventWith(SoundManagerEvent::SOUNDS_PACK_LOADED, false,
                      Value::map({{std::string(SoundManagerEvent::PACK_NUMBER), pack}}));
}

// Loads the on-demand sounds ahead of their first play, as one batch.
void SoundManager::loadOtherSounds(BatchPtr given) {
    requireInitialized();
    auto batch = batchFor(given);
    bool added = false;
    if (!_soundPathsDropped)
        for (auto& [id, path] : _soundPaths) {
            if (!_services.files->getFile(path)) {
                batch->add(_services.files->createFileFromFileInfo(_services.files->createFileInfo(path)));
                added = true;
            } else if (!_soundList.count(id)) {
                _duplicatePaths[id] = path;
            }
        }
    if (!added) {
        _soundPaths.clear();
        // From now on play() starts no on-demand loads; initialize() clears the flag.
        _soundPathsDropped = true;
        dispatchEventWith(SoundManagerEvent::OTHER_SOUND_LOADED);
        return;
    }
    std::weak_ptr<assets::BatchResourceLoader> weak = batch;
    batch->addEventListener(AssetEvent::COMPLETE, ListenerKey::of(this, TAG_OTHER), [this, weak](Event&) {
        if (auto b = weak.lock()) onOtherBatch(b, true);
    });
    batch->addEventListener(AssetEvent::ERROR, ListenerKey::of(this, TAG_OTHER), [this, weak](Event&) {
        if (auto b = weak.lock()) onOtherBatch(b, false);
    });
    // Started here even when the caller supplied the batch, unlike in loadSoundsPack(), so its
    // other files should have been added before.
    batch->load();
}

void SoundManager::onOtherBatch(const BatchPtr& batch, bool ok) {
    batch->removeEventListener(AssetEvent::COMPLETE, ListenerKey::of(this, TAG_OTHER));
    batch->removeEventListener(AssetEvent::ERROR, ListenerKey::of(this, TAG_OTHER));
    // Copied before the clear, as the clips and the error text below still need the paths.
    auto paths = _soundPaths;
    _soundPaths.clear();
    _soundPathsDropped = true;
    if (ok) {
        for (auto& [id, path] : paths) {
            // Such an id has its clip already, or is waiting for its own on-demand load, which
            // will add it and start its play.
            if (_soundList.count(id) || _waitForLoad.count(id)) continue;
            if (!fileLoaded(_services.files->getFile(path))) continue;
            // loadOtherSounds() may have listed this id as a duplicate. Left there,
            // checkDuplicatePaths() would try to add it a second time.
            _duplicatePaths.erase(id);
            double length = 0;
            if (auto sound = addSoundFromByteArray(id, path, length)) checkDuplicatePaths(path, sound, length);
        }
    } else {
        ErrorLog::add("Other sounds loading error");
        Entries entries(paths.begin(), paths.end());
        platform::log::error(LOG, "on-demand sounds failed to load: " + failedFiles(entries));
    }
    dispatchEventWith(SoundManagerEvent::OTHER_SOUND_LOADED);
}

void SoundManager::destroy() {
    // A copy, because removeSound() erases from _soundList during the loop. Going through it also
    // brings _numSounds back down.
    auto ids = _soundList;
    for (auto& [id, clip] : ids) removeSound(id);
    // Listeners capture this object by raw pointer, and batches or files may live on elsewhere, so
    // they are removed before the lists are emptied.
    for (auto& b : _batches) b->removeListenersOf(this);
    for (auto& [path, f] : _onDemandFiles)
        if (f) f->removeListenersOf(this);
    _onDemandFiles.clear();
    _batches.clear();
    _soundList.clear();
    _soundParams.clear();
    _multiSoundsParams.clear();
    _multiSoundsList.clear();
    _multiSoundsListQueue.clear();
    _soundPaths.clear();
    _soundLoadPackPaths.clear();
    _duplicatePaths.clear();
    _waitForLoad.clear();
    _library = nullptr;
}

}  // namespace core::sounds::soundManager
