#pragma once
// Start-up loading of the save, goods granting and small text helpers.
#include <cstddef>
#include <string>
#include <vector>

class mTools {
public:
    mTools() = delete;

    // First run and loading.
    static bool checkSave();  // a complete save exists ("saveFlag")
    static void newSave();    // writes the first-run save
    static void loadAll();    // newSave on the first run, else loads the save
    static void initData() { loadAll(); }
    // Column 0 of every row of "data/LoadingTip" into mData::m_vecLoadingTip.
    static void loadLoadingTips(const std::string& path = "data/LoadingTip");
    // Fills the text table from "data/LanguagesFont"; the first row of a key wins.
    static void loadLanguagesFont(const std::string& path = "data/LanguagesFont");

    // Grants every pending goods of g_payCode once (called every frame by the map frame
    // and the heads-up display).
    static void give();

    // Splits at one character: a leading separator is skipped, consecutive ones give empty
    // pieces, a trailing one adds no empty piece, "" gives none.
    static void StringSplit(const std::string& text, char separator, std::vector<std::string>& out);
    // The number formed by the decimal digits of the text ("x12" gives 12); at most nine
    // digits are taken.
    static int string2intByNum(const std::string& text);
    // Length of the UTF-8 sequence that starts at index (from its lead byte); 1 for a byte
    // that starts no whole sequence; 0 at or past the end.
    static int getUtfBytes(const std::string& text, std::size_t index);
};
