#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/render/IGpuContext.h"
#include "sceneextension/display/shaders/IShader.h"

namespace sceneextension::display::shaders {

// A linked GPU program of the cache.
class ShaderProgram {
public:
    platform::render::GpuId id() const { return _id; }
    const std::string& key() const { return _key; }
    // The context incarnation it was linked in.
    uint64_t generation() const { return _generation; }

private:
    friend class ShaderProgramCache;
    platform::render::GpuId _id = 0;
    std::string _key;
    uint64_t _generation = 0;
    int _references = 0;
    bool _cached = false;
};

// Programs shared by every material that uses the same two shader objects,
// keyed "<vertex id>_<fragment id>" and counted by reference. Beyond eight
// cached programs, a flush disposes one unreferenced program. Programs belong
// to the context incarnation they were linked in: a lost context (or another
// context) empties the cache, and releasing a program of an earlier
// incarnation does nothing.
class ShaderProgramCache {
public:
    static constexpr size_t LAZY_SIZE = 8;

    static std::shared_ptr<ShaderProgram> getShaderProgram(platform::render::IGpuContext& context, IShader& vertex,
                                                           IShader& fragment);
    // Throws std::logic_error naming the program when the cache does not hold
    // it or its count is already 0.
    static void releaseShaderProgram(const std::shared_ptr<ShaderProgram>& program, bool flush = false);

    // The number of programs cached for the current context incarnation.
    static size_t numPrograms();
    // A program's reference count, -1 when the cache does not hold it.
    static int referenceCount(const ShaderProgram& program);
    // Forgets every program (without disposing them on the GPU).
    static void clear();

private:
    struct State;
    static State& state();
    static void flush(State& s);
};

}  // namespace sceneextension::display::shaders
