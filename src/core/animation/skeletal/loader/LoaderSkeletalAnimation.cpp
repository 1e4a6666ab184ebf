/*
 * Loads a skeletal library in two halves, the pair of description files and the texture atlas, and
 * joins them. load() starts the files first and then the atlas; whichever half completes last
 * calls build(), which parses both descriptions and registers the library with the manager.
 * Success and failure both set `_ended`, after which late events are ignored, so a load reports
 * its result once.
 */
#include "core/animation/skeletal/loader/LoaderSkeletalAnimation.h"

#include <pugixml.hpp>

#include "core/animation/skeletal/ISkeletalAnimationManager.h"
#include "core/assets/AssetEvent.h"
#include "core/assets/fileManager/IFileManager.h"
#include "core/assets/textureManager/ITextureManager.h"

namespace core::animation::skeletal::loader {

using core::assets::AssetEvent;
using platform::data::Value;
using platform::events::Event;
using platform::events::ListenerKey;

namespace {
// An XML description as a loose value: its root's name and attributes.
std::optional<Value> xmlToValue(std::string_view text, std::string& error) {
    // For <A b="1"><C/></A> the result is name "A" and attributes {b: "1"}: values stay strings
    // and the child C is dropped.
    pugi::xml_document doc;
    auto result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        error = std::string("not XML: ") + result.description();
        return std::nullopt;
    }
    Value v;
    auto root = doc.document_element();
    v["name"] = root.name();
    for (auto a : root.attributes()) v["attributes"][a.name()] = a.value();
    return v;
}
}  // namespace

LoaderSkeletalAnimation::LoaderSkeletalAnimation(assets::fileManager::IFileManager* files,
                                                 assets::textureManager::ITextureManager* textures,
                                                 std::weak_ptr<ISkeletalAnimationManager> manager, std::string id,
                                                 std::string name, std::string imagePath, std::string configPath,
                                                 std::string skeletonPath)
    : Loader(files, std::move(id), std::move(name)),
      _textures(textures),
      _manager(std::move(manager)),
      _imagePath(std::move(imagePath)),
      _configPath(std::move(configPath)),
      _skeletonPath(std::move(skeletonPath)) {}

// The listener keys hold this object's address, and the list or the atlas resource may outlive it.
LoaderSkeletalAnimation::~LoaderSkeletalAnimation() { stopListening(); }

void LoaderSkeletalAnimation::stopListening() {
    if (_list) _list->removeListenersOf(this);
    if (_atlasResource) _atlasResource->removeListenersOf(this);
}

void LoaderSkeletalAnimation::load() {
    // A handler may run inside load() and release the last outside reference; this one keeps the
    // loader alive until the return.
    auto keep = shared_from_this();
    // The listeners hold the loader weakly: a strong pointer would close a cycle from the loader
    // to its list, to the listener and back.
    std::weak_ptr<ILoader> weak = weak_from_this();
    auto self = [weak]() { return std::static_pointer_cast<LoaderSkeletalAnimation>(weak.lock()); };
    _list = fileManager()->createFilesFromFileInfoList(
        {fileManager()->createFileInfo(_skeletonPath), fileManager()->createFileInfo(_configPath)}, false);
    _list->addEventListener(AssetEvent::COMPLETE, ListenerKey::of(this, 1), [self](Event&) {
        if (auto s = self()) s->onListComplete();
    });
    _list->addEventListener(AssetEvent::ERROR, ListenerKey::of(this, 2), [self](Event& e) {
        if (auto s = self()) s->fail(e.data()[AssetEvent::TEXT].str());
    });
    // fail() and build() reset `_list`, possibly while list->load() is still on the stack, so a
    // local copy keeps the list alive.
    auto list = _list;
    list->load();
    // The files may already have failed during the call above; the atlas is then not started.
    if (_ended) return;
    if (_textures && _textures->isTexture(_imagePath)) {
        // A plain texture under the image path can never give the atlas.
        fail("the image " + _imagePath + " is a texture, not an atlas");
        return;
    }
    _atlasResource = _textures ? _textures->createTextureAtlasFromUrl(_imagePath, _configPath) : nullptr;
    if (!_atlasResource) {
        fail("no atlas for " + _imagePath);
        return;
    }
    _atlasResource->addEventListener(AssetEvent::COMPLETE, ListenerKey::of(this, 3), [self](Event&) {
        if (auto s = self()) s->onAtlasComplete();
    });
    _atlasResource->addEventListener(AssetEvent::ERROR, ListenerKey::of(this, 4), [self](Event& e) {
        if (auto s = self()) s->fail(e.data()[AssetEvent::TEXT].str());
    });
    // Same reason as for the list: a handler may reset the member during load().
    auto atlas = _atlasResource;
    atlas->load();
}

void LoaderSkeletalAnimation::onListComplete() {
    if (_ended) return;
    if (_list) _list->removeListenersOf(this);
    _listLoaded = true;
    // The files add 0.4 and the atlas 0.3, together 0.7, in whichever order they finish.
    setProgress(progress() + 0.4);
    if (_atlas) build();
}

void LoaderSkeletalAnimation::onAtlasComplete() {
    if (_ended) return;
    if (_atlasResource) _atlasResource->removeListenersOf(this);
    // `_textures` can't be null here: without it load() fails before any atlas listener is added.
    _atlas = _textures->getTextureAtlas(_imagePath);
    if (!_atlas) {
        fail("atlas " + _imagePath + " not registered");
        return;
    }
    setProgress(progress() + 0.3);
    if (_listLoaded) build();
}

// Runs once both halves are in. Each bad input ends in fail() with the path concerned, and nothing
// reaches the manager until both descriptions have parsed.
void LoaderSkeletalAnimation::build() {
    auto keep = shared_from_this();
    auto skeletonFile = _list->getLoadedFile(_skeletonPath);
    auto configFile = _list->getLoadedFile(_configPath);
    if (!skeletonFile || !configFile) {
        fail("library files missing for " + path());
        return;
    }
    std::string error;
    std::optional<Value> description;
    auto ext = configFile->file()->extension();
    // Only the exact extension "xml" selects the XML reader; any other, or none, goes to
    // Value::parse.
    if (ext && *ext == "xml") {
        description = xmlToValue(configFile->content(), error);
    } else {
        Value v = Value::parse(configFile->content(), &error);
        if (error.empty()) description = std::move(v);
    }
    if (!description) {
        fail(_configPath + ": " + error);
        return;
    }
    // `error` is still empty here, because a failed description has already returned, so the same
    // string can serve the second parse.
    Value skeleton = Value::parse(skeletonFile->content(), &error);
    if (!error.empty()) {
        fail(_skeletonPath + ": " + error);
        return;
    }
    auto manager = _manager.lock();
    if (!manager || !manager->createAnimation(path(), _atlas, _imagePath, *description, skeleton)) {
        fail(_skeletonPath + ": no skeleton data");
        return;
    }
    // Set before the cleanup and loadComplete(), so that a call back into the loader from there
    // finds it finished.
    _ended = true;
    _list->unload();
    _list.reset();
    _atlasResource.reset();
    loadComplete();
}

// The first failure wins. Listeners come off before the list is unloaded, and loadError() comes
// last, when the loader has already let go of its resources.
void LoaderSkeletalAnimation::fail(const std::string& text) {
    if (_ended) return;
    auto keep = shared_from_this();
    _ended = true;
    stopListening();
    if (_list) _list->unload();
    _list.reset();
    _atlasResource.reset();
    loadError(text);
}

}  // namespace core::animation::skeletal::loader
