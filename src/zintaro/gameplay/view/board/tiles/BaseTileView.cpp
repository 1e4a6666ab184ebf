/*
 * Finds atlas pictures for the tile views and tears down the body sprite they animate. Derived
 * views build the body themselves; removal goes through removeBody, which dispose also uses before
 * the base disposal.
 */
#include "zintaro/gameplay/view/board/tiles/BaseTileView.h"

#include <set>
#include <string>

#include "core/assets/textureManager/ITextureManager.h"
#include "platform/log/Log.h"
#include "platform/tween/Juggler.h"

namespace zintaro::gameplay::view::board::tiles {

BaseTileView::~BaseTileView() = default;

std::shared_ptr<platform::scene::Image> BaseTileView::regionImage(
    ::core::assets::textureManager::ITextureManager* textures, std::string_view name) {
    auto texture = textures ? textures->getTextureInAtlas(std::string(name)) : nullptr;
    if (!texture) {
        // The set is shared by all views, so a name missing on fifty tiles gives one line, not
        // fifty.
        static std::set<std::string, std::less<>> reported;
        if (reported.insert(std::string(name)).second)
            platform::log::error("views", "no atlas region \"" + std::string(name) + "\": the picture is left out");
        return nullptr;
    }
    return std::make_shared<platform::scene::Image>(texture);
}

void BaseTileView::removeBody() {
    if (!_body) return;
    // Moved out first, so _body is already null while the teardown runs.
    auto body = std::move(_body);
    platform::tween::Juggler::main().killTweensOf(body.get());
    body->removeFromParent();
    body->dispose();
}

void BaseTileView::dispose() {
    if (isDisposed()) return;
    removeBody();
    BaseObjectView::dispose();
}

}  // namespace zintaro::gameplay::view::board::tiles
