// The level grid on the running app's media (booted in process): tile
// places, zones and looks, pages and the opening page, the recorded highest
// unlocked level, swipes, arrows, dots, and choosing a level.
#include <gtest/gtest.h>

#include <cmath>

#include "core/app/Application.h"
#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "core/ui/guiSystem/UIButton.h"
#include "platform/runtime/IRuntimeClient.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Stage.h"
#include "platform/tween/Juggler.h"
#include "support/ShellRig.h"
#include "zintaro/game/panels/levels/LevelsBox.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/events/GameEvent.h"

using testsupport::ShellRig;
using zintaro::game::panels::levels::LevelSelectButton;
using zintaro::game::panels::levels::LevelsBox;
using zintaro::game::settings::DataAccessor;
using zintaro::gameplay::board::events::GameEvent;
using platform::runtime::TouchPhase;

namespace {

// Dereferences the application context with no null check, so call it only once a ShellRig has
// booted the app. The tests assert booted() before anything here can reach it.
core::app::IApplicationContext& context() { return *core::app::Application::context(); }
core::assets::textureManager::ITextureManager& textures() {
    return *context().getRealization<core::assets::textureManager::ITextureManager>();
}

// Compares what two texture handles show, not the handles themselves: they must share a root
// texture and map the corners (0, 0) and (1, 1) to exactly the same coordinates. If either is null
// the answer is false, even when both are, so a missing image fails an expectation instead of
// matching another missing one.
bool sameRegion(const platform::texture::Texture* a, const platform::texture::Texture* b) {
    if (!a || !b || a->root() != b->root()) return false;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1, p0 = 0, q0 = 0, p1 = 1, q1 = 1;
    a->adjustTexCoords(u0, v0);
    a->adjustTexCoords(u1, v1);
    b->adjustTexCoords(p0, q0);
    b->adjustTexCoords(p1, q1);
    return u0 == p0 && v0 == q0 && u1 == p1 && v1 == q1;
}

bool shows(const platform::texture::Texture* t, const std::string& region) {
    // Held in a local so that the looked-up texture lives until the comparison is done.
    auto r = textures().getTextureInAtlas(region);
    return sameRegion(t, r.get());
}

// Scores that win levels 0 .. n-1 with the given stars (1 -> 150, 2 -> 250,
// 3 -> 350), and no score for the levels after them up to 100.
std::map<int, double> wins(int n, int stars = 1) {
    std::map<int, double> m;
    // Writes the keys 0 to 99 whatever n is: wins(2) gives 150 to levels 0 and 1 and an explicit 0
    // to the other 98. An n above 100 adds nothing.
    for (int i = 0; i < 100; ++i) m[i] = i < n ? 50 + 100.0 * stars : 0;
    return m;
}

// The grid in a screen that hands it every touch, as the level-select screen does.
struct Grid {
    // Refers to the rig without owning it, so declare it after the rig and let it go first. Its
    // listeners capture `this`, so a Grid must stay where it was built and not be copied.
    ShellRig& rig;
    std::shared_ptr<platform::scene::Sprite> screen = std::make_shared<platform::scene::Sprite>();
    std::shared_ptr<LevelsBox> box;
    // A reference to the list that the rig's hear() returns, whereas `clicked` below belongs to
    // the Grid. Comparing the two tells a tile's click from a level really being chosen.
    std::vector<platform::data::Value>& selected;
    std::vector<int> clicked;

