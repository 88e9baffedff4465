/*
 * Checks one LevelModel against the rules for board, pieces, goals and texts and returns the
 * breaches as a list of issues. A Checker serves a single validateLevel() call and runs its checks
 * in a fixed order, because later ones read what earlier ones gathered: the cell pass counts
 * pieces and collects sticks, keys and power-ups, and the rule pass adds the ids that the pool and
 * the boss bring in before it judges the targets. Only a bad board shape ends the run early; after
 * other faults checking goes on, so one run can report several.
 */
#include "levelgen/LevelValidator.h"

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "engine/tilemap/TileGid.h"
#include "levelgen/NumberText.h"
#include "levelgen/RuleText.h"

namespace levelgen {
namespace {

// The world map's boss points: one mask per page of twelve levels, bit i = point i.
constexpr std::uint32_t kBossMasks[16] = {0x810, 0x820, 0x910, 0x844, 0x888, 0x888, 0x880, 0x808,
                                          0x908, 0x810, 0x880, 0x880, 0x810, 0x820, 0x902, 0x910};

// Cells that the boss's tutorial attack aims at on levels 0 and 5.
struct TutorialCell {
    int level, x, y;
};
constexpr TutorialCell kBossTutorialCells[] = {{0, 2, 2}, {5, 6, 7}};

// Ice, sticks and power-ups are left out because they belong in the special layers, which
// checkSpecials() reads.
bool isPlacablePiece(int id) {
    return (id >= 1 && id <= 19) || (id >= kIdGun && id <= kIdKey);
}
// Narrower than isPlacablePiece(): guns and keys can be placed on the board but not drawn from the
// pool.
bool isPoolPiece(int id) {
    return (id >= 1 && id <= 19) || id == kIdDiamond || isBlocker(id);
}
bool isCollectable(int id) {
    return (id >= 1 && id <= 19) || id == kIdDiamond || isBlocker(id) || id == kIdKey;
}
// The only one of these groups that takes in ice (20), which a boss can fire although it is no
// piece of the item layer.
bool isAttackPiece(int id) {
    return (id >= 1 && id <= kIdIce) || isBlocker(id);
}

std::string pieceName(int id) {
    if (id >= 1 && id <= 6) return "colour piece " + std::to_string(id);
    if (id >= 7 && id <= 12) return "small piece " + std::to_string(id);
    if (id >= 13 && id <= 18) return "ghost " + std::to_string(id);
    if (isBlocker(id)) return "blocker " + std::to_string(id);
    if (id == kIdGun) return "gun 23";
    if (id == kIdDiamond) return "diamond 24";
    if (id == kIdKey) return "key 27";
    return "tile " + std::to_string(id);
}

// Keeps a reference to the level, so the model must outlive the checker. run() moves the issues
// out, which makes a checker good for one run.
class Checker {
public:
    explicit Checker(const LevelModel& m) : m_level(m) {}

    std::vector<LevelIssue> run() {
        // The later checks index the layers without testing their sizes, so they may run only on a
        // board that passed here.
        if (!checkShape()) return std::move(m_issues);
        checkCells();
        checkSticks();
        checkRuns();
        checkRules();
        checkTexts();
        checkLevelSpecific();
        return std::move(m_issues);
    }

private:
    void fail(int x, int y, const std::string& rule, const std::string& message) {
        m_issues.push_back({m_level.number, x, y, rule, message});
    }
    // The coordinates -1, -1 mark an issue of the whole level; LevelIssue::text() then leaves out
    // the cell.
    void fail(const std::string& rule, const std::string& message) { fail(-1, -1, rule, message); }

    bool onRing(int x, int y) const {
        return x == 0 || y == 0 || x == m_level.width - 1 || y == m_level.height - 1;
    }

