// The popups' shared pop-in and pop-out, and the two small message popups,
// on the running app's media (booted in process): the body's path in and out,
// the hand-over to the panel manager, a pop-out that cuts a pop-in short, two
// instances of one name, the gift-icon explanation and the buy-result message.
#include <gtest/gtest.h>

#include "core/panels/panelManager/IPanelManager.h"
#include "core/panels/panelManager/PanelKind.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "core/ui/guiSystem/UIText.h"
#include "platform/scene/TextField.h"
#include "support/PopupRig.h"
#include "zintaro/game/panels/BasePopup.h"
#include "zintaro/game/panels/BuyResultPanel.h"
#include "zintaro/game/panels/ExplainGiftIconPopup.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"

using testsupport::PopupRig;
using zintaro::game::panels::BasePopup;
using zintaro::game::panels::BuyResultPanel;
using zintaro::game::panels::ExplainGiftIconPopup;

namespace {

// A popup with the frame of "goal.xml" and a labelled button-sized box, whose
// pop-in and pop-out the test starts.
class ProbePopup : public BasePopup {
public:
    using BasePopup::BasePopup;
    void hide() { startHideAnimation(); }
    float restX = 0;
    std::shared_ptr<core::ui::components::textfield::QovTextField> label;
    std::shared_ptr<platform::scene::Sprite> box;

protected:
    void assetsLoaded() override {
        BasePopup::assetsLoaded();
        createScrim();
        _back = std::make_shared<platform::scene::Sprite>();
        buildLayout("goal.xml", *_back);
        centreBack();
        restX = _back->x();
        box = std::make_shared<platform::scene::Sprite>();
        auto fill = std::make_shared<platform::scene::Quad>(mri(160), mri(60));
        box->addChild(fill);
        _back->addChild(box);
        label = makeTextForButton(*box, "close");
        _contentLayer->addChild(_back);
        setScale(float(1.0 / zintaro::game::settings::AssetsList::resolutionIndex));
        startShowAnimation();
        onResized();
    }
};

constexpr const char* PROBE = "ProbePopup";

void registerProbe(PopupRig& rig) {
    rig.shell().panels().registerPanel(PROBE, core::panels::panelManager::PanelKind::of<ProbePopup>());
}

}  // namespace

