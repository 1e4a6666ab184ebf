// Draws one scene through our renderer and through SDL's own renderer
// (SDL_Renderer over its GL ES 2 back end, batching on), in turn in one
// window, so that the machine's load falls on both alike: a block of frames
// of one side, then a block of the other (each block a tenth of a second or
// so), the first side changing every time.
//
// The scene: N sprites of 32 x 32 points, all from one 64 x 64 texture with
// four 32 x 32 regions, at fixed pseudo-random places in the 480 x 740 view,
// each turning by its own step every frame; alpha blending and bilinear
// sampling on both sides, one clear and one buffer swap per frame, vsync off.
// Within a block the GPU works on one frame while the next is written, as in
// a game, with at most two frames in flight; a block's time runs until the
// GPU has finished its last frame, so no side's work spills into the other's
// time. --finish-each-frame waits for the GPU after every frame instead.
//
// At the end it prints, per N:
//   renderer-vs-sdl sprites=N ours_fps=X sdl_fps=Y ratio=Z ours_cpu_ns_per_sprite=W
// where W is the main thread's CPU time in our code per sprite and frame
// (traversal, transforms, vertex writing, batching: the whole renderStage
// less the time spent inside the GL driver's calls), and a detail line with
// the driver's share, the scene update and SDL's own CPU time. The last frame
// of each side is saved as renderer-vs-sdl-N-ours.png / -sdl.png into the
// folder given by --shots DIR (default: the folder of this program), with the
// mean and largest colour difference of the two pictures.
//
// The detail line also gives the largest colour difference between our last
// frame and the same frame drawn with every image as its whole rectangle
// (images are drawn as outlines around their texels that show, see
// Painter::setTrimming).
//
// Other options: --sprites N (that count alone), --nearest (both sides sample
// without smoothing), --only ours|sdl (one side alone, for profiling),
// --untrimmed (our images drawn as whole rectangles), --finish-each-frame;
// Google Benchmark's own options pass through.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/render/GLContext.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/GLWindow.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "platform/texture/BitmapData.h"
#include "platform/texture/ConcreteTexture.h"
#include "platform/texture/TextureAtlas.h"

using namespace platform;

namespace {

constexpr int WIDTH = 480, HEIGHT = 740;
constexpr uint32_t CLEAR = 0x202020;
constexpr float PI = std::numbers::pi_v<float>;
bool g_nearest = false;  // --nearest: both sides sample without smoothing
bool g_finishEachFrame = false;  // --finish-each-frame: wait for the GPU after every frame
bool g_untrimmed = false;  // --untrimmed: our images drawn as their whole rectangles
std::string g_only;  // --only ours|sdl: draw one side alone (for profiling)

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Every thread of the process, the GL driver's rasterising threads included.
double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The GL back end with the main thread's CPU time inside the calls that reach
// the driver with real work (clear, vertex upload, draw, read back) summed up.
class TimedContext final : public render::IGpuContext {
public:
    explicit TimedContext(std::unique_ptr<render::GLContext> inner) : _in(std::move(inner)) {}
    double driverSeconds = 0;