    // A bad level number is recorded but does not stop the run; a bad size or layer length returns
    // false and does.
    bool checkShape() {
        const LevelModel& m = m_level;
        if (!isStoryLevel(m.number) && !isTimedBoard(m.number))
            fail("level number", "levels are 0-192 and the timed boards 400-404");
        if (m.width < 3 || m.height < 3 || m.width > kMaxBoardSide || m.height > kMaxBoardSide) {
            fail("size", "the board is " + std::to_string(m.width) + " x " +
                             std::to_string(m.height) + " cells; it must be 3 x 3 to 11 x 11");
            return false;
        }
        // The side limits above keep this product at 121 or less. special2 must have full length
        // too, whatever hasSpecial2 says, because checkSpecials() reads it for each cell.
        const std::size_t n = static_cast<std::size_t>(m.width * m.height);
        for (const auto* layer : {&m.bg, &m.collision, &m.item, &m.special, &m.special2})
            if (layer->size() != n) {
                fail("size", "a layer does not hold one number per cell");
                return false;
            }
        return true;
    }

    void checkCells() {
        const LevelModel& m = m_level;
        int spawners = 0;
        for (int y = 0; y < m.height; ++y) {
            for (int x = 0; x < m.width; ++x) {
                const int k = m.index(x, y);
                const bool playable = m.isPlayable(x, y);
                const std::uint32_t bg = engine::tileGid(m.bg[k]);
                const std::uint32_t col = m.collisionAt(x, y);
                if (bg != 0 && !playable)
                    fail(x, y, "background",
                         "background tile " + std::to_string(bg) +
                             "; only 37 and 38 (playable) or 0");
                // With the ring kept free, a playable cell has all four neighbours inside the
                // grid.
                if (playable && onRing(x, y))
                    fail(x, y, "ring", "the outer ring must not be playable");

                switch (col) {
                    case 0:
                        if (!playable)
                            fail(x, y, "locked",
                                 "a cell off the board must be locked (46), a spawner (47) or a "
                                 "hole (49)");
                        break;
                    case kTileLocked:
                        if (playable)
                            fail(x, y, "collision", "a playable cell must not be locked (46)");
                        break;
                    // The tests form a chain, so a spawner reports one fault at most. One in the
                    // bottom row fails because isPlayable() is false outside the grid; one in the
                    // top row has no cell above to test. A spawner at (3, 0) thus needs (3, 1) to
                    // be playable.
                    case kTileSpawner:
                        // Misplaced spawners count as well, so they do not also raise the "no
                        // spawner" issue below.
                        ++spawners;
                        if (playable)
                            fail(x, y, "spawner", "a spawner stands off the board, not on it");
                        else if (!m.isPlayable(x, y + 1))
                            fail(x, y, "spawner",
                                 "a spawner must stand directly above a playable cell");
                        else if (m.contains(x, y - 1) && m.collisionAt(x, y - 1) != kTileLocked)
                            // Pieces falling from above would come to rest in it.
                            fail(x, y, "spawner",
                                 "a spawner tops its column: the cell above it must be locked");
                        break;
                    case kTileHole:
                        if (playable)
                            fail(x, y, "hole", "a hole (49) must not be playable");
                        else if (onRing(x, y))
                            fail(x, y, "hole", "a hole must lie inside the outer ring");
                        break;
                    case kTileKeyExit:
                        if (!playable)
                            fail(x, y, "key exit", "the key exit (57) must be on a playable cell");
                        break;
                    default:
                        fail(x, y, "collision",
                             "collision tile " + std::to_string(col) + "; only 46, 47, 49, 57");
                }
                // Both calls run for cells off the board too, which is how stray pieces and
                // specials there are found.
                checkPiece(x, y, playable);
                checkSpecials(x, y, playable);
            }
        }
        if (spawners == 0) fail("spawner", "the level has no spawner");
    }

    void checkPiece(int x, int y, bool playable) {
        const int id = m_level.itemAt(x, y);
        if (id == 0) return;
        // Counted before the id or the cell is judged, so m_placed includes misplaced pieces.
        // checkTargets() compares the target counts with it.
        ++m_placed[id];
        if (!isPlacablePiece(id)) {
            fail(x, y, "piece", "item tile " + std::to_string(id) + " is no piece");
            return;
        }
        if (!playable) fail(x, y, "piece", pieceName(id) + " on a cell that is not playable");
        // A key on a bad cell is still recorded, so checkLevelSpecific() does not report it as
        // missing on top.
        if (id == kIdKey) m_keys.push_back({x, y});
    }

