/*
 * Fills a table from effect key to parsed particle configuration and answers lookups from it.
 * initialize uses what the file and texture managers hold at that moment and does not wait or
 * retry, so the particle files and the game atlas must be loaded before it runs. Configurations
 * are handed out as shared pointers, so one already in use outlives the clearing of the table in
 * destroy.
 */
#include "zintaro/gameplay/view/effects/particles/ParticleOptions.h"

#include "core/app/IApplicationContext.h"
#include "core/assets/fileManager/IFileManager.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "platform/log/Log.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectType.h"

namespace zintaro::gameplay::view::effects::particles {
namespace {
constexpr const char* LOG = "particles";
}

void ParticleOptions::initialize() {
    using game::settings::AssetsList;
    // Emptied before the early returns, so a repeated run that fails keeps no entries from the one
    // before.
    _table.clear();
    if (!_context) return;
    auto* files = _context->getRealization<::core::assets::fileManager::IFileManager>();
    auto* textures = _context->getRealization<::core::assets::textureManager::ITextureManager>();
    const std::string atlasPath = AssetsList::getTexturePath(AssetsList::ATLAS_GAME_GRAPHIC);
    auto atlas = textures ? textures->getTextureAtlas(atlasPath) : nullptr;
    // Each configuration is parsed against this atlas, so without it the run ends here with one
    // log line instead of one per file.
    if (!atlas) {
        platform::log::error(LOG, "the game atlas " + atlasPath + " is not loaded: no particle effect will show");
        return;
    }
    for (const auto& [key, name] : ParticleEffectType::FILES) {
        const std::string path = AssetsList::PARTICLES_PATH + std::string(name);
        auto file = files ? files->getFile(path) : nullptr;
        if (!file || !file->isLoaded()) {
            platform::log::error(LOG, path + " is not loaded: the effect \"" + std::string(key) + "\" is skipped");
            continue;
        }
        auto result = platform::particles::ParticleConfig::fromXml(file->content(), path, atlas.get());
        // A clamped value is logged but does not by itself reject the configuration.
        for (const auto& clamp : result.clamped) platform::log::error(LOG, clamp);
        if (!result.ok()) {
            platform::log::error(LOG, result.error + ": the effect \"" + std::string(key) + "\" is skipped");
            continue;
        }
        _table[std::string(key)] = std::move(result.config);
    }
}

std::shared_ptr<const platform::particles::ParticleConfig> ParticleOptions::getParticleOptions(std::string_view key) const {
    auto it = _table.find(key);
    return it == _table.end() ? nullptr : it->second;
}

void ParticleOptions::destroy() {
    _context = nullptr;
    _table.clear();
}

}  // namespace zintaro::gameplay::view::effects::particles
