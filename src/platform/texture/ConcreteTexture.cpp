/*
 * Owns a texture in the GPU context and fills it from bitmaps, colours or texture containers. Both
 * kinds of upload prepare a list of mip levels and end in uploadLevels(), which makes the GPU
 * object anew if the current context no longer has it. Each texture is listed in a shared set from
 * construction until dispose(); after a context loss, restoreAll() goes through that set,
 * recreates the GPU objects and runs the restore actions to fill them again. The factories set
 * these actions after the first upload.
 */
#include "platform/texture/ConcreteTexture.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "platform/render/CurrentContext.h"
#include "platform/render/Redraw.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/texture/AtfData.h"
#include "platform/texture/SubTexture.h"

namespace platform::texture {
namespace {
// The set holds plain pointers and owns nothing, so a texture must leave it before its memory
// goes; dispose(), also called by the destructor, sees to that.
std::set<ConcreteTexture*>& live() {
    static auto* s = new std::set<ConcreteTexture*>;  // outlives textures freed at exit
    return *s;
}

// A texture without its own action is cleared to transparent after a context loss, so its content
// is defined even though the old pixels are gone.
ConcreteTexture::RestoreAction orCleared(ConcreteTexture::RestoreAction restore) {
    if (restore) return restore;
    return [](ConcreteTexture& t) { t.clear(0); };
}
}  // namespace

// The smallest power of two not below `n`: 5 gives 8, 8 stays 8, and 0 or less gives 1.
int ConcreteTexture::nextPowerOfTwo(int n) {
    int p = 1;
    while (p < n) p <<= 1;
    return p;
}

ConcreteTexture::ConcreteTexture(int nativeWidth, int nativeHeight, Options options)
    : _nativeWidth(std::max(1, nativeWidth)), _nativeHeight(std::max(1, nativeHeight)), _options(std::move(options)) {
    if (_options.scale <= 0) _options.scale = 1;
    // Checked before anything is created. The texture joins the live set last, so a constructor
    // that throws leaves no dangling pointer there.
    if (_options.mipMapping && !(isPowerOfTwo(_nativeWidth) && isPowerOfTwo(_nativeHeight)))
        throw std::invalid_argument("A mip-mapped texture needs power-of-two sizes, not " +
                                    std::to_string(_nativeWidth) + " x " + std::to_string(_nativeHeight));
    createGpuObject();
    live().insert(this);
}

ConcreteTexture::~ConcreteTexture() { dispose(); }

void ConcreteTexture::createGpuObject() {
    auto& ctx = render::requireContext();
    _gpu = ctx.createTexture(_nativeWidth, _nativeHeight, _options.mipMapping);
    // The generation ties the id to the context that made it; gpuId() compares it and answers 0
    // once another generation is current.
    _generation = ctx.generation();
}

render::GpuId ConcreteTexture::gpuId() const {
    auto* ctx = render::currentContext();
    if (_disposed || !ctx || ctx->isLost() || ctx->generation() != _generation) return 0;
    return _gpu;
}

void ConcreteTexture::dispose() {
    if (_disposed) return;
    // The GPU texture is asked for before the texture counts as disposed (a
    // disposed texture answers 0). It is freed only in the context that made
    // it; a lost or another context has no such object.
    const render::GpuId id = gpuId();
    _disposed = true;
    live().erase(this);
    render::Redraw::changed();  // whatever showed it shows nothing now
    if (id) render::currentContext()->disposeTexture(id);
    _gpu = 0;
    // Drops whatever the action had captured, such as a source image.
    _restore = nullptr;
}

// `levels[i]` and `sizes[i]` belong together, and the index is the mip level, so the largest comes
// first.
void ConcreteTexture::uploadLevels(const std::vector<const uint8_t*>& levels,
                                   const std::vector<std::pair<int, int>>& sizes) {
    if (_disposed) return;
    auto& ctx = render::requireContext();
    if (gpuId() == 0) createGpuObject();
    for (size_t i = 0; i < levels.size(); ++i)
        ctx.uploadTexture(_gpu, int(i), sizes[i].first, sizes[i].second, levels[i]);
    render::Redraw::changed();
}

void ConcreteTexture::uploadBitmapData(const BitmapData& data) {
    // The bitmap goes onto a canvas of the native size: a smaller one leaves the rest transparent,
    // a larger one is cut at the right and bottom.
    BitmapData level(_nativeWidth, _nativeHeight);
    level.copyPixels(data, 0, 0);
    std::vector<std::vector<uint8_t>> store;
    std::vector<std::pair<int, int>> sizes;
    for (;;) {
        // Only the uploaded copy is premultiplied. `level` keeps its plain colours, so the next
        // halving does not start from multiplied ones. A 4 x 2 texture with mip maps stores 4 x 2,
        // 2 x 1 and 1 x 1.
        store.push_back(_options.premultipliedAlpha ? level.premultiplied() : level.bytes());
        sizes.emplace_back(level.width(), level.height());
        if (!_options.mipMapping || (level.width() == 1 && level.height() == 1)) break;
        level = level.halfSize();
    }
    std::vector<const uint8_t*> ptrs;
    for (auto& s : store) ptrs.push_back(s.data());
    uploadLevels(ptrs, sizes);
    // Lower mip levels spread every texel further than its neighbours: no ink kept for them.
    _ink = _options.mipMapping ? InkMask() : InkMask(store[0].data(), _nativeWidth, _nativeHeight, _options.premultipliedAlpha);
    // Raised even when the mask is left empty, so a change of content shows in the number either
    // way.
    ++_inkVersion;
}

void ConcreteTexture::uploadAtfData(const std::vector<uint8_t>& bytes, std::function<void(ConcreteTexture&)> onDone) {
    std::string error;
    auto atf = AtfData::parse(bytes, &error);
    if (!atf) throw std::invalid_argument(error);
    // The levels are uploaded as they lie in the container, without a canvas to fit them, so the
    // sizes must match exactly. Both checks throw before the texture is touched.
    if (atf->width() != _nativeWidth || atf->height() != _nativeHeight)
        throw std::invalid_argument("texture container is " + std::to_string(atf->width()) + " x " +
                                    std::to_string(atf->height()) + ", the texture " + std::to_string(_nativeWidth) +
                                    " x " + std::to_string(_nativeHeight));
    std::vector<const uint8_t*> ptrs;
    std::vector<std::pair<int, int>> sizes;
    int count = _options.mipMapping ? atf->mipLevels() : 1;
    for (int i = 0; i < count; ++i) {
        const auto& l = atf->levels()[size_t(i)];
        // Points into `bytes`, which must stay unchanged until uploadLevels() returns.
        ptrs.push_back(bytes.data() + l.offset);
        sizes.emplace_back(l.width, l.height);
    }
    uploadLevels(ptrs, sizes);
    _ink = InkMask();
    ++_inkVersion;
    if (onDone) {
        // The callback is posted to the main loop, not called here. The captured pointer keeps the
        // texture alive until then; a texture disposed meanwhile, or one not owned by a
        // shared_ptr, gets no callback.
        auto self = std::static_pointer_cast<ConcreteTexture>(weak_from_this().lock());
        runtime::LoopQueue::main().post([self, raw = this, onDone = std::move(onDone)] {
            if (self && !self->isDisposed()) onDone(*raw);
        });
    }
}

void ConcreteTexture::clear(uint32_t argb) { uploadBitmapData(BitmapData(_nativeWidth, _nativeHeight, argb)); }

std::shared_ptr<Texture> ConcreteTexture::fromColor(float width, float height, uint32_t argb, float scale) {
    // Sizes are cut to whole pixels, at least 1: a width of 10.5 at scale 1.5 gives 15. The
    // restore action needs only the colour, so no bitmap is kept.
    return fromBitmapData(BitmapData(std::max(1, int(width * scale)), std::max(1, int(height * scale)), argb), false,
                          scale, [argb](ConcreteTexture& t) { t.clear(argb); });
}

std::shared_ptr<Texture> ConcreteTexture::fromBitmapData(const BitmapData& data, bool mipMapping, float scale,
                                                         RestoreAction restore) {
    int w = std::max(1, data.width()), h = std::max(1, data.height());
    bool pot = isPowerOfTwo(w) && isPowerOfTwo(h);
    Options o;
    o.mipMapping = mipMapping;
    o.scale = scale;
    // Only mip mapping forces larger sides: 100 x 60 then gets a 128 x 64 texture, otherwise it
    // keeps its size.
    int nw = (pot || !mipMapping) ? w : nextPowerOfTwo(w);
    int nh = (pot || !mipMapping) ? h : nextPowerOfTwo(h);
    auto base = std::make_shared<ConcreteTexture>(nw, nh, o);
    base->uploadBitmapData(data);
    base->setRestoreAction(orCleared(std::move(restore)));
    if (nw == w && nh == h) return base;
    // Hides the padding behind a region measured in points: 100 x 60 pixels at scale 2 show as 50
    // x 30. The result is then not a ConcreteTexture, so callers must not cast it unchecked.
    return std::make_shared<SubTexture>(base, scene::Rectangle{0, 0, w / scale, h / scale}, true);
}

std::shared_ptr<ConcreteTexture> ConcreteTexture::fromAtfData(const std::vector<uint8_t>& bytes, float scale,
                                                              bool useMipMaps, RestoreAction restore) {
    std::string error;
    auto atf = AtfData::parse(bytes, &error);
    if (!atf) throw std::invalid_argument(error);
    Options o;
    o.format = "rgba";
    o.premultipliedAlpha = false;
    o.scale = scale;
    // Mip maps are dropped when the container has one level or a side is no power of two; the
    // constructor would throw for such a side.
    o.mipMapping = useMipMaps && atf->mipLevels() > 1 && isPowerOfTwo(atf->width()) && isPowerOfTwo(atf->height());
    auto tex = std::make_shared<ConcreteTexture>(atf->width(), atf->height(), o);
    tex->uploadAtfData(bytes);
    tex->setRestoreAction(orCleared(std::move(restore)));
    return tex;
}

void ConcreteTexture::restoreAll() {
    render::Redraw::changed();  // every texture is new, and empty until restored
    // A copy of the set, since restore actions may create or dispose textures and so change the
    // set during the loop.
    std::vector<ConcreteTexture*> all(live().begin(), live().end());
    // All GPU objects are made before the first action runs, so an action that uses another listed
    // texture finds one belonging to the new context.
    for (auto* t : all) t->createGpuObject();
    for (auto* t : all) {
        if (!live().count(t)) continue;  // disposed by an earlier restore action
        if (t->_restore) {
            // Run from a copy: an action that disposes its own texture clears `_restore`, which
            // would destroy the function while it runs.
            auto action = t->_restore;
            action(*t);
        }
    }
}

size_t ConcreteTexture::liveCount() { return live().size(); }

}  // namespace platform::texture
