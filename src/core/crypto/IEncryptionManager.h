#pragma once
#include <string>
#include <string_view>

namespace core::crypto {

// How the cipher pads; the service pads by itself with zero bytes, so the
// cipher is handed the scheme that adds and removes nothing.
enum class PadScheme { NullPad };

// Text to Base64 text of its AES-256 encryption and back.
class IEncryptionManager {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::crypto::IEncryptionManager";
    virtual ~IEncryptionManager() = default;

    // The Base64 text of the encrypted UTF-8 bytes; the empty text when no
    // usable key is set (a log line says why).
    virtual std::string encrypt(const std::string& text) = 0;
    // The text, without the zero bytes that encrypt appended; the empty text
    // when the key or the input is unusable (a log line says why).
    virtual std::string decrypt(const std::string& base64) = 0;
    // The key as Base64 text of its 32 bytes.
    virtual void setKey(const std::string& base64Key) = 0;
    virtual const std::string& type() const = 0;
    virtual void setType(const std::string& type) = 0;
    virtual PadScheme pad() const = 0;
    virtual void setPad(PadScheme pad) = 0;
};

}  // namespace core::crypto
