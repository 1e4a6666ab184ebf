/*
 * Keeps textures and atlases by name, creates them from queued requests and evicts idle ones when
 * their total size passes the budget. A request enters through createTexture, waits for a timer
 * tick on the main loop, becomes a texture in onCreateTick and is registered by
 * applayCreateTexture, which then calls the waiters; asynchronous ATF uploads rejoin at that last
 * step. A generation number, raised by each release of everything, tells late completions and
 * restore actions that their content is gone. Timers and callbacks hold weak pointers, so the
 * manager has to be owned by a shared_ptr.
 */
#include "core/assets/textureManager/TextureManager.h"

#include <algorithm>

#include "core/assets/resourceManager/IResourceManager.h"
#include "core/assets/textureManager/loader/LoaderFactoryTexture.h"
#include "core/assets/textureManager/loader/LoaderFactoryTextureAtlas.h"
#include "core/assets/textureManager/loader/LoaderFactoryTextureBinary.h"
#include "core/assets/textureManager/loader/restore/RestoreLoaderFactoryTexture.h"
#include "core/assets/textureManager/loader/restore/RestoreLoaderFactoryTextureAtlas.h"
#include "core/assets/textureManager/util/AdvancedTexture.h"
#include "platform/log/Log.h"
#include "platform/texture/ConcreteTexture.h"

