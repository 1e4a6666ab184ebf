#pragma once
#include <memory>
#include <optional>

#include "platform/texture/Texture.h"

namespace platform::texture {

// A region of another texture, in the parent's points. `rotated`: the region's
// pixels are stored turned 90 degrees clockwise, so in the parent it covers
// `region.height` x `region.width`; the texture itself is upright
// (`region.width` x `region.height`).
class SubTexture : public Texture {
public:
    SubTexture(std::shared_ptr<Texture> parent, scene::Rectangle region, bool ownsParent = false,
               std::optional<scene::Rectangle> frame = std::nullopt, bool rotated = false);

    float width() const override { return _region.width; }
    float height() const override { return _region.height; }
    float scale() const override { return _parent->scale(); }
    ConcreteTexture* root() const override { return _parent->root(); }
    std::optional<scene::Rectangle> frame() const override { return _frame; }
    void adjustTexCoords(float& u, float& v) const override;
    // Disposes the parent only when this region owns it.
    void dispose() override;

    const std::shared_ptr<Texture>& parent() const { return _parent; }
    const scene::Rectangle& region() const { return _region; }
    bool rotated() const { return _rotated; }
    bool ownsParent() const { return _ownsParent; }

private:
    std::shared_ptr<Texture> _parent;
    scene::Rectangle _region;
    bool _ownsParent;
    std::optional<scene::Rectangle> _frame;
    bool _rotated;
};

}  // namespace platform::texture
