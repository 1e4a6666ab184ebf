/*
 * Hands out the two random streams, each from a swapped-in source or a default made at first use.
 * Swapped-in sources are not owned and must outlive their use.
 */
#include "zintaro/utils/GameRandom.h"

#include <random>

#include "zintaro/utils/SeededRandom.h"

namespace zintaro::utils {

namespace {
SeededRandom& defaultRules() {
    static SeededRandom r(std::random_device{}());
    return r;
}
SeededRandom& defaultCosmetic() {
    static SeededRandom r(std::random_device{}());
    return r;
}
IRandomSource* g_rules = nullptr;
IRandomSource* g_cosmetic = nullptr;
}  // namespace

IRandomSource& GameRandom::rules() { return g_rules ? *g_rules : defaultRules(); }
IRandomSource& GameRandom::cosmetic() { return g_cosmetic ? *g_cosmetic : defaultCosmetic(); }
void GameRandom::setRules(IRandomSource* source) { g_rules = source; }
void GameRandom::setCosmetic(IRandomSource* source) { g_cosmetic = source; }
void GameRandom::seedDefaults(unsigned long long seed) {
    defaultRules().reseed(seed);
    // The XOR gives the second stream a different seed, so both do not draw alike.
    defaultCosmetic().reseed(seed ^ 0x9e3779b97f4a7c15ULL);
}

}  // namespace zintaro::utils
