/*
 * Implements the GPU context on OpenGL, desktop or ES, leaving out many calls that would set what
 * GL already has. Program, constants and vertex attributes are only recorded when set;
 * drawTriangles compares them with what GL was last given and sends the difference. The _gl fields
 * mirror GL's real state, so a bind that bypasses the helpers must update them, or later calls
 * skip work that is needed. Containers of live ids decide which ids are accepted and what
 * loseContext deletes. After a loss, methods that call check throw until recreate.
 */
#include "platform/render/GLContext.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/GpuError.h"
#include "platform/texture/BitmapData.h"

namespace platform::render {
namespace {

GLenum glFactor(BlendFactor f) {
    switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SourceAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSourceAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

// Returns a shader the caller has to delete. On failure the log is read before the shader is
// deleted, and the shader is deleted before the throw, so nothing is left behind.
GLuint compile(GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        glDeleteShader(shader);
        throw ShaderError(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                          " shader does not compile: " + log);
    }
    return shader;
}

constexpr GpuId UNKNOWN = 0xFFFFFFFFu;  // GL state this context has not set (or no longer knows)

int componentsOf(VertexFormat f) {
    switch (f) {
    case VertexFormat::Float1: return 1;
    case VertexFormat::Float2: return 2;
    case VertexFormat::Float3: return 3;
    case VertexFormat::Float4:
    case VertexFormat::Bytes4: return 4;
    }
    return 4;
}

}  // namespace

// Gives the mirror values that no real request matches, so the next use of each binding reaches
// GL. It makes no GL call itself, and is needed wherever GL's state may no longer be what was last
// set.
void GLContext::forget() {
    for (auto& a : _glAttributes) a.buffer = UNKNOWN;
    _glTextures.fill(UNKNOWN);
    _sampling.clear();
    _glArrayBuffer = _glElementBuffer = _glProgram = UNKNOWN;
    _glActiveSlot = -1;
    _glBlendKnown = false;
}

// glBufferData and glVertexAttribPointer act on the buffer bound here, so this has to come before
// them.
void GLContext::bindArrayBuffer(GpuId buffer) {
    if (_glArrayBuffer == buffer) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    _glArrayBuffer = buffer;
}

void GLContext::bindElementBuffer(GpuId buffer) {
    if (_glElementBuffer == buffer) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    _glElementBuffer = buffer;
}

void GLContext::useProgram(GpuId program) {
    if (_glProgram == program) return;
    glUseProgram(program);
    _glProgram = program;
}

void GLContext::activeSlot(int slot) {
    if (_glActiveSlot == slot) return;
    glActiveTexture(GLenum(GL_TEXTURE0 + slot));
    _glActiveSlot = slot;
}

// When the texture is already bound, the active slot is left as it is and may be a different one.
// A caller that goes on to set texture parameters must call activeSlot first.
void GLContext::bindTexture(int slot, GpuId texture) {
    if (_glTextures[size_t(slot)] == texture) return;
    activeSlot(slot);
    glBindTexture(GL_TEXTURE_2D, texture);
    _glTextures[size_t(slot)] = texture;
}

// A GL context must be current already, since this queries and sets its state. The back buffer
// size starts as the viewport GL has, at least 1 by 1.
GLContext::GLContext() {
    forget();
    _es = !epoxy_is_desktop_gl();
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    if (max > 0) _maxTextureSize = max;
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    _width = std::max(1, viewport[2]);
    _height = std::max(1, viewport[3]);
    // Without a depth test the order of drawing decides what lies on top, and without culling
    // triangles show whichever way they are wound.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
}

// Deletes the GL objects still alive, so the GL context has to be current here as well.
GLContext::~GLContext() {
    if (!_lost) loseContext();
}

void GLContext::check() const {
    if (_lost) throw MissingContextError();
}

void GLContext::configureBackBuffer(int width, int height) {
    check();
    _width = std::max(1, width);
    _height = std::max(1, height);
    glViewport(0, 0, _width, _height);
}

void GLContext::clear(float r, float g, float b, float a) {
    check();
    // glClear obeys the scissor, which would leave the rest of the buffer uncleared. The scissor
    // stays off until setScissor turns it on again.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

GpuId GLContext::createTexture(int width, int height, bool mipMapped) {
    check();
    GLuint id = 0;
    glGenTextures(1, &id);
    // Binding to the slot that is active saves a switch, but it replaces the texture there, so
    // textures for a draw are to be set after any creation or upload.
    bindTexture(_glActiveSlot < 0 ? 0 : _glActiveSlot, id);
    int w = width, h = height, level = 0;
    // Reserves storage for the levels down to 1 by 1: 8 by 2 is followed by 4 by 1, 2 by 1 and 1
    // by 1. GL treats a texture with missing levels as incomplete under a mipmap filter.
    for (;;) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        if (!mipMapped || (w == 1 && h == 1)) break;
        w = std::max(1, w / 2), h = std::max(1, h / 2), ++level;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Records the parameters just set, so that setTextureAt can leave them alone while they fit.
    _sampling[id] = Sampling{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE};
    _textures.insert(id);
    return id;
}

void GLContext::uploadTexture(GpuId texture, int level, int width, int height, const uint8_t* pixels) {
    check();
    if (!_textures.count(texture)) return;
    bindTexture(_glActiveSlot < 0 ? 0 : _glActiveSlot, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Counts a texture once and not again for its smaller levels.
    if (level == 0) ++_stats.textureUploads;
}

void GLContext::disposeTexture(GpuId texture) {
    // After a loss the ids are already deleted. An unknown id, or one disposed before, is ignored
    // as well.
    if (_lost || !_textures.erase(texture)) return;
    GLuint id = texture;
    glDeleteTextures(1, &id);
    // GL unbinds a deleted texture from every slot.
    for (auto& t : _glTextures)
        if (t == texture) t = 0;
    // GL may hand out the same id again, and the new texture must not inherit the old record.
    _sampling.erase(texture);
}

GpuId GLContext::createVertexBuffer() {
    check();
    GLuint id = 0;
    glGenBuffers(1, &id);
    // The value is the buffer's length, 0 until the first upload: floats for vertex data, indices
    // for an index buffer.
    _buffers[id] = 0;
    return id;
}

void GLContext::uploadVertexBuffer(GpuId buffer, const float* data, size_t floatCount) {
    uploadVertexData(buffer, data, floatCount * sizeof(float));
}

void GLContext::uploadVertexData(GpuId buffer, const void* data, size_t bytes) {
    check();
    bindArrayBuffer(buffer);
    // New storage each time: the GPU may still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STREAM_DRAW);
    _buffers[buffer] = bytes / sizeof(float);
}

// An index buffer is listed in both containers, and drawTriangles refuses an id that is missing
// from either.
GpuId GLContext::createIndexBuffer() {
    GpuId id = createVertexBuffer();
    _indexBuffers.insert(id);
    return id;
}

void GLContext::uploadIndexBuffer(GpuId buffer, const uint16_t* data, size_t count) {
    check();
    bindElementBuffer(buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(count * sizeof(uint16_t)), data, GL_STATIC_DRAW);
    _buffers[buffer] = count;
}

void GLContext::disposeBuffer(GpuId buffer) {
    if (_lost || !_buffers.erase(buffer)) return;
    _indexBuffers.erase(buffer);
    GLuint id = buffer;
    glDeleteBuffers(1, &id);
    // GL drops every binding of a deleted buffer; attributes that read it are set anew.
    if (_glArrayBuffer == buffer) _glArrayBuffer = 0;
    if (_glElementBuffer == buffer) _glElementBuffer = 0;
    // UNKNOWN and not 0, because the attribute array is still enabled in GL: the next draw then
    // either points it at a new buffer or disables it, where 0 would skip the disabling.
    for (auto& a : _glAttributes)
        if (a.buffer == buffer) a.buffer = UNKNOWN;
}

GpuId GLContext::createProgram(const std::string& vertexSource, const std::string& fragmentSource) {
    check();
    // The sources bring no version line of their own. Desktop GLSL 1.20 gets empty precision words
    // so that the same source compiles on both, and ES fragment shaders need a default precision
    // for floats.
    std::string vHeader = _es ? "#version 100\n" : "#version 120\n#define lowp\n#define mediump\n#define highp\n";
    std::string fHeader = _es ? "#version 100\nprecision mediump float;\n"
                              : "#version 120\n#define lowp\n#define mediump\n#define highp\n";
    GLuint vs = compile(GL_VERTEX_SHADER, vHeader + vertexSource);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, fHeader + fragmentSource);
    } catch (...) {
        // The vertex shader would leak if the fragment shader failed to compile.
        glDeleteShader(vs);
        throw;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Ties va0 to va7 to attribute indices 0 to 7. Bindings take effect at linking, so this must
    // come before it.
    for (int i = 0; i < 8; ++i) glBindAttribLocation(program, GLuint(i), ("va" + std::to_string(i)).c_str());
    glLinkProgram(program);
    // Attached shaders are only marked for deletion and go together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
        glDeleteProgram(program);
        throw ShaderError(std::string("program does not link: ") + log);
    }
    ProgramInfo info;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    // glUniform1i writes to the program in use. This goes around useProgram, so _glProgram is
    // brought up to date after the loop.
    glUseProgram(program);
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {0};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, GLuint(i), sizeof name - 1, nullptr, &size, &type, name);
        std::string n(name);
        // GL reports an array as name[0]; cutting at the bracket leaves the plain name to compare.
        if (auto b = n.find('['); b != std::string::npos) n = n.substr(0, b);
        GLint loc = glGetUniformLocation(program, n.c_str());
        // Notes where the constant arrays live, for drawTriangles to fill. Samplers are settled
        // here for good: fs3 reads slot 3, and the program keeps that value.
        if (n == "vc") info.vcLocation = loc, info.vcSize = std::min<int>(size, MAX_VERTEX_REGISTERS);
        else if (n == "fc") info.fcLocation = loc, info.fcSize = std::min<int>(size, MAX_FRAGMENT_REGISTERS);
        else if (n.size() == 3 && n[0] == 'f' && n[1] == 's' && n[2] >= '0' && n[2] <= '7') glUniform1i(loc, n[2] - '0');
    }
    _glProgram = program;
    _programs[program] = info;
    return program;
}

