/*
 * Turns a line-based text description of levels into LevelModel objects, in two stages.
 * DescriptionSet::addFile reads any number of files and stores raw levels, named layouts and error
 * messages; DescriptionSet::build then resolves layouts, decodes the cells and fills the models.
 * Splitting the work lets a level use a layout that is defined later or in another file, so build
 * belongs after the last addFile. Errors are collected with file and line instead of stopping the
 * run, and build reports success only when there are none at all.
 */
#include "levelgen/LevelDescription.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "levelgen/NumberText.h"

namespace levelgen {
namespace {

// Strips '\r' too, because std::getline leaves it at the end of each line in a file with Windows
// line ends.
std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// Splits at runs of whitespace and so yields no empty words; an empty string gives an empty list.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// "IDxCOUNT", e.g. "1x30".
bool readPair(const std::string& text, int& id, int& count) {
    // Splits at the first 'x', so "1x30" gives id 1 and count 30. The outputs may be half filled
    // when this returns false.
    const std::size_t x = text.find('x');
    return x != std::string::npos && readInt(text.substr(0, x), id) &&
           readInt(text.substr(x + 1), count);
}

// Degrees count clockwise from up. Any other character, including the '\0' that stands for the end
// of a token, returns false and leaves degrees alone.
bool rotationForArrow(char c, int& degrees) {
    switch (c) {
        case '^':
            degrees = 0;
            return true;
        case '>':
            degrees = 90;
            return true;
        case 'v':
            degrees = 180;
            return true;
        case '<':
            degrees = 270;
            return true;
        default:
            return false;
    }
}

// Tells readRows where a board or layout ends. A keyword handled in addFile has to be listed here
// as well, or its line would be read as a row of cells when it follows one directly.
bool isKeyword(const std::string& w) {
    static const char* const kKeywords[] = {"level", "layout", "moves",   "target",
                                            "boss",  "pool",   "dialog",  "help",
                                            "board", "cell",   "property"};
    return std::any_of(std::begin(kKeywords), std::end(kKeywords),
                       [&](const char* k) { return w == k; });
}

// "moves;n;list" or "0".
std::string targetText(int moves, const std::vector<std::pair<int, int>>& targets) {
    // Moves 25 with targets 1x30 and 2x10 give "25;2;1,30,2,10". Moves without targets give
    // "25;0;", so the short "0" stands only for a level with neither.
    if (moves == 0 && targets.empty()) return "0";
    std::string list;
    for (const auto& [id, count] : targets) {
        if (!list.empty()) list += ',';
        list += std::to_string(id) + "," + std::to_string(count);
    }
    return std::to_string(moves) + ";" + std::to_string(targets.size()) + ";" + list;
}

}  // namespace

// std::to_chars writes the shortest text that reads back as the same float and ignores the locale,
// so the decimal sign is always a point: 0.25 gives "0.25".
std::string formatFloat(float value) {
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "0";
    return std::string(buf, ptr);
}

// Reads a token from left to right: an optional base character, an optional piece, then specials.
// "xs3*" is a key exit with item 9 and ice on it. The cell is reset first, and after a false
// return it may be partly filled, so the caller must not use it.
bool parseCellToken(const std::string& token, CellSpec& cell, std::string& error) {
    cell = CellSpec();
    std::size_t i = 0;
    // Returns false so that each failure can be written as a single return statement.
    const auto bad = [&](const std::string& why) {
        error = "cell \"" + token + "\": " + why;
        return false;
    };
    if (token.empty()) return bad("empty");
    switch (token[0]) {
        case '.':
            i = 1;
            break;
        // Unlike the other named bases the exit stays playable, so the cell gets a background tile
        // in build.
        case 'x':
            cell.collision = kTileKeyExit;
            i = 1;
            break;
        case '#':
            cell.playable = false;
            cell.collision = kTileLocked;
            i = 1;
            break;
        case 'v':
            cell.playable = false;
            cell.collision = kTileSpawner;
            i = 1;
            break;
        case 'o':
            cell.playable = false;
            cell.collision = kTileHole;
            i = 1;
            break;
        case '-':
            cell.playable = false;
            i = 1;
            break;
        // The index stays at 0, so the same character is looked at again below as a piece or a
        // special.
        default:
            break;  // a playable cell written by its piece alone
    }

    // The piece, if any.
    if (i < token.size()) {
        const char c = token[i];
        // '\0' stands in for a missing second character and matches none of the tests, so a token
        // that ends too early falls through to an error.
        const char next = i + 1 < token.size() ? token[i + 1] : '\0';
        if (c >= '1' && c <= '6') {
            cell.item = static_cast<std::uint32_t>(c - '0');
            i += 1;
        } else if ((c == 's' || c == 'g') && next >= '1' && next <= '6') {
            // Three ranges of six share one numbering: plain pieces are 1 to 6, s1 to s6 are 7 to
            // 12 and g1 to g6 are 13 to 18. Thus s3 is 9 and g3 is 15. A digit outside 1 to 6 is
            // not consumed here, and the loop below reports the letter as unexpected.
            cell.item = static_cast<std::uint32_t>((next - '0') + (c == 's' ? 6 : 12));
            i += 2;
        } else if (c == 'b' && (next == '1' || next == '2' || next == '3')) {
            cell.item = next == '3' ? kIdBlocker3 : next == '2' ? kIdBlocker2 : kIdBlocker1;
            i += 2;
        } else if (c == 'G') {
            int degrees = 0;
            if (!rotationForArrow(next, degrees))
                return bad("a gun needs its direction: G^, G>, Gv or G<");
            // The direction travels in the same number as the id, as flag bits combined with it.
            cell.item = kIdGun | flagsForRotation(degrees);
            i += 2;
        } else if (c == 'D') {
            cell.item = kIdDiamond;
            i += 1;
        } else if (c == 'K') {
            cell.item = kIdKey;
            i += 1;
        }
    }

    // Specials, in the order written: the first goes to "specialLayer", the second to
    // "specialLayer2".
    while (i < token.size()) {
        const char c = token[i];
        const char next = i + 1 < token.size() ? token[i + 1] : '\0';
        if (c == '*') {
            cell.specials.push_back(kIdIce);
            i += 1;
        } else if (c == '|' || c == '!') {
            int degrees = 0;
            if (!rotationForArrow(next, degrees))
                return bad(std::string("a stick needs its edge: ") + c + "^, " + c + ">, " + c +
                           "v or " + c + "<");
            // Both kinds of stick use the same edge arrows and differ only in the id.
            cell.specials.push_back((c == '|' ? kIdStick : kIdStickCracked) |
                                    flagsForRotation(degrees));
            i += 2;
        } else if (c == '+') {
            if (next == 'a')
                cell.specials.push_back(kIdAddNum);
            else if (next == 'c')
                cell.specials.push_back(kIdCross);
            else if (next == 'd')
                cell.specials.push_back(kIdColorDestroy);
            else
                return bad("a power-up is +a, +c or +d");
            i += 2;
        } else {
            return bad(std::string("unexpected '") + c + "'");
        }
    }
    // Checked after the whole token is read, so a spelling error is reported ahead of the count.
    // "1*|^+a" has three specials and fails here.
    if (cell.specials.size() > 2) return bad("a cell holds at most two specials");
    return true;
}

// Adds one file to the set and may be called repeatedly; layouts, levels and errors pile up in the
// members. A bad line is recorded and reading goes on with the next, so one run can report many
// mistakes.
void DescriptionSet::addFile(const std::string& fileName, const std::string& text) {
    std::vector<std::string> lines;
    {
        std::string line;
        std::istringstream in(text);
        while (std::getline(in, line)) lines.push_back(line);
    }
    const auto fail = [&](int line, const std::string& message) {
        m_errors.push_back(fileName + ":" + std::to_string(line) + ": " + message);
    };

    // The level that the following lines belong to, or null outside a level. It starts as null for
    // each file, so a level cannot continue from one file into the next.
    DescriptionLevel* level = nullptr;
    // Reads the rows of a board or layout that start after line index `i`; they end at a
    // blank line, a keyword line or the end of the file. Comment lines are skipped.
    const auto readRows = [&](std::size_t& i, std::vector<DescriptionRow>& rows) {
        // Looks one line ahead and advances i only over lines it consumes. The line that ends the
        // rows is therefore left for the outer loop, whose own ++i lands on it.
        while (i + 1 < lines.size()) {
            const std::string t = trim(lines[i + 1]);
            if (t.rfind("//", 0) == 0) {
                ++i;
                continue;
            }
            if (t.empty()) break;
            std::vector<std::string> w = words(t);
            if (isKeyword(w[0])) break;
            ++i;
            rows.push_back({static_cast<int>(i + 1), std::move(w)});
        }
    };

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i + 1);
        const std::string t = trim(lines[i]);
        if (t.empty() || t.rfind("//", 0) == 0) continue;
        // Only the first word is split off. The rest stays whole, because dialog, help and
        // property need their text with its inner spaces, while the other keywords use args.
        const std::size_t space = t.find_first_of(" \t");
        const std::string key = t.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : trim(t.substr(space + 1));
        const std::vector<std::string> args = words(rest);

