/*
 * Builds the row of subgoal views and its header once from the goal, then takes them apart in
 * dispose. The goal and the two managers are held as raw pointers, so the box does not keep them
 * alive.
 */
#include "zintaro/gameplay/view/goals/SubGoalsBox.h"

#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/localization/ILocalizationManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "zintaro/gameplay/board/goals/Goal.h"
#include "zintaro/gameplay/view/goals/subgoals/SubGoalView.h"
#include "zintaro/gameplay/view/gui/HudSpace.h"

namespace zintaro::gameplay::view::goals {

using ::core::ui::components::textfield::QovTextField;
using gui::HudSpace;

SubGoalsBox::~SubGoalsBox() = default;

void SubGoalsBox::initialize(::zintaro::gameplay::board::goals::Goal* goal, ::core::app::IApplicationContext* context) {
    _goal = goal;
    if (context) {
        _tm = context->getRealization<::core::assets::textureManager::ITextureManager>();
        _localizationManager = context->getRealization<::core::localization::ILocalizationManager>();
    }
    _subgoalsLayer = std::make_shared<platform::scene::Sprite>();
    addChild(_subgoalsLayer);
    // A null goal counts as having no subgoals: the row stays empty and the header is created but
    // hidden.
    const size_t n = _goal ? _goal->subgoals().size() : 0;
    for (size_t i = 0; i < n; ++i) {
        auto view = std::make_shared<subgoals::SubGoalView>(_goal->subgoals()[i].get(), _tm);
        // Centres the row on x = 0 in steps of the scaled spacing: three views sit at -1, 0 and 1
        // steps, two at -0.5 and 0.5.
        view->setPosition(float((double(i) - double(n) * 0.5 + 0.5) * HudSpace::mri(SUBGOAL_SPACING)), 0);
        _subgoalsLayer->addChild(view);
        _views.push_back(std::move(view));
    }
    // A missing manager or missing text gives an empty header, not an error.
    std::string header = _localizationManager ? _localizationManager->getString("goalsText").value_or("") : "";
    _headerLabel = std::make_shared<QovTextField>(HudSpace::mri(100), HudSpace::mri(50), header,
                                                  "berlin-sans-demi-small", HudSpace::mri(22));
    _headerLabel->alignPivot("center", "bottom");
    _headerLabel->setPosition(0, HudSpace::mri(-16));
    _headerLabel->setTouchable(false);
    _headerLabel->setVisible(n >= 1);
    addChild(_headerLabel);
}

void SubGoalsBox::dispose() {
    // Makes a second call harmless, as the base dispose is reached only once.
    if (isDisposed()) return;
    _tm = nullptr;
    _goal = nullptr;
    _localizationManager = nullptr;
    // The views go before the layer that holds them, and clearing the list drops the box's own
    // references.
    for (auto& view : _views) view->removeFromParent(true);
    _views.clear();
    if (_subgoalsLayer) _subgoalsLayer->removeFromParent(true);
    if (_headerLabel) _headerLabel->removeFromParent(true);
    _subgoalsLayer.reset();
    _headerLabel.reset();
    Sprite::dispose();
}

}  // namespace zintaro::gameplay::view::goals
