/*
 * Builds one dot per page inside a container and reports a touch on a dot as an event carrying its
 * page index. The touch itself leaves the active dot as it is; the picture changes only through
 * setCurrentPage, which compares each dot's stored index.
 */
#include "zintaro/game/panels/levels/PageIndicator.h"

#include "platform/scene/TouchEvent.h"

namespace zintaro::game::panels::levels {

void PageIndicator::initialize(core::assets::textureManager::ITextureManager* textures, int pagesCount, int currentPage) {
    _container = std::make_shared<platform::scene::Sprite>();
    addChild(_container);
    for (int i = 0; i < pagesCount; ++i) {
        auto dot = std::make_shared<PageIndicatorDot>();
        dot->initialize(textures, i == currentPage, i);
        dot->setName("dot" + std::to_string(i));
        dot->setX(float(i) * DOTS_GAP);
        dot->addEventListener(platform::scene::TouchEvent::TOUCH, this, &PageIndicator::onDotTouch);
        _container->addChild(dot);
        _dots.push_back(dot);
    }
    // The row spans pagesCount - 1 gaps, so it moves left by half of that: 5 pages give -4 * 35 /
    // 2 = -70, placing the dots from -70 to 70.
    _container->setX(-float(pagesCount - 1) * DOTS_GAP / 2);
}

void PageIndicator::setCurrentPage(int index) {
    for (auto& dot : _dots) dot->setActive(dot->index() == index);
}

void PageIndicator::onDotTouch(platform::events::Event& event) {
    auto& touch = static_cast<platform::scene::TouchEvent&>(event);
    auto* dot = dynamic_cast<PageIndicatorDot*>(event.currentTarget());
    if (!dot || !touch.getTouch(dot, platform::scene::TouchPhase::Began)) return;
    dispatchEventWith(DOT_ACTIVATE_EVENT_TYPE, false, platform::data::Value::map({{"index", dot->index()}}));
}

void PageIndicator::dispose() {
    // The handlers must come off while _dots still holds the dots, as the list is their only route
    // here.
    for (auto& dot : _dots) dot->removeEventListener(platform::scene::TouchEvent::TOUCH, this, &PageIndicator::onDotTouch);
    _dots.clear();
    Sprite::dispose();
}

}  // namespace zintaro::game::panels::levels