void GLContext::disposeProgram(GpuId program) {
    if (_lost || !_programs.erase(program)) return;
    if (_program == program) _program = 0;
    // GL puts off deleting a program that is in use, so it is taken out of use first.
    if (_glProgram == program) useProgram(0);
    glDeleteProgram(program);
}

void GLContext::setProgram(GpuId program) {
    check();
    // An unknown program becomes 0, with which drawTriangles does nothing.
    _program = _programs.count(program) ? program : 0;
}

void GLContext::setProgramConstants(ShaderStage stage, int firstRegister, const float* data, int registers) {
    check();
    int max = stage == ShaderStage::Vertex ? MAX_VERTEX_REGISTERS : MAX_FRAGMENT_REGISTERS;
    float* dst = stage == ShaderStage::Vertex ? _vc.data() : _fc.data();
    if (firstRegister < 0 || registers <= 0 || firstRegister >= max) return;
    // Registers past the end are dropped: with a maximum of 128, writing 4 from register 126
    // copies 2. The values belong to the context and not to a program, so they carry over when the
    // program changes.
    registers = std::min(registers, max - firstRegister);
    std::memcpy(dst + firstRegister * 4, data, size_t(registers) * 4 * sizeof(float));
}

void GLContext::setVertexBufferAt(int index, GpuId buffer, int floatOffset, int components, int strideFloats) {
    const VertexFormat formats[4] = {VertexFormat::Float1, VertexFormat::Float2, VertexFormat::Float3,
                                     VertexFormat::Float4};
    // A component count out of range detaches the attribute; the 4 is there just to keep the table
    // index valid.
    if (components < 1 || components > 4) buffer = 0, components = 4;
    setVertexAttribute(index, buffer, floatOffset * int(sizeof(float)), formats[components - 1],
                       strideFloats * int(sizeof(float)));
}

