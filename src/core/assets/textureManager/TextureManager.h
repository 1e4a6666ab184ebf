#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/assets/textureManager/ITextureManager.h"
#include "core/assets/textureManager/TextureAtlasItem.h"
#include "core/assets/textureManager/TextureCreateData.h"
#include "core/assets/textureManager/TextureItem.h"
#include "platform/runtime/LoopQueue.h"

namespace core::assets::fileManager {
class IFileManager;
}
namespace core::assets::resourceManager {
class IResourceManager;
}

namespace core::assets::textureManager {

// Makes GPU textures from loaded data on a timer (at most one bitmap upload a
// tick), registers them with a use count, a priority and a size estimate, and
// evicts unused entries when the estimate exceeds the budget. Make it with
// std::make_shared: its loaders, timers and upload completions hold weak
// references to it.
class TextureManager : public ITextureManager, public std::enable_shared_from_this<TextureManager> {
public:
    static constexpr int PRIORITY_LOW = 1;
    static constexpr int PRIORITY_MEDIUM = 2;
    static constexpr int PRIORITY_HIGH = 3;
    static constexpr int64_t EVICTION_DELAY_MS = 2000;
    static constexpr int MIN_CREATE_INTERVAL_MS = 16;

    // ok: the name is registered now; false: its texture could not be made.
    using CreateCallback = std::function<void(bool ok)>;

    TextureManager(resourceManager::IResourceManager* resources, fileManager::IFileManager* files);
    ~TextureManager() override;

    int64_t sizeTextures() const override { return _sizeTextures; }
    bool loadAsynkAtfTexture() const override { return _loadAsynkAtfTexture; }
    void setLoadAsynkAtfTexture(bool on) override { _loadAsynkAtfTexture = on; }
    void initialize(int createIntervalMs, int budgetMb) override;
    void destroy() override;

    bool isTexture(const std::string& name) const override { return _textures.count(name) != 0; }
    std::shared_ptr<platform::texture::Texture> getTexture(const std::string& name) override;
    void addTexture(const std::string& name, std::shared_ptr<platform::texture::Texture> texture, int priority,
                    bool atf = false) override;
    resourceManager::IResourcePtr createTextureFromUrl(const std::string& path) override;
    resourceManager::IResourcePtr createTextureFromBinary(const std::string& name,
                                                          std::shared_ptr<std::vector<uint8_t>> bytes) override;
    void removeTexture(const std::string& name, bool dispose = false) override;

    bool isTextureAtlas(const std::string& name) const override { return _atlases.count(name) != 0; }
    void addTextureAtlas(const std::string& name, std::shared_ptr<platform::texture::TextureAtlas> atlas, int priority,
                         bool atf = false) override;
    resourceManager::IResourcePtr createTextureAtlasFromUrl(const std::string& imagePath,
                                                            const std::string& xmlPath) override;
    std::shared_ptr<platform::texture::TextureAtlas> getTextureAtlas(const std::string& name) override;
    void removeTextureAtlas(const std::string& name, bool dispose = false) override;
    void clearAllTextuere() override;

    std::vector<std::shared_ptr<platform::texture::Texture>>& getTextures(
        const std::string& prefix, std::vector<std::shared_ptr<platform::texture::Texture>>& list) const override;
    std::shared_ptr<platform::texture::Texture> getTextureInAtlas(const std::string& name) const override;
    void pauseCreateTextures(bool pause) override;

    // Loader side: a creation request, and the registration step.
    void createTexture(const std::string& name, bool isAtlas, std::shared_ptr<platform::texture::BitmapData> bitmap,
                       std::shared_ptr<std::vector<uint8_t>> bytes, const std::string& config, int priority,
                       CreateCallback callback, const std::string& configName = {});
    void applayCreateTexture(std::shared_ptr<platform::texture::Texture> texture, const TextureCreateData& request);

    // For tests and tools.
    int64_t budget() const { return _budget; }
    int createInterval() const { return _createInterval; }
    bool isPaused() const { return _paused; }
    bool creationTimerRunning() const { return _createTimer != 0; }
    bool evictionTimerRunning() const { return _evictTimer != 0; }
    const std::deque<TextureCreateData>& creationQueue() const { return _queue; }
    const TextureItem* textureItem(const std::string& name) const;
    const TextureAtlasItem* atlasItem(const std::string& name) const;
    // Whether a request for the name (as a texture or as an atlas) waits.
    bool isWaiting(const std::string& name) const {
        return _waiting.count({false, name}) != 0 || _waiting.count({true, name}) != 0;
    }
    // Textures replaced under their name while in use, kept until released.
    size_t retiredTextures() const { return _retired.size(); }
    size_t pendingUploads() const { return _pendingUploads.size(); }
    uint64_t generation() const { return _generation; }
    resourceManager::IResourceManager* resourceManager() const { return _resources; }
    fileManager::IFileManager* fileManager() const { return _files; }

private:
    // Requests and uploads are told apart by registry: (is an atlas, name).
    using Key = std::pair<bool, std::string>;
    // A texture or atlas replaced under its name while in use. It shares the
    // use count of the name and is freed when that count comes down to 0.
    struct Retired {
        Key key;
        std::shared_ptr<platform::texture::Texture> texture;
        std::shared_ptr<platform::texture::TextureAtlas> atlas;
        int64_t size = 0;
    };

    void startCreateTimer();
    void stopCreateTimer();
    void onCreateTick();
    void scheduleEviction();
    void onEvict();
    void setRestoreAction(const std::shared_ptr<platform::texture::Texture>& texture, const TextureCreateData& request);
    void failRequest(const TextureCreateData& request, const std::string& reason);
    void callWaiters(const Key& key, bool ok);
    // Keeps a replaced entry that is in use; frees one that is not.
    void retire(const Key& key, int32_t uses, std::shared_ptr<platform::texture::Texture> texture,
                std::shared_ptr<platform::texture::TextureAtlas> atlas, int64_t size);
    // Frees what was retired under the key.
    void freeRetired(const Key& key);
    void addEntrySize(int64_t size);
    static int64_t sizeOf(const platform::texture::Texture& texture, bool atf);
    static void disposeQuietly(platform::texture::Texture* texture);
    void releaseAll();

    resourceManager::IResourceManager* _resources;
    fileManager::IFileManager* _files;
    std::map<std::string, TextureItem> _textures;
    std::map<std::string, TextureAtlasItem> _atlases;
    std::vector<std::string> _atlasOrder;  // registration order, for region lookups
    std::map<Key, std::vector<CreateCallback>> _waiting;
    std::map<Key, TextureCreateData> _pendingUploads;
    std::vector<Retired> _retired;
    std::deque<TextureCreateData> _queue;
    int64_t _sizeTextures = 0;
    int64_t _budget = 0;
    int _createInterval = MIN_CREATE_INTERVAL_MS;
    bool _paused = false;
    bool _loadAsynkAtfTexture = true;
    bool _destroyed = false;
    uint64_t _generation = 1;
    platform::runtime::LoopQueue* _createQueue = nullptr;
    platform::runtime::LoopQueue::Token _createTimer = 0;
    platform::runtime::LoopQueue* _evictQueue = nullptr;
    platform::runtime::LoopQueue::Token _evictTimer = 0;
};

}  // namespace core::assets::textureManager
