#pragma once

namespace zintaro::utils {

// A source of uniform reals in [0, 1).
class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    virtual double next01() = 0;
};

}  // namespace zintaro::utils