    explicit Grid(ShellRig& r) : rig(r), selected(r.hear(GameEvent::LEVEL_SELECTED)) {
        // A nearly transparent surface over the whole 480 x 740 design area. The lowest row of
        // tiles ends at 569 + 37.5 = 606.5, so the swipes at y = 700 need something of the screen
        // under them.
        auto hit = std::make_shared<platform::scene::Quad>(480, 740, 0x000000);
        hit->setAlpha(0.01f);
        screen->addChild(hit);
        box = std::make_shared<LevelsBox>(context());
        box->initialize();
        screen->addChild(box);
        screen->addEventListener("touch", [this](platform::events::Event& e) { box->onTouch(e, screen.get()); });
        // The tiles exist only after initialize(), so this loop has to follow it.
        for (auto& tile : box->tiles())
            tile->addEventListener(GameEvent::LEVEL_SELECT_BUTTON_CLICKED,
                                   [this](platform::events::Event& e) { clicked.push_back(int(e.data()["levelNum"].asInt())); });
        rig.stage().addChild(screen);
        // Lets a slide from the opening end first, so that a test starts from pages at rest.
        settle();
    }
    // Takes the grid off the stage again. Tests that build a Grid for each table row on one rig
    // depend on this: otherwise the earlier grid would still lie on the stage with listeners
    // pointing at a dead Grid.
    ~Grid() {
        box->dispose();
        screen->removeFromParent();
        screen->dispose();
    }
    void touch(TouchPhase phase, float x, float y) { rig.boot().stage().onTouch(phase, x, y); }
    // Frames until no page slides (at most 2 s).
    void settle() {
        // The limit of 120 frames makes a slide that does not end show up as a failed expectation,
        // not as a hanging test. One more frame runs afterwards, even if nothing was sliding.
        for (int i = 0; i < 120 && box->isTurning(); ++i) rig.frame();
        rig.frame();
    }
    // A press at `from`, moves through `moves` (x positions), a release at the last one.
    void swipe(float from, const std::vector<float>& moves, float y = 700) {
        // No frame runs between the touches, so the outcome depends on the positions alone. With
        // no moves this is a plain press and release at `from`.
        touch(TouchPhase::Began, from, y);
        for (float x : moves) touch(TouchPhase::Moved, x, y);
        touch(TouchPhase::Ended, moves.empty() ? from : moves.back(), y);
    }
    std::vector<float> pageXs() const {
        std::vector<float> xs;
        for (auto& p : box->pages()) xs.push_back(p->x());
        return xs;
    }
};

// Moves from x0 by `step` until the total travel is `travel`, then one last move of `last`.
std::vector<float> path(float x0, float travel, float step, float last) {
    std::vector<float> xs;
    float x = x0;
    const float dir = travel < 0 ? -1 : 1;
    // The 0.01 absorbs rounding in the sums, which could otherwise let the loop take one step too
    // many.
    while (std::fabs(x + dir * std::fabs(last) - x0) < std::fabs(travel) - 0.01f) {
        x += dir * std::fabs(step);
        xs.push_back(x);
    }
    xs.push_back(x0 + travel);
    return xs;
}

}  // namespace

// The centres are checked twice: first through the static functions, which need no running app,
// then on the tiles of a real grid. The table follows four columns 82 apart, x = 117 + 82 * (i %
// 4) and y = 159 + 82 * (i / 4). Tile 14 is in column 2 and row 3, so 281 and 405.
TEST(LevelsBox, TileCentresFollowTheGrid) {
    EXPECT_EQ(LevelsBox::tileSide(), 75);
    const struct {
        int i;
        float x, y;
    } table[] = {{0, 117, 159}, {1, 199, 159}, {2, 281, 159}, {3, 363, 159}, {4, 117, 241},
                 {9, 199, 323}, {14, 281, 405}, {19, 363, 487}, {20, 117, 569}, {23, 363, 569}};
    for (const auto& row : table) {
        EXPECT_EQ(LevelsBox::tileCentreX(row.i), row.x) << row.i;
        EXPECT_EQ(LevelsBox::tileCentreY(row.i), row.y) << row.i;
    }
    ShellRig rig;
    ASSERT_TRUE(rig.booted());
    // 48 levels fill two pages of 24, so the index page * 24 + i is valid up to 47, the last tile
    // in the table on page 1.
    rig.useCatalogue(48);
    Grid grid(rig);
    for (const auto& row : table) {
        for (int page : {0, 1}) {
            auto& tile = grid.box->tiles()[size_t(page * 24 + row.i)];
            // Tile positions are relative to their page, so both pages expect the same numbers
            // wherever the pages themselves stand.
            EXPECT_EQ(tile->x(), row.x) << row.i;
            EXPECT_EQ(tile->y(), row.y) << row.i;
            EXPECT_EQ(tile->parent(), grid.box->pages()[size_t(page)].get());
        }
    }
}