namespace core::assets::textureManager {

using platform::texture::ConcreteTexture;
using platform::texture::Texture;
using platform::texture::TextureAtlas;

namespace {
constexpr const char* CHANNEL = "assets";
constexpr int64_t MB = 1048576;
}  // namespace

TextureManager::TextureManager(resourceManager::IResourceManager* resources, fileManager::IFileManager* files)
    : _resources(resources), _files(files) {}

TextureManager::~TextureManager() {
    destroy();
    // releaseAll leaves a pending eviction timeout running, so it is cleared here.
    if (_evictTimer && _evictQueue) _evictQueue->clearTimer(_evictTimer);
}

// Zeroes the size total without releasing entries, so it belongs before the first texture is
// added. The factories get a weak pointer to the manager, which is empty unless a shared_ptr
// already owns it.
void TextureManager::initialize(int createIntervalMs, int budgetMb) {
    _createInterval = std::max(MIN_CREATE_INTERVAL_MS, createIntervalMs);
    // Widened before multiplying: 4096 MB is 4294967296 bytes, more than a 32-bit int can hold.
    _budget = int64_t(budgetMb) * MB;
    _sizeTextures = 0;
    _destroyed = false;
    std::weak_ptr<TextureManager> self = weak_from_this();
    if (!_resources) return;
    _resources->registeredFactory(std::string(loader::LoaderFactoryTexture::ID),
                                  std::make_shared<loader::LoaderFactoryTexture>(_files, self));
    _resources->registeredFactory(std::string(loader::LoaderFactoryTextureBinary::ID),
                                  std::make_shared<loader::LoaderFactoryTextureBinary>(_files, self));
    _resources->registeredFactory(std::string(loader::LoaderFactoryTextureAtlas::ID),
                                  std::make_shared<loader::LoaderFactoryTextureAtlas>(_files, self));
    _resources->registeredFactory(std::string(loader::restore::RestoreLoaderFactoryTextureAtlas::ID),
                                  std::make_shared<loader::restore::RestoreLoaderFactoryTextureAtlas>(_files, self));
    _resources->registeredFactory(std::string(loader::restore::RestoreLoaderFactoryTexture::ID),
                                  std::make_shared<loader::restore::RestoreLoaderFactoryTexture>(_files, self));
}

void TextureManager::disposeQuietly(Texture* texture) {
    if (!texture) return;
    try {
        texture->dispose();
    } catch (...) {
        // One texture that cannot be disposed does not keep the others.
    }
}

// Drops entries, replaced textures, queued requests and running uploads together, whatever their
// use counts. Waiters are called last, when the maps are empty and the generation has moved on, so
// a callback that asks for a new texture starts in a clean state.
void TextureManager::releaseAll() {
    stopCreateTimer();
    _sizeTextures = 0;
    for (auto& [name, item] : _textures) disposeQuietly(item.texture.get());
    for (auto& [name, item] : _atlases)
        if (item.atlas) disposeQuietly(item.atlas->texture().get());
    for (auto& r : _retired) disposeQuietly(r.texture.get());
    _retired.clear();
    _textures.clear();
    _atlases.clear();
    _atlasOrder.clear();
    _queue.clear();
    _pendingUploads.clear();
    // Upload completions and restore actions of what was released are dropped.
    ++_generation;
    // Whoever still waits is told that nothing will come.
    auto waiting = std::move(_waiting);
    // A moved-from container has no promised content, so it is emptied explicitly. The loop below
    // walks the local copy, which callbacks adding new waiters cannot disturb.
    _waiting.clear();
    for (auto& [name, callbacks] : waiting)
        for (auto& cb : callbacks)
            if (cb) cb(false);
}

void TextureManager::destroy() {
    // A second call does nothing, which lets the destructor run after an explicit destroy.
    if (_destroyed) return;
    _destroyed = true;
    releaseAll();
}

void TextureManager::clearAllTextuere() {
    releaseAll();
    _destroyed = false;
}

// Looks an entry up without counting a use; the pointer is not to be kept, since it dangles once
// the entry is removed or evicted.
const TextureItem* TextureManager::textureItem(const std::string& name) const {
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : &it->second;
}

const TextureAtlasItem* TextureManager::atlasItem(const std::string& name) const {
    auto it = _atlases.find(name);
    return it == _atlases.end() ? nullptr : &it->second;
}

// Estimates the size from the root texture's native pixels: 1024 x 1024 counts as 1048576 for ATF
// and 6291456 otherwise. The product is taken in 64 bits so that large textures do not overflow. A
// texture without a root counts as 0.
int64_t TextureManager::sizeOf(const Texture& texture, bool atf) {
    const ConcreteTexture* base = texture.root();
    if (!base) return 0;
    return int64_t(base->nativeWidthPx()) * int64_t(base->nativeHeightPx()) *
           (atf ? Item::SIZE_TEXTURE_ATF : Item::SIZE_TEXTURE_NOT_ATF);
}

std::shared_ptr<Texture> TextureManager::getTexture(const std::string& name) {
    auto it = _textures.find(name);
    if (it == _textures.end()) {
        platform::log::error(CHANNEL, "texture not found, name = " + name);
        return nullptr;
    }
    // A positive count keeps the entry from eviction; it comes down again in removeTexture.
    ++it->second.useTexture;
    return it->second.texture;
}

std::shared_ptr<TextureAtlas> TextureManager::getTextureAtlas(const std::string& name) {
    auto it = _atlases.find(name);
    if (it == _atlases.end()) {
        platform::log::error(CHANNEL, "atlas not found, name = " + name);
        return nullptr;
    }
    ++it->second.useTexture;
    return it->second.atlas;
}

// The budget is checked here, when something is added. Going over it does not fail the addition,
// it just schedules an eviction for later.
void TextureManager::addEntrySize(int64_t size) {
    _sizeTextures += size;
    if (_sizeTextures > _budget) scheduleEviction();
}

// Takes a replaced texture out of service. Without users it is disposed and its size subtracted
// now; with users both wait in _retired until freeRetired is called for the same key.
void TextureManager::retire(const Key& key, int32_t uses, std::shared_ptr<Texture> texture,
                            std::shared_ptr<TextureAtlas> atlas, int64_t size) {
    if (uses > 0 && texture) {
        // Still drawn by whoever fetched it: it lives, and counts, until the
        // name's users have all let go.
        _retired.push_back(Retired{key, std::move(texture), std::move(atlas), size});
        return;
    }
    _sizeTextures -= size;
    disposeQuietly(texture.get());
}

// Disposes every replaced texture kept under the key. They are first moved out of _retired, so
// that nothing run by a disposal meets the list half walked.
void TextureManager::freeRetired(const Key& key) {
    std::vector<Retired> gone;
    for (auto it = _retired.begin(); it != _retired.end();) {
        if (it->key == key) {
            gone.push_back(std::move(*it));
            it = _retired.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& r : gone) {
        _sizeTextures -= r.size;
        disposeQuietly(r.texture.get());
    }
}

// Registers a texture, replacing an entry of the same name. For example, a 6 MB texture with two
// users replaced by one of 1 MB leaves 7 MB counted and a use count of 2; after two releases the
// old one is disposed and 1 MB remains.
void TextureManager::addTexture(const std::string& name, std::shared_ptr<Texture> texture, int priority, bool atf) {
    if (!texture) return;
    auto it = _textures.find(name);
    int32_t uses = 0;
    if (it != _textures.end()) {
        platform::log::error(CHANNEL, "this texture is already loaded");
        // The users of the name go on counting on the new entry; the texture
        // it replaces goes once they have all released it.
        uses = std::max<int32_t>(0, it->second.useTexture);
        // Adding the same texture again must not dispose it, so just its old size is taken off
        // before it is counted anew.
        if (it->second.texture != texture)
            retire({false, name}, uses, std::move(it->second.texture), nullptr, it->second.size);
        else
            _sizeTextures -= it->second.size;
    }
    TextureItem item;
    item.useTexture = uses;
    item.priority = priority;
    item.atf = atf;
    item.size = sizeOf(*texture, atf);
    item.texture = std::move(texture);
    int64_t size = item.size;
    _textures[name] = std::move(item);
    addEntrySize(size);
}

// Follows addTexture, but also carries over the pin and keeps the atlas order that region lookups
// depend on. An atlas without a texture is ignored.
void TextureManager::addTextureAtlas(const std::string& name, std::shared_ptr<TextureAtlas> atlas, int priority,
                                     bool atf) {
    if (!atlas || !atlas->texture()) return;
    auto it = _atlases.find(name);
    int32_t uses = 0;
    bool pinned = false;
    if (it != _atlases.end()) {
        platform::log::error(CHANNEL, "this texture is already loaded");
        uses = std::max<int32_t>(0, it->second.useTexture);
        pinned = it->second.pinned;
        auto old = std::move(it->second.atlas);
        // The textures are compared, not the atlas objects: a new atlas may describe the same
        // texture, which must then survive the replacement.
        if (old && old->texture() != atlas->texture())
            retire({true, name}, uses, old->texture(), old, it->second.size);
        else
            _sizeTextures -= it->second.size;
    } else {
        // Reached by new names alone, so a replaced atlas keeps its place in the lookup order and
        // the name is not listed twice.
        _atlasOrder.push_back(name);
    }
    TextureAtlasItem item;
    item.useTexture = uses;
    item.pinned = pinned;
    item.priority = priority;
    item.atf = atf;
    item.size = sizeOf(*atlas->texture(), atf);
    item.atlas = std::move(atlas);
    int64_t size = item.size;
    _atlases[name] = std::move(item);
    addEntrySize(size);
}

resourceManager::IResourcePtr TextureManager::createTextureFromUrl(const std::string& path) {
    // Uses the factory registered by initialize, so that must have run with a resource manager.
    return _resources->createResource(std::string(loader::LoaderFactoryTexture::ID), path);
}

resourceManager::IResourcePtr TextureManager::createTextureFromBinary(const std::string& name,
                                                                      std::shared_ptr<std::vector<uint8_t>> bytes) {
    // The name stands where a path would be, and the bytes travel as the first extra argument,
    // shared and not copied.
    return _resources->createResource(std::string(loader::LoaderFactoryTextureBinary::ID), name,
                                      {platform::data::Value::shared(std::move(bytes))});
}

resourceManager::IResourcePtr TextureManager::createTextureAtlasFromUrl(const std::string& imagePath,
                                                                        const std::string& xmlPath) {
    return _resources->createResource(std::string(loader::LoaderFactoryTextureAtlas::ID), imagePath,
                                      {platform::data::Value(xmlPath)});
}

// Gives back one use and, on request, disposes the entry. Without dispose the entry stays
// registered even at zero uses, ready to be fetched again or evicted.
void TextureManager::removeTexture(const std::string& name, bool dispose) {
    auto it = _textures.find(name);
    if (it == _textures.end()) return;
    --it->second.useTexture;
    // A release is a release: from now on the entry goes by its count alone.
    it->second.pinned = false;
    // At zero nobody is left who fetched an earlier texture under this name, so the replaced ones
    // can go.
    if (it->second.useTexture <= 0 || dispose) freeRetired({false, name});
    if (!dispose) return;
    _sizeTextures -= it->second.size;
    auto texture = std::move(it->second.texture);
    // The entry leaves the map before the disposal, so the name no longer leads to a texture being
    // disposed.
    _textures.erase(it);
    disposeQuietly(texture.get());
}

void TextureManager::removeTextureAtlas(const std::string& name, bool dispose) {
    auto it = _atlases.find(name);
    if (it == _atlases.end()) return;
    --it->second.useTexture;
    it->second.pinned = false;
    if (it->second.useTexture <= 0 || dispose) freeRetired({true, name});
    if (!dispose) return;
    _sizeTextures -= it->second.size;
    auto atlas = std::move(it->second.atlas);
    _atlases.erase(it);
    // The name must leave the order list too, or registering it again would list it twice and
    // getTextures would return its regions twice.
    _atlasOrder.erase(std::remove(_atlasOrder.begin(), _atlasOrder.end(), name), _atlasOrder.end());
    if (atlas) disposeQuietly(atlas->texture().get());
}

std::vector<std::shared_ptr<Texture>>& TextureManager::getTextures(const std::string& prefix,
                                                                   std::vector<std::shared_ptr<Texture>>& list) const {
    for (const auto& name : _atlasOrder) {
        auto it = _atlases.find(name);
        if (it == _atlases.end() || !it->second.atlas) continue;
        for (auto& t : it->second.atlas->getTextures(prefix)) list.push_back(t);
    }
    return list;
}

// The atlas registered first wins when several have a region of this name. No use is counted, and
// a name found nowhere gives null without a log line.
std::shared_ptr<Texture> TextureManager::getTextureInAtlas(const std::string& name) const {
    for (const auto& atlasName : _atlasOrder) {
        auto it = _atlases.find(atlasName);
        if (it == _atlases.end() || !it->second.atlas) continue;
        if (it->second.atlas->hasRegion(name)) return it->second.atlas->getTexture(name);
    }
    return nullptr;
}

void TextureManager::pauseCreateTextures(bool pause) {
    _paused = pause;
    // Pausing stops ticks but keeps the queue. Resuming leaves a running timer alone, as a restart
    // would put off its next tick.
    if (pause)
        stopCreateTimer();
    else if (!_createTimer)
        startCreateTimer();
}

void TextureManager::startCreateTimer() {
    stopCreateTimer();
    std::weak_ptr<TextureManager> weak = weak_from_this();
    // The queue is remembered with the timer id, so that stopCreateTimer clears the id on the
    // queue that issued it.
    _createQueue = &platform::runtime::LoopQueue::main();
    _createTimer = _createQueue->setInterval(_createInterval, [weak]() {
        if (auto self = weak.lock()) self->onCreateTick();
    });
}

void TextureManager::stopCreateTimer() {
    if (_createTimer && _createQueue) _createQueue->clearTimer(_createTimer);
    _createTimer = 0;
    _createQueue = nullptr;
}

// Queues a creation and promises the callback one result: true once the name is registered, false
// on failure or release. A name already registered answers at once, before this method returns.
void TextureManager::createTexture(const std::string& name, bool isAtlas,
                                   std::shared_ptr<platform::texture::BitmapData> bitmap,
                                   std::shared_ptr<std::vector<uint8_t>> bytes, const std::string& config,
                                   int priority, CreateCallback callback, const std::string& configName) {
    if (isAtlas ? isTextureAtlas(name) : isTexture(name)) {
        if (callback) callback(true);
        return;
    }
    // An atlas and a texture of one name are two requests: each waits only
    // for its own kind.
    const Key key{isAtlas, name};
    auto waiting = _waiting.find(key);
    if (waiting != _waiting.end()) {
        // Joins the request already under way, whether queued or uploading; the data and priority
        // passed with this call are not used.
        waiting->second.push_back(std::move(callback));
        return;
    }
    _waiting[key].push_back(std::move(callback));
    // The timer starts over with each queued request, so the next tick comes a full interval after
    // the latest one.
    stopCreateTimer();
    TextureCreateData request;
    request.nameTexture = name;
    request.isAtlas = isAtlas;
    request.bitmap = std::move(bitmap);
    request.bytes = std::move(bytes);
    request.config = config;
    request.configName = configName;
    request.priority = priority;
    request.atf = TextureCreateData::isAtfName(name);
    request.pinned = isAtlas;
    // High priority goes to the front, the latest first: with A and B waiting, high C and then
    // high D give the order D, C, A, B.
    if (priority == PRIORITY_HIGH)
        _queue.push_front(std::move(request));
    else
        _queue.push_back(std::move(request));
    startCreateTimer();
}

// Handles the queue with at most one synchronous creation per tick, which spreads the cost over
// time. Asynchronous ATF uploads are just started here, so the loop goes on to the next request
// after each.
void TextureManager::onCreateTick() {
    // Waiters called below may release the last outside reference to the manager.
    auto keep = shared_from_this();
    uint64_t generation = _generation;
    while (true) {
        if (_paused || _queue.empty()) {
            stopCreateTimer();
            return;
        }
        TextureCreateData request = std::move(_queue.front());
        _queue.pop_front();
        const std::string& name = request.nameTexture;
        const Key key{request.isAtlas, name};
        // The name may have been registered directly while the request waited; its waiters then
        // get that entry and nothing is created.
        if (request.isAtlas ? isTextureAtlas(name) : isTexture(name)) {
            callWaiters(key, true);
            return;
        }
        try {
            if (request.atf && _loadAsynkAtfTexture) {
                std::weak_ptr<TextureManager> weak = weak_from_this();
                auto texture = util::AdvancedTexture::fromAtfData(
                    request.bytes, 1, false, [weak, generation, key](std::shared_ptr<Texture> done) {
                        auto self = weak.lock();
                        // A completion after destroy or a clear finds nothing to finish.
                        if (!self || self->_generation != generation) return;
                        // The request is found again by key, and taken out of the map before it is
                        // applied.
                        auto it = self->_pendingUploads.find(key);
                        if (it == self->_pendingUploads.end()) return;
                        TextureCreateData pending = std::move(it->second);
                        self->_pendingUploads.erase(it);
                        self->applayCreateTexture(std::move(done), pending);
                    });
                // Comes before the request is moved away below, because the action is built from
                // its name and kind.
                setRestoreAction(texture, request);
                request.bytes.reset();
                // While parked here the request still has its waiters, so another createTexture
                // for the same key joins it and starts no second upload.
                _pendingUploads[key] = std::move(request);
                continue;
            }
            std::shared_ptr<Texture> texture;
            if (request.atf) {
                texture = util::AdvancedTexture::fromAtfData(request.bytes, 1, false);
            } else {
                // Thrown to reach the handler below, which turns it into a failed request like any
                // other creation error.
                if (!request.bitmap) throw std::invalid_argument("the data is no bitmap data");
                texture = util::AdvancedTexture::fromBitmapData(request.bitmap, false, true);
            }
            setRestoreAction(texture, request);
            request.bytes.reset();
            // The pixels are disposed once the texture is made, so whoever passed the bitmap to
            // createTexture must not use it afterwards.
            if (request.bitmap) request.bitmap->dispose();
            request.bitmap.reset();
            applayCreateTexture(std::move(texture), request);
        } catch (const std::exception& e) {
            failRequest(request, e.what());
        }
        return;
    }
}

void TextureManager::failRequest(const TextureCreateData& request, const std::string& reason) {
    platform::log::error(CHANNEL, "error create texture");
    platform::log::error(CHANNEL, request.nameTexture + ": " + reason);
    // Every waiter hears of it, and a later request starts afresh.
    callWaiters({request.isAtlas, request.nameTexture}, false);
}

// The list is taken out of the map before any call, so a callback may request the same name again
// without disturbing the loop, and no callback is called twice.
void TextureManager::callWaiters(const Key& key, bool ok) {
    auto it = _waiting.find(key);
    if (it == _waiting.end()) return;
    auto callbacks = std::move(it->second);
    _waiting.erase(it);
    for (auto& cb : callbacks)
        if (cb) cb(ok);
}

// Gives the root texture an action that loads its source again by name, so the manager need not
// keep pixels or bytes for a restore. The action does nothing once the manager is gone or its
// generation has changed.
void TextureManager::setRestoreAction(const std::shared_ptr<Texture>& texture, const TextureCreateData& request) {
    ConcreteTexture* base = texture ? texture->root() : nullptr;
    if (!base) return;
    std::weak_ptr<TextureManager> weak = weak_from_this();
    uint64_t generation = _generation;
    std::string name = request.nameTexture;
    bool isAtlas = request.isAtlas;
    base->setRestoreAction([weak, generation, name, isAtlas](ConcreteTexture&) {
        auto self = weak.lock();
        if (!self || self->_generation != generation || !self->_resources) return;
        resourceManager::IResourcePtr resource;
        if (isAtlas) {
            // The description's path is the name cut at its first dot: "ui/hud.png" gives
            // "ui/hud.xml". A name without a dot just gets ".xml" added, as substr then takes it
            // whole.
            std::string xml = name.substr(0, name.find('.')) + ".xml";
            resource = self->_resources->createResource(
                std::string(loader::restore::RestoreLoaderFactoryTextureAtlas::ID), name, {platform::data::Value(xml)});
        } else {
            resource = self->_resources->createResource(std::string(loader::restore::RestoreLoaderFactoryTexture::ID),
                                                        name);
        }
        if (resource) resource->load();
    });
}

// Last step of both the synchronous and the asynchronous way: register the finished texture, or an
// atlas built on it, and tell the waiters. If the name was taken meanwhile, the registered entry
// stays, the new texture is disposed and the waiters still hear true.
void TextureManager::applayCreateTexture(std::shared_ptr<Texture> texture, const TextureCreateData& request) {
    auto keep = shared_from_this();
    const std::string& name = request.nameTexture;
    const Key key{request.isAtlas, name};
    _pendingUploads.erase(key);
    if (!request.isAtlas) {
        if (!isTexture(name))
            addTexture(name, std::move(texture), request.priority, request.atf);
        else
            disposeQuietly(texture.get());
    } else if (!isTextureAtlas(name)) {
        std::string error;
        std::unique_ptr<TextureAtlas> atlas = TextureAtlas::fromXml(
            texture, request.config, request.configName.empty() ? name : request.configName, &error);
        // No atlas took the texture over, so it is disposed here. The return matters, as
        // failRequest has already told the waiters false.
        if (!atlas) {
            disposeQuietly(texture.get());
            failRequest(request, error);
            return;
        }
        addTextureAtlas(name, std::shared_ptr<TextureAtlas>(std::move(atlas)), request.priority, request.atf);
        // Set after the registration, because addTextureAtlas builds a fresh item and pins it just
        // when it replaces a pinned one.
        if (request.pinned) _atlases[name].pinned = true;
    } else {
        disposeQuietly(texture.get());
    }
    // Called after the registration, so a waiter can fetch the entry by name from inside its
    // callback.
    callWaiters(key, true);
}

void TextureManager::scheduleEviction() {
    // Restarting the timeout means a run of additions leads to one eviction pass,
    // EVICTION_DELAY_MS after the last that went over budget.
    if (_evictTimer && _evictQueue) _evictQueue->clearTimer(_evictTimer);
    std::weak_ptr<TextureManager> weak = weak_from_this();
    _evictQueue = &platform::runtime::LoopQueue::main();
    _evictTimer = _evictQueue->setTimeout(EVICTION_DELAY_MS, [weak]() {
        if (auto self = weak.lock()) self->onEvict();
    });
}

// Removes idle entries by rising priority, textures before atlases within each level. The whole
// level is cleared even if the total drops under the budget halfway. Entries in use or pinned
// stay, so the total may still be over the budget at the end.
void TextureManager::onEvict() {
    // The timeout has fired, so its id is forgotten and not cleared later.
    _evictTimer = 0;
    _evictQueue = nullptr;
    bool removed = false;
    for (int p = PRIORITY_LOW; p <= PRIORITY_HIGH; ++p) {
        for (auto it = _textures.begin(); it != _textures.end();) {
            if (it->second.useTexture <= 0 && it->second.priority == p && !it->second.pinned) {
                _sizeTextures -= it->second.size;
                auto texture = std::move(it->second.texture);
                // The key is read from the entry, so this has to come before the erase.
                freeRetired({false, it->first});
                it = _textures.erase(it);
                disposeQuietly(texture.get());
                removed = true;
            } else {
                ++it;
            }
        }
        for (auto it = _atlases.begin(); it != _atlases.end();) {
            if (it->second.useTexture <= 0 && it->second.priority == p && !it->second.pinned) {
                _sizeTextures -= it->second.size;
                auto atlas = std::move(it->second.atlas);
                // Copied because the order list is searched for it after the erase has destroyed
                // the map's own key.
                std::string name = it->first;
                freeRetired({true, name});
                it = _atlases.erase(it);
                _atlasOrder.erase(std::remove(_atlasOrder.begin(), _atlasOrder.end(), name), _atlasOrder.end());
                if (atlas) disposeQuietly(atlas->texture().get());
                removed = true;
            } else {
                ++it;
            }
        }
        // With a budget of 100 MB and 120 MB held, clearing 30 MB at the lowest level leaves 90 MB
        // and the higher levels are spared. A total equal to the budget goes on to the next level.
        if (removed && _sizeTextures < _budget) return;
    }
}

}  // namespace core::assets::textureManager