    bool isHeadless() const override { return false; }
    bool isLost() const override { return _in->isLost(); }
    uint64_t generation() const override { return _in->generation(); }
    int maxTextureSize() const override { return _in->maxTextureSize(); }
    void configureBackBuffer(int w, int h) override { _in->configureBackBuffer(w, h); }
    int backBufferWidth() const override { return _in->backBufferWidth(); }
    int backBufferHeight() const override { return _in->backBufferHeight(); }
    void clear(float r, float g, float b, float a) override {
        Span s(*this);
        _in->clear(r, g, b, a);
    }
    render::GpuId createTexture(int w, int h, bool mip) override { return _in->createTexture(w, h, mip); }
    void uploadTexture(render::GpuId t, int level, int w, int h, const uint8_t* p) override {
        _in->uploadTexture(t, level, w, h, p);
        sync();
    }
    void disposeTexture(render::GpuId t) override { _in->disposeTexture(t); }
    size_t liveTextures() const override { return _in->liveTextures(); }
    render::GpuId createVertexBuffer() override { return _in->createVertexBuffer(); }
    void uploadVertexBuffer(render::GpuId b, const float* d, size_t n) override {
        Span s(*this);
        _in->uploadVertexBuffer(b, d, n);
    }
    void uploadVertexData(render::GpuId b, const void* d, size_t n) override {
        Span s(*this);
        _in->uploadVertexData(b, d, n);
    }
    render::GpuId createIndexBuffer() override { return _in->createIndexBuffer(); }
    void uploadIndexBuffer(render::GpuId b, const uint16_t* d, size_t n) override { _in->uploadIndexBuffer(b, d, n); }
    void disposeBuffer(render::GpuId b) override { _in->disposeBuffer(b); }
    render::GpuId createProgram(const std::string& v, const std::string& f) override {
        return _in->createProgram(v, f);
    }
    void disposeProgram(render::GpuId p) override { _in->disposeProgram(p); }
    void setProgram(render::GpuId p) override { _in->setProgram(p); }
    void setProgramConstants(render::ShaderStage s, int first, const float* d, int n) override {
        _in->setProgramConstants(s, first, d, n);
    }
    void setVertexBufferAt(int i, render::GpuId b, int off, int comps, int stride) override {
        _in->setVertexBufferAt(i, b, off, comps, stride);
    }
    void setVertexAttribute(int i, render::GpuId b, int off, render::VertexFormat f, int stride) override {
        _in->setVertexAttribute(i, b, off, f, stride);
    }
    void setTextureAt(int slot, render::GpuId t, render::TextureSmoothing s, bool rep, bool mip) override {
        _in->setTextureAt(slot, t, s, rep, mip);
    }
    void setBlendFactors(render::BlendFactors f) override { _in->setBlendFactors(f); }
    void setScissor(std::optional<render::PixelRect> r) override { _in->setScissor(r); }
    void drawTriangles(render::GpuId ib, int first, int triangles) override {
        Span s(*this);
        _in->drawTriangles(ib, first, triangles);
        sync();
    }
    texture::BitmapData readBackBuffer() override {
        Span s(*this);
        return _in->readBackBuffer();
    }
    void loseContext() override { _in->loseContext(); }
    void recreate() override { _in->recreate(); }

private:
    struct Span {
        explicit Span(TimedContext& c) : ctx(c), start(threadCpuSeconds()) {}
        ~Span() { ctx.driverSeconds += threadCpuSeconds() - start; }
        TimedContext& ctx;
        double start;
    };
    // The counters the driver keeps (draws, triangles, uploads) show on this context.
    void sync() {
        _stats.drawCalls = _in->stats().drawCalls;
        _stats.triangles = _in->stats().triangles;
        _stats.textureUploads = _in->stats().textureUploads;
    }
    std::unique_ptr<render::GLContext> _in;
};

// The texture both sides draw: four 32 x 32 regions (a disc, a framed square,
// a diamond and a half-transparent ring) on transparent pixels that carry
// their shape's colour, so that straight and premultiplied alpha filter alike.
texture::BitmapData makePixels() {
    texture::BitmapData bd(64, 64, 0);
    const uint32_t colours[4] = {0xE04030, 0x30B050, 0x3060E0, 0xE0C020};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            int region = (x / 32) + 2 * (y / 32);
            float lx = float(x % 32) + 0.5f - 16, ly = float(y % 32) + 0.5f - 16;
            uint32_t rgb = colours[region];
            float a = 0;
            float r = std::sqrt(lx * lx + ly * ly);
            switch (region) {
            case 0: a = std::clamp(14.5f - r, 0.0f, 1.0f); break;
            case 1:
                if (std::abs(lx) < 13 && std::abs(ly) < 13) {
                    a = 1;
                    if (std::abs(lx) > 10 || std::abs(ly) > 10) rgb = 0xF0F0F0;
                }
                break;
            case 2: a = std::clamp(15.0f - (std::abs(lx) + std::abs(ly)), 0.0f, 1.0f); break;
            case 3: a = (r < 15 && r > 6) ? 1.0f : (r <= 6 ? 0.5f : 0.0f); break;
            }
            bd.setPixel32(x, y, (uint32_t(std::lround(a * 255)) << 24) | rgb);
        }
    return bd;
}

struct Sprite {
    float x, y, rotation, step;
    int region;
};