        if (key == "layout") {
            // A layout closes the current level, so lines after the layout's rows need a new level
            // line before them.
            level = nullptr;
            if (args.size() != 1) {
                fail(lineNo, "layout needs one name");
                continue;
            }
            // The first definition of a name is kept. This holds across files, since the layouts
            // are shared by the whole set.
            if (m_layouts.count(args[0])) {
                fail(lineNo, "layout \"" + args[0] + "\" is defined twice");
                continue;
            }
            DescriptionLayout layout{fileName, lineNo, {}};
            readRows(i, layout.rows);
            // An empty layout is stored all the same, so build finds the name and does not report
            // the level for a missing layout on top of this error.
            if (layout.rows.empty()) fail(lineNo, "layout \"" + args[0] + "\" has no rows");
            m_layouts.emplace(args[0], std::move(layout));
            continue;
        }
        if (key == "level") {
            int number = -1;
            if (args.size() != 1 || !readInt(args[0], number) || number < 0) {
                fail(lineNo, "level needs its number");
                // Dropping the old level keeps the lines that follow a bad level line from being
                // added to the level before it.
                level = nullptr;
                continue;
            }
            m_levels.push_back(DescriptionLevel());
            // The pointer goes into a vector that may move its elements when it grows, so it has
            // to be taken anew after each push_back.
            level = &m_levels.back();
            level->number = number;
            level->file = fileName;
            level->line = lineNo;
            continue;
        }
        if (!level) {
            fail(lineNo, "\"" + key + "\" outside a level");
            continue;
        }