    // Treats the two special layers as one pair for the cell. Different kinds may share it, such
    // as ice with a stick, but two of one kind may not; sticks 21 and 22 are the same kind here.
    void checkSpecials(int x, int y, bool playable) {
        const LevelModel& m = m_level;
        const int k = m.index(x, y);
        int ice = 0, sticks = 0, powerUps = 0;
        for (std::uint32_t raw : {m.special[k], m.special2[k]}) {
            const int id = static_cast<int>(engine::tileGid(raw));
            if (id == 0) continue;
            if (id != kIdIce && !isStick(id) && !isPowerUp(id)) {
                fail(x, y, "special",
                     "special tile " + std::to_string(id) + "; only 20, 21, 22 and 31-33 act");
                continue;
            }
            if (!playable) {
                fail(x, y, "special",
                     "special " + std::to_string(id) + " on a cell that is not playable");
                // Skipping the rest keeps a special off the board out of the counts and out of
                // m_sticks, so it causes no follow-up issues.
                continue;
            }
            if (engine::tileFlags(raw) != 0 && !isStick(id))
                fail(x, y, "special",
                     "only sticks are turned; special " + std::to_string(id) +
                         " carries flip flags");
            if (id == kIdIce) {
                ++ice;
                const int piece = m.itemAt(x, y);
                // Piece 0 is a cell filled from the pool, and ice is accepted over it.
                if (piece != 0 && !isColourOrSmall(piece))
                    fail(x, y, "ice",
                         "ice over " + pieceName(piece) +
                             "; ice goes only over colour or small pieces");
            } else if (isStick(id)) {
                ++sticks;
                // Only collected here: two sticks in different cells can name the same edge, so
                // checkSticks() has to wait until the whole board has been read.
                m_sticks.push_back({x, y, rotationForFlags(raw)});
            } else {
                ++powerUps;
                m_hasPowerUp = true;
            }
        }
        if (ice > 1) fail(x, y, "ice", "two ice tiles in one cell");
        if (sticks > 1) fail(x, y, "stick", "two sticks in one cell");
        if (powerUps > 1) fail(x, y, "power-up", "two power-ups in one cell");
    }

    // Finds edges that carry two sticks by giving each edge one name, either the bottom 'B' or the
    // right side 'R' of a cell. An unturned stick in (2, 3) lies on that cell's top, which is the
    // bottom of (2, 2); a stick turned 180 in (2, 2) gives the same (2, 2, 'B'), so the second one
    // is reported.
    void checkSticks() {
        // An edge is the cell that holds the wall bit and which bit it is.
        std::map<std::tuple<int, int, char>, std::pair<int, int>> edges;
        for (const Stick& s : m_sticks) {
            // (wx, wy) is the cell whose bottom or right side is the edge, and (ox, oy) is the
            // cell on the other side of the edge from the stick.
            int wx = s.x, wy = s.y, ox = s.x, oy = s.y;
            char bit = 'B';
            switch (s.rotation) {
                case 0:
                    wy = s.y - 1;
                    oy = s.y - 1;
                    break;
                // The right side belongs to the stick's own cell. (4, 2) turned 90 and (5, 2)
                // turned 270 both become (4, 2, 'R').
                case 90:
                    bit = 'R';
                    ox = s.x + 1;
                    break;
                case 180:
                    oy = s.y + 1;
                    break;
                // This is 270, the one value left, since rotationForFlags() returns only 0, 90,
                // 180 and 270.
                default:
                    bit = 'R';
                    wx = s.x - 1;
                    ox = s.x - 1;
                    break;
            }
            // Both cells need the test: for a stick turned 90 in the last column the holder is
            // inside the grid but the cell across is not.
            if (!m_level.contains(wx, wy) || !m_level.contains(ox, oy)) {
                fail(s.x, s.y, "stick",
                     "the stick's edge (rotation " + std::to_string(s.rotation) +
                         ") lies outside the grid");
                continue;
            }
            // emplace() keeps an existing entry, so on a clash the iterator points at the earlier
            // stick, whose cell goes into the message.
            auto [it, fresh] =
                edges.emplace(std::make_tuple(wx, wy, bit), std::make_pair(s.x, s.y));
            if (!fresh)
                fail(s.x, s.y, "stick",
                     "the stick's edge already has the stick of cell (" +
                         std::to_string(it->second.first) + ", " +
                         std::to_string(it->second.second) + ")");
        }
    }

