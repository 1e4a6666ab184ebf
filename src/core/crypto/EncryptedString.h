#pragma once
#include <functional>
#include <string>

namespace core::crypto {

// A text kept in memory only in masked form: a random frame number (1 to 10000)
// in decimal, the text's bytes in reverse order, the frame number again.
class EncryptedString {
public:
    using Random01 = std::function<double()>;

    explicit EncryptedString(const std::string& value = {}, Random01 random01 = {});

    std::string value() const;
    void setValue(const std::string& value);

    // The masked form, for tests.
    const std::string& crypted() const { return _crypted; }
    int frame() const { return _rnd; }

private:
    Random01 _random01;
    int _rnd = 0;
    std::string _crypted;
};

}  // namespace core::crypto
