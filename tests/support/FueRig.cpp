/*
 * Sets up what a tutorial view needs and records what the view asks of the board. The constructor
 * loads the layout and both string tables, then hangs a scaled overlay in the board's content
 * layer; show() puts a view there and connects it to the recording board view. From then on the
 * test drives it with touches, resizes and the clock. The tween juggler is shared by the whole
 * process, so it is emptied at both ends of the rig's life.
 */
#include "support/FueRig.h"

#include <stdexcept>

#include "core/localization/LocalizationManager.h"
#include "support/TempDir.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"
#include "zintaro/gameplay/view/fue/FueInstructionBaseView.h"

namespace testsupport {

using zintaro::gameplay::board::utils::GameProperties;

// The mark is read only when a step is recorded or finish() is called, so changes in between go
// unseen. An empty mark is remembered but not listed: "text", then "", then "text" lists "text"
// twice if each was read.
void RecordingBoardView::note() {
    if (!mark) return;
    std::string now = mark();
    if (now != _lastMark && !now.empty()) steps.push_back(now);
    _lastMark = std::move(now);
}

void RecordingBoardView::step(std::string name) {
    note();
    steps.push_back(std::move(name));
}

// The step is noted as "lift 3 3", or "lift 3 3 (no lift)" when lift is false; the returned count
// is `lifted` in both cases.
int RecordingBoardView::forceGroupTileClickContainingTileAt(int col, int row, bool lift) {
    step("lift " + std::to_string(col) + " " + std::to_string(row) + (lift ? "" : " (no lift)"));
    return lifted;
}

int RecordingBoardView::calloutAllBaddies() {
    step("masks up");
    return lifted;
}

int RecordingBoardView::FUE_calloutAndForceClickPotentialPowerupTilesAbleToClearDistantBaddies() {
    step("edge powerups up");
    return lifted;
}

namespace {
const char* LOCALES[] = {"en-US", "de-DE"};
}  // namespace

FueRig::FueRig(int set, const std::string& locale, int width, int height,
               const std::map<std::string, std::optional<std::string>>& texts)
    : hud(set, "", 0, width, height) {
    auto& media = hud.media->media();
    _layouts = std::make_unique<LayoutBuilder>(*hud.media, std::vector<std::string>{"goal.xml"});

    _strings = std::make_unique<core::localization::LocalizationManager>(&hud.v().board().bus(), nullptr, "assets",
                                                                         "en-US,de-DE", "en-US");
    // Both locales are loaded whichever one is chosen, so a test can switch language through
    // strings().
    for (const char* loc : LOCALES) {
        pugi::xml_document doc;
        const std::string path = std::string(ZINTARO_PACKAGE_DIR) + "/assets/data/locale/" + loc + "/strings.xml";
        const std::string text = readFile(path);
        if (!doc.load_string(text.c_str())) throw std::runtime_error(path + ": missing or not XML");
        // Changes go into the parsed document, not the package's file. An unknown id gets a new
        // entry; an id without a value keeps its entry with empty text.
        for (const auto& [id, value] : texts) {
            pugi::xml_node entry = doc.document_element().find_child_by_attribute("String", "id", id.c_str());
            if (!entry) {
                entry = doc.document_element().append_child("String");
                entry.append_attribute("id") = id.c_str();
            }
            entry.text().set(value ? value->c_str() : "");
        }
        _strings->addXMLLanguageData(doc.document_element(), loc);
    }
    _strings->setInitialized(true);
    _strings->setCurrentLanguage(locale);
    // The provider gets a bare pointer; the rig stays the owner of the tables.
    media.realizations().addRealization<core::localization::ILocalizationManager>(_strings.get());

    _overlay = std::make_shared<platform::scene::Sprite>();
    // Art of texture set r is r times as large as the layout: with set 2 the scale is 0.5, so 200
    // texture pixels cover 100 layout units.
    _overlay->setScale(1.0f / float(set));
    hud.v().board().content().addChild(_overlay);
    _boardView = std::make_shared<RecordingBoardView>(&context());
    platform::tween::Juggler::main().purge();
}

// The overlay and the board view go while the stage in `hud` still exists, since `hud` is
// destroyed after this body. Resetting the layouts here also puts them ahead of the string tables,
// which member order would destroy first.
FueRig::~FueRig() {
    if (_overlay) _overlay->removeFromParent(true);
    if (_boardView) _boardView->dispose();
    platform::tween::Juggler::main().purge();
    _layouts.reset();
}

// The view is on the stage before it is initialised, and keeps to the rig's board view and
// context, so the rig must outlive its use.
void FueRig::show(const std::shared_ptr<zintaro::gameplay::view::fue::FueInstructionBaseView>& view) {
    _overlay->addChild(view);
    view->initialize(_boardView.get(), &context());
    view->show();
}

void FueRig::touch(platform::scene::TouchPhase phase, float x, float y) { stage().handleTouch(phase, x, y); }

// Both phases fall at the same point with no clock time between them.
void FueRig::tap(float x, float y) {
    touch(platform::scene::TouchPhase::Began, x, y);
    touch(platform::scene::TouchPhase::Ended, x, y);
}

void FueRig::resize(int width, int height) {
    GameProperties::StageDimensions = {double(width), double(height)};
    GameProperties::updateScaleFactors();
    auto& content = hud.v().board().content();
    // The 480 x 740 layout is fitted whole and centred: a 960 x 740 window gives min(2, 1) = 1 and
    // a left margin of (960 - 480) / 2 = 240.
    const float fit = std::min(float(width) / 480.0f, float(height) / 740.0f);
    content.setScale(fit);
    content.setPosition((float(width) - 480 * fit) / 2, (float(height) - 740 * fit) / 2);
    stage().setSize(float(width), float(height));
}

void FueRig::advance(double seconds) { HudRig::advanceClock(seconds); }

}  // namespace testsupport