    // Looks for three or more equal colour or small pieces in line, first along rows (dir 0), then
    // along columns (dir 1). Ids are compared as they are, so colour 3 next to small piece 9 ends
    // a run. A run of five gives one issue, placed at its first cell.
    void checkRuns() {
        const LevelModel& m = m_level;
        for (int dir = 0; dir < 2; ++dir) {
            const int outer = dir == 0 ? m.height : m.width;
            const int inner = dir == 0 ? m.width : m.height;
            for (int a = 0; a < outer; ++a) {
                int runStart = 0;
                // b goes one past the last cell so that a run touching the edge is closed as well.
                // For the pieces 5 3 3 3, b = 1 closes the single 5, b = 2 and 3 extend the run,
                // and b = 4 closes it with length 4 - 1 = 3.
                for (int b = 1; b <= inner; ++b) {
                    const auto at = [&](int i) {
                        return dir == 0 ? m.itemAt(i, a) : m.itemAt(a, i);
                    };
                    const int first = at(runStart);
                    if (b < inner && at(b) == first) continue;
                    // Empty pool cells also form runs of equal ids, as can ghosts and blockers;
                    // this test lets them pass.
                    if (isColourOrSmall(first) && b - runStart >= 3) {
                        const int x = dir == 0 ? runStart : a;
                        const int y = dir == 0 ? a : runStart;
                        fail(x, y, "run",
                             std::to_string(b - runStart) + " " + pieceName(first) + "s in a " +
                                 (dir == 0 ? "row" : "column") + " at the start");
                    }
                    runStart = b;
                }
            }
        }
    }

    // Reads the boss and the pool before the targets, because both fill m_sources and
    // checkTargets() needs that set complete.
    void checkRules() {
        const LevelModel& m = m_level;
        for (const auto& [name, value] : m.properties) {
            // Only the prefix is tested here; checkTexts() looks at the numbers and the contents.
            const bool numbered = (name.rfind("dialog", 0) == 0 || name.rfind("help", 0) == 0);
            if (name != "bossID" && name != "target" && name != "items" && !numbered)
                fail("property", "unknown property \"" + name + "\"");
        }
        for (const char* required : {"bossID", "target", "items"})
            if (!m.properties.count(required))
                fail("property", std::string("the property \"") + required + "\" is missing");

        std::string error;
        BossRule boss;
        const bool bossOk = readBossRule(m.property("bossID"), boss, error);
        if (!bossOk) fail("boss", error);
        // Id 0 stands for no boss, so its factor and attacks are not looked at.
        if (bossOk && boss.id != 0) {
            if (boss.id < 1)
                fail("boss", "boss id " + std::to_string(boss.id) + "; write \"0\" for no boss");
            if (!(boss.factor > 0)) fail("boss", "the damage factor must be above 0");
            for (const auto& [id, count] : boss.attacks) {
                if (!isAttackPiece(id))
                    fail("boss", "attack with tile " + std::to_string(id) +
                                     "; a boss fires pieces 1-19, ice 20 or blockers 25, 26");
                if (count < 1) fail("boss", "an attack fires at least one projectile");
                // Entered even when the attack was faulted above, so a target on that id is not
                // reported a second time as having no source.
                m_sources.insert(id);
            }
        }
        // An unreadable boss rule counts as no boss. On a boss level it therefore raises the
        // mismatch below as well as the parse error.
        const bool hasBoss = bossOk && boss.id >= 1;
        if (isStoryLevel(m.number) && hasBoss != isBossLevel(m.number))
            fail("boss", hasBoss ? "only the map's boss levels have a boss"
                                 : "the map shows a boss on this level, the file has none");

        PoolRule pool;
        if (!readPoolRule(m.property("items"), pool, error)) {
            fail("pool", error);
        } else {
            // Set as soon as the text parses, even if checkPool() then finds faults, because
            // m_sources gets filled in either case.
            m_poolRead = true;
            checkPool(pool);
        }

        TargetRule target;
        if (!readTargetRule(m.property("target"), target, error)) {
            fail("target", error);
            // Without a parsed target there are no moves or counts to judge, so the goal checks
            // are skipped.
            return;
        }
        if (isTimedBoard(m.number)) {
            // Compares the text itself, not the parsed rule, so nothing but "0" passes.
            if (m.property("target") != "0") fail("goal", "a timed board has no targets: \"0\"");
            if (hasBoss) fail("goal", "a timed board has no boss");
            return;
        }
        if (!isStoryLevel(m.number)) return;
        // A boss alone is goal enough; the move count below is required either way.
        if (target.targets.empty() && !hasBoss)
            fail("goal", "a story level needs targets or a boss");
        if (target.moves < 1) fail("goal", "a story level needs at least one move");
        checkTargets(target);
    }

