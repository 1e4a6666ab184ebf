#pragma once
#include "core/crypto/EncryptedString.h"
#include "core/crypto/IEncryptionManager.h"

namespace core::crypto {

// AES-256 in ECB mode over the text's UTF-8 bytes padded with 1 to 16 zero
// bytes. The key is held masked and never written to the log.
class EcryptionManager final : public IEncryptionManager {
public:
    static constexpr const char* TYPE_AES_256_ECB = "aes-256-ecb";

    std::string encrypt(const std::string& text) override;
    std::string decrypt(const std::string& base64) override;
    void setKey(const std::string& base64Key) override { _key = EncryptedString(base64Key); }
    const std::string& type() const override { return _type; }
    void setType(const std::string& type) override { _type = type; }
    PadScheme pad() const override { return _pad; }
    void setPad(PadScheme pad) override { _pad = pad; }

private:
    bool keyBytes(std::vector<unsigned char>& out) const;

    std::string _type = TYPE_AES_256_ECB;
    EncryptedString _key;
    PadScheme _pad = PadScheme::NullPad;
};

}  // namespace core::crypto
