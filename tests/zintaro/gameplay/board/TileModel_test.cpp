/*
 * Exercises the tile model without any view: motion, delayed hits, the black hole's cycle and
 * glass spaces. Tiles are built on a ModelKit, whose ticks advance movement and pending delays by
 * 33 ms each, and a Recorder logs the events they send. Position checks in the motion tests call
 * renderState after the tick, because x and y are read as last rendered. The black hole and grid
 * tests add a small hand-made grid, and those that draw a direction script the random numbers
 * inside a scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/ModelKit.h"
#include "support/ScriptedRandom.h"
#include "zintaro/gameplay/board/collapse/CollapseMechanicsEvent.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/grid/Grid.h"
#include "zintaro/gameplay/board/tiles/BaddieTile.h"
#include "zintaro/gameplay/board/tiles/BlackHoleTile.h"
#include "zintaro/gameplay/board/tiles/DestructibleTile.h"
#include "zintaro/gameplay/board/tiles/GlassSpace.h"
#include "zintaro/gameplay/board/tiles/MagicGemTile.h"
#include "zintaro/gameplay/board/tiles/TileEvent.h"
#include "zintaro/gameplay/board/tiles/states/MovingState.h"

using namespace zintaro::gameplay::board;
using namespace zintaro::gameplay::board::tiles;
using platform::data::Value;

namespace {
// Bus, state machine factory and properties are set first, so that initialize finds them when it
// places the tile at its cell, for example y = 56 for row 1. The result is also listed in the
// kit's registry. A subclass can overrule the colour and movability given here, as
// DestructibleTile does.
template <class T = Tile>
std::shared_ptr<T> makeTile(testsupport::ModelKit& kit, int col, int row, double diameter = 56, int colorID = 0) {
    auto t = std::make_shared<T>();
    t->setEventBus(&kit.bus);
    t->factoryRealization = &kit.fsm;
    t->properties().colorID = colorID;
    t->properties().setIsMovable(true);
    t->initialize(col, row, diameter);
    return t;
}
// Records every event of the given types on a tile, with its data.
struct Recorder {
    // types[i] and data[i] describe the same event, so a test that clears one list and goes on
    // using indexes must clear the other too.
    std::vector<std::string> types;
    std::vector<Value> data;
    // The listeners capture this, so a recorder must not be copied or moved once it listens, and
    // must outlive the last event sent to it.
    void listen(Tile& t, std::initializer_list<std::string_view> which) {
        for (auto type : which) {
            t.addEventListener(type, [this](platform::events::Event& e) {
                types.push_back(e.type());
                data.push_back(e.data());
            });
        }
    }
    int count(std::string_view t) const {
        int n = 0;
        for (const auto& x : types) n += x == t;
        return n;
    }
};
// Fields not set here keep their defaults: the hit does not come from a powerup and has no delay
// override. With the origin on the tile itself the delay is 0.
DelayDirectDamageParams hitFrom(int col, int row, double perStep = 0.06) {
    DelayDirectDamageParams p;
    p.startingTileOriginX = col;
    p.startingTileOriginY = row;
    p.delayBetweenClearing = perStep;
    return p;
}
}  // namespace

TEST(TileMotion, OneCellFallTrace) {
    testsupport::ModelKit kit;
    auto tile = makeTile(kit, 0, 1);
    tile->setY(0);  // one cell above its cell at 56
    Recorder rec;
    rec.listen(*tile, {TileEvent::VERTICAL_BOUNCE, TileEvent::FINISH_ANIMATING});
    tile->moveVerticallyStart(0, 0);
    // The steps between these values are 0.744 times 1, 3, 6, 10, 15 and 21, so the acceleration
    // itself grows every tick. The next step, 28 * 0.744 = 20.832, would lead to 62.496, so the
    // tile is stopped at its cell, 56.
    const std::vector<double> expected{0, 0.744, 2.976, 7.44, 14.88, 26.04, 41.664, 56};
    std::vector<int> bounceTicks, landingTicks;
    double restY = -1;
    int restTick = -1;
    for (int t = 1; t <= 20; ++t) {
        // Entries from this index on were raised by this tick or its render, which is how the loop
        // dates each event with t.
        size_t before = rec.types.size();
        kit.tick();
        tile->renderState(nullptr, 1);
        for (size_t i = before; i < rec.types.size(); ++i) {
            (rec.types[i] == TileEvent::VERTICAL_BOUNCE ? bounceTicks : landingTicks).push_back(t);
        }
        if (t <= 8) {
            EXPECT_NEAR(tile->y(), expected[size_t(t - 1)], 1e-9) << "tick " << t;
        }
        if (t == 8) {
            EXPECT_NEAR(rec.data[0]["yVel"].asNumber(), -2.6784, 1e-9);
        }
        if (t == 11) {
            EXPECT_NEAR(tile->y(), 50.9648, 1e-4);
        }
        // Landing on tick 8 ends the moving state, although the tile goes on bouncing until tick
        // 15.
        EXPECT_EQ(tile->isInMovingState(), t <= 7) << "tick " << t;
        if (restTick < 0 && !tile->movingState()->isMovingVertically()) {
            restTick = t;
            restY = tile->y();
        }
    }
    EXPECT_EQ(bounceTicks, (std::vector<int>{8, 14}));
    EXPECT_EQ(landingTicks, (std::vector<int>{8}));
    // Entry 0 is the first bounce and entry 1 the landing of the same tick, so the second bounce
    // is entry 2.
    EXPECT_NEAR(rec.data[2]["yVel"].asNumber(), -0.7786, 1e-4);
    EXPECT_EQ(restTick, 15);
    // The tile does not come to rest exactly on its cell: it takes one last upward step at the
    // second bounce's speed, 56 - 0.7786 = 55.2214, and stops there.
    EXPECT_NEAR(restY, 55.2214, 1e-4);
    EXPECT_FALSE(tile->movingState()->isActive());  // the render after rest deactivated it
}

TEST(TileMotion, BounceCapAndMoveStartArguments) {
    testsupport::ModelKit kit;
    auto tile = makeTile(kit, 0, 2);
    tile->setY(0);
    // The arguments are the starting speed and acceleration. Two steps of about 60 overshoot the
    // cell at 112, and the rebound is held to 6 upwards however fast the fall was.
    tile->moveVerticallyStart(60, 0);
    kit.tick();
    kit.tick();  // y passes 112 on the second step
    EXPECT_DOUBLE_EQ(tile->movingState()->yVel(), -6);
    auto other = makeTile(kit, 1, 1);
    other->doALittleHop();
    // With -1 as the speed, the acceleration argument is ignored as well: 5 is passed, but the
    // hop's 1 remains.
    other->moveVerticallyStart(-1, 5);  // -1 keeps the hop's speeds
    EXPECT_DOUBLE_EQ(other->movingState()->yVel(), -1.5);
    EXPECT_DOUBLE_EQ(other->movingState()->yVelAcceleration(), 1);
    EXPECT_TRUE(other->getMovingDetails().isSet);
    auto quiet = makeTile(kit, 2, 2);
    EXPECT_FALSE(quiet->getMovingDetails().isSet);
    EXPECT_FALSE(quiet->isInMovingState());
}

// The tile already stands in its column, so there is no distance to cover. All three events must
// still arrive, in this order, or a listener waiting for the end of the slide would wait forever.
TEST(TileMotion, SidewaysMoveOfZeroEndsOnItsFirstStep) {
    testsupport::ModelKit kit;
    auto tile = makeTile(kit, 3, 3);
    Recorder rec;
    rec.listen(*tile, {TileEvent::BEGIN_MOVE_HORIZONTALLY, TileEvent::FINISH_TILE_ROTATION, TileEvent::FINISH_ANIMATING});
    tile->moveHorizontallyStart();
    EXPECT_DOUBLE_EQ(rec.data[0]["rotation"].asNumber(), 1.5707963267948966);
    kit.tick();
    EXPECT_EQ(rec.types, (std::vector<std::string>{"beginMovingHorizontallyToNewLocation", "FINISH_TILE_ROTATION", "finishAnimating"}));
}

TEST(TileMotion, SidewaysSlideEasesIntoTheColumn) {
    testsupport::ModelKit kit;
    auto tile = makeTile(kit, 0, 0);
    // Changing the column leaves x at 0, which gives the slide 56 to cover.
    tile->setCol(1);
    Recorder rec;
    rec.listen(*tile, {TileEvent::BEGIN_MOVE_HORIZONTALLY, TileEvent::FINISH_TILE_ROTATION});
    tile->moveHorizontallyStart();
    // A move to the right announces minus a quarter turn (-pi/2), while the move of zero length
    // above announces plus a quarter turn.
    EXPECT_DOUBLE_EQ(rec.data[0]["rotation"].asNumber(), -1.5707963267948966);
    EXPECT_NEAR(tile->movingState()->targetXVel(), 0.29 * 56, 1e-12);
    kit.tick();
    tile->renderState(nullptr, 1);
    // Full speed is 0.29 * 56 = 16.24 per tick, but the first step covers only a third of it,
    // about 5.41.
    EXPECT_NEAR(tile->x(), 0.29 * 56 / 3, 1e-12);
    int ticks = 1;
    // The limit of 50 turns a slide that never finishes into a failed check instead of an endless
    // loop.
    while (rec.count(TileEvent::FINISH_TILE_ROTATION) == 0 && ticks < 50) {
        kit.tick();
        ++ticks;
    }
    // However the eased steps add up, the slide must end on exactly 56 and leave no remainder.
    tile->renderState(nullptr, 1);
    EXPECT_DOUBLE_EQ(tile->x(), 56);
    EXPECT_LT(ticks, 50);
}

// The state's name does not tell whether a tile is moving: once started, the machine stays in
// MovingState even after the motion is over. isInMovingState and the moving state's isActive give
// that answer.
TEST(TileMotion, MachineNeverReturnsToQuiet) {
    testsupport::ModelKit kit;
    auto tile = makeTile(kit, 0, 0);
    EXPECT_EQ(tile->fsm()->getCurrentState()->name(), "QuietState.Name");
    tile->moveVerticallyStart();
    EXPECT_EQ(tile->fsm()->getCurrentState()->name(), "MovingState.Name");
    kit.tick(30);
    tile->renderState(nullptr, 1);
    EXPECT_EQ(tile->fsm()->getCurrentState()->name(), "MovingState.Name");
}

TEST(TileHits, DelayFromManhattanDistanceOrOverride) {
    testsupport::ModelKit kit;
    auto tile = makeTile(kit, 5, 1);
    Recorder rec;
    rec.listen(*tile, {TileEvent::HIDE_POWERUP_ICON, TileEvent::DELAYED_DIRECT_DAMAGE_VISUAL_EFFECTS,
                       TileEvent::ON_PLANNED_DELAYED_DAMAGE_ON_SPACE});
    tile->delayedDirectDamage(hitFrom(3, 4));
    EXPECT_EQ(rec.types, (std::vector<std::string>{"hidePowerupIcon", "delayedDirectDamageVisualEffects",
                                                   "onPlannedDelayedDamageOnSpace"}));
    // The distance from (3, 4) to (5, 1) is 2 columns + 3 rows = 5 steps, and 5 * 0.06 = 0.3 s.
    EXPECT_NEAR(tile->timeUntilTakeDirectDamage(), 0.06 * 5, 1e-15);
    EXPECT_DOUBLE_EQ(rec.data[2]["delay"].asNumber(), 0.06 * 5);
    EXPECT_EQ(rec.data[2]["col"].asInt(), 5);
    auto params = rec.data[2]["params"].as<DelayDirectDamageParams>();
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->startingTileOriginX, 3);

    auto other = makeTile(kit, 5, 1);
    auto p = hitFrom(3, 4);
    // The override replaces the distance product altogether: 0.5 s instead of 0.3 s.
    p.delayValueOverride = 0.5;
    other->delayedDirectDamage(p);
    EXPECT_DOUBLE_EQ(other->timeUntilTakeDirectDamage(), 0.5);
}

TEST(TileHits, PlainTileTakesOneHitWhenPlannedTwice) {
    testsupport::ModelKit kit;
    auto tile = makeTile(kit, 0, 0);
    Recorder rec;
    rec.listen(*tile, {TileEvent::ON_PLANNED_DELAYED_DAMAGE_ON_SPACE, TileEvent::TAKE_DIRECT_DAMAGE});
    tile->delayedDirectDamage(hitFrom(0, 0));
    // The second hit is refused when it is planned, not when it would land: only one planning
    // event goes out, and strength stops at 0 instead of reaching -1.
    tile->delayedDirectDamage(hitFrom(0, 0));
    EXPECT_EQ(rec.count(TileEvent::ON_PLANNED_DELAYED_DAMAGE_ON_SPACE), 1);
    kit.tick();  // delay 0 lands on the next tick
    EXPECT_EQ(rec.count(TileEvent::TAKE_DIRECT_DAMAGE), 1);
    EXPECT_EQ(tile->properties().strength, 0);
    EXPECT_TRUE(tile->didStrengthDecreaseLastTimeITookDamage());
}

TEST(TileHits, WallTakesAtMostOnePendingHit) {
    testsupport::ModelKit kit;
    auto wall = makeTile<DestructibleTile>(kit, 1, 1);
    // Spare strength does not make room for a second pending hit. Two are planned below, yet 3
    // only drops to 2.
    wall->properties().strength = 3;
    EXPECT_FALSE(wall->properties().isMatchable());
    EXPECT_FALSE(wall->properties().isMovable());
    // makeTile asked for colour 0 and a movable tile, but a wall keeps neither.
    EXPECT_EQ(wall->properties().colorID, -1);
    Recorder rec;
    rec.listen(*wall, {TileEvent::ON_PLANNED_DELAYED_DAMAGE_ON_SPACE, TileEvent::UPDATE_BODY, TileEvent::TAKE_DIRECT_DAMAGE});
    wall->delayedDirectDamage(hitFrom(0, 1));
    wall->delayedDirectDamage(hitFrom(0, 1));
    EXPECT_EQ(rec.count(TileEvent::ON_PLANNED_DELAYED_DAMAGE_ON_SPACE), 1);
    kit.tick(2);
    EXPECT_EQ(wall->properties().strength, 2);
    EXPECT_EQ(rec.count(TileEvent::UPDATE_BODY), 1);
    EXPECT_EQ(rec.count(TileEvent::TAKE_DIRECT_DAMAGE), 1);
}

TEST(TileHits, CagedTileIsFreedAndStays) {
    testsupport::ModelKit kit;
    auto tile = makeTile(kit, 0, 0);
    // The cage absorbs the hit: strength stays at 1, so the tile survives and reports no decrease.
    // The damage event is still sent, after the uncaged one.
    tile->cageMe();
    Recorder rec;
    rec.listen(*tile, {TileEvent::UNCAGED, TileEvent::TAKE_DIRECT_DAMAGE});
    tile->delayedDirectDamage(hitFrom(0, 0));
    kit.tick();
    EXPECT_EQ(rec.types, (std::vector<std::string>{"uncaged", "takeDirectDamage"}));
    EXPECT_EQ(tile->properties().strength, 1);
    EXPECT_FALSE(tile->properties().isCaged);
    EXPECT_FALSE(tile->didStrengthDecreaseLastTimeITookDamage());
}

TEST(TileHits, IcedTileAndIcedWallBreakTheirLiana) {
    testsupport::ModelKit kit;
    auto tile = makeTile(kit, 0, 0);
    tile->iceMe(false);
    EXPECT_FALSE(tile->properties().isMatchable());
    EXPECT_FALSE(tile->properties().isMovable());
    // Ice switches off only the current flag. The default stays true, and the tile is matchable
    // again once the ice has broken.
    EXPECT_TRUE(tile->properties().isMatchableDefault());
    tile->delayedDirectDamage(hitFrom(0, 0));
    EXPECT_EQ(tile->properties().strength, 2);  // the view plays no destroy animation
    Recorder rec;
    rec.listen(*tile, {TileEvent::UNICED, TileEvent::TAKE_DIRECT_DAMAGE});
    kit.tick();
    EXPECT_EQ(rec.types, (std::vector<std::string>{"uniced", "takeDirectDamage"}));
    EXPECT_EQ(tile->properties().strength, 1);
    EXPECT_TRUE(tile->properties().isMatchable());

    auto wall = makeTile<DestructibleTile>(kit, 1, 0);
    // Ice replaces the wall's earlier strength instead of adding to it, so one hit leaves 1, not 4
    // or 5.
    wall->properties().strength = 5;
    wall->iceMe();
    wall->delayedDirectDamage(hitFrom(1, 0));
    kit.tick();
    EXPECT_EQ(wall->properties().strength, 1);
    EXPECT_FALSE(wall->properties().isIced);
}

TEST(TileHits, GemsTakeOnlyPowerupHitsAndRefuseCagesAndIce) {
    testsupport::ModelKit kit;
    auto gem = makeTile<MagicGemTile>(kit, 0, 0);
    gem->properties().strength = 2;
    Recorder rec;
    rec.listen(*gem, {TileEvent::HIDE_POWERUP_ICON, TileEvent::TAKE_DIRECT_DAMAGE, TileEvent::CAGED});
    // A plain hit is turned away before any event goes out, so not even the request to hide the
    // powerup icon is sent.
    gem->delayedDirectDamage(hitFrom(0, 0));
    EXPECT_TRUE(rec.types.empty());
    gem->cageMe();
    EXPECT_FALSE(gem->properties().isCaged);
    auto p = hitFrom(0, 0);
    // This flag is what lets the hit through; origin and delay are the same as in the refused one.
    p.isDestroyByPowerup = true;
    gem->delayedDirectDamage(p);
    kit.tick();
    EXPECT_EQ(gem->properties().strength, 1);
    EXPECT_EQ(rec.count(TileEvent::TAKE_DIRECT_DAMAGE), 1);
}

TEST(TileHits, PowerupBitsAndSmallHelpers) {
    testsupport::ModelKit kit;
    // A fresh tile already answers true for type 0. After type 3 is added the stored bits are 3,
    // binary 11, which fits the count of two.
    auto tile = makeTile(kit, 2, 2);
    EXPECT_TRUE(tile->doHavePowerupType(0));
    EXPECT_FALSE(tile->doHavePowerupType(3));
    tile->makeIntoPotentialPowerup(3);
    EXPECT_TRUE(tile->doHavePowerupType(3));
    EXPECT_EQ(tile->getPowerupsCountOnTile(), 2);
    tile->cageMe();
    Recorder rec;
    rec.listen(*tile, {TileEvent::POWERUP_BIT_CHANGED, TileEvent::UNICED, TileEvent::ANIMATE_TO_SMALL_TO_ACTIVATE});
    tile->makeIntoPotentialPowerup(0);  // caged: nothing at all
    EXPECT_EQ(tile->powerupTypeBit(), 3u);
    tile->uniceMe();  // not iced: still sent
    tile->animateAsTileInGroupTooSmallToActivate(0, 1);
    EXPECT_EQ(rec.types, (std::vector<std::string>{"uniced", "animateAsTileInGroupTooSmallToActivate"}));
    EXPECT_NEAR(rec.data[1]["delay"].asNumber(), 0.12, 1e-15);
    // Ids rise by one with each tile created, so this must be read before the next tile is made.
    const int before = tile->unicId();
    auto next = makeTile(kit, 0, 0);
    EXPECT_EQ(next->unicId(), before + 1);
}

TEST(TileHits, DisposedTileRefusesHitsAndLeavesTheRegistry) {
    testsupport::ModelKit kit;
    auto tile = makeTile(kit, 0, 0);
    EXPECT_EQ(kit.registry.objects().size(), 1u);
    Recorder rec;
    rec.listen(*tile, {TileEvent::DISPOSED, TileEvent::ON_PLANNED_DELAYED_DAMAGE_ON_SPACE});
    tile->properties().strength = 0;
    tile->dispose();
    // The shared pointer keeps the disposed object alive, so late calls like this one can still
    // reach it. The hit is dropped without a planning event.
    tile->delayedDirectDamage(hitFrom(0, 0));
    EXPECT_EQ(rec.types, (std::vector<std::string>{"disposed"}));
    EXPECT_TRUE(kit.registry.objects().empty());
    EXPECT_TRUE(tile->destroyed());
    EXPECT_EQ(tile->fsm(), nullptr);
}

TEST(TileHits, SelfActivationAndItsOwnHitFallInOneTick) {
    testsupport::ModelKit kit;
    auto tile = makeTile(kit, 0, 0);
    Recorder rec;
    rec.listen(*tile, {TileEvent::ACTIVATE_SELF, TileEvent::TAKE_DIRECT_DAMAGE});
    // Registered after the recorder, so the activation is logged before the hit it causes. That
    // hit has distance 0 and therefore delay 0; although planned in the middle of a tick, it lands
    // within the same tick.
    tile->addEventListener(TileEvent::ACTIVATE_SELF, [&](platform::events::Event&) { tile->delayedDirectDamage(hitFrom(0, 0)); });
    // One tick makes 33 ms, still short of 50 ms; the second makes 66 ms and fires the activation,
    // once only.
    tile->delayedActivation(0.05, 2);
    kit.tick();
    EXPECT_TRUE(rec.types.empty());
    kit.tick();
    EXPECT_EQ(rec.types, (std::vector<std::string>{"activateSelf", "takeDirectDamage"}));
    kit.tick(3);
    EXPECT_EQ(rec.count(TileEvent::ACTIVATE_SELF), 1);
}

namespace {
// A grid of rows x cols cells filled with coloured tiles (colour 0).
struct SmallBoard {
    testsupport::ModelKit& kit;
    grid::Grid grid;
    std::vector<std::shared_ptr<Tile>> tiles;
    // gridCells is indexed by column first, then by row, so each outer entry is a full column.
    SmallBoard(testsupport::ModelKit& k, int cols, int rows) : kit(k) {
        grid.properties().cols = cols;
        grid.properties().rows = rows;
        grid.properties().tileDiameter = 56;
        for (int c = 0; c < cols; ++c) {
            grid.gridCells().emplace_back();
            for (int r = 0; r < rows; ++r) grid.gridCells().back().push_back(std::make_unique<grid::GridCell>(c, r));
        }
    }
    template <class T = Tile>
    std::shared_ptr<T> put(int col, int row, int colorID = 0) {
        auto t = makeTile<T>(kit, col, row, 56, colorID);
        // The grid is handed a raw pointer; the shared pointer in tiles keeps the tile alive while
        // the board uses it.
        grid.addTile(t.get());
        tiles.push_back(t);
        return t;
    }
    // Occupied cells are skipped, so a test puts its special tile in first and then fills up
    // around it.
    void fill() {
        for (int c = 0; c < grid.properties().cols; ++c)
            for (int r = 0; r < grid.properties().rows; ++r)
                if (!grid.getTileAt(c, r)) put(c, r);
    }
};
}  // namespace

TEST(BlackHole, RunDrawInTheCornerAndWithAnIcedTile) {
    testsupport::ModelKit kit;
    // Each drawRun uses one number: 0.0 picks the first qualifying direction and 0.99 the last. In
    // the corner only right and down exist.
    testsupport::ScriptedRandom rnd({0.0, 0.99, 0.3});
    testsupport::RulesRandomScope scope(rnd);
    SmallBoard b(kit, 8, 8);
    auto hole = std::make_shared<BlackHoleTile>();
    hole->setEventBus(&kit.bus);
    hole->factoryRealization = &kit.fsm;
    // Strength sets the length of the run: 2 means two tiles in a line from the hole.
    hole->properties().strength = 2;
    hole->initialize(0, 0, 56);
    b.grid.addTile(hole.get());
    b.fill();
    auto run = hole->drawRun(&b.grid);
    ASSERT_EQ(run.size(), 2u);
    EXPECT_EQ(run[0], b.grid.getTileAt(1, 0));  // right first, nearest first
    EXPECT_EQ(run[1], b.grid.getTileAt(2, 0));
    run = hole->drawRun(&b.grid);
    EXPECT_EQ(run[0], b.grid.getTileAt(0, 1));  // down
    EXPECT_EQ(run[1], b.grid.getTileAt(0, 2));
    // One iced tile anywhere in a run rules out that whole direction, here the far tile of the run
    // to the right. A number is drawn even though a single direction is left.
    b.grid.getTileAt(2, 0)->iceMe();
    run = hole->drawRun(&b.grid);  // only the downward run qualifies
    EXPECT_EQ(run[0], b.grid.getTileAt(0, 1));
    EXPECT_EQ(rnd.draws(), 3u);
}

// Each normal move advances the hole one state: invisible, inactive (victims marked), active
// (victims stolen), post-active, then invisible again.
TEST(BlackHole, StateCycleMarksStealsAndHides) {
    testsupport::ModelKit kit;
    // With an empty script each draw returns the fallback 0.0, so the first qualifying direction
    // is picked.
    testsupport::ScriptedRandom rnd({}, 0.0);
    testsupport::RulesRandomScope scope(rnd);
    SmallBoard b(kit, 3, 3);
    auto hole = std::make_shared<BlackHoleTile>();
    hole->setEventBus(&kit.bus);
    hole->factoryRealization = &kit.fsm;
    hole->properties().strength = 1;
    hole->initialize(1, 1, 56);
    b.grid.addTile(hole.get());
    b.fill();
    EXPECT_FALSE(hole->properties().isMatchable());
    EXPECT_FALSE(hole->properties().isCageAllowed);
    Recorder rec;
    rec.listen(*hole, {TileEvent::TILE_REQUEST_POST_MOVE_ACTION, TileEvent::TILE_STOLEN, TileEvent::HIDE_BLACK_HOLE,
                       TileEvent::BLACK_HOLE_CHANGED_STATE});
    // Stands in for the board: the hole only asks for its post-move action, and its state advances
    // when onMoveCompleted is called with the grid.
    hole->addEventListener(TileEvent::TILE_REQUEST_POST_MOVE_ACTION, [&](platform::events::Event&) { hole->onMoveCompleted(&b.grid); });
    auto endOfMove = [&](bool powerup) {
        kit.bus.dispatchSceneEventWith(collapse::CollapseMechanicsEvent::MOVEMENT_STEP_COMPLETED,
                                       Value::map({{"isPowerupEffected", powerup}}));
    };
    endOfMove(true);  // a powerup move leaves the state unchanged
    EXPECT_EQ(hole->currentState(), BlackHoleState::INVISIBLE_STATE);
    EXPECT_TRUE(rec.types.empty());

    endOfMove(false);
    EXPECT_EQ(hole->currentState(), BlackHoleState::INACTIVE_STATE);
    // From the centre all directions are open, and the first one leads to the left, ahead of the
    // right-hand run that came first in the corner.
    Tile* left = b.grid.getTileAt(0, 1);
    EXPECT_TRUE(left->triggerEffect());
    ASSERT_EQ(hole->stolenCandidates().size(), 1u);

    // Both lists are emptied so that data[1] below belongs to the second event, TILE_STOLEN.
    rec.types.clear();
    rec.data.clear();
    endOfMove(false);
    EXPECT_EQ(hole->currentState(), BlackHoleState::ACTIVE_STATE);
    EXPECT_EQ(rec.types, (std::vector<std::string>{"TILE_REQUEST_POST_MOVE_ACTION", "TILE_STOLEN", "HIDE_BLACK_HOLE",
                                                   "BLACK_HOLE_CHANGED_STATE"}));
    ASSERT_EQ(rec.data[1].size(), 1u);
    EXPECT_EQ(rec.data[1].at(0).as<Tile>(), left);
    EXPECT_FALSE(left->triggerEffect());  // the old marks are cleared before the steal

    endOfMove(false);
    EXPECT_EQ(hole->currentState(), BlackHoleState::POST_ACTIVE_STATE);
    endOfMove(false);
    EXPECT_EQ(hole->currentState(), BlackHoleState::INVISIBLE_STATE);
    // A hole cannot be worn down by hits: this one is not even queued.
    hole->delayedDirectDamage(hitFrom(1, 1));
    EXPECT_FALSE(hole->isQueuedToTakeDamage());
}

// On a 1 x 1 grid there is nothing to mark or steal. The state must still change on both moves,
// but without a steal or a hide event.
TEST(BlackHole, NoQualifyingRunStillAnnouncesEachStep) {
    testsupport::ModelKit kit;
    SmallBoard b(kit, 1, 1);
    auto hole = std::make_shared<BlackHoleTile>();
    hole->setEventBus(&kit.bus);
    hole->factoryRealization = &kit.fsm;
    hole->initialize(0, 0, 56);
    b.grid.addTile(hole.get());
    Recorder rec;
    rec.listen(*hole, {TileEvent::TILE_STOLEN, TileEvent::HIDE_BLACK_HOLE, TileEvent::BLACK_HOLE_CHANGED_STATE});
    hole->onMoveCompleted(&b.grid);
    hole->onMoveCompleted(&b.grid);
    EXPECT_EQ(rec.types, (std::vector<std::string>{"BLACK_HOLE_CHANGED_STATE", "BLACK_HOLE_CHANGED_STATE"}));
}

TEST(BlackHole, CandidateRemovedBetweenMovesIsForgotten) {
    testsupport::ModelKit kit;
    testsupport::ScriptedRandom rnd({}, 0.0);
    testsupport::RulesRandomScope scope(rnd);
    SmallBoard b(kit, 2, 1);
    auto hole = std::make_shared<BlackHoleTile>();
    hole->setEventBus(&kit.bus);
    hole->factoryRealization = &kit.fsm;
    hole->initialize(0, 0, 56);
    b.grid.addTile(hole.get());
    auto victim = b.put(1, 0);
    hole->onMoveCompleted(&b.grid);
    ASSERT_EQ(hole->stolenCandidates().size(), 1u);
    // The candidate is destroyed and freed before the next move.
    b.grid.removeTile(victim.get());
    victim->dispose();
    // put stored a second owner in this list, so both it and victim must let go before the tile is
    // really freed.
    b.tiles.clear();
    victim.reset();
    EXPECT_TRUE(hole->stolenCandidates().empty());
    hole->onMoveCompleted(&b.grid);  // clearing the marks touches nothing freed
    EXPECT_EQ(hole->currentState(), BlackHoleState::ACTIVE_STATE);
}

TEST(Glass, DelayedHitsAreNeverLost) {
    testsupport::ModelKit kit;
    auto glass = std::make_shared<GlassSpace>();
    glass->setEventBus(&kit.bus);
    glass->setStrength(2);
    glass->initialize();
    int hits = 0;
    glass->addEventListener(events::GameEvent::GLASS_SPACE_TAKE_DAMAGE, [&](platform::events::Event& e) {
        ++hits;
        EXPECT_EQ(e.data()["glassSpace"].as<GlassSpace>(), glass.get());
    });
    glass->delayedDamage(0.3);
    // Unlike a tile, which refuses a second hit while one is pending, glass takes the waiting hit
    // at once, 2 to 1, and then plans the new one.
    glass->delayedDamage(0.5);  // the pending hit lands now
    EXPECT_EQ(glass->strength(), 1);
    // The remaining hit is due at 500 ms; the sixteenth tick brings the time to 528 ms.
    kit.tick(15);  // 495 ms
    EXPECT_EQ(glass->strength(), 1);
    kit.tick();
    EXPECT_EQ(glass->strength(), 0);
    EXPECT_EQ(hits, 2);
}

TEST(Glass, DisposedInsideItsOwnDamageEvent) {
    testsupport::ModelKit kit;
    grid::Grid grid;
    grid.gridCells().emplace_back();
    grid.gridCells().back().push_back(std::make_unique<grid::GridCell>(0, 0));
    auto glass = std::make_shared<GlassSpace>();
    glass->setEventBus(&kit.bus);
    glass->setCol(0);
    glass->setRow(0);
    glass->initialize();
    grid.addHangTile(glass);
    // Takes over ownership when the grid lets go of the glass. Without it the glass would be
    // destroyed while its own damage code is still running.
    std::shared_ptr<BaseHangTile> retired;
    glass->addEventListener(events::GameEvent::GLASS_SPACE_TAKE_DAMAGE, [&](platform::events::Event& e) {
        auto* g = e.data()["glassSpace"].as<GlassSpace>();
        // No strength was set, so the single hit takes it from 0 to -1 and the removal happens
        // inside the event.
        if (g->strength() <= 0) retired = grid.removeHangTile(g);
    });
    // The raw pointer is valid only while the grid, and later retired, holds the glass.
    GlassSpace* raw = glass.get();
    glass.reset();  // the grid's list is the only owner now
    raw->delayedDamage(0);
    kit.tick();
    ASSERT_TRUE(retired);  // kept alive by the caller until the tick is over
    EXPECT_EQ(raw->strength(), -1);
    EXPECT_TRUE(raw->destroyed());
    EXPECT_FALSE(raw->isQueuedToTakeDamage());
    // Removal must clear both the cell's link and the grid's list; a link left in the cell would
    // dangle once retired is released.
    EXPECT_EQ(grid.getGridSpaceAt(0, 0)->hangTile, nullptr);
    EXPECT_TRUE(grid.hangObjects().empty());
    EXPECT_TRUE(kit.registry.objects().empty());
}
