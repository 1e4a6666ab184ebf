/*
 * Joins a root folder, the current texture set and a file name into an asset path, reading the set
 * anew on each call.
 */
#include "zintaro/game/settings/AssetsList.h"

namespace zintaro::game::settings {

namespace {
std::string cat(std::string_view a, std::string_view b, std::string_view c = {}, std::string_view d = {}) {
    std::string s;
    s.append(a).append(b).append(c).append(d);
    return s;
}
}  // namespace

std::string AssetsList::getTexturePath(std::string_view file) {
    // With resolutionIndex 2, "game-atlas.atf" gives "assets/textures/2x/game-atlas.atf".
    return cat(TEXTURE_ATLASES_ROOT, std::to_string(resolutionIndex), "x/", file);
}
std::string AssetsList::getFontConfigPath(std::string_view file) {
    return cat(FONTCONFIG__ROOT, std::to_string(resolutionIndex), "x/", file);
}
std::string AssetsList::getGuiConfigPath(std::string_view file) {
    return cat(TEXTURE_ATLASES_ROOT, std::to_string(resolutionIndex), "x/gui/", file);
}
// No set number goes in here, so both texture sets share these files.
std::string AssetsList::getConfigPath(std::string_view file) { return cat(CONFIG__ROOT, file); }
std::string AssetsList::getParticleConfigPath(std::string_view file) {
    return cat(PARTICLECONFIG__ROOT, std::to_string(resolutionIndex), "x/particles/", file);
}

}  // namespace zintaro::game::settings