std::vector<Sprite> makeSprites(int n) {
    uint64_t s = 0x2545F4914F6CDD1Dull;
    auto next01 = [&] {
        s ^= s << 13, s ^= s >> 7, s ^= s << 17;
        return float(double(s >> 11) / double(1ull << 53));
    };
    std::vector<Sprite> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto& sp = out[size_t(i)];
        sp.x = next01() * WIDTH;
        sp.y = next01() * HEIGHT;
        sp.rotation = (next01() * 2 - 1) * PI;
        sp.step = (next01() * 2 - 1) * 0.05f;
        sp.region = i % 4;
    }
    return out;
}

// The same wrap as the display objects' rotation.
float turned(float r, float step) {
    r += step;
    while (r < -PI) r += 2 * PI;
    while (r > PI) r -= 2 * PI;
    return r;
}

// The window, both renderers and the texture on each side, shared by every N.
struct Bench {
    std::unique_ptr<runtime::GLWindow> window;
    std::unique_ptr<render::Renderer> ours;
    TimedContext* timed = nullptr;
    std::unique_ptr<texture::TextureAtlas> atlas;
    SDL_Renderer* sdl = nullptr;
    SDL_GLContext sdlContext = nullptr;
    SDL_Texture* sdlTexture = nullptr;
    std::string error;

    Bench() {
        runtime::GLWindow::Config config;
        config.width = WIDTH;
        config.height = HEIGHT;
        config.hidden = true;
        config.resizable = false;
        config.vsync = false;
        window = runtime::GLWindow::open(config, &error);
        if (!window) return;
        if (!window->isES()) {
            error = "no GL ES 2 context for SDL's GL ES 2 renderer";
            return;
        }
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        sdl = SDL_CreateRenderer(window->sdlWindow(), -1, SDL_RENDERER_ACCELERATED);
        if (!sdl) {
            error = std::string("SDL_CreateRenderer: ") + SDL_GetError();
            return;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(sdl, &info);
        if (std::string(info.name) != "opengles2") {
            error = std::string("SDL chose renderer ") + info.name + ", not opengles2";
            return;
        }
        sdlContext = SDL_GL_GetCurrentContext();
        texture::BitmapData pixels = makePixels();
        sdlTexture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
        SDL_UpdateTexture(sdlTexture, nullptr, pixels.pixels(), 64 * 4);
        SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(sdlTexture, g_nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);

        window->makeCurrent();
        auto ctx = std::make_unique<TimedContext>(std::make_unique<render::GLContext>());
        timed = ctx.get();
        ours = std::make_unique<render::Renderer>(std::move(ctx));
        ours->painter().setTrimming(!g_untrimmed);
        std::string atlasError;
        atlas = texture::TextureAtlas::fromXml(texture::ConcreteTexture::fromBitmapData(pixels),
                                               R"(<TextureAtlas imagePath="sprites.png">
            <SubTexture name="r0" x="0" y="0" width="32" height="32"/>
            <SubTexture name="r1" x="32" y="0" width="32" height="32"/>
            <SubTexture name="r2" x="0" y="32" width="32" height="32"/>
            <SubTexture name="r3" x="32" y="32" width="32" height="32"/>
          </TextureAtlas>)",
                                               "sprites.xml", &atlasError);
        if (!atlas) error = atlasError;
    }

    ~Bench() {
        if (window) window->makeCurrent();
        atlas.reset();
        ours.reset();
        if (sdlTexture) SDL_DestroyTexture(sdlTexture);
        if (sdl) SDL_DestroyRenderer(sdl);
        window.reset();
    }

    static std::unique_ptr<Bench>& instance() {
        static std::unique_ptr<Bench> bench;
        return bench;
    }
    static Bench& get() {
        if (!instance()) instance() = std::make_unique<Bench>();
        return *instance();
    }
};

