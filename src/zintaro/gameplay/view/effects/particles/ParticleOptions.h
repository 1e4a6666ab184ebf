#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/particles/ParticleConfig.h"

namespace core::app {
class IApplicationContext;
}

namespace zintaro::gameplay::view::effects::particles {

// The sixteen particle configurations, read from the loaded particle files
// with the game atlas's pictures. A file that is missing, broken or names
// pictures the atlas lacks is left out with one log line naming it.
class ParticleOptions {
public:
    explicit ParticleOptions(::core::app::IApplicationContext* context) : _context(context) {}

    void initialize();
    // The configuration of a key, or null.
    std::shared_ptr<const platform::particles::ParticleConfig> getParticleOptions(std::string_view key) const;
    void destroy();

private:
    ::core::app::IApplicationContext* _context;
    std::map<std::string, std::shared_ptr<const platform::particles::ParticleConfig>, std::less<>> _table;
};

}  // namespace zintaro::gameplay::view::effects::particles