void GLContext::setVertexAttribute(int index, GpuId buffer, int byteOffset, VertexFormat format, int strideBytes) {
    if (index < 0 || index >= 8) return;
    _attributes[size_t(index)] = {buffer, byteOffset, strideBytes, format};
}

void GLContext::setTextureAt(int slot, GpuId texture, TextureSmoothing smoothing, bool repeat, bool mipMapped) {
    check();
    if (slot < 0 || slot >= 8) return;
    // An id that is not alive empties the slot, so the previous texture does not stay in use.
    if (texture == 0 || !_textures.count(texture)) {
        bindTexture(slot, 0);
        return;
    }
    bindTexture(slot, texture);
    GLint mag = smoothing == TextureSmoothing::None ? GL_NEAREST : GL_LINEAR;
    // Magnification has no mipmap variants, so mipMapped changes the minifying filter alone.
    GLint min = mag;
    if (mipMapped)
        min = smoothing == TextureSmoothing::None        ? GL_NEAREST_MIPMAP_NEAREST
              : smoothing == TextureSmoothing::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                        : GL_LINEAR_MIPMAP_LINEAR;
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    Sampling want{min, mag, wrap};
    // Filters and wrapping belong to the texture and not to the slot: a texture set in two slots
    // with different sampling is drawn with the later one in both.
    auto it = _sampling.find(texture);
    if (it != _sampling.end() && it->second == want) return;
    activeSlot(slot);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    _sampling[texture] = want;
}

