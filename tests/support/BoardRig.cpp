/*
 * Runs one level on a board without a screen and logs what it announces. The constructor parses
 * the level text, connects the listeners and only then builds the level. After that a test moves
 * the board on tick by tick and searches the log by event type and position.
 */
#include "support/BoardRig.h"

#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/collapse/CollapseMechanicsEvent.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/board/tiles/Tile.h"

namespace testsupport {

using zintaro::gameplay::board::events::GameEvent;

bool hasMove(zintaro::gameplay::board::Board& board) {
    const auto found = board.matchRecognizer().groupFinder().getAllMatchableTileGroups(&board.grid());
    if (found.largestGroupSize >= 2) return true;
    // A single powerup does not make a group of two, so the group search above misses it. It
    // counts as a move only when it is matchable and not caged.
    for (const auto& t : board.grid().tiles()) {
        if (t->isPowerup() && t->properties().isMatchable() && !t->properties().isCaged) return true;
    }
    return false;
}

PlayRig::PlayRig(const std::string& level) {
    // The aggregator hangs on a process-wide instance, so a score from an earlier rig would
    // otherwise carry over.
    zintaro::game::settings::DataAccessor::instance().scoreAggregator().reset();
    file = zintaro::game::settings::levels::LevelFile::parse("<d><L>" + level + "</L></d>", "rig.xml");
    if (!file.ok()) throw std::runtime_error(file.error);
    board = std::make_unique<zintaro::gameplay::board::Board>(&kit.fsm, &kit.bus, &sounds);
    kit.registry.addObject(board.get());
    auto record = [this](platform::events::Event& e) { log.push_back(e.type()); };
    for (auto type : {GameEvent::RESHUFFLE_STARTED, GameEvent::NO_POSSIBLE_MOVES, GameEvent::LEVEL_CONTINUE}) {
        board->addEventListener(type, record);
    }
    // These types are heard on the bus, the ones above on the board itself. The explicit
    // string_view gives the braced list a single element type, which the loop needs.
    for (auto type : {GameEvent::LEVELS_COMPLETED_ANIMATION_STARTED, GameEvent::LEVEL_COMPLETED,
                      GameEvent::ADD_MOVES_IN_FIRE_EFFECT,
                      std::string_view(zintaro::gameplay::board::collapse::CollapseMechanicsEvent::MOVEMENT_STEP_COMPLETED)}) {
        kit.bus.addSceneEventListener(type, record);
    }
    // The board gets a bare pointer into file, a member declared before board and so destroyed
    // after it.
    board->createLevel(file.levels[0].get());
}

PlayRig::~PlayRig() {
    kit.registry.removeObject(board.get());
    board->dispose();
}

std::string PlayRig::level(const std::string& layout, int slots, const std::string& extra) {
    std::string colors;
    // With slots at 2 this writes Color_0 and Color_1, each of weight 1.
    for (int i = 0; i < slots; ++i) {
        colors += "<Color_" + std::to_string(i) + "><_nWeight>1</_nWeight></Color_" + std::to_string(i) + ">";
    }
    return "<Level><_gLayout>\n" + layout + "\n</_gLayout>" + colors + extra + "</Level>";
}

void PlayRig::tick(int n) {
    for (int i = 0; i < n; ++i) {
        kit.tick();
        ++ticks;
        for (const auto& t : board->grid().tiles()) t->renderState(nullptr, 1);
    }
}

int PlayRig::runToRest(int limit) {
    int n = 0;
    do {
        // The tick comes before the test, so a move just made gets its first tick. A result equal
        // to limit does not tell whether the board came to rest.
        tick();
        ++n;
    } while (!board->isMoveOver() && n < limit);
    return n;
}

int PlayRig::count(const std::string& type) const {
    int n = 0;
    for (const auto& t : log) n += t == type;
    return n;
}

int PlayRig::indexOf(const std::string& type, int from) const {
    // To find the next occurrence, pass the last index plus one; a start past the end gives -1.
    for (size_t i = size_t(from); i < log.size(); ++i) {
        if (log[i] == type) return int(i);
    }
    return -1;
}

}  // namespace testsupport
