#pragma once
#include "zintaro/utils/IRandomSource.h"

namespace zintaro::utils {

// The two random streams of the game. Every draw a rule depends on (colours of
// new tiles, reshuffles, random cells, black-hole runs, display-colour shuffles)
// comes from rules(); presentation (sound variants, effects) uses cosmetic(), so
// it never shifts a rule's outcome. Tests swap in their own sources.
class GameRandom {
public:
    GameRandom() = delete;
    static IRandomSource& rules();
    static IRandomSource& cosmetic();
    // nullptr restores the default source of that stream.
    static void setRules(IRandomSource* source);
    static void setCosmetic(IRandomSource* source);
    // Reseeds the default sources (the board simulator's --seed).
    static void seedDefaults(unsigned long long seed);
};

}  // namespace zintaro::utils
