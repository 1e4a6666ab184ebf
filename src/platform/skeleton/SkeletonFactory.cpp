/*
 * Keeps skeleton data and texture atlases in two maps under library names and creates armatures
 * from them. Parsing checks only the outer shape and stores nothing, so its result has to be
 * handed to addSkeletonData() before it can be found. buildArmature() then needs both entries of a
 * library.
 */
#include "platform/skeleton/SkeletonFactory.h"

namespace platform::skeleton {

std::optional<data::Value> SkeletonFactory::parseSkeletonData(const data::Value& json, std::string* error) {
    if (!json.isMap()) {
        if (error) *error = "skeleton data is no JSON object";
        return std::nullopt;
    }
    // A missing list is accepted; only one of another type is refused.
    if (json.has("armature") && !json["armature"].isList()) {
        if (error) *error = "skeleton data: \"armature\" is no list";
        return std::nullopt;
    }
    return json;
}

void SkeletonFactory::addSkeletonData(data::Value d, const std::string& name) { _data[name] = std::move(d); }
void SkeletonFactory::removeSkeletonData(const std::string& name) { _data.erase(name); }
// The pointer leads into the map, so it dangles once the entry is removed.
const data::Value* SkeletonFactory::getSkeletonData(const std::string& name) const {
    auto it = _data.find(name);
    return it == _data.end() ? nullptr : &it->second;
}
void SkeletonFactory::addTextureAtlas(std::shared_ptr<texture::TextureAtlas> atlas, const std::string& name) {
    _atlases[name] = std::move(atlas);
}
void SkeletonFactory::removeTextureAtlas(const std::string& name) { _atlases.erase(name); }
std::shared_ptr<texture::TextureAtlas> SkeletonFactory::getTextureAtlas(const std::string& name) const {
    auto it = _atlases.find(name);
    return it == _atlases.end() ? nullptr : it->second;
}

std::shared_ptr<Armature> SkeletonFactory::buildArmature(std::string_view armatureName,
                                                         const std::string& libraryName) const {
    const data::Value* d = getSkeletonData(libraryName);
    // The atlas is only a condition here: the armature receives nothing but its name.
    if (!d || !getTextureAtlas(libraryName)) return nullptr;
    for (const auto& a : (*d)["armature"].asList())
        if (a["name"].str() == armatureName) return std::make_shared<Armature>(std::string(armatureName));
    return nullptr;
}

}  // namespace platform::skeleton
