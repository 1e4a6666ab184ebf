#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/texture/AtfData.h"
#include "platform/texture/ConcreteTexture.h"
#include "platform/texture/Outline.h"
#include "platform/texture/SubTexture.h"

namespace platform::texture {
namespace {

struct Pt {
    double x, y;
};

// The outline's corners in the base texture's texels, in order around it.
std::vector<Pt> ring(const Outline& o, int w, int h) {
    const int order[4] = {0, 1, 3, 2};
    std::vector<Pt> out;
    for (int i : order) out.push_back({double(o.uv[2 * i]) * w, double(o.uv[2 * i + 1]) * h});
    return out;
}

bool insideConvex(const std::vector<Pt>& poly, Pt p) {
    constexpr double EPS = 1e-3;
    int sign = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Pt &a = poly[i], &b = poly[(i + 1) % poly.size()];
        double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len < 1e-9) continue;
        double cross = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
        if (std::abs(cross) <= EPS) continue;
        int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

// Every point that a sample of an inked texel reaches (half a texel around
// its square) inside the texture's rectangle lies in the outline, and the
// outline stays inside the rectangle; its fractions and base coordinates agree.
void expectCovers(const Texture& tex, const Outline& o) {
    const ConcreteTexture* root = tex.root();
    const int w = root->nativeWidthPx(), h = root->nativeHeightPx();
    const auto& c = tex.corners();
    double rx0 = 1e9, rx1 = -1e9, ry0 = 1e9, ry1 = -1e9;
    for (int i = 0; i < 4; ++i) {
        rx0 = std::min(rx0, double(c.uv[2 * i]) * w), rx1 = std::max(rx1, double(c.uv[2 * i]) * w);
        ry0 = std::min(ry0, double(c.uv[2 * i + 1]) * h), ry1 = std::max(ry1, double(c.uv[2 * i + 1]) * h);
    }
    auto poly = ring(o, w, h);
    for (const Pt& p : poly) {
        EXPECT_GE(p.x, rx0 - 1e-4);
        EXPECT_LE(p.x, rx1 + 1e-4);
        EXPECT_GE(p.y, ry0 - 1e-4);
        EXPECT_LE(p.y, ry1 + 1e-4);
    }
    for (int i = 0; i < 4; ++i) {
        double s = o.st[2 * i], t = o.st[2 * i + 1];
        double x = c.uv[0] * w + s * (c.uv[2] - c.uv[0]) * w + t * (c.uv[4] - c.uv[0]) * w;
        double y = c.uv[1] * h + s * (c.uv[3] - c.uv[1]) * h + t * (c.uv[5] - c.uv[1]) * h;
        EXPECT_NEAR(x, o.uv[2 * i] * w, 1e-3);
        EXPECT_NEAR(y, o.uv[2 * i + 1] * h, 1e-3);
    }
    int uncovered = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!root->ink().test(x, y)) continue;
            double x0 = std::max(rx0, x - 0.5), x1 = std::min(rx1, x + 1.5);
            double y0 = std::max(ry0, y - 0.5), y1 = std::min(ry1, y + 1.5);
            if (x0 >= x1 || y0 >= y1) continue;  // its samples never reach the rectangle
            for (Pt p : {Pt{x0, y0}, Pt{x1, y0}, Pt{x0, y1}, Pt{x1, y1}})
                if (!insideConvex(poly, p)) ++uncovered;
        }
    EXPECT_EQ(uncovered, 0);
}

class Outlines : public ::testing::Test {
protected:
    std::unique_ptr<render::Renderer> renderer = render::Renderer::createHeadless();
};

// A 64 x 64 sheet: a disc, a diamond, a framed square and a ring in its four
// 32 x 32 quarters (as the renderer's benchmark draws), a lone texel and a
// blob beside an empty region elsewhere.
BitmapData sheet() {
    BitmapData bd(96, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            int q = (x / 32) + 2 * (y / 32);
            double lx = x % 32 + 0.5 - 16, ly = y % 32 + 0.5 - 16, r = std::hypot(lx, ly);
            bool ink = q == 0 ? r < 14.5 : q == 1 ? std::abs(lx) + std::abs(ly) < 15
                     : q == 2 ? std::abs(lx) < 13 && std::abs(ly) < 13 : r < 15;
            if (ink) bd.setPixel32(x, y, 0xFF000000u | uint32_t(40 * q) << 16 | 0x80C0);
        }
    bd.setPixel32(70, 5, 0x80FFFFFF);  // lone texel in the region (64, 0, 16, 16)
    for (int y = 20; y < 24; ++y)      // a blob just right of the empty region (64, 16, 16, 16)
        for (int x = 80; x < 83; ++x) bd.setPixel32(x, y, 0xFF2060A0);
    for (int y = 40; y < 64; ++y)      // opaque all over (68, 40, 24, 24)
        for (int x = 68; x < 92; ++x) bd.setPixel32(x, y, 0xFF808080);
    return bd;
}

