#pragma once
#include <cstddef>
#include <deque>
#include <vector>

#include "platform/particles/Particle.h"

namespace platform::particles {

// The particles every system draws from. Prepared once (by the first owner
// that asks; later calls find it ready): a size, whether it may grow past it,
// and the vertex-buffer layout asked for (particles per buffer and the number
// of buffers taken in turn; the scene's painter streams every batch through
// its own buffer, so these are kept for the owners that read them). A system
// asking an exhausted pool that may not grow gets no particle and emits
// nothing more until one comes back.
class ParticlePool {
public:
    static constexpr size_t DEFAULT_SIZE = 512;
    static constexpr size_t DEFAULT_BUFFER_SIZE = 512;
    static constexpr int DEFAULT_NUM_BUFFERS = 8;

    // The pool of the process; it lives until the process ends.
    static ParticlePool& shared();

    // Returns false (and changes nothing) when the pool is already prepared.
    bool prepare(size_t size, bool growable, size_t vertexBufferParticles, int numBuffers);
    bool isPrepared() const { return _prepared; }

    // A particle reset to its defaults, or null when none is left.
    Particle* acquire();
    void release(Particle* particle);

    size_t capacity() const { return _store.size(); }
    size_t available() const { return _free.size(); }
    size_t inUse() const { return _store.size() - _free.size(); }
    bool growable() const { return _growable; }
    size_t vertexBufferParticles() const { return _bufferParticles; }
    int numBuffers() const { return _numBuffers; }

    // Drops every particle and the preparation (tests; no system may hold any).
    void resetForTests();

private:
    void grow(size_t count);

    bool _prepared = false;
    bool _growable = true;
    size_t _bufferParticles = DEFAULT_BUFFER_SIZE;
    int _numBuffers = DEFAULT_NUM_BUFFERS;
    std::deque<Particle> _store;  // stable addresses
    std::vector<Particle*> _free;
};

}  // namespace platform::particles
