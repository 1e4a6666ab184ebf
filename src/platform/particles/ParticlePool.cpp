/*
 * Lends particles out of one store and keeps those not lent on a free list. acquire() takes from
 * the end of that list and release() puts back there, so the latest returned is reused first.
 * Nothing here locks.
 */
#include "platform/particles/ParticlePool.h"

#include <algorithm>

namespace platform::particles {

ParticlePool& ParticlePool::shared() {
    // Never destroyed: systems on static clocks may return particles at exit.
    static auto* pool = new ParticlePool;
    return *pool;
}

bool ParticlePool::prepare(size_t size, bool growable, size_t vertexBufferParticles, int numBuffers) {
    if (_prepared) return false;
    _prepared = true;
    _growable = growable;
    _bufferParticles = std::max<size_t>(1, vertexBufferParticles);
    _numBuffers = std::max(1, numBuffers);
    if (size > _store.size()) grow(size - _store.size());
    return true;
}

void ParticlePool::grow(size_t count) {
    for (size_t i = 0; i < count; ++i) {
        _store.emplace_back();
        _free.push_back(&_store.back());
    }
}

Particle* ParticlePool::acquire() {
    // An owner that wants other sizes must call prepare() before the first acquire(), which
    // otherwise settles on the defaults.
    if (!_prepared) prepare(DEFAULT_SIZE, true, DEFAULT_BUFFER_SIZE, DEFAULT_NUM_BUFFERS);
    if (_free.empty()) {
        if (!_growable) return nullptr;
        // Doubling keeps the number of growth steps small under a burst.
        grow(std::max<size_t>(64, _store.size()));
    }
    Particle* p = _free.back();
    _free.pop_back();
    *p = Particle{};
    return p;
}

void ParticlePool::release(Particle* particle) {
    // A particle must come back once only: listed twice, it would go to two holders.
    if (particle) _free.push_back(particle);
}

void ParticlePool::resetForTests() {
    _free.clear();
    _store.clear();
    _prepared = false;
    _growable = true;
    _bufferParticles = DEFAULT_BUFFER_SIZE;
    _numBuffers = DEFAULT_NUM_BUFFERS;
}

}  // namespace platform::particles
