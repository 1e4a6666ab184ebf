#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/Value.h"
#include "platform/skeleton/Armature.h"
#include "platform/texture/TextureAtlas.h"

namespace platform::skeleton {

// Skeleton data and atlases by name, and the armatures built from them.
// Skeleton data is a JSON object whose "armature" list names the skeletons
// it holds ({"name": ...} each).
class SkeletonFactory {
public:
    // Checks parsed skeleton JSON; nothing (and `error`) when it is no skeleton data.
    static std::optional<data::Value> parseSkeletonData(const data::Value& json, std::string* error = nullptr);

    void addSkeletonData(data::Value data, const std::string& name);
    void removeSkeletonData(const std::string& name);
    const data::Value* getSkeletonData(const std::string& name) const;
    void addTextureAtlas(std::shared_ptr<texture::TextureAtlas> atlas, const std::string& name);
    void removeTextureAtlas(const std::string& name);
    std::shared_ptr<texture::TextureAtlas> getTextureAtlas(const std::string& name) const;

    // The armature of that name from the library's data, or null when the
    // library or the armature is unknown.
    std::shared_ptr<Armature> buildArmature(std::string_view armatureName, const std::string& libraryName) const;

private:
    std::map<std::string, data::Value, std::less<>> _data;
    std::map<std::string, std::shared_ptr<texture::TextureAtlas>, std::less<>> _atlases;
};

}  // namespace platform::skeleton
