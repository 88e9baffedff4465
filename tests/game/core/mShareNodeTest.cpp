/*
 * The share card is checked twice: as a node tree, by reading its labels after make(), and as a
 * saved file, by reading the PNG that SaveSharePng() writes. The fixture points the engine's
 * writable path at a temporary directory, so the saved card lands there. Size is read from the PNG
 * header, and content is compared byte for byte between saves.
 */
#include "core/mShareNode.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "android/SocialUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/LabelBMFont.h"

namespace {

class mShareNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("pavix-share-" + std::to_string(::getpid()));
        // The process id keeps parallel runs apart, but ids are reused, so leftovers from an
        // earlier run are removed first.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        oldWritable = engine::FileUtils::getInstance().getWritablePath();
        engine::FileUtils::getInstance().setWritablePath(dir.string() + "/");
    }
    void TearDown() override {
        // The path is shared by the whole process, so it goes back to its old value before the
        // directory disappears.
        engine::FileUtils::getInstance().setWritablePath(oldWritable);
        std::filesystem::remove_all(dir);
    }

    std::string readCard() const {
        // A missing file gives an empty string, which pngSize() turns into 0 by 0, so the size
        // check fails cleanly.
        std::ifstream in(dir / "myShare.png", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Width and height from a PNG's IHDR chunk.
    static std::pair<unsigned, unsigned> pngSize(const std::string& png) {
        // PNG stores numbers with the high byte first: 00 00 01 AC is 1 * 256 + 172 = 428. The
        // cast matters because a signed char AC would extend its sign and set all the upper bits.
        auto be32 = [&](std::size_t at) {
            unsigned v = 0;
            for (std::size_t i = 0; i < 4; ++i)
                v = v << 8 | static_cast<unsigned char>(png[at + i]);
            return v;
        };
        // The signature takes 8 bytes, then come the chunk's length and its type at 12, width at
        // 16 and height at 20, so 24 bytes are needed. The length is tested first, which keeps the
        // later reads in range.
        if (png.size() < 24 || png.compare(1, 3, "PNG") != 0 || png.compare(12, 4, "IHDR") != 0)
            return {0, 0};
        return {be32(16), be32(20)};
    }

    std::filesystem::path dir;
    std::string oldWritable;
};

std::string labelText(mShareNode& card, const char* name) {
    // dynamic_cast gives null both for a missing child and for one of another type, so either case
    // fails the comparison with a readable text.
    auto* label = dynamic_cast<engine::LabelBMFont*>(card.getRoot()->getChildByName(name));
    return label ? label->getString() : "<no label>";
}

}  // namespace

TEST_F(mShareNodeTest, TheCardShowsTheLevelAndTheScore) {
    engine::RefPtr<mShareNode> card = mShareNode::create();
    card->setLevel(12);
    card->setScore(34567);
    card->make();
    EXPECT_EQ(card->getContentSize().width, 640);
    EXPECT_EQ(card->getContentSize().height, 960);
    ASSERT_NE(card->getRoot(), nullptr);
    EXPECT_EQ(labelText(*card, "level"), "12");
    EXPECT_EQ(labelText(*card, "score"), "34567");
    // The numbers are drawn with the font's glyphs.
    auto* score = dynamic_cast<engine::LabelBMFont*>(card->getRoot()->getChildByName("score"));
    EXPECT_EQ(score->getGlyphQuads().size(), 5u);
}

TEST_F(mShareNodeTest, SavingWritesA428By643PngAndOverwritesIt) {
    mShareNode::SaveSharePng(12, 34567);
    const std::string first = readCard();
    EXPECT_EQ(pngSize(first), (std::pair<unsigned, unsigned>{428, 643}));
    EXPECT_EQ((dir / "myShare.png").string(), SocialUtils::shareImagePath());

    mShareNode::SaveSharePng(7, 1);
    const std::string second = readCard();
    EXPECT_EQ(pngSize(second), (std::pair<unsigned, unsigned>{428, 643}));
    EXPECT_NE(first, second);
    // The same numbers draw the same card.
    mShareNode::SaveSharePng(12, 34567);
    // Equal bytes mean that nothing but the two numbers, such as the time or the previous card,
    // enters the image.
    EXPECT_EQ(readCard(), first);
}
