/*
 * Maps a region of a parent texture into the base texture's coordinates, one parent at a time.
 */
#include "platform/texture/SubTexture.h"

namespace platform::texture {

SubTexture::SubTexture(std::shared_ptr<Texture> parent, scene::Rectangle region, bool ownsParent,
                       std::optional<scene::Rectangle> frame, bool rotated)
    : _parent(std::move(parent)), _region(region), _ownsParent(ownsParent), _frame(frame), _rotated(rotated) {}

void SubTexture::adjustTexCoords(float& u, float& v) const {
    float pw = _parent->width(), ph = _parent->height();
    if (_rotated) {
        // Upright (u, v) lies at (1 - v, u) of the stored, turned rectangle.
        float su = 1 - v, sv = u;
        // For region (10, 20, 30 x 40), upright top left (0, 0) gives su = 1, sv = 0: parent point
        // (50, 20), the stored top right.
        u = (_region.x + su * _region.height) / pw;
        v = (_region.y + sv * _region.width) / ph;
    } else {
        u = (_region.x + u * _region.width) / pw;
        v = (_region.y + v * _region.height) / ph;
    }
    _parent->adjustTexCoords(u, v);
}

void SubTexture::dispose() {
    if (_ownsParent) _parent->dispose();
}

}  // namespace platform::texture