        if (key == "moves") {
            int moves = 0;
            if (args.size() != 1 || !readInt(args[0], moves) || moves < 0) {
                fail(lineNo, "moves needs a number");
                continue;
            }
            // The '#' marks entries that are only notes for build, which joins them into "target"
            // and does not copy them to the model. A second moves line replaces the first.
            level->properties["#moves"] = std::to_string(moves);
        } else if (key == "target") {
            std::string list;
            if (!(args.size() == 1 && args[0] == "none")) {
                bool ok = !args.empty();
                for (const std::string& a : args) {
                    int id = 0, count = 0;
                    if (!readPair(a, id, count)) {
                        fail(lineNo, "target \"" + a + "\" is not ID x COUNT (e.g. 1x30)");
                        ok = false;
                        break;
                    }
                    // Stored with blanks between all numbers, "1 30 2 10", so that build can read
                    // the pairs back with a plain stream. "none" leaves the list empty.
                    list += (list.empty() ? "" : " ") + std::to_string(id) + " " +
                            std::to_string(count);
                }
                if (!ok) continue;
            }
            level->properties["#targets"] = list;
        } else if (key == "boss") {
            if (args.size() == 1 && args[0] == "none") {
                // The same text build fills in when a level has no boss line.
                level->properties["bossID"] = "0";
                continue;
            }
            int id = 0;
            float factor = 0;
            if (args.size() < 2 || !readInt(args[0], id) || !readFloat(args[1], factor)) {
                fail(lineNo, "boss needs \"none\" or ID FACTOR [IDxCOUNT ...]");
                continue;
            }
            std::string list;
            bool ok = true;
            for (std::size_t a = 2; a < args.size(); ++a) {
                int piece = 0, count = 0;
                if (!readPair(args[a], piece, count)) {
                    fail(lineNo, "boss attack \"" + args[a] + "\" is not ID x COUNT (e.g. 20x2)");
                    ok = false;
                    break;
                }
                list +=
                    (list.empty() ? "" : ",") + std::to_string(piece) + "," + std::to_string(count);
            }
            // "boss 3 1.5 20x2 21x1" becomes "3;1.5;0;20,2,21,1". Without attacks the text ends
            // after "0;". If any attack is bad nothing is stored.
            if (ok)
                level->properties["bossID"] =
                    std::to_string(id) + ";" + formatFloat(factor) + ";0;" + list;
        } else if (key == "pool") {
            // Entries: ID:WEIGHT has its weight; ID and A-B share what is left equally.
            std::vector<std::pair<int, float>> entries;
            // Runs parallel to entries and marks those without a weight of their own. Their weight
            // is known only after the whole line is read, because it depends on the sum of the
            // fixed ones.
            std::vector<bool> shared;
            double fixed = 0;
            bool ok = !args.empty();
            for (const std::string& a : args) {
                // The colon is tested before the dash. A dash in first place counts as a sign and
                // not as a range, which is why the range test asks for dash > 0.
                const std::size_t colon = a.find(':');
                const std::size_t dash = a.find('-');
                int id = 0, last = 0;
                float w = 0;
                if (colon != std::string::npos) {
                    if (!readInt(a.substr(0, colon), id) || !readFloat(a.substr(colon + 1), w)) {
                        ok = false;
                    } else {
                        entries.push_back({id, w});
                        shared.push_back(false);
                        fixed += w;
                    }
                } else if (dash != std::string::npos && dash > 0) {
                    // Both ends of a range are included, so 5-5 is one entry, and a range that
                    // runs backwards is an error.
                    if (!readInt(a.substr(0, dash), id) || !readInt(a.substr(dash + 1), last) ||
                        last < id) {
                        ok = false;
                    } else {
                        for (int v = id; v <= last; ++v) {
                            entries.push_back({v, 0});
                            shared.push_back(true);
                        }
                    }
                } else if (readInt(a, id)) {
                    entries.push_back({id, 0});
                    shared.push_back(true);
                } else {
                    ok = false;
                }
                if (!ok) {
                    fail(lineNo, "pool entry \"" + a + "\" is not ID, A-B or ID:WEIGHT");
                    break;
                }
            }
            if (!ok) continue;
            const long sharers = std::count(shared.begin(), shared.end(), true);
            // "pool 1-2 4:0.5" leaves 0.5 for two sharers, 0.25 each, and the result is
            // "3;1,0.25,2,0.25,4,0.5". When each entry has its own weight the values are kept as
            // written and their sum is not checked.
            if (sharers > 0) {
                // This also keeps the shares above zero.
                if (fixed >= 1.0) {
                    fail(lineNo, "pool: the fixed weights leave nothing to share");
                    continue;
                }
                const float share =
                    static_cast<float>((1.0 - fixed) / static_cast<double>(sharers));
                for (std::size_t e = 0; e < entries.size(); ++e)
                    if (shared[e]) entries[e].second = share;
            }
            std::string list;
            for (const auto& [id, w] : entries)
                list += (list.empty() ? "" : ",") + std::to_string(id) + "," + formatFloat(w);
            level->properties["items"] = std::to_string(entries.size()) + ";" + list;
        } else if (key == "dialog" || key == "help") {
            if (rest.empty()) {
                fail(lineNo, key + " needs its text");
                continue;
            }
            // Each level counts its dialogs and helps separately, from 1, so the lines become
            // dialog1, dialog2 and help1 in the order written.
            int& count = key == "dialog" ? level->dialogCount : level->helpCount;
            level->properties[key + std::to_string(++count)] = rest;
        } else if (key == "property") {
            // rest is trimmed already, so a blank found in it has a value after it.
            const std::size_t sp = rest.find_first_of(" \t");
            if (rest.empty() || sp == std::string::npos) {
                fail(lineNo, "property needs a name and a value");
                continue;
            }
            // Writes straight into the same map that boss and pool use, so for an equal name the
            // later line wins. A "target" set this way takes precedence over moves and target
            // lines, as build only adds that entry when it is absent.
            level->properties[rest.substr(0, sp)] = trim(rest.substr(sp + 1));
        } else if (key == "board") {
            if (level->hasBoard) {
                fail(lineNo, "the level has a board already");
                continue;
            }
            // Set before the arguments are checked, so a board line with mistakes is reported once
            // and build does not add "no board".
            level->hasBoard = true;
            level->boardLine = lineNo;
            if (args.size() == 1) {
                level->layoutName = args[0];
            } else if (args.empty()) {
                readRows(i, level->rows);
                if (level->rows.empty()) fail(lineNo, "board has no rows");
            } else {
                fail(lineNo, "board takes at most one layout name");
            }
        } else if (key == "cell") {
            const std::size_t comma = args.empty() ? std::string::npos : args[0].find(',');
            DescriptionCellOverride o;
            o.line = lineNo;
            if (args.size() != 2 || comma == std::string::npos ||
                !readInt(args[0].substr(0, comma), o.x) ||
                !readInt(args[0].substr(comma + 1), o.y)) {
                fail(lineNo, "cell needs X,Y TOKEN");
                continue;
            }
            o.token = args[1];
            // The token is kept as text. Whether the position lies on the board can be told only
            // in build, once the layout is resolved.
            level->overrides.push_back(o);
        } else {
            fail(lineNo, "unknown line \"" + key + "\"");
        }
    }
}