TEST(LevelsBox, ZonesAcrossTheirBordersUnlockedAndLocked) {
    ShellRig rig;
    ASSERT_TRUE(rig.booted());
    // The rows pair the last number of one zone with the first of the next, so a border that is
    // off by one fails. Numbers are the displayed ones; the level index is one less, so displayed
    // 10 is level 9 and expects "levelButton1".
    const struct {
        int displayed;
        const char* zone;
    } table[] = {{1, "0"}, {9, "0"}, {10, "1"}, {36, "1"}, {37, "2"}, {76, "2"}, {77, "3"}, {120, "3"}, {121, "4"}, {200, "4"}};
    for (const auto& row : table) {
        for (bool unlocked : {true, false}) {
            zintaro::game::settings::levels::LevelInfo info;
            info.num = row.displayed - 1;
            info.isPlayableLevel = unlocked;
            // The tile is built on its own, without a LevelsBox, so its look depends only on the
            // LevelInfo given to initialize().
            LevelSelectButton tile(&textures(), nullptr);
            tile.initialize(info, 75, 75);
            ASSERT_NE(tile.button(), nullptr);
            EXPECT_EQ(tile.button()->name(), "level" + std::to_string(row.displayed));
            if (unlocked) {
                EXPECT_TRUE(shows(tile.button()->upState().get(), std::string("levelButton") + row.zone)) << row.displayed;
                EXPECT_TRUE(shows(tile.button()->downState().get(), std::string("levelButton") + row.zone + "_over"));
                ASSERT_NE(tile.numberText(), nullptr);
                EXPECT_EQ(tile.numberText()->text(), std::to_string(row.displayed));
                EXPECT_EQ(tile.lock(), nullptr);
            } else {
                EXPECT_TRUE(shows(tile.button()->upState().get(), "levelButtonLocked_back")) << row.displayed;
                EXPECT_EQ(tile.button()->downState(), nullptr);
                EXPECT_EQ(tile.button()->scaleWhenDown(), 1) << "no press feedback";
                ASSERT_NE(tile.lock(), nullptr);
                EXPECT_TRUE(shows(tile.lock()->texture().get(), std::string("levelButtonLocked_lock") + row.zone));
                EXPECT_EQ(tile.numberText(), nullptr) << "a locked tile shows no number";
            }
            // Measured in the tile's own coordinates: a width of 75 around the origin starts at
            // -75 / 2 = -37.5.
            auto bounds = tile.button()->getBounds(&tile);
            EXPECT_NEAR(bounds.width, 75, 0.01);
            EXPECT_NEAR(bounds.x, -37.5, 0.01) << "centred on the tile";
        }
    }
}

