#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/texture/SubTexture.h"

namespace platform::texture {

// Named regions of one texture, from the atlas XML: root `TextureAtlas`
// (attribute `imagePath`), children `SubTexture` with `name`, `x`, `y`, `width`,
// `height`, optional `frameX`, `frameY`, `frameWidth`, `frameHeight`, `rotated`.
// The atlas owns its texture.
class TextureAtlas {
public:
    struct Region {
        scene::Rectangle rect;
        std::optional<scene::Rectangle> frame;
        bool rotated = false;
    };

    explicit TextureAtlas(std::shared_ptr<Texture> texture);
    // Parses the description and checks every region against the texture; on a
    // fault returns null with `error` naming `fileName`, the region and the fault.
    static std::unique_ptr<TextureAtlas> fromXml(std::shared_ptr<Texture> texture, std::string_view xml,
                                                 std::string_view fileName, std::string* error);

    // The region of that name, or null.
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    // Every region whose name begins with the prefix, in name order compared
    // without regard to case.
    std::vector<std::shared_ptr<Texture>> getTextures(std::string_view prefix = {}) const;
    std::vector<std::string> getNames(std::string_view prefix = {}) const;
    const Region* getRegion(std::string_view name) const;
    bool hasRegion(std::string_view name) const { return getRegion(name) != nullptr; }
    size_t size() const { return _regions.size(); }

    void addRegion(std::string_view name, Region region);
    void removeRegion(std::string_view name);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    const std::string& imagePath() const { return _imagePath; }
    // Disposes the atlas's texture.
    void dispose();

private:
    std::shared_ptr<Texture> _texture;
    std::string _imagePath;
    std::map<std::string, Region, std::less<>> _regions;
    mutable std::map<std::string, std::shared_ptr<Texture>, std::less<>> _cache;
};

}  // namespace platform::texture