// Builds what it can: a level with errors is left out and the others still go into levels. These
// may be filled even when the result is false, which an error from any file or level causes.
// Nothing in the set changes, so it can be called again after more files are added.
bool DescriptionSet::build(std::vector<LevelModel>& levels,
                           std::vector<std::string>& errors) const {
    errors = m_errors;
    levels.clear();
    // An ordered map, so the levels come out by ascending number whatever the order of files and
    // lines. It holds pointers into m_levels, which does not change during this call.
    std::map<int, const DescriptionLevel*> byNumber;
    for (const DescriptionLevel& d : m_levels) {
        const auto where = d.file + ":" + std::to_string(d.line) + ": ";
        // emplace does not overwrite, so the first level with a number is built and later ones
        // only produce an error naming both places.
        auto [it, fresh] = byNumber.emplace(d.number, &d);
        if (!fresh) {
            errors.push_back(where + "level " + std::to_string(d.number) + " is also at " +
                             it->second->file + ":" + std::to_string(it->second->line));
            continue;
        }
    }
    for (const auto& [number, dp] : byNumber) {
        const DescriptionLevel& d = *dp;
        const auto fail = [&](int line, const std::string& message) {
            errors.push_back(d.file + ":" + std::to_string(line) + ": level " +
                             std::to_string(number) + ": " + message);
        };
        if (!d.hasBoard) {
            fail(d.line, "no board");
            continue;
        }
        // Points at the level's own rows or at those of the named layout, which several levels can
        // share without a copy.
        const std::vector<DescriptionRow>* rows = &d.rows;
        if (!d.layoutName.empty()) {
            auto it = m_layouts.find(d.layoutName);
            if (it == m_layouts.end()) {
                fail(d.boardLine, "no layout \"" + d.layoutName + "\"");
                continue;
            }
            rows = &it->second.rows;
        }
        if (rows->empty()) continue;  // reported while parsing
        const int h = static_cast<int>(rows->size());
        // The first row sets the width, and every other row is measured against it.
        const int w = static_cast<int>(rows->front().tokens.size());
        bool ok = true;
        for (const DescriptionRow& r : *rows)
            if (static_cast<int>(r.tokens.size()) != w) {
                fail(r.line, "row of " + std::to_string(r.tokens.size()) +
                                 " cells, the first has " + std::to_string(w));
                ok = false;
            }
        // The message spells the limit out as text, so it has to be changed together with
        // kMaxBoardSide.
        if (w > kMaxBoardSide || h > kMaxBoardSide) {
            fail(d.boardLine, "board of " + std::to_string(w) + " x " + std::to_string(h) +
                                  " cells; at most 11 x 11");
            ok = false;
        }
        // The loops below index each row up to w, so rows of unequal length must not get past this
        // point.
        if (!ok) continue;

        LevelModel m;
        m.number = number;
        m.origin = d.file + ":" + std::to_string(d.line);
        m.resize(w, h);
        // Decodes one token and writes it to all five grids at the same index. Each grid is
        // assigned even when its value is 0, so a second call for a cell fully replaces the first.
        // A bad token changes nothing in the model.
        const auto place = [&](int x, int y, const std::string& token, int line) {
            CellSpec cell;
            std::string why;
            if (!parseCellToken(token, cell, why)) {
                fail(line, why);
                return false;
            }
            const int k = m.index(x, y);
            // Playable cells alternate like a chessboard: 0,0 gets kTileCellA and 1,0 gets
            // kTileCellB. Cells that are not playable have no background.
            m.bg[k] = cell.playable ? ((x + y) % 2 == 0 ? kTileCellA : kTileCellB) : 0;
            m.collision[k] = cell.collision;
            m.item[k] = cell.item;
            // The parser allows two specials at most, so none is lost here.
            m.special[k] = cell.specials.size() > 0 ? cell.specials[0] : 0;
            m.special2[k] = cell.specials.size() > 1 ? cell.specials[1] : 0;
            return true;
        };
        // place stands before "&& ok" so that it still runs after a failure and every bad cell is
        // reported, not just the first.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ok = place(x, y, (*rows)[y].tokens[x], (*rows)[y].line) && ok;
        // Applied after the rows, in the order written, so a level can alter single cells of a
        // shared layout. An override replaces the whole cell, and with two for one cell the later
        // wins.
        for (const DescriptionCellOverride& o : d.overrides) {
            if (!m.contains(o.x, o.y)) {
                fail(o.line, "cell " + std::to_string(o.x) + "," + std::to_string(o.y) +
                                 " is outside the board");
                ok = false;
                continue;
            }
            ok = place(o.x, o.y, o.token, o.line) && ok;
        }
        if (!ok) continue;
        // Computed after the overrides, since they can add or remove a second special.
        m.hasSpecial2 = std::any_of(m.special2.begin(), m.special2.end(),
                                    [](std::uint32_t v) { return v != 0; });

        // The rules: moves and targets are kept apart while parsing and joined here.
        int moves = 0;
        std::vector<std::pair<int, int>> targets;
        for (const auto& [name, value] : d.properties) {
            if (name == "#moves") {
                moves = std::stoi(value);
            } else if (name == "#targets") {
                std::istringstream in(value);
                // Reads pairs until the text runs out, so the empty list of "target none" gives no
                // targets.
                for (int id = 0, count = 0; in >> id >> count;) targets.push_back({id, count});
            } else {
                m.properties[name] = value;
            }
        }
        // An explicit property keeps its value. Otherwise the text is made from moves and targets,
        // which gives "0" when the level names neither.
        if (!m.properties.count("target")) m.properties["target"] = targetText(moves, targets);
        if (!m.properties.count("bossID")) m.properties["bossID"] = "0";
        // Target and boss have defaults but the pool has none, so a level needs a pool line or an
        // "items" property to be built.
        if (!m.properties.count("items")) {
            fail(d.line, "no pool");
            continue;
        }
        levels.push_back(std::move(m));
    }
    return errors.empty();
}

bool buildLevelsFromText(const std::string& fileName, const std::string& text,
                         std::vector<LevelModel>& levels, std::vector<std::string>& errors) {
    // For a single text on its own: the set is local, so only layouts defined in this text can be
    // used.
    DescriptionSet set;
    set.addFile(fileName, text);
    return set.build(levels, errors);
}

}  // namespace levelgen
