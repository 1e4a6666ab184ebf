/*
 * Names the atlases and builds paths to the game's assets. The path functions read resolutionIndex
 * when called, so it must hold the right set before the first path is asked for. A path built
 * earlier keeps the old set after a change.
 */
#pragma once
#include <string>
#include <string_view>

namespace zintaro::game::settings {

// Asset paths and atlas names; paths of set-specific files carry the texture set.
class AssetsList {
public:
    // Used through its static members only; no object can be made.
    AssetsList() = delete;
    static inline std::string FONTS_PATH = "assets/config/fonts/";
    static inline std::string PARTICLES_PATH = "assets/config/particles/";
    static inline std::string GUI_PATH = "assets/config/gui/";
    // Unlike the constexpr roots below, this string can be changed at run time, and later texture
    // and GUI paths follow it.
    static inline std::string TEXTURE_ATLASES_ROOT = "assets/textures/";
    static constexpr std::string_view CONFIG__ROOT = "assets/config/";
    static constexpr std::string_view FONTCONFIG__ROOT = "assets/config/fonts/";
    static constexpr std::string_view GUICONFIG__ROOT = "assets/config//gui/";
    static constexpr std::string_view PARTICLECONFIG__ROOT = "assets/config//particles/";
    // An atlas is a pair of names, the .atf texture and the .xml that goes with it; change them
    // together.
    static constexpr std::string_view ATLAS_GAME_GRAPHIC = "game-atlas.atf";
    static constexpr std::string_view ATLAS_GAME_CONFIG = "game-atlas.xml";
    // The fonts share the game atlas, so these two names follow any change of the pair above.
    static constexpr std::string_view ATLAS_FONTS_GRAPHIC = ATLAS_GAME_GRAPHIC;
    static constexpr std::string_view ATLAS_FONTS_CONFIG = ATLAS_GAME_CONFIG;
    static constexpr std::string_view ATLAS_BACKGROUND_GRAPHIC = "background-atlas.atf";
    static constexpr std::string_view ATLAS_BACKGROUND_CONFIG = "background-atlas.xml";
    static constexpr std::string_view ATLAS_GAME_1_GRAPHIC = "game-atlas-1.atf";
    static constexpr std::string_view ATLAS_GAME_1_CONFIG = "game-atlas-1.xml";
    static constexpr std::string_view ATLAS_GAME_2_GRAPHIC = "game-atlas-2.atf";
    static constexpr std::string_view ATLAS_GAME_2_CONFIG = "game-atlas-2.xml";
    static constexpr std::string_view ATLAS_GAME_3_GRAPHIC = "game-atlas-3.atf";
    static constexpr std::string_view ATLAS_GAME_3_CONFIG = "game-atlas-3.xml";

    // The texture set, 1 or 2.
    static inline int resolutionIndex = 1;
    // A length in design pixels at the texture set's scale.
    static float mri(double designPixels) { return float(designPixels * resolutionIndex); }

    static std::string getTexturePath(std::string_view file);
    static std::string getFontConfigPath(std::string_view file);
    // GUI files lie beside the textures, not under the config root: set 1 and "a.xml" give
    // "assets/textures/1x/gui/a.xml".
    static std::string getGuiConfigPath(std::string_view file);
    static std::string getConfigPath(std::string_view file);
    static std::string getParticleConfigPath(std::string_view file);
};

}  // namespace zintaro::game::settings
