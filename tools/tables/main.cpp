// Writes data/ItemList, data/StarDesign and data/ChallengeRewordScore into the folder
// given (the repository's assets/data). The output depends on nothing but this tool.
#include <cstdio>
#include <fstream>
#include <string>

#include "LevelTables.h"

namespace {

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "pavix_tables: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("wrote %s\n", path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pavix_tables DATA_DIR\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    bool ok = writeFile(dir + "ItemList", tables::itemListText());
    ok = writeFile(dir + "StarDesign", tables::starDesignText()) && ok;
    ok = writeFile(dir + "ChallengeRewordScore", tables::challengeRewordScoreText()) && ok;
    return ok ? 0 : 1;
}