// At most two frames in flight, as a driver with double buffering keeps them:
// after a swap, the frame before the last must be done (GL ES 3 fences; with
// no fences the GPU's own queue is the limit).
struct FramesInFlight {
    std::deque<GLsync> fences;
    static bool available() { return epoxy_gl_version() >= 30; }
    void swapped() {
        if (!available()) return;
        fences.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
        while (fences.size() > 2) {
            glClientWaitSync(fences.front(), GL_SYNC_FLUSH_COMMANDS_BIT, 10'000'000'000ull);
            glDeleteSync(fences.front());
            fences.pop_front();
        }
    }
    void finished() {
        for (GLsync f : fences) glDeleteSync(f);
        fences.clear();
    }
};

struct Result {
    double oursFps = 0, sdlFps = 0;
    double oursCpuNs = 0, oursDriverNs = 0, oursUpdateNs = 0, sdlCpuNs = 0;
    double oursAllCpuMs = 0, sdlAllCpuMs = 0;  // all threads, per frame
    int64_t drawCalls = 0;
    double meanDiff = 0;
    int maxDiff = 0;
    double trimMeanDiff = 0;  // our frame against the same frame untrimmed
    int trimMaxDiff = 0;
    std::string oursShot, sdlShot;
};
std::map<int, Result> g_results;
std::string g_shotDir;

// Our side: a stage with the sprites as images in one container.
struct OurScene {
    scene::Stage stage{float(WIDTH), float(HEIGHT), CLEAR};
    std::vector<scene::DisplayObject*> images;
    std::vector<float> steps;
    double wall = 0, cpu = 0, driver = 0, update = 0, all = 0;
    int64_t frames = 0, drawCalls = 0;
    FramesInFlight inFlight;

    OurScene(Bench& b, const std::vector<Sprite>& sprites) {
        stage.setViewPort(WIDTH, HEIGHT);
        auto box = std::make_shared<scene::Sprite>();
        stage.addChild(box);
        const char* names[4] = {"r0", "r1", "r2", "r3"};
        for (const auto& s : sprites) {
            auto img = std::make_shared<scene::Image>(b.atlas->getTexture(names[s.region]));
            img->setPivotX(16);
            img->setPivotY(16);
            img->setPosition(s.x, s.y);
            img->setRotation(s.rotation);
            if (g_nearest) img->setSmoothing(render::TextureSmoothing::None);
            images.push_back(box->addChild(img));
            steps.push_back(s.step);
        }
    }

    void draw(Bench& b, texture::BitmapData* shot) {
        double c0 = threadCpuSeconds(), d0 = b.timed->driverSeconds;
        for (size_t i = 0; i < images.size(); ++i) images[i]->setRotation(images[i]->rotation() + steps[i]);
        double c1 = threadCpuSeconds();
        b.ours->renderStage(stage);
        double c2 = threadCpuSeconds(), d1 = b.timed->driverSeconds;
        if (shot) *shot = b.ours->screenshot();
        b.window->swap();
        if (g_finishEachFrame) glFinish();
        else inFlight.swapped();
        update += c1 - c0;
        driver += d1 - d0;
        cpu += (c2 - c1) - (d1 - d0);
        drawCalls += b.ours->frameStats().drawCalls;
    }

    // `count` frames, then the wait until the GPU has finished them.
    void block(Bench& b, int count, bool measure, texture::BitmapData* shot = nullptr) {
        b.window->makeCurrent();
        Totals keep = totals();
        double t0 = wallSeconds(), p0 = processCpuSeconds();
        for (int f = 0; f < count; ++f) draw(b, f == count - 1 ? shot : nullptr);
        glFinish();
        inFlight.finished();
        double t1 = wallSeconds(), p1 = processCpuSeconds();
        if (!measure) {
            restore(keep);
            return;
        }
        wall += t1 - t0;
        all += p1 - p0;
        frames += count;
    }

    struct Totals {
        double cpu, driver, update;
        int64_t drawCalls;
    };
    Totals totals() const { return {cpu, driver, update, drawCalls}; }
    void restore(const Totals& t) { cpu = t.cpu, driver = t.driver, update = t.update, drawCalls = t.drawCalls; }
};

// SDL's side: the same sprites through SDL_RenderCopyExF.
struct SdlScene {
    std::vector<Sprite> sprites;
    double wall = 0, cpu = 0, all = 0;
    int64_t frames = 0;
    FramesInFlight inFlight;

    explicit SdlScene(std::vector<Sprite> s) : sprites(std::move(s)) {}