TEST(LevelsBox, StarsAndTheNumbersFont) {
    ShellRig rig;
    ASSERT_TRUE(rig.booted());
    // The star images are listed from left to right, the big one second. Only three stars change
    // the number's font to the yellow one.
    const struct {
        uint32_t stars;
        std::vector<const char*> images;
        const char* font;
    } table[] = {{0, {}, "level-numbers-white"},
                 {1, {"star_small"}, "level-numbers-white"},
                 {2, {"star_small", "star_big"}, "level-numbers-white"},
                 {3, {"star_small", "star_big", "star_small"}, "level-numbers-yellow"}};
    for (const auto& row : table) {
        zintaro::game::settings::levels::LevelInfo info;
        info.num = 4;
        info.isPlayableLevel = true;
        info.starsCount = row.stars;
        LevelSelectButton tile(&textures(), nullptr);
        tile.initialize(info, 75, 75);
        EXPECT_EQ(tile.numberText()->fontName(), row.font) << row.stars;
        ASSERT_EQ(tile.stars().size(), row.images.size()) << row.stars;
        for (size_t k = 0; k < row.images.size(); ++k) {
            EXPECT_TRUE(shows(tile.stars()[k]->texture().get(), row.images[k])) << row.stars << " star " << k;
            EXPECT_FALSE(tile.stars()[k]->touchable());
        }
        if (row.stars >= 1) EXPECT_NEAR(tile.stars()[0]->x(), -0.238 * 75, 0.01) << "the first star is the left one";
        // Rearranged, (y1 + h1 / 2) - (y0 + h0 / 2) = 5, so with y as the top edge the middle of
        // the second star lies 5 below that of the first. If the big star were 8 taller, its y
        // would be 5 - 4 = 1 more.
        if (row.stars >= 2) EXPECT_NEAR(tile.stars()[1]->y() - tile.stars()[0]->y(), 5 - (tile.stars()[1]->height() - tile.stars()[0]->height()) / 2, 0.01);
    }
}

TEST(LevelsBox, PagesTheOpeningPageAndTheHighestUnlockedLevel) {
    // Pages are the levels divided by 24, rounded up, and the opening page is the one that holds
    // the highest unlocked level. 73 levels with 72 won make 4 pages with one tile on the last;
    // level 72 is the highest, and 72 / 24 = 3 is the opening page. The rows with 23 and 24 wins
    // sit on either side of a page border.
    const struct {
        int levels, won;
        int pages, lastPageTiles, opening, highest;
        bool left, right;
    } table[] = {
        {25, 0, 2, 1, 0, 0, false, true},   {48, 0, 2, 24, 0, 0, false, true},  {25, 24, 2, 1, 1, 24, true, false},
        {48, 23, 2, 24, 0, 23, false, true}, {48, 30, 2, 24, 1, 30, true, false}, {20, 5, 1, 20, 0, 5, false, false},
        {73, 72, 4, 1, 3, 72, true, false},
    };
    ShellRig rig;
    ASSERT_TRUE(rig.booted());
    for (const auto& row : table) {
        // Starts from a value that no row expects, so the check below passes only if setting up
        // the row replaced the record, here by a lower number.
        DataAccessor::instance().playerData()->setHighestLevelCompleted(99);
        rig.useCatalogue(row.levels, wins(row.won));
        Grid grid(rig);
        const std::string name = std::to_string(row.levels) + " levels, " + std::to_string(row.won) + " won";
        ASSERT_EQ(grid.box->pagesCount(), row.pages) << name;
        EXPECT_EQ(grid.box->pages().back()->numChildren(), row.lastPageTiles) << name;
        EXPECT_EQ(grid.box->currentPage(), row.opening) << name;
        EXPECT_EQ(DataAccessor::instance().playerData()->highestLevelCompleted(), row.highest) << name;
        EXPECT_EQ(grid.box->arrowLeft()->visible(), row.left) << name;
        EXPECT_EQ(grid.box->arrowRight()->visible(), row.right) << name;
        for (int p = 0; p < row.pages; ++p) {
            // Pages stand side by side, 480 apart, with the open one at 0. With page 3 of 4 open
            // they are at -1440, -960, -480 and 0.
            EXPECT_EQ(grid.box->pages()[size_t(p)]->x(), float(p - row.opening) * 480) << name;
            EXPECT_EQ(grid.box->pageIndicator()->dots()[size_t(p)]->active(), p == row.opening) << name;
        }
    }
}

