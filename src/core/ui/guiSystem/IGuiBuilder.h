#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/guiSystem/Control.h"

namespace pugi {
class xml_node;
}
namespace platform::scene {
class DisplayObjectContainer;
}

namespace core::ui::guiSystem {

// Element name -> the control built for it.
using ControlDictionary = std::map<std::string, std::shared_ptr<Control>, std::less<>>;

// Builds the controls of a GUI layout (XML) under a parent container.
class IGuiBuilder {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::ui::guiSystem::IGuiBuilder";

    virtual ~IGuiBuilder() = default;

    // Builds the layout's elements into the parent in document order; every
    // x and y is multiplied by the scale (the texture-set index). Each named
    // element is entered in the dictionary (a later one of the same name
    // replaces the earlier), which is returned. An element that cannot be
    // built (a region in no atlas, a number that is not one or is out of
    // range) is skipped with its children and reported: logged with the
    // source named, and appended to `problems` when given.
    virtual ControlDictionary& buildUI(const pugi::xml_node& layout, platform::scene::DisplayObjectContainer& parent,
                                       ControlDictionary& dictionary, float scale = 1, std::string_view source = {},
                                       std::vector<std::string>* problems = nullptr) = 0;

    // The same into a new dictionary.
    ControlDictionary buildUI(const pugi::xml_node& layout, platform::scene::DisplayObjectContainer& parent,
                              float scale = 1, std::string_view source = {},
                              std::vector<std::string>* problems = nullptr) {
        ControlDictionary dictionary;
        buildUI(layout, parent, dictionary, scale, source, problems);
        return dictionary;
    }
};

}  // namespace core::ui::guiSystem
