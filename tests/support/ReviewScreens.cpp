#include "support/ReviewScreens.h"

#include <optional>

#include "core/storage/StorageManagerLocalStore.h"
#include "platform/data/Value.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Script.h"
#include "support/BootRig.h"
#include "support/ShellRig.h"

namespace testsupport {

namespace {

namespace fs = std::filesystem;
using platform::data::Value;

constexpr int LEVELS = 30;
constexpr int WON_17 = 16, WON_18 = 17, REGULAR_END = 18, LOSS = 19, OBSTACLES = 20;  // indices
constexpr double MINUTE = 60 * 1000;

// One level of a 4 x 4 board, one move. Won levels: four colours in blocks, a score of 1 to
// reach. The lost level: one colour (every tap is a move), a score no move reaches.
std::string smallLevel(int index, bool won, bool regularEnd) {
    const std::string colours = won ? "<Color_0><_nWeight>1</_nWeight></Color_0><Color_1><_nWeight>1</_nWeight></Color_1>"
                                      "<Color_2><_nWeight>1</_nWeight></Color_2><Color_3><_nWeight>1</_nWeight></Color_3>"
                                    : "<Color_0><_nWeight>1</_nWeight></Color_0>";
    return "<Level><_sKey>" + std::to_string(index + 1) + "</_sKey><_nMovesAllowed>1</_nMovesAllowed>" +
           "<_gLayout type=\"GridArray\">\n" + (won ? "0011\n0011\n2233\n2233" : "0000\n0000\n0000\n0000") +
           "\n</_gLayout>" + colours + "<GoalCriteria><_nScore>" + (won ? "1" : "99999") +
           "</_nScore></GoalCriteria>"
           "<StarThresholds><ST_1>1</ST_1><ST_2>2</ST_2><ST_3>3</ST_3></StarThresholds>" +
           (regularEnd ? "<_bIsRegularLevelsEnd>true</_bIsRegularLevelsEnd>" : "") + "</Level>\n";
}

// Masks on a board with glass beneath: the banner's "Clear everything!" with two icons.
std::string obstacleLevel(int index) {
    return "<Level><_sKey>" + std::to_string(index + 1) +
           "</_sKey><_nMovesAllowed>20</_nMovesAllowed><_gLayout type=\"GridArray\">\n"
           "......\n.b..b.\n......\n......\n.b..b.\n......\n</_gLayout>"
           "<_gGlassSpaces type=\"GridArray\">\n......\n......\n..ss..\n..ss..\n......\n......\n</_gGlassSpaces>"
           "<Color_0><_nWeight>1</_nWeight></Color_0><Color_1><_nWeight>1</_nWeight></Color_1>"
           "<Color_2><_nWeight>1</_nWeight></Color_2>"
           "<GoalCriteria><_nDoClearBaddies>1</_nDoClearBaddies><_nDoClearGlass>1</_nDoClearGlass></GoalCriteria>"
           "<StarThresholds><ST_1>100</ST_1><ST_2>200</ST_2><ST_3>300</ST_3></StarThresholds></Level>\n";
}

// The first `won` levels won with one, two and three stars in turn; the purse; when the lives
// are full again (none left until then), if given.
std::function<void(const fs::path&)> prepared(int won, int coins, std::optional<double> livesFullInMs = {}) {
    return [=](const fs::path& data) {
        fs::create_directories(data);
        core::storage::StorageManagerLocalStore store(std::string("zintaroSO"), std::string("/"), data);
        for (int i = 0; i < won; ++i) store.saveData("highScore_level" + std::to_string(i), double(i % 3 + 1));
        Value pd = Value::map({{"numCurrency", coins}});
        if (livesFullInMs) pd["timestampWhenLivesFull"] = double(platform::runtime::wallClock().nowEpochMs()) + *livesFullInMs;
        store.saveData("dataAccessor", Value::map({{"pd", pd}}).dump());
    };
}

}  // namespace

std::vector<std::string> ReviewRun::screens() const {
    std::vector<std::string> out;
    const auto parsed = platform::runtime::Script::parse(script, name);
    for (const auto& step : parsed.steps())
        if (step.kind == platform::runtime::ScriptStep::Kind::Screenshot) out.push_back(step.name);
    return out;
}

const std::vector<ReviewSize>& ReviewScreens::sizes() {
    static const std::vector<ReviewSize> list = {{480, 740}, {1080, 1920}, {600, 800}, {800, 600}};
    return list;
}

// The boot screen is gone 8.2 s after the game object (0.2 s into a run); it takes no touches, so
// the runs that picture nothing before a level tap Play under it. Level select is up at once
// after Play (its free-coins button, once an ad is ready, after the coin shop closes), a
// level about a second after its tile; the goal banner has slid in 3 s after
// the tile and is gone 0.9 s after its tap; a won level's end panel has its stars 6.3 s after the
// winning tap, and on level 18 the rate popup is up 7 s after it. Each run is short enough
// for its test's time limit at 1080 x 1920 on a software renderer.
const std::vector<ReviewRun>& ReviewScreens::runs() {
    static const std::vector<ReviewRun> list = {
        {"shell", prepared(21, 12590),
         "9000 screenshot title\n"
         "9100 tap playButton\n"
         "10600 tap coinsDisplay\n"
         "11500 screenshot coinshop\n"
         "11600 tap closeBtn\n"
         "12600 screenshot levelselect\n"
         "12700 tap level21\n"
         "15500 screenshot goalbanner\n"
         "15700 tap GoalPanel\n"
         "17100 screenshot level\n"
         "17200 tap pauseButton\n"
         "18100 screenshot pause\n"
         "18200 tap resumeBtn\n"
         "19000 quit\n"},
        {"won", prepared(WON_17, 500),
         "1000 tap playButton\n"
         "2600 tap level17\n"
         "5600 tap GoalPanel\n"
         "6500 cell 0 0\n"
         "13200 screenshot endpanel-won\n"
         "13300 quit\n"},
        {"rate", prepared(WON_18, 500),
         "1000 tap playButton\n"
         "2600 tap level18\n"
         "5600 tap GoalPanel\n"
         "6500 cell 0 0\n"
         "13700 screenshot rate\n"
         "13800 tap rateButton\n"
         "14500 quit\n"},
        {"completed", prepared(REGULAR_END, 500),
         "1000 tap playButton\n"
         "2600 tap level19\n"
         "5600 tap GoalPanel\n"
         "6500 cell 0 0\n"
         "13500 tap nextBtn\n"
         "14800 screenshot gamecompleted\n"
         "14900 quit\n"},
        {"failed", prepared(LOSS, 50),
         "1000 tap playButton\n"
         "2600 tap level20\n"
         "5600 tap GoalPanel\n"
         "6500 cell 0 0\n"
         "9500 screenshot endpanel-failed\n"
         "9600 tap doneButton\n"
         "10500 screenshot explain\n"
         "10600 tap ExplainGiftIconPopup\n"
         "12000 screenshot endpanel-declined\n"
         "12100 quit\n"},
        {"nolives", prepared(11, 250, 99 * MINUTE),
         "9000 tap playButton\n"
         "10600 tap level12\n"
         "11500 screenshot lives\n"
         "11600 quit\n"},
    };
    return list;
}

std::string ReviewScreens::levelFile() {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data><Levels>\n";
    for (int i = 0; i < LEVELS; ++i)
        text += i == OBSTACLES ? obstacleLevel(i) : smallLevel(i, i != LOSS, i == REGULAR_END);
    return text + "</Levels></data>\n";
}

const fs::path& ReviewScreens::package() {
    static const OverlayPackage overlay({{"assets/config/levels.xml", levelFile()}}, "zintaro-review-package");
    return overlay.path();
}

bool ReviewScreens::play(ShellRig& rig, const std::string& script,
                         const std::function<void(const std::string& screen)>& onScreen, std::string& error) {
    using Kind = platform::runtime::ScriptStep::Kind;
    using Answer = platform::runtime::BoardCells::Answer;
    using Phase = platform::runtime::TouchPhase;
    const auto parsed = platform::runtime::Script::parse(script, "review script");
    if (parsed.empty()) return true;
    auto& clock = rig.boot().clock();
    auto& stage = rig.boot().stage();
    const int64_t start = clock.nowMs();
    const int64_t giveUp = start + parsed.steps().back().atMs + 20000;
    for (const auto& step : parsed.steps()) {
        while (clock.nowMs() - start < step.atMs) rig.frame();
        switch (step.kind) {
            case Kind::Down: stage.onTouch(Phase::Began, step.x, step.y); break;
            case Kind::Move: stage.onTouch(Phase::Moved, step.x, step.y); break;
            case Kind::Up: stage.onTouch(Phase::Ended, step.x, step.y); break;
            case Kind::Hover: stage.onTouch(Phase::Hover, step.x, step.y); break;
            case Kind::Key:
                stage.onKey(true, step.code);
                stage.onKey(false, step.code);
                break;
            case Kind::KeyDown: stage.onKey(true, step.code); break;
            case Kind::KeyUp: stage.onKey(false, step.code); break;
            case Kind::Screenshot: onScreen(step.name); break;
            case Kind::Tap:
                if (!rig.tap(step.name)) {
                    error = "line " + std::to_string(step.line) + ": nothing visible and touchable is named " + step.name;
                    return false;
                }
                break;
            case Kind::Cell: {
                float x = 0, y = 0;
                Answer answer;
                while ((answer = stage.locateCell(step.col, step.row, x, y)) != Answer::Ready) {
                    if (answer == Answer::OutOfBoard || clock.nowMs() > giveUp) {
                        error = "line " + std::to_string(step.line) + ": the board never took cell " +
                                std::to_string(step.col) + " " + std::to_string(step.row);
                        return false;
                    }
                    rig.frame();
                }
                rig.tapAt(x, y);
                break;
            }
            case Kind::Quit: return true;
        }
    }
    return true;
}

}  // namespace testsupport
