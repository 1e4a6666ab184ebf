#pragma once
#include <memory>

#include "core/panels/Panel.h"

namespace core::panels {

// A panel of the popup layer with a background container beneath its content.
class PopupPanel : public Panel {
public:
    explicit PopupPanel(app::IApplicationContext& context);

    int layer() const override;

protected:
    // Puts the background container at the bottom of the children. It draws
    // nothing into it; the arguments are not applied.
    void drawBackground(int width, int height, float alpha = 0.2f);

    std::shared_ptr<platform::scene::Sprite> _background;
};

}  // namespace core::panels
