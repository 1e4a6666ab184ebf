/*
 * Masks a text by reversing its bytes between two copies of a random number, and undoes this on
 * request. The constructor goes through setValue, so value() can rely on both frames being there.
 */
#include "core/crypto/EncryptedString.h"

#include <algorithm>
#include <random>

namespace core::crypto {
namespace {
double defaultRandom01() {
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}
}  // namespace

EncryptedString::EncryptedString(const std::string& value, Random01 random01) : _random01(std::move(random01)) {
    setValue(value);
}

void EncryptedString::setValue(const std::string& value) {
    const double r = _random01 ? _random01() : defaultRandom01();
    // A source giving 0.5 yields 5001; one giving exactly 1.0 would yield 10001, which the clamp
    // lowers to 10000.
    _rnd = std::clamp(int(r * 10000 + 1), 1, 10000);
    const std::string frame = std::to_string(_rnd);
    _crypted = frame + std::string(value.rbegin(), value.rend()) + frame;
}

std::string EncryptedString::value() const {
    // With frame 42, "abc" is held as "42cba42": two characters go from each end, leaving 7 - 4 =
    // 3.
    const size_t frame = std::to_string(_rnd).size();
    const std::string inner = _crypted.substr(frame, _crypted.size() - 2 * frame);
    return std::string(inner.rbegin(), inner.rend());
}

}  // namespace core::crypto