TEST(LevelsBox, SwipesTurnPagesByDistanceOrFlick) {
    // Distance counts from where the drag starts, not from the press. A slow drag of 150 px
    // springs back and one of 210 px turns the page, while 150 px is enough when the last move is
    // a flick of 13 px. A turn beyond the first or last page leaves the page as it was.
    const struct {
        const char* name;
        int startPage;
        float from;
        std::vector<float> moves;
        int page;
    } table[] = {
        // A move past 6 px starts the drag at 393; 150 px more, the last two samples 13 apart.
        {"150 px left with a 13 px flick", 0, 400, [] { auto p = path(393, -137, 1, 0); p.insert(p.begin(), 393); p.push_back(243); return p; }(), 1},
        {"the same drag ended slowly", 0, 400, [] { auto p = path(393, -150, 1, 1); p.insert(p.begin(), 393); return p; }(), 0},
        {"a slow drag of 210 px", 0, 400, [] { auto p = path(393, -210, 1, 1); p.insert(p.begin(), 393); return p; }(), 1},
        {"150 px right with a flick", 1, 80, [] { auto p = path(87, 137, 1, 0); p.insert(p.begin(), 87); p.push_back(237); return p; }(), 0},
        {"a slow drag of 210 px right", 1, 80, [] { auto p = path(87, 210, 1, 1); p.insert(p.begin(), 87); return p; }(), 0},
        {"a flick right on the first page", 0, 80, [] { auto p = path(87, 137, 1, 0); p.insert(p.begin(), 87); p.push_back(237); return p; }(), 0},
        {"a flick left on the last page", 1, 400, [] { auto p = path(393, -137, 1, 0); p.insert(p.begin(), 393); p.push_back(243); return p; }(), 1},
        {"6 px is no drag", 0, 400, {398, 396, 394}, 0},
    };
    ShellRig rig;
    ASSERT_TRUE(rig.booted());
    for (const auto& row : table) {
        // Winning all 24 levels of page 0 unlocks level 24, so the grid opens on page 1. This sets
        // the start page without any swipe.
        rig.useCatalogue(48, wins(row.startPage * 24));
        Grid grid(rig);
        ASSERT_EQ(grid.box->currentPage(), row.startPage) << row.name;
        grid.swipe(row.from, row.moves);
        // Checked before settle(): the release already decides the page, and the slide only brings
        // the pages to their places.
        EXPECT_EQ(grid.box->currentPage(), row.page) << row.name;
        EXPECT_FALSE(grid.box->isDragging()) << row.name;
        grid.settle();
        EXPECT_EQ(grid.pageXs(), (std::vector<float>{float(-row.page) * 480, float(1 - row.page) * 480})) << row.name;
        EXPECT_TRUE(grid.box->pageIndicator()->dots()[size_t(row.page)]->active()) << row.name;
        EXPECT_TRUE(grid.selected.empty()) << row.name;
    }
}

TEST(LevelsBox, DraggingPastAnEdgeMovesThePagesByFourTenthsAndSlidesBack) {
    ShellRig rig;
    ASSERT_TRUE(rig.booted());
    rig.useCatalogue(48);
    Grid grid(rig);
    // The offset is measured from 110, where the drag starts. At 160 it is +50, which has no page
    // to go to and is damped to 20; at 60 it is -50 and moves the pages in full. Both pages shift
    // by the same amount.
    grid.touch(TouchPhase::Began, 100, 700);
    grid.touch(TouchPhase::Moved, 110, 700);  // the drag starts here
    grid.touch(TouchPhase::Moved, 160, 700);
    EXPECT_NEAR(grid.box->pages()[0]->x(), 0.4 * 50, 0.001);
    EXPECT_NEAR(grid.box->pages()[1]->x(), 480 + 0.4 * 50, 0.001);
    grid.touch(TouchPhase::Moved, 110, 700);
    grid.touch(TouchPhase::Moved, 60, 700);
    EXPECT_NEAR(grid.box->pages()[0]->x(), -50, 0.001) << "towards the next page nothing damps";
    grid.touch(TouchPhase::Moved, 110, 700);
    // The last move is 60 px to the right, a clear flick, yet there is no page before the first.
    grid.touch(TouchPhase::Moved, 170, 700);
    grid.touch(TouchPhase::Ended, 170, 700);
    EXPECT_EQ(grid.box->currentPage(), 0) << "a right flick on the first page stays there";
    grid.settle();
    EXPECT_EQ(grid.pageXs(), (std::vector<float>{0, 480}));
}