    // Judges the entries one by one, then the totals. Entries with a weight above 0 go into
    // m_sources, which makes this part of the input to checkTargets().
    void checkPool(const PoolRule& pool) {
        std::set<int> seen, colours;
        double sum = 0;
        float running = 0;
        for (const auto& [id, w] : pool.entries) {
            if (!isPoolPiece(id))
                fail("pool",
                     "id " + std::to_string(id) + " cannot come from a spawner; use 1-19, 24-26");
            if (!seen.insert(id).second)
                fail("pool", "id " + std::to_string(id) + " is listed twice");
            // Written as a negated comparison so that a NaN weight fails too. An entry without
            // weight never counts as a source or as a colour.
            if (!(w > 0)) fail("pool", "id " + std::to_string(id) + " has no weight above 0");
            // A set, so an id listed twice counts once. Colour 3 and small piece 9 have different
            // ids and count as two.
            if (w > 0 && isColourOrSmall(id)) colours.insert(id);
            if (w > 0) m_sources.insert(id);
            sum += w;
            running += w;  // as the loader sums them
        }
        if (colours.size() < 5)
            fail("pool", "only " + std::to_string(colours.size()) +
                             " distinct colour or small pieces with a weight; at least 5");
        // The sum must lie within 0.001 of 1, and the float total, added in list order, must also
        // reach 0.9999. Weights totalling 0.9995 pass the first test but fail the second; 1.0005
        // passes both.
        if (std::fabs(sum - 1.0) > 0.001 || running < 0.9999f)
            fail("pool", "the weights sum to " + std::to_string(sum) + ", not 1");
        // Kept for checkLevelSpecific(), with any faulty entries still in it.
        m_pool = pool;
    }

    // Asks for each target whether the level can supply it. Pieces on the board count by number,
    // while an id in m_sources counts as a supply without limit.
    void checkTargets(const TargetRule& target) {
        int blockersPlaced = 0;
        for (int b : {kIdBlocker3, kIdBlocker2, kIdBlocker1}) blockersPlaced += m_placed[b];
        const bool blockerSource = m_sources.count(kIdBlocker3) || m_sources.count(kIdBlocker2) ||
                                   m_sources.count(kIdBlocker1);
        std::set<int> seen;
        for (const auto& [id, count] : target.targets) {
            const std::string what = "target " + std::to_string(id) + "x" + std::to_string(count);
            if (!isCollectable(id)) {
                fail("target", what + ": " + pieceName(id) + " cannot be collected");
                continue;
            }
            if (!seen.insert(id).second) fail("target", what + ": the id is a target twice");
            if (count < 1) fail("target", what + ": a target needs a count of 1 or more");
            // For these two ids, blockers of all three kinds add up. With two 19s and one 25
            // placed and no blocker source, a count of 3 passes and 4 fails. With a source, the
            // placed number does not matter.
            if (id == kIdBlocker3 || id == kIdBlocker1) {
                if (m_poolRead && !blockerSource && count > blockersPlaced)
                    fail("target", what + ": the board holds only " +
                                       std::to_string(blockersPlaced) + " blockers");
                continue;
            }
            // Without a readable pool the sources are unknown; the pool's fault says enough.
            if (!m_poolRead) continue;
            bool found = m_placed[id] > 0 || m_sources.count(id);
            // A colour target is also served by the small piece six ids higher: target 3 is
            // accepted when only 9 is in the pool.
            if (id >= 1 && id <= 6)
                found = found || m_placed[id + 6] > 0 || m_sources.count(id + 6);
            // The second branch applies when the board is the only supply: two diamonds placed, a
            // target of 24x5 and no source fail with "only 2 on the board".
            if (!found)
                fail("target", what +
                                   ": nothing on the board, in the pool or in the boss's "
                                   "attacks gives " +
                                   pieceName(id));
            else if (m_placed[id] < count && !m_sources.count(id) &&
                     !(id >= 1 && id <= 6 && m_sources.count(id + 6)))
                fail("target", what + ": only " + std::to_string(m_placed[id]) + " on the board");
        }
    }

