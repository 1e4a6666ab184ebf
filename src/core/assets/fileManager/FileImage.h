#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "core/assets/fileManager/BaseFile.h"
#include "core/assets/fileManager/IUrlLoader.h"

namespace platform::scene {
class DisplayObjectContainer;
}

namespace core::assets::fileManager {

// A file decoded into bitmap data, tried up to three times. Every load()
// until the file is unloaded decodes it again and answers "complete" again.
// With a target container the image is shown in it, fitted into the box
// (width and height other than -1) and aligned.
class FileImage : public BaseFile {
public:
    static constexpr std::string_view CENTER = "center";
    static constexpr std::string_view LEFT_TOP = "leftTop";

    explicit FileImage(IFileInfoPtr info, std::shared_ptr<platform::scene::DisplayObjectContainer> parent = nullptr,
                       int width = -1, int height = -1, std::string align = std::string(LEFT_TOP),
                       bool smoothing = false);
    ~FileImage() override;

    std::shared_ptr<platform::io::RgbaImage> image() const override { return _image; }
    void load() override;
    void unload() override;

    int boxWidth() const { return _width; }
    int boxHeight() const { return _height; }
    const std::string& align() const { return _align; }
    bool smoothing() const { return _smoothing; }

protected:
    void initLoader() override;

private:
    void onComplete(std::shared_ptr<platform::io::RgbaImage> image);
    void show();
    void onFailure(const std::string& kind, const std::string& text);

    std::unique_ptr<IUrlLoader> _loader;
    std::shared_ptr<platform::io::RgbaImage> _image;
    std::weak_ptr<platform::scene::DisplayObjectContainer> _parent;
    int _width;
    int _height;
    std::string _align;
    bool _smoothing;
    bool _unloaded = false;
    uint64_t _attempt = 0;
};

}  // namespace core::assets::fileManager