TEST(LevelsBox, ArrowsDotsAndTurnsWhilePagesSlide) {
    ShellRig rig;
    ASSERT_TRUE(rig.booted());
    rig.useCatalogue(73);
    Grid grid(rig);
    // 73 levels give four pages, enough for two quick turns in a row and for a dot that jumps over
    // pages. The current page changes with the tap, while the dot follows only when the slide has
    // ended.
    ASSERT_TRUE(rig.tap("arrowRight"));
    EXPECT_EQ(grid.box->currentPage(), 1);
    EXPECT_TRUE(grid.box->isTurning());
    EXPECT_TRUE(grid.box->pageIndicator()->dots()[0]->active()) << "the dot moves when the turn ends";
    EXPECT_FALSE(grid.box->pages()[1]->touchable()) << "no tile is chosen while pages slide";
    // An arrow works while a page slides; a dot does not.
    ASSERT_TRUE(rig.tap("arrowRight"));
    EXPECT_EQ(grid.box->currentPage(), 2);
    // The tap itself succeeds here; it is the grid that ignores the dot while pages slide.
    ASSERT_TRUE(rig.tap("dot0"));
    EXPECT_EQ(grid.box->currentPage(), 2);
    grid.settle();
    EXPECT_TRUE(grid.box->pageIndicator()->dots()[2]->active());
    EXPECT_FALSE(grid.box->pageIndicator()->dots()[0]->active());
    ASSERT_TRUE(rig.tap("dot0"));
    EXPECT_EQ(grid.box->currentPage(), 0);
    grid.settle();
    EXPECT_FALSE(grid.box->arrowLeft()->visible());
    ASSERT_TRUE(rig.tap("dot3"));
    grid.settle();
    EXPECT_EQ(grid.box->currentPage(), 3);
    EXPECT_FALSE(grid.box->arrowRight()->visible()) << "on the last page only the left arrow";
    EXPECT_TRUE(grid.box->arrowLeft()->visible());
    ASSERT_TRUE(rig.tap("arrowLeft"));
    EXPECT_EQ(grid.box->currentPage(), 2);
}

// With two wins, levels 0 to 2 are unlocked, so "level3" is the last open tile and "level4" the
// first locked one. Button names count from 1, the event data from 0.
TEST(LevelsBox, ATapOnAnUnlockedTileChoosesItsLevelButNotAtTheEndOfADrag) {
    ShellRig rig;
    ASSERT_TRUE(rig.booted());
    rig.useCatalogue(48, wins(2));
    Grid grid(rig);
    ASSERT_TRUE(rig.tap("level3"));
    ASSERT_EQ(grid.selected.size(), 1u);
    EXPECT_EQ(grid.selected[0], platform::data::Value::map({{"level", 2}}));
    EXPECT_EQ(grid.clicked, (std::vector<int>{2}));

    // A locked tile: neither click nor choice.
    ASSERT_TRUE(rig.tap("level4"));
    EXPECT_EQ(grid.selected.size(), 1u);
    EXPECT_EQ(grid.clicked, (std::vector<int>{2}));

    // Released on the tile at the end of a drag (still within the button's reach): a click, no choice.
    const float x = LevelsBox::tileCentreX(0), y = LevelsBox::tileCentreY(0);
    // The first move of 10 px passes the 6 px that start a drag, and 12 px in total is still
    // within the tile's half side of 37.5. So the tile reports its click for level 0, but the grid
    // must not pass it on as a choice.
    grid.touch(TouchPhase::Began, x, y);
    grid.touch(TouchPhase::Moved, x + 10, y);
    grid.touch(TouchPhase::Moved, x + 12, y);
    grid.touch(TouchPhase::Ended, x + 12, y);
    EXPECT_EQ(grid.clicked, (std::vector<int>{2, 0}));
    EXPECT_EQ(grid.selected.size(), 1u);
}
