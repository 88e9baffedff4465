/*
 * The first tests feed HCSVFile text held in memory and compare its rows and cells, covering line
 * ends, quotes and indexes out of range. A fixture then writes small files to check how the mTools
 * loaders turn rows into the text map and the tip list. Further tests open the shipped tables and
 * check the shape the loaders rely on. The last group covers the string helpers for splitting,
 * reading digits and measuring UTF-8 sequences.
 */
#include <fstream>
#include <set>

#include "CoreTestSupport.h"
#include "core/HCSVFile.h"
#include "core/mTools.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Each row is read up to its own column count, so rows of different lengths and rows with no cells
// stay visible in the comparison.
Rows rowsOf(const std::string& text) {
    HCSVFile table(",");
    table.parse(text);
    Rows rows;
    for (int r = 0; r < table.getRows(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < table.getCols(r); ++c) rows.back().push_back(table.getData(r, c));
    }
    return rows;
}

// One line break at the very start is skipped, but a second break in a row makes a row with no
// cells: "a,b\r\rc" gives three rows. CR LF counts as one break, a final break adds no row, and a
// UTF-8 byte order mark does not become part of the first key.
TEST(CoreTables, RecordsEndAtCrLfOrCrLf) {
    const struct {
        const char* text;
        Rows rows;
    } cases[] = {
        {"a,b\rc,d", {{"a", "b"}, {"c", "d"}}},
        {"a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"\ra,b", {{"a", "b"}}},
        {"\r\na,b", {{"a", "b"}}},
        {"a,b\r\rc", {{"a", "b"}, {}, {"c"}}},
        {"a,b\n\r\nc", {{"a", "b"}, {}, {"c"}}},
        {"\xEF\xBB\xBFk,v\n", {{"k", "v"}}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(rowsOf(c.text), c.rows) << testing::PrintToString(c.text);
}

// Inside quotes, commas and line breaks are text and a doubled quote stands for one. Text after
// the closing quote joins the same cell, so "ab"cd gives abcd, and a quote that is never closed
// runs to the end of the input. Unlike a final line break, a final comma does add an empty cell.
TEST(CoreTables, QuotedFields) {
    const struct {
        const char* text;
        Rows rows;
    } cases[] = {
        {"1,\"2,3\",4", {{"1", "2,3", "4"}}},
        {"\"x\"\"y\"", {{"x\"y"}}},
        {"\"ab\"cd,e", {{"abcd", "e"}}},
        {"\"two\nlines\",z\r\nnext", {{"two\nlines", "z"}, {"next"}}},
        {"\"cr\r\nlf\"", {{"cr\r\nlf"}}},
        {"a\"b,c", {{"a\"b", "c"}}},  // a quote inside a plain field is plain
        {"\"open,to the end\nstill", {{"open,to the end\nstill"}}},
        {"a,,b", {{"a", "", "b"}}},
        {"a,", {{"a", ""}}},
        {",", {{"", ""}}},
    };
    for (const auto& c : cases) EXPECT_EQ(rowsOf(c.text), c.rows) << testing::PrintToString(c.text);
}

// The table has rows 0 to 2, so row 3 is just past the end. Bad indexes give an empty string,
// never null, which lets callers use the result unchecked. findColsData() looks along one row and
// returns the column, or -1 for no match or no such row.
TEST(CoreTables, CellsOutOfRangeAreEmpty) {
    HCSVFile table;
    table.parse("k,v\nx,y\nk,w");
    EXPECT_STREQ(table.getData(0, 5), "");
    EXPECT_STREQ(table.getData(-1, 0), "");
    EXPECT_STREQ(table.getData(3, 0), "");
    EXPECT_STREQ(table.getData(0, -1), "");
    EXPECT_EQ(table.findColsData(0, "k"), 0);
    EXPECT_EQ(table.findColsData(1, "y"), 1);
    EXPECT_EQ(table.findColsData(0, "none"), -1);
    EXPECT_EQ(table.findColsData(7, "k"), -1);
}

class CoreTableFileTest : public CoreTest {
protected:
    void SetUp() override {
        // The base runs first on the way up and last on the way down, so the writable path points
        // into dir only while the base fixture is set up.
        CoreTest::SetUp();
        engine::FileUtils::getInstance().setWritablePath(dir.string());
    }
    void TearDown() override {
        engine::FileUtils::getInstance().setWritablePath("");
        CoreTest::TearDown();
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir / name).string();
        // Binary mode keeps "\r\n" as written on every platform. The temporary stream closes at
        // the end of the statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(CoreTableFileTest, AMissingFileFailsAndNamesItself) {
    HCSVFile table;
    // Rows from an earlier parse must not survive a failed open, or a caller would read the old
    // table as the new one.
    table.parse("left,over");
    EXPECT_FALSE(table.openFile("data/NoSuchTable"));
    EXPECT_EQ(table.getRows(), 0);
    EXPECT_TRUE(logged("data/NoSuchTable"));
    mTools::loadLanguagesFont("data/NoSuchTable");
    EXPECT_TRUE(mData::m_vecLanguagesFont.empty());
}

// The file has five rows but gives three entries: the second "k" is ignored, the blank row adds no
// key, and "solo" without a second column maps to an empty text.
TEST_F(CoreTableFileTest, TheFirstRowOfAKeyWins) {
    const std::string path = write("texts", "k,first\r\nsolo\r\n\r\nk,second\r\nq,\"a, b\"\r\n");
    mTools::loadLanguagesFont(path);
    EXPECT_EQ(mData::m_vecLanguagesFont.at("k"), "first");
    EXPECT_EQ(mData::m_vecLanguagesFont.at("solo"), "");
    EXPECT_EQ(mData::m_vecLanguagesFont.at("q"), "a, b");
    EXPECT_EQ(mData::m_vecLanguagesFont.size(), 3u);
}

// The blank third line gives no tip, so four rows become three tips; the quoted comma stays inside
// its cell.
TEST_F(CoreTableFileTest, LoadingTipsTakeColumnZeroOfEveryRow) {
    const std::string path = write("tips", "one,x\ntwo\n\n\"three, quoted\"\n");
    mTools::loadLoadingTips(path);
    EXPECT_EQ(mData::m_vecLoadingTip, (std::vector<std::string>{"one", "two", "three, quoted"}));
}

// insert() reports false for a key already present, which catches duplicates that the loader would
// drop silently.
TEST(CoreTables, ShippedTextTableIsWellFormed) {
    HCSVFile table;
    ASSERT_TRUE(table.openFile("data/LanguagesFont"));
    std::set<std::string> keys;
    for (int r = 0; r < table.getRows(); ++r) {
        EXPECT_EQ(table.getCols(r), 2) << "row " << r;
        EXPECT_TRUE(keys.insert(table.getData(r, 0)).second) << table.getData(r, 0);
        const std::string text = table.getData(r, 1);
        EXPECT_FALSE(text.empty()) << table.getData(r, 0);
        // Texts used as formats hold one number conversion and nothing else.
        std::size_t percent = text.find('%');
        // The text must have "%d" at its first percent sign and no second one. A text such as
        // "50%" or "%d of %d" fails.
        if (percent != std::string::npos) {
            EXPECT_EQ(text.compare(percent, 2, "%d"), 0) << text;
            EXPECT_EQ(text.find('%', percent + 1), std::string::npos) << text;
        }
    }
    for (int n = 0; n <= 12; ++n) EXPECT_TRUE(keys.count("nihao" + std::to_string(n))) << n;
    for (const char* key : {"nihao51", "nihao56", "nihao68"}) EXPECT_TRUE(keys.count(key)) << key;
}

TEST(CoreTables, ShippedLoadingTipsAreSingleCells) {
    HCSVFile table;
    ASSERT_TRUE(table.openFile("data/LoadingTip"));
    // Without this check an empty table would pass, since the loop would not run.
    ASSERT_GT(table.getRows(), 0);
    for (int r = 0; r < table.getRows(); ++r) {
        EXPECT_EQ(table.getCols(r), 1) << r;
        EXPECT_STRNE(table.getData(r, 0), "") << r;
    }
}

// A separator at the start or end adds no empty piece, but two in a row do: "a;;" gives "a" and
// "", with nothing after the last one.
TEST(CoreTextTools, StringSplit) {
    const struct {
        const char* text;
        char separator;
        std::vector<std::string> pieces;
    } cases[] = {
        {"1,0,250,0,0", ',', {"1", "0", "250", "0", "0"}},
        {",a,,b,", ',', {"a", "", "b"}},
        {"", ',', {}},
        {",", ',', {}},
        {"abc", ',', {"abc"}},
        {"a;;", ';', {"a", ""}},
        {"元,宝石", ',', {"元", "宝石"}},
    };
    for (const auto& c : cases) {
        // The old content shows that the output is replaced, not appended to.
        std::vector<std::string> out{"stale"};
        mTools::StringSplit(c.text, c.separator, out);
        EXPECT_EQ(out, c.pieces) << c.text;
    }
}

// All digits are joined whatever stands between them, so "1a2b3" is 123. Reading stops after nine
// digits, which keeps the result within a 32-bit int.
TEST(CoreTextTools, DigitsOfALabel) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"x12", 12},
                 {"abc", 0},
                 {"1a2b3", 123},
                 {"99+", 99},
                 {"", 0},
                 {"×7元", 7},
                 {"1234567890123", 123456789}};
    for (const auto& c : cases) EXPECT_EQ(mTools::string2intByNum(c.text), c.value) << c.text;
}

