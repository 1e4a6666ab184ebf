#pragma once
#include <cstdint>
#include <random>

#include "zintaro/utils/IRandomSource.h"

namespace zintaro::utils {

// A deterministic source: the same seed gives the same sequence on every machine.
class SeededRandom final : public IRandomSource {
public:
    explicit SeededRandom(uint64_t seed = 0x5eed) : _engine(seed) {}
    double next01() override;
    void reseed(uint64_t seed) { _engine.seed(seed); }

private:
    std::mt19937_64 _engine;
};

}  // namespace zintaro::utils
