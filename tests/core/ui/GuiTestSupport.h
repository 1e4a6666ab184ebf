/*
 * Lets a test build controls from a piece of layout XML with no window and no files. GuiRig puts
 * one atlas into a texture manager, offers that manager to the context through a service map, and
 * creates the builder on the context. A test wraps its elements with layout and hands the text to
 * build, which returns the controls by name; region fetches textures from the same manager for
 * comparison.
 */
#pragma once
// A headless renderer and texture manager holding one test atlas, a context
// that offers the texture manager, a stage and a GUI builder.
//   plate 100 x 60, btn and btn_down 40 x 20, btn_over 40 x 20, strip 1 x 8,
//   star 10 x 10, wide 30 x 8.
#include <memory>
#include <string>

#include "core/app/ApplicationContext.h"
#include "core/assets/TextureTestSupport.h"
#include "core/ui/guiSystem/GuiBuilder.h"
#include "core/ui/guiSystem/GuiLayout.h"
#include "platform/texture/ConcreteTexture.h"
#include "platform/scene/Stage.h"
#include "support/ServiceMap.h"

namespace gui_test {

// The order of the members matters: the builder is destroyed before the context it was made with,
// and the context before the service map whose address it was given.
struct GuiRig {
    assets_test::TextureScope textures;
    testsupport::ServiceMap services;
    core::app::ApplicationContext context;
    std::shared_ptr<platform::scene::Stage> stage = std::make_shared<platform::scene::Stage>(480, 740);
    std::unique_ptr<core::ui::guiSystem::GuiBuilder> builder;

    GuiRig() {
        services.addRealization<core::assets::textureManager::ITextureManager>(textures.textures.get());
        context.setRealizationProvider(&services);
        // Regions must fit this bitmap: the rightmost, btn_over, ends at 210 + 40 = 250 of 256.
        platform::texture::BitmapData bitmap(256, 128, 0xFFFFFFFF);
        auto texture = platform::texture::ConcreteTexture::fromBitmapData(bitmap);
        std::string error;
        std::shared_ptr<platform::texture::TextureAtlas> atlas = platform::texture::TextureAtlas::fromXml(
            texture, R"(<TextureAtlas imagePath="gui.png">
              <SubTexture name="plate" x="0" y="0" width="100" height="60"/>
              <SubTexture name="btn" x="110" y="0" width="40" height="20"/>
              <SubTexture name="btn_down" x="160" y="0" width="40" height="20"/>
              <SubTexture name="btn_over" x="210" y="0" width="40" height="20"/>
              <SubTexture name="strip" x="110" y="30" width="1" height="8"/>
              <SubTexture name="star" x="120" y="30" width="10" height="10"/>
              <SubTexture name="wide" x="140" y="30" width="30" height="8"/>
            </TextureAtlas>)",
            "gui.xml", &error);
        textures.textures->addTextureAtlas("gui", atlas, 1);
        builder = std::make_unique<core::ui::guiSystem::GuiBuilder>(context);
    }

    std::shared_ptr<platform::texture::Texture> region(const std::string& name) {
        return textures.textures->getTextureInAtlas(name);
    }

    // Builds layout text into a new container on the stage.
    core::ui::guiSystem::ControlDictionary build(const std::string& xml, float scale = 1,
                                                 std::vector<std::string>* problems = nullptr,
                                                 std::shared_ptr<platform::scene::Sprite>* into = nullptr) {
        pugi::xml_document doc;
        std::string error;
        // ASSERT macros work only in functions that return void, so a parse error is recorded here
        // and the build carries on.
        if (!core::ui::guiSystem::GuiLayout::parse(xml, "test.xml", doc, &error)) ADD_FAILURE() << error;
        auto parent = std::make_shared<platform::scene::Sprite>();
        // Being on the stage allows bounds to be asked for in stage coordinates.
        stage->addChild(parent);
        if (into) *into = parent;
        return builder->buildUI(doc, *parent, scale, "test.xml", problems);
    }
};

// A layout document around the given elements.
inline std::string layout(const std::string& elements) {
    // Several elements can be passed joined together; they become siblings in that order.
    return "<ui><menu id=\"0\"><menudata width=\"0\" height=\"0\" cameraW=\"0\" cameraH=\"0\">" + elements +
           "</menudata></menu></ui>";
}

}  // namespace gui_test
