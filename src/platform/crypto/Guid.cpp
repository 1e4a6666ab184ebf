#include "platform/crypto/Guid.h"

#include <uuid/uuid.h>

namespace platform::crypto {

std::string Guid::generate() {
    uuid_t id;
    uuid_generate(id);
    char text[37];
    uuid_unparse_lower(id, text);
    return text;
}

}  // namespace platform::crypto
