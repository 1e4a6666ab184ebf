#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Rectangle.h"
#include "platform/texture/Outline.h"

namespace platform::texture {

class ConcreteTexture;

// A picture the scene can draw: a whole base texture or a region of one.
// Sizes are in points (pixels divided by the scale).
class Texture : public std::enable_shared_from_this<Texture> {
public:
    virtual ~Texture() = default;

    virtual float width() const = 0;
    virtual float height() const = 0;
    virtual float scale() const = 0;
    // The base texture that holds the pixels.
    virtual ConcreteTexture* root() const = 0;
    // The frame of a trimmed region: where its pixels sit inside the untrimmed
    // picture (x and y are minus the trimmed offset), in points.
    virtual std::optional<scene::Rectangle> frame() const { return std::nullopt; }
    // Maps (u, v) in [0, 1] over this texture to the base texture's coordinates.
    virtual void adjustTexCoords(float& u, float& v) const = 0;
    virtual void dispose() = 0;

    // The base texture and the base texture's coordinates of this texture's
    // corners (top left, top right, bottom left, bottom right; u then v of
    // each), worked out once: a texture's place in its base never changes.
    struct Corners {
        ConcreteTexture* root = nullptr;
        float uv[8] = {};
    };
    const Corners& corners() const {
        if (!_corners.root) computeCorners();
        return _corners;
    }

    // The outline around the texels of this texture that show anything (see
    // Outline), worked out again after its base texture got new pixels.
    const Outline& outline() const;

    // The size shown: the frame's size when trimmed, else the texture's.
    float frameWidth() const { return frame() ? frame()->width : width(); }
    float frameHeight() const { return frame() ? frame()->height : height(); }
    int nativeWidth() const;
    int nativeHeight() const;
    bool premultipliedAlpha() const;
    bool mipMapping() const;
    const std::string& format() const;

private:
    void computeCorners() const;
    mutable Corners _corners;
    mutable Outline _outline;
    mutable uint64_t _outlineVersion = 0;  // the base texture's ink version it was made from
};

}  // namespace platform::texture
