#pragma once
#include <memory>
#include <string>
#include <vector>

#include "support/ModelKit.h"
#include "support/RecordingEffectsManager.h"
#include "support/RecordingFueController.h"
#include "support/RecordingSoundManager.h"
#include "support/ScriptedRandom.h"
#include "zintaro/game/settings/levels/LevelFile.h"
#include "zintaro/gameplay/board/Board.h"

namespace testsupport {

// The player has a move: a group of two, or a free powerup tile, which fires alone.
bool hasMove(zintaro::gameplay::board::Board& board);

// One level on a real board over the real frame services, with a scripted
// rule stream, recording sound/effects/tutorial doubles and a log of the
// board's own and the bus's level events, each as its type text.
struct PlayRig {
    ScriptedRandom rnd{{}, 0.0};
    RulesRandomScope scope{rnd};
    ModelKit kit;
    RecordingSoundManager sounds;
    RecordingEffectsManager effects;
    EffectsManagerScope effectsScope{effects};
    std::vector<std::string> log;
    FueControllerScope fue{&log};
    zintaro::game::settings::levels::LevelFile::Result file;
    std::unique_ptr<zintaro::gameplay::board::Board> board;
    int ticks = 0;

    // `level` is the inside of one level element: layout, colours, goal, moves.
    explicit PlayRig(const std::string& level);
    ~PlayRig();
    // A level element text: layout lines joined by '\n', slots of weight 1, and extra elements.
    static std::string level(const std::string& layout, int slots, const std::string& extra = "");

    zintaro::gameplay::board::tiles::Tile* at(int c, int r) { return board->grid().getTileAt(c, r); }
    void tick(int n = 1);
    // Ticks until the board is at rest (and at least once); returns the ticks run.
    int runToRest(int limit = 600);
    void tap(int c, int r) { board->onTileClicked(at(c, r)); }
    int count(const std::string& type) const;
    int indexOf(const std::string& type, int from = 0) const;
};

}  // namespace testsupport
