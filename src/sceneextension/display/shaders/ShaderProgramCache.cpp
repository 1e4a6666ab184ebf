/*
 * Shares linked GPU programs between users of the same two shader objects and counts the
 * references to each. Getting a program links it on first use and adds a reference; releasing
 * takes one away but leaves the program cached for reuse until a flush picks it. All state is
 * static and tied to one context incarnation, which getShaderProgram checks before each lookup.
 */
#include "sceneextension/display/shaders/ShaderProgramCache.h"

#include <stdexcept>

#include "platform/render/CurrentContext.h"

namespace sceneextension::display::shaders {

struct ShaderProgramCache::State {
    uint64_t generation = 0;
    platform::render::IGpuContext* context = nullptr;
    // Not reset by clear(), because shaders keep their identifiers and a reused number would give
    // two different pairs the same key.
    uint64_t nextShaderId = 0;
    std::map<std::string, std::shared_ptr<ShaderProgram>> programs;
};

ShaderProgramCache::State& ShaderProgramCache::state() {
    static State s;
    return s;
}

void ShaderProgramCache::clear() {
    State& s = state();
    // Materials may still hold these programs, so they are marked as no longer cached before the
    // map lets go of them.
    for (auto& [key, program] : s.programs) program->_cached = false;
    s.programs.clear();
    s.generation = 0;
    s.context = nullptr;
}

std::shared_ptr<ShaderProgram> ShaderProgramCache::getShaderProgram(platform::render::IGpuContext& context,
                                                                     IShader& vertex, IShader& fragment) {
    State& s = state();
    if (s.generation != context.generation() || s.context != &context) {
        // A new context incarnation: the programs of the old one are gone with it.
        clear();
        s.generation = context.generation();
        s.context = &context;
    }
    // Counting starts at 1, since 0 means that a shader has no identifier yet.
    if (!vertex._programCacheId) vertex._programCacheId = ++s.nextShaderId;
    if (!fragment._programCacheId) fragment._programCacheId = ++s.nextShaderId;
    std::string key = std::to_string(vertex._programCacheId) + "_" + std::to_string(fragment._programCacheId);
    auto it = s.programs.find(key);
    if (it == s.programs.end()) {
        auto program = std::make_shared<ShaderProgram>();
        program->_id = context.createProgram(vertex.opCode(), fragment.opCode());
        program->_key = key;
        program->_generation = s.generation;
        program->_cached = true;
        it = s.programs.emplace(key, std::move(program)).first;
    }
    std::shared_ptr<ShaderProgram> program = it->second;
    // Counted before the flush, so the program about to be returned cannot be the one removed. The
    // ninth cached program is the first to trigger a flush.
    ++program->_references;
    if (s.programs.size() > LAZY_SIZE) flush(s);
    return program;
}

void ShaderProgramCache::releaseShaderProgram(const std::shared_ptr<ShaderProgram>& program, bool flushing) {
    State& s = state();
    // Dropped with its context: the cache has moved on, or the context has.
    auto* current = platform::render::currentContext();
    // This test comes before the one below: clear() has unmarked the programs of an earlier
    // incarnation, and releasing them would otherwise throw.
    if (program && (program->_generation != s.generation || !current || current->generation() != program->_generation))
        return;
    if (!program || !program->_cached || program->_references <= 0)
        throw std::logic_error("Shader program " + (program ? program->_key : std::string("null")) +
                               " is not in the cache");
    --program->_references;
    if (flushing) flush(s);
}

void ShaderProgramCache::flush(State& s) {
    // Removes at most one program: the first unreferenced one in the text order of the keys, where
    // "10_1" precedes "2_1", not the oldest.
    for (auto it = s.programs.begin(); it != s.programs.end(); ++it) {
        if (it->second->_references > 0) continue;
        // Dispose on the GPU only in the context it belongs to.
        if (platform::render::currentContext() == s.context && s.context && !s.context->isLost() &&
            s.context->generation() == s.generation)
            s.context->disposeProgram(it->second->_id);
        it->second->_cached = false;
        s.programs.erase(it);
        return;
    }
}

size_t ShaderProgramCache::numPrograms() {
    State& s = state();
    auto* current = platform::render::currentContext();
    // The map is emptied only at the next getShaderProgram, so entries of a past incarnation are
    // not counted.
    if (!current || current != s.context || current->generation() != s.generation) return 0;
    return s.programs.size();
}

int ShaderProgramCache::referenceCount(const ShaderProgram& program) {
    State& s = state();
    if (!program._cached || program._generation != s.generation) return -1;
    return program._references;
}

}  // namespace sceneextension::display::shaders