TEST_F(Outlines, CoverEveryTexelThatShowsAndNothingOutsideTheirTexture) {
    auto base = ConcreteTexture::fromBitmapData(sheet());
    auto region = [&](float x, float y, float w, float h, bool rotated = false) {
        return std::make_shared<SubTexture>(base, scene::Rectangle{x, y, w, h}, false, std::nullopt, rotated);
    };
    auto disc = region(0, 0, 32, 32);
    struct Case {
        const char* name;
        std::shared_ptr<Texture> texture;
        bool trimmed;  // an outline is worth drawing
    };
    const Case cases[] = {
        {"disc", region(0, 0, 32, 32), true},
        {"diamond", region(32, 0, 32, 32), true},
        {"framed square", region(0, 32, 32, 32), true},
        {"ring (nearly the whole square)", region(32, 32, 32, 32), true},
        {"lone texel", region(64, 0, 16, 16), true},
        {"ink only beside it, read across its edge", region(64, 16, 16, 16), true},
        {"turned a quarter", region(0, 0, 32, 48, true), true},
        {"region of a region", std::make_shared<SubTexture>(disc, scene::Rectangle{0, 0, 16, 32}), true},
        {"opaque all over", region(68, 40, 24, 24), false},
        {"nothing shows", region(84, 0, 12, 12), false},
        {"the whole sheet", base, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outline& o = c.texture->outline();
        EXPECT_EQ(o.count != 0, c.trimmed);
        if (o.count) expectCovers(*c.texture, o);
    }
}

TEST_F(Outlines, HugTheirInkAsTightlyAsFourCornersAllow) {
    auto base = ConcreteTexture::fromBitmapData(sheet());
    struct Case {
        const char* name;
        scene::Rectangle region;
        std::vector<Pt> corners;  // texels, in quad corner order
    };
    const Case cases[] = {
        // Half a texel around the lone texel's square.
        {"lone texel", {64, 0, 16, 16}, {{69.5, 4.5}, {71.5, 4.5}, {69.5, 6.5}, {71.5, 6.5}}},
        // The samples of the blob's first column reach half a texel into the region.
        {"ink beside it", {64, 16, 16, 16}, {{79.5, 19.5}, {80, 19.5}, {79.5, 24.5}, {80, 24.5}}},
        // The diamond's samples end on the midpoints of its square's sides.
        {"diamond", {32, 0, 32, 32}, {{48, 0}, {64, 16}, {32, 16}, {48, 32}}},
        {"framed square", {0, 32, 32, 32}, {{2.5, 34.5}, {29.5, 34.5}, {2.5, 61.5}, {29.5, 61.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tex = std::make_shared<SubTexture>(base, c.region);
        const Outline& o = tex->outline();
        ASSERT_EQ(o.count, 4);
        auto got = ring(o, 96, 64), want = c.corners;
        // Same corners, whichever one the outline starts from.
        for (const Pt& p : {want[0], want[1], want[2], want[3]}) {
            bool found = false;
            for (const Pt& q : got) found = found || (std::abs(p.x - q.x) < 1e-4 && std::abs(p.y - q.y) < 1e-4);
            EXPECT_TRUE(found) << "(" << p.x << ", " << p.y << ") not among (" << got[0].x << ", " << got[0].y
                               << ") (" << got[1].x << ", " << got[1].y << ") (" << got[2].x << ", " << got[2].y
                               << ") (" << got[3].x << ", " << got[3].y << ")";
        }
    }
}

TEST_F(Outlines, FollowNewPixelsAndLeaveOutTexturesWithoutInk) {
    auto base = ConcreteTexture::fromBitmapData(BitmapData(16, 16, 0));
    auto* root = base->root();
    BitmapData dot(16, 16, 0);
    dot.setPixel32(3, 3, 0xFFFFFFFF);
    root->uploadBitmapData(dot);
    const Outline first = base->outline();
    ASSERT_EQ(first.count, 4);
    EXPECT_NEAR(first.uv[0] * 16, 2.5, 1e-4);

    dot.setPixel32(3, 3, 0);
    dot.setPixel32(12, 10, 0xFFFFFFFF);
    root->uploadBitmapData(dot);  // the outline made before is stale
    ASSERT_EQ(base->outline().count, 4);
    EXPECT_NEAR(base->outline().uv[0] * 16, 11.5, 1e-4);

    root->clear(0xFF102030);  // opaque all over: nothing to leave out
    EXPECT_EQ(base->outline().count, 0);

    // Mip-mapped and container textures keep no ink.
    auto mipped = ConcreteTexture::fromBitmapData(dot, true);
    EXPECT_TRUE(mipped->root()->ink().empty());
    EXPECT_EQ(mipped->outline().count, 0);
    auto atf = ConcreteTexture::fromAtfData(AtfData::encodeWithMipChain(dot), 1, false);
    EXPECT_EQ(atf->outline().count, 0);
}

TEST(InkMask, PremultipliedTexelsShowWithAnyByteStraightOnesByAlphaAlone) {
    struct Case {
        uint8_t rgba[4];
        bool premultiplied, ink;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, true, false},      {{0, 0, 0, 0}, false, false},   {{200, 10, 0, 0}, true, true},
        {{200, 10, 0, 0}, false, false},  {{0, 0, 0, 1}, false, true},    {{0, 0, 0, 1}, true, true},
    };
    for (const Case& c : cases) {
        // The texel at (70, 1) of a 72 x 2 image, so that it lies in a row's second word.
        std::vector<uint8_t> px(72 * 2 * 4, 0);
        std::copy(c.rgba, c.rgba + 4, px.begin() + (72 + 70) * 4);
        InkMask m(px.data(), 72, 2, c.premultiplied);
        EXPECT_EQ(m.test(70, 1), c.ink);
        int first = -1, last = -1;
        EXPECT_EQ(m.rowSpan(1, 0, 72, first, last), c.ink);
        if (c.ink) {
            EXPECT_EQ(first, 70);
            EXPECT_EQ(last, 70);
        }
        EXPECT_FALSE(m.rowSpan(1, 0, 70, first, last));  // the span ends before it
        EXPECT_FALSE(m.rowSpan(0, 0, 72, first, last));
    }
}

}  // namespace
}  // namespace platform::texture