    void checkTexts() {
        for (const char* stem : {"dialog", "help"}) {
            int last = 0;
            // Runs through to 99 instead of stopping at the first missing number, since a gap
            // would otherwise hide the texts after it. With dialog1 and dialog3 present, last is 3
            // and the next loop reports dialog2.
            for (int i = 1; i <= 99; ++i)
                if (m_level.properties.count(stem + std::to_string(i))) last = i;
            for (int i = 1; i <= last; ++i) {
                const std::string name = stem + std::to_string(i);
                const std::string value = m_level.property(name);
                if (value.empty()) {
                    fail("text",
                         "\"" + name + "\" is missing or empty, so the lines after it never show");
                    continue;
                }
                // More than four fields are accepted, fewer are not.
                if (std::string(stem) == "dialog" && splitAll(value, ';').size() < 4)
                    fail("text", "\"" + name + "\" needs face;side;name;text");
                if (std::string(stem) == "help") checkHelpScript(name, value);
            }
        }
        if (!isStoryLevel(m_level.number) &&
            (m_level.properties.count("dialog1") || m_level.properties.count("help1")))
            fail("text", "only story levels have dialogue or tutorials");
    }

    // A tutorial step: five "label{content}" groups (dialog, mask, touch, target, spare);
    // the target names one of the seven events and, for those that watch a cell, a cell
    // of the board.
    void checkHelpScript(const std::string& name, const std::string& text) {
        std::vector<std::string> groups;
        std::size_t pos = 0;
        // Collects the groups by position; the labels before the braces are not compared with
        // anything.
        while (groups.size() < 5) {
            const std::size_t open = text.find('{', pos);
            // A missing opening brace passes npos on, so the test below covers both braces at
            // once. It also stops at empty braces and, for the first group, at a brace with no
            // label before it.
            const std::size_t close = open == std::string::npos ? open : text.find('}', open);
            if (close == std::string::npos || close == open + 1 || (groups.empty() && open == 0))
                break;
            groups.push_back(text.substr(open + 1, close - open - 1));
            pos = close + 1;
        }
        if (groups.size() < 5) {
            fail("text", "\"" + name + "\" needs five label{...} groups; group " +
                             std::to_string(groups.size() + 1) + " is missing or empty");
            return;
        }
        const std::string& target = groups[3];
        // Without a colon the word is the whole group, because substr() clamps npos to the end.
        const std::size_t colon = target.find(':');
        const std::string word = target.substr(0, colon);
        static const std::set<std::string> kCellWords = {"del", "freeze", "change", "add"};
        static const std::set<std::string> kOtherWords = {"hurt", "click", "clickitem"};
        if (!kCellWords.count(word) && !kOtherWords.count(word)) {
            fail("text", "\"" + name + "\": the target \"" + word +
                             "\" is none of del, freeze, hurt, click, change, clickitem, add");
            return;
        }
        // The other three events watch no cell, so whatever follows their word is left unchecked.
        if (!kCellWords.count(word)) return;
        // Takes the text between the colon and the next semicolon: for "del:3,4;x" the colon is at
        // 3 and the semicolon at 7, so 7 - 3 - 1 = 3 characters give "3,4". With no semicolon the
        // length is huge and substr() stops at the end.
        const std::string value =
            colon == std::string::npos
                ? ""
                : target.substr(colon + 1, target.find(';', colon) - colon - 1);
        const std::vector<std::string> xy = splitAll(value, ',');
        int x = -1, y = -1;
        // The size test comes first because xy[1] exists only when there are two parts.
        // isPlayable() also rejects coordinates outside the grid.
        if (xy.size() != 2 || !readInt(xy[0], x) || !readInt(xy[1], y) || !m_level.isPlayable(x, y))
            fail("text", "\"" + name + "\": the target " + word +
                             " needs a playable cell x,y, not \"" + value + "\"");
    }