// The index is a byte offset, not a character number: the four characters start at 0, 1, 3 and 6.
// Offset 10 is the end of the text and gives 0.
TEST(CoreTextTools, Utf8SequenceLengths) {
    const std::string text = "a\xC3\xA9\xE5\x85\x83\xF0\x9F\x98\x80";  // a é 元 😀
    EXPECT_EQ(mTools::getUtfBytes(text, 0), 1);
    EXPECT_EQ(mTools::getUtfBytes(text, 1), 2);
    EXPECT_EQ(mTools::getUtfBytes(text, 3), 3);
    EXPECT_EQ(mTools::getUtfBytes(text, 6), 4);
    EXPECT_EQ(mTools::getUtfBytes(text, 10), 0);
    // A sequence cut short or broken is its lead byte alone and hides nothing after it.
    EXPECT_EQ(mTools::getUtfBytes("\xE5\x85", 0), 1);
    EXPECT_EQ(mTools::getUtfBytes("\xC3,", 0), 1);
    std::vector<std::string> pieces;
    // The lead byte C3 announces two bytes. Taking both would swallow the comma and leave one
    // piece instead of two.
    mTools::StringSplit("\xC3,b", ',', pieces);
    EXPECT_EQ(pieces, (std::vector<std::string>{"\xC3", "b"}));
}

}  // namespace