TEST(BasePopupTest, PopsInFromTheRightInsideTheFadeAndDropsOutBeforeTheManagerDisposesIt) {
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    registerProbe(rig);
    rig.open(PROBE);
    auto* popup = rig.newest<ProbePopup>(PROBE);
    ASSERT_NE(popup, nullptr);
    auto* body = popup->back();
    // At the start of the pop-in: transparent, half as wide, 100 units to the right.
    EXPECT_FLOAT_EQ(popup->scrim()->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(body->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(body->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(body->x(), popup->restX + 100);
    EXPECT_FLOAT_EQ(popup->alpha(), 0.0f);
    rig.seconds(0.32);
    EXPECT_FLOAT_EQ(popup->scrim()->alpha(), 0.7f);
    EXPECT_FLOAT_EQ(body->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(body->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(body->x(), popup->restX);
    // The panel's own fade runs 0.5 s around it.
    EXPECT_LT(popup->alpha(), 1.0f);
    rig.seconds(0.2);
    EXPECT_FLOAT_EQ(popup->alpha(), 1.0f);

    // The button label: as large as its box, centred, in the button font, on top.
    ASSERT_NE(popup->label, nullptr);
    EXPECT_EQ(popup->label->text(), "close");
    EXPECT_EQ(popup->label->fontName(), "berlin-sans-demi-white");
    EXPECT_FLOAT_EQ(float(popup->label->fontSize()), float(19.2 * zintaro::game::settings::AssetsList::resolutionIndex));
    EXPECT_FALSE(popup->label->touchable());
    EXPECT_EQ(popup->box->getChildIndex(popup->label.get()), popup->box->numChildren() - 1);
    EXPECT_FLOAT_EQ(popup->label->width(), popup->box->getChildAt(0)->width());

    const float y = body->y();
    popup->hide();
    rig.seconds(0.26);
    EXPECT_FLOAT_EQ(body->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(body->y(), y + 130);
    EXPECT_FLOAT_EQ(body->scaleY(), 0.3f);
    EXPECT_GT(popup->scrim()->alpha(), 0.0f) << "the scrim fades out in 0.3 s";
    rig.seconds(0.05);
    EXPECT_FLOAT_EQ(popup->scrim()->alpha(), 0.0f);
    // Then the manager's 0.5 s fade: about 0.74 s from the pop-out's start to the dispose.
    rig.seconds(0.37);
    EXPECT_EQ(rig.openCount(PROBE), 1u);
    rig.seconds(0.1);
    EXPECT_EQ(rig.openCount(PROBE), 0u);
}

TEST(BasePopupTest, APopOutDuringThePopInStartsFromWhereTheBodyIsAndClosesNormally) {
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    registerProbe(rig);
    rig.open(PROBE);
    auto* popup = rig.newest<ProbePopup>(PROBE);
    auto* body = popup->back();
    rig.seconds(0.1);
    const float alpha = body->alpha(), x = body->x(), scaleX = body->scaleX(), y = body->y();
    ASSERT_GT(alpha, 0.0f);
    ASSERT_NE(scaleX, 1.0f);
    ASSERT_NE(x, popup->restX);
    popup->hide();
    rig.shell().frame();
    // The pop-in stopped where it was: no more sliding or widening, the alpha goes down from there.
    EXPECT_FLOAT_EQ(body->x(), x);
    EXPECT_FLOAT_EQ(body->scaleX(), scaleX);
    rig.seconds(0.15);
    EXPECT_LT(body->alpha(), alpha);
    EXPECT_FLOAT_EQ(body->x(), x);
    rig.seconds(0.11);
    EXPECT_FLOAT_EQ(body->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(body->y(), y + 130);
    rig.seconds(0.55);
    EXPECT_EQ(rig.openCount(PROBE), 0u);
}

TEST(BasePopupTest, TwoOpeningsOfOneNameGiveTwoPopupsTheNewerOnTop) {
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    registerProbe(rig);
    auto first = rig.open(PROBE);
    auto second = rig.open(PROBE);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(rig.openCount(PROBE), 2u);
    auto* a = dynamic_cast<ProbePopup*>(first.get());
    auto* b = dynamic_cast<ProbePopup*>(second.get());
    EXPECT_GT(b->parent()->getChildIndex(b), a->parent()->getChildIndex(a));
    rig.seconds(0.6);
    b->hide();
    rig.seconds(0.8);
    EXPECT_EQ(rig.openCount(PROBE), 1u);
    EXPECT_EQ(rig.newestPanel(PROBE), first.get());
    a->hide();
    rig.seconds(0.8);
    EXPECT_EQ(rig.openCount(PROBE), 0u);
}

TEST(ExplainGiftIconPopupTest, ExplainsTheGiftBesideTheCentreAndATapAnywhereEvenOnTheScrimClosesIt) {
    const struct {
        int width, height;
        bool onScrim;
    } table[] = {{480, 740, true}, {480, 740, false}, {1080, 1920, true}};
    for (const auto& row : table) {
        SCOPED_TRACE(std::to_string(row.width) + (row.onScrim ? " scrim" : " body"));
        PopupRig::Options o;
        o.width = row.width;
        o.height = row.height;
        PopupRig rig(o);
        ASSERT_TRUE(rig.booted());
        const int r = zintaro::game::settings::AssetsList::resolutionIndex;
        rig.clearCalls();
        rig.open("ExplainGiftIconPopup");
        auto* popup = rig.newest<ExplainGiftIconPopup>("ExplainGiftIconPopup");
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(rig.pageViews().size(), 1u);
        EXPECT_EQ(rig.pageViews()[0].rfind("pageView ExplainGiftIconPopup ", 0), 0u) << rig.pageViews()[0];
        auto* body = popup->back();
        // It starts 100 design pixels to the right of where it rests.
        const float start = body->x();
        rig.seconds(0.5);
        EXPECT_FLOAT_EQ(start - body->x(), float(100 * r));
        EXPECT_FLOAT_EQ(popup->scrim()->alpha(), 0.55f);
        // At rest: 60 design pixels right of and 100 above the centre (its background; the
        // callout arrow sticks out to the left).
        platform::scene::DisplayObject* background = nullptr;
        for (int i = 0; i < body->numChildren(); ++i)
            if (body->getChildAt(i)->name() == ExplainGiftIconPopup::BODY) background = body->getChildAt(i);
        ASSERT_NE(background, nullptr);
        const auto at = background->getBounds(body->parent());
        EXPECT_NEAR(at.x + at.width / 2, 240 * r + 60 * r, 0.5);
        EXPECT_NEAR(at.y + at.height / 2, 370 * r - 100 * r, 0.5);
        // Its two texts show at their design size at either texture set.
        int texts = 0;
        for (int i = 0; i < body->numChildren(); ++i)
            if (auto* text = dynamic_cast<core::ui::guiSystem::UIText*>(body->getChildAt(i))) {
                ++texts;
                const auto shown = text->textfield()->getTransformationMatrix(popup->parent());
                EXPECT_NEAR(shown.a, zintaro::gameplay::board::utils::GameProperties::ContentScaleFactor, 1e-4);
            }
        EXPECT_EQ(texts, 2);
        if (row.onScrim) {
            rig.tapAt(3, float(row.height - 3));
        } else {
            const auto b = body->getBounds(&rig.shell().stage());
            rig.tapAt(b.x + b.width / 2, b.y + b.height / 2);
        }
        EXPECT_TRUE(popup->isHiding());
        rig.seconds(0.8);
        EXPECT_EQ(rig.openCount("ExplainGiftIconPopup"), 0u);
    }
}

TEST(BuyResultPanelTest, SaysThePurchaseFailedInDesignUnitsAndATapClosesIt) {
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    rig.open("BuyResultPopup");
    auto* popup = rig.newest<BuyResultPanel>("BuyResultPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->scaleX(), 1.0f);
    EXPECT_EQ(popup->headerText()->text(), "Store");
    EXPECT_EQ(popup->headerText()->fontName(), "berlin-sans-demi-yellow");
    EXPECT_FLOAT_EQ(float(popup->headerText()->fontSize()), 36.0f);
    EXPECT_EQ(popup->messageText()->text(), "Purchase failed!");
    EXPECT_EQ(popup->messageText()->hAlign(), "left");
    EXPECT_FLOAT_EQ(float(popup->messageText()->fontSize()), 20.0f);
    rig.seconds(0.5);
    const auto b = popup->back()->getBounds(popup->back()->parent());
    EXPECT_NEAR(b.x + b.width / 2, 240, 0.5);
    EXPECT_NEAR(b.y + b.height / 2, 370, 0.5);
    rig.tapAt(2, 2);
    EXPECT_TRUE(popup->isHiding());
    rig.seconds(0.8);
    EXPECT_EQ(rig.openCount("BuyResultPopup"), 0u);
}