    // Rules tied to single level numbers, and those for the key. They read m_keys, m_hasPowerUp
    // and m_pool, so they must come after the cell and rule checks.
    void checkLevelSpecific() {
        const LevelModel& m = m_level;
        for (const TutorialCell& c : kBossTutorialCells) {
            if (m.number != c.level) continue;
            const int id = m.itemAt(c.x, c.y);
            // An item of 0 is accepted, as the cell is then filled from the pool.
            if (!m.isPlayable(c.x, c.y) || !(id == 0 || isColourOrSmall(id)))
                fail(
                    c.x, c.y, "boss tutorial",
                    "the tutorial's boss attack aims here: the cell needs a colour or small piece");
        }
        if (!m_keys.empty() && (!isStoryLevel(m.number) || m.number == 0))
            fail(m_keys[0].first, m_keys[0].second, "key", "keys go only on story levels 1-192");
        // Names the second key found in row order; further ones are not listed.
        if (m_keys.size() > 1)
            fail(m_keys[1].first, m_keys[1].second, "key", "a level has one key");
        // Key exits are not collected during the cell pass, so the board is scanned again. Key and
        // exit must come as a pair, and either one alone is an issue.
        bool exit = false;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) exit = exit || m.collisionAt(x, y) == kTileKeyExit;
        if (!m_keys.empty() && !exit) fail("key", "the level has a key but no key exit (57)");
        if (m_keys.empty() && exit) fail("key", "the level has a key exit but no key");
        if (m.number == 8 && m_keys.empty()) fail("key", "level 8 teaches the key: it needs one");
        if (m.number >= 0 && m.number <= 2 && m_hasPowerUp)
            fail("power-up", "levels 0-2 make no power-ups, so none is placed either");
        if (m.number == 61) {
            bool three = false;
            // Only id 3 itself with a weight above 0 will do; small piece 9 does not stand in for
            // it here.
            for (const auto& [id, w] : m_pool.entries) three = three || (id == 3 && w > 0);
            if (!three) fail("pool", "level 61's tutorial holds back colour 3: its pool needs it");
        }
    }

    struct Stick {
        int x, y, rotation;
    };

    const LevelModel& m_level;
    std::vector<LevelIssue> m_issues;
    // Piece id to the number of cells holding it. Reading a missing id with [] adds it with 0,
    // which leaves the counts right.
    std::map<int, int> m_placed;
    std::set<int> m_sources;  // ids the pool or the boss brings in
    std::vector<Stick> m_sticks;
    std::vector<std::pair<int, int>> m_keys;
    bool m_hasPowerUp = false;
    // While this is false, m_sources may lack the pool's ids, so checkTargets() skips its supply
    // tests.
    bool m_poolRead = false;
    PoolRule m_pool;
};

}  // namespace

std::string LevelIssue::text() const {
    std::string s = "Level " + std::to_string(level);
    if (x >= 0) s += ", cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return s + ", rule \"" + rule + "\": " + message;
}

bool isStoryLevel(int number) {
    return number >= 0 && number <= 192;
}

bool isTimedBoard(int number) {
    return number >= 400 && number <= 404;
}

// Finds the level's page and its point on that page. Level 5 is page 0, point 4; the mask 0x810
// has bits 4 and 11 set, so levels 5 and 12 are that page's boss levels. Level 0 lies on no page
// and is handled first. The range test keeps page within 0 to 15, the size of the table.
bool isBossLevel(int number) {
    if (number == 0) return true;
    if (number < 1 || number > 192) return false;
    const int page = (number - 1) / 12;
    const int point = (number - 1) % 12;
    return (kBossMasks[page] >> point) & 1u;
}

std::vector<LevelIssue> validateLevel(const LevelModel& level) {
    return Checker(level).run();
}

}  // namespace levelgen
