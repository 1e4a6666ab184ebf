/*
 * Builds a loader for one skeletal library from an id, a name and a loose list of extra arguments,
 * adding the services the factory was given.
 */
#include "core/animation/skeletal/loader/LoaderFactorySkeletalAnimation.h"

#include "core/animation/skeletal/loader/LoaderSkeletalAnimation.h"

namespace core::animation::skeletal::loader {

assets::resourceManager::loader::ILoaderPtr LoaderFactorySkeletalAnimation::create(const std::string& id,
                                                                                   const std::string& name,
                                                                                   const platform::data::List& extra) {
    // A missing entry becomes an empty string: with two extras the loader gets an empty skeleton
    // path and nothing is read past the end.
    auto arg = [&](size_t i) { return i < extra.size() ? extra[i].asString() : std::string(); };
    return std::make_shared<LoaderSkeletalAnimation>(_files, _textures, _manager, id, name, arg(0), arg(1), arg(2));
}

}  // namespace core::animation::skeletal::loader