    void draw(Bench& b, texture::BitmapData* shot) {
        for (auto& s : sprites) s.rotation = turned(s.rotation, s.step);
        SDL_SetRenderDrawColor(b.sdl, (CLEAR >> 16) & 0xFF, (CLEAR >> 8) & 0xFF, CLEAR & 0xFF, 0xFF);
        SDL_RenderClear(b.sdl);
        const SDL_FPoint centre{16, 16};
        for (const auto& s : sprites) {
            SDL_Rect src{(s.region % 2) * 32, (s.region / 2) * 32, 32, 32};
            SDL_FRect dst{s.x - 16, s.y - 16, 32, 32};
            SDL_RenderCopyExF(b.sdl, b.sdlTexture, &src, &dst, double(s.rotation) * (180.0 / std::numbers::pi),
                              &centre, SDL_FLIP_NONE);
        }
        if (shot) {
            *shot = texture::BitmapData(WIDTH, HEIGHT);
            SDL_RenderReadPixels(b.sdl, nullptr, SDL_PIXELFORMAT_ABGR8888, shot->pixels(), WIDTH * 4);
        }
        SDL_RenderPresent(b.sdl);
        if (g_finishEachFrame) glFinish();
        else inFlight.swapped();
    }

    void block(Bench& b, int count, bool measure, texture::BitmapData* shot = nullptr) {
        SDL_GL_MakeCurrent(b.window->sdlWindow(), b.sdlContext);
        double t0 = wallSeconds(), p0 = processCpuSeconds(), c0 = threadCpuSeconds();
        for (int f = 0; f < count; ++f) draw(b, f == count - 1 ? shot : nullptr);
        glFinish();
        inFlight.finished();
        double t1 = wallSeconds(), c1 = threadCpuSeconds(), p1 = processCpuSeconds();
        if (!measure) return;
        wall += t1 - t0;
        cpu += c1 - c0;
        all += p1 - p0;
        frames += count;
    }
};

void comparePictures(const texture::BitmapData& a, const texture::BitmapData& b, Result& r) {
    if (a.width() != b.width() || a.height() != b.height() || a.empty()) {
        r.meanDiff = -1;
        return;
    }
    double sum = 0;
    size_t n = size_t(a.width()) * size_t(a.height());
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) {
            int d = std::abs(int(a.pixels()[i * 4 + c]) - int(b.pixels()[i * 4 + c]));
            sum += d;
            r.maxDiff = std::max(r.maxDiff, d);
        }
    r.meanDiff = sum / double(n * 3);
}