void GLContext::setBlendFactors(BlendFactors f) {
    check();
    // _glBlend has no value that means unknown, hence the separate flag.
    if (_glBlendKnown && _glBlend == f) return;
    glBlendFunc(glFactor(f.source), glFactor(f.destination));
    _glBlend = f;
    _glBlendKnown = true;
}

void GLContext::setScissor(std::optional<PixelRect> rect) {
    check();
    if (!rect) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom, the rectangle from the top: in a buffer 600 high, y 100 with
    // height 50 becomes 450. A later change of the buffer height does not move a scissor already
    // set.
    glScissor(rect->x, _height - (rect->y + rect->height), rect->width, rect->height);
}

void GLContext::drawTriangles(GpuId indexBuffer, int firstIndex, int triangles) {
    check();
    auto it = _buffers.find(indexBuffer);
    if (it == _buffers.end() || !_indexBuffers.count(indexBuffer) || _program == 0) return;
    // The count is cut to what the buffer holds and then to whole triangles: 12 indices, starting
    // at 6, asked for 3 triangles, give 6 indices or 2 triangles. A negative number asks for all
    // the rest.
    int available = int(it->second) - firstIndex;
    int count = triangles < 0 ? available : std::min(available, triangles * 3);
    count -= count % 3;
    if (count <= 0) return;
    // Must precede the uniforms below, which go to the program in use.
    useProgram(_program);
    auto& info = _programs[_program];
    // GL keeps uniforms per program, so the copy of what was sent is kept per program too, and
    // unchanged registers are not sent again.
    auto send = [](int location, int registers, const float* values, std::vector<float>& sent) {
        if (location < 0 || registers <= 0) return;
        size_t n = size_t(registers) * 4;
        if (sent.size() == n && std::memcmp(sent.data(), values, n * sizeof(float)) == 0) return;
        glUniform4fv(location, registers, values);
        sent.assign(values, values + n);
    };
    send(info.vcLocation, info.vcSize, _vc.data(), info.vc);
    send(info.fcLocation, info.fcSize, _fc.data(), info.fc);
    for (int i = 0; i < 8; ++i) {
        const Attribute& a = _attributes[size_t(i)];
        Attribute& gl = _glAttributes[size_t(i)];
        // An attribute without a live buffer is disabled, unless GL already has it off, so the
        // draw cannot read from a buffer that is gone.
        if (a.buffer == 0 || !_buffers.count(a.buffer)) {
            if (gl.buffer != 0) glDisableVertexAttribArray(GLuint(i));
            gl = Attribute{};
            continue;
        }
        if (gl == a) continue;
        if (gl.buffer == 0 || gl.buffer == UNKNOWN) glEnableVertexAttribArray(GLuint(i));
        // glVertexAttribPointer captures the array buffer bound at the time of the call.
        bindArrayBuffer(a.buffer);
        // Bytes are normalised, so 255 reaches the shader as 1.0; floats pass unchanged.
        bool bytes = a.format == VertexFormat::Bytes4;
        glVertexAttribPointer(GLuint(i), componentsOf(a.format), bytes ? GL_UNSIGNED_BYTE : GL_FLOAT,
                              bytes ? GL_TRUE : GL_FALSE, GLsizei(a.stride),
                              reinterpret_cast<const void*>(size_t(a.offset)));
        gl = a;
    }
    bindElementBuffer(indexBuffer);
    // With an index buffer bound, the last argument is a byte offset into it: firstIndex 6 gives
    // 12.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(size_t(firstIndex) * sizeof(uint16_t)));
    ++_stats.drawCalls;
    _stats.triangles += count / 3;
}

texture::BitmapData GLContext::readBackBuffer() {
    check();
    return texture::BitmapData(runtime::RgbaImage::readFramebuffer(_width, _height));
}

void GLContext::loseContext() {
    if (_lost) return;
    // Taken out of use first, so that the deletion below takes effect at once.
    glUseProgram(0);
    for (GpuId t : _textures) {
        GLuint id = t;
        glDeleteTextures(1, &id);
    }
    for (auto& [b, n] : _buffers) {
        GLuint id = b;
        glDeleteBuffers(1, &id);
    }
    for (auto& [p, info] : _programs) glDeleteProgram(p);
    _textures.clear();
    _buffers.clear();
    _indexBuffers.clear();
    _programs.clear();
    _program = 0;
    // The recorded attributes name buffers just deleted. The constant registers are kept.
    _attributes = {};
    forget();
    _lost = true;
}

// Brings back no textures, buffers or programs: their owners have to create them again, and the
// new generation number lets them notice. The viewport is set from the stored size.
void GLContext::recreate() {
    _lost = false;
    _generation = nextGeneration();
    forget();
    glViewport(0, 0, _width, _height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
}

}  // namespace platform::render