void BM_RendererVsSdl(benchmark::State& state) {
    Bench& b = Bench::get();
    if (!b.error.empty()) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    const int n = int(state.range(0));
    auto sprites = makeSprites(n);
    OurScene ours(b, sprites);
    SdlScene theirs(sprites);
    // Warm up (programs made, caches filled) and size the blocks: as many
    // frames as the slower side draws in about a tenth of a second.
    double t0 = wallSeconds();
    ours.block(b, 3, false);
    double t1 = wallSeconds();
    theirs.block(b, 3, false);
    double slower = std::max(t1 - t0, wallSeconds() - t1) / 3;
    const int count = g_finishEachFrame ? 1 : std::clamp(int(0.1 / std::max(slower, 1e-6)), 2, 20);
    bool oursFirst = true;
    const bool o = g_only != "sdl", t = g_only != "ours";
    for (auto _ : state) {
        // Each side goes first every other time.
        if (oursFirst) {
            if (o) ours.block(b, count, true);
            if (t) theirs.block(b, count, true);
        } else {
            if (t) theirs.block(b, count, true);
            if (o) ours.block(b, count, true);
        }
        oursFirst = !oursFirst;
    }
    Result r;
    r.oursFps = ours.wall > 0 ? double(ours.frames) / ours.wall : 0;
    r.sdlFps = theirs.wall > 0 ? double(theirs.frames) / theirs.wall : 0;
    double perSprite = 1e9 / double(std::max<int64_t>(1, ours.frames)) / double(n);
    r.oursCpuNs = ours.cpu * perSprite;
    r.oursDriverNs = ours.driver * perSprite;
    r.oursUpdateNs = ours.update * perSprite;
    r.sdlCpuNs = theirs.cpu * 1e9 / double(std::max<int64_t>(1, theirs.frames)) / double(n);
    r.drawCalls = ours.frames ? ours.drawCalls / ours.frames : 0;
    r.oursAllCpuMs = ours.all * 1e3 / double(std::max<int64_t>(1, ours.frames));
    r.sdlAllCpuMs = theirs.all * 1e3 / double(std::max<int64_t>(1, theirs.frames));

    texture::BitmapData oursShot, sdlShot;
    ours.block(b, 1, false, &oursShot);
    theirs.block(b, 1, false, &sdlShot);
    comparePictures(oursShot, sdlShot, r);
    // The same frame again with every image as its whole rectangle.
    b.window->makeCurrent();
    b.ours->painter().setTrimming(false);
    b.ours->renderStage(ours.stage);
    texture::BitmapData untrimmedShot = b.ours->screenshot();
    b.ours->painter().setTrimming(!g_untrimmed);
    glFinish();
    Result trim;
    comparePictures(oursShot, untrimmedShot, trim);
    r.trimMeanDiff = trim.meanDiff;
    r.trimMaxDiff = trim.maxDiff;
    std::string stem = g_shotDir + "/renderer-vs-sdl-" + std::to_string(n);
    r.oursShot = stem + "-ours.png";
    r.sdlShot = stem + "-sdl.png";
    oursShot.savePng(r.oursShot);
    sdlShot.savePng(r.sdlShot);

    state.counters["ours_fps"] = r.oursFps;
    state.counters["sdl_fps"] = r.sdlFps;
    state.counters["ratio"] = r.sdlFps > 0 ? r.oursFps / r.sdlFps : 0;
    state.counters["ours_cpu_ns/sprite"] = r.oursCpuNs;
    state.counters["frames_per_block"] = count;
    g_results[n] = r;  // the last (measured) run of this N stands
}

}  // namespace


int main(int argc, char** argv) {
    g_shotDir = std::filesystem::absolute(argv[0]).parent_path().string();
    std::vector<int> counts = {1000, 10000, 50000};
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--shots" && i + 1 < argc) g_shotDir = argv[++i];
        else if (a.rfind("--shots=", 0) == 0) g_shotDir = a.substr(8);
        else if (a == "--nearest") g_nearest = true;
        else if (a == "--finish-each-frame") g_finishEachFrame = true;
        else if (a == "--untrimmed") g_untrimmed = true;
        else if (a == "--only" && i + 1 < argc) g_only = argv[++i];
        else if (a == "--sprites" && i + 1 < argc) counts = {std::atoi(argv[++i])};
        else args.push_back(argv[i]);
    }
    std::filesystem::create_directories(g_shotDir);
    auto* bench = benchmark::RegisterBenchmark("BM_RendererVsSdl", BM_RendererVsSdl);
    for (int n : counts) bench->Arg(n);
    bench->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Bench::instance().reset();
    for (const auto& [n, r] : g_results) {
        std::printf("renderer-vs-sdl sprites=%d ours_fps=%.1f sdl_fps=%.1f ratio=%.2f ours_cpu_ns_per_sprite=%.1f\n", n,
                    r.oursFps, r.sdlFps, r.sdlFps > 0 ? r.oursFps / r.sdlFps : 0.0, r.oursCpuNs);
    }
    for (const auto& [n, r] : g_results) {
        std::printf(
            "renderer-vs-sdl-detail sprites=%d ours_driver_cpu_ns_per_sprite=%.1f ours_update_ns_per_sprite=%.1f "
            "sdl_cpu_ns_per_sprite=%.1f ours_all_threads_cpu_ms_per_frame=%.2f sdl_all_threads_cpu_ms_per_frame=%.2f "
            "ours_draw_calls=%lld picture_mean_diff=%.3f picture_max_diff=%d untrimmed_mean_diff=%.4f "
            "untrimmed_max_diff=%d shots=%s,%s\n",
            n, r.oursDriverNs, r.oursUpdateNs, r.sdlCpuNs, r.oursAllCpuMs, r.sdlAllCpuMs, (long long)r.drawCalls,
            r.meanDiff, r.maxDiff, r.trimMeanDiff, r.trimMaxDiff, r.oursShot.c_str(), r.sdlShot.c_str());
    }
    return 0;
}
