// Sprite sheets: the property-list reader and the sprite-frame cache, on the fixture
// render/sheet.plist with its PNG painted at test time.
#include <fstream>
#include <optional>
#include <sstream>

#include "RenderTestSupport.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/SpriteSheetParser.h"
#include "engine/render/TextureCache.h"
#include "support/LogCapture.h"

using namespace engine;
using namespace rendertest;

namespace {

// Opened in binary so that the parser gets the fixture's bytes unchanged. A fixture that cannot be
// opened gives an empty string here, not an error, and the failure shows later, where the caller
// asserts on the parsed sheet.
std::string fixtureText(const std::string& name) {
    std::ifstream in(std::string(PAVIX_TEST_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The sheet's pixels. "turned.png" is stored a quarter turn clockwise in the 5 x 3 block
// at (4, 0): its top row (yellow first, then red) runs down column 8, its bottom row
// (blue) down column 4.
Color4B sheetPixel(int x, int y) {
    if (x < 4 && y < 2) return kRed;  // plain.png
    // The upright picture is 3 wide and 5 tall. Its texel in column u, row v from the top lies at
    // x = 8 - v, y = u on the sheet: the yellow one (0, 0) at (8, 0), the bottom left one (0, 4)
    // at (4, 0).
    if (x >= 4 && x < 9 && y < 3) {
        if (x == 8) return y == 0 ? kYellow : kRed;
        if (x == 4) return kBlue;
        return kGreen;
    }
    if (x >= 10 && x < 12 && y < 2) return kWhite;  // trimmed.png
    // Texels outside the three pictures are fully transparent, so a frame cut from the wrong place
    // does not find a picture's colour there.
    return Color4B{0, 0, 0, 0};
}

class SpriteSheetTest : public RenderTest {
protected:
    // Both caches are singletons and are emptied here, so that no frame or texture of an earlier
    // test can answer a lookup. The log capture starts last, which keeps the messages of this
    // preparation out of logText.
    void SetUp() override {
        RenderTest::SetUp();
        // This local path hides the node of the same name that the drawing tests add their sprites
        // to.
        std::filesystem::path root = makeTempRoot();
        std::filesystem::create_directories(root / "render");
        SurfacePtr png = createRGBASurface(16, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) setSurfacePixel(png.get(), x, y, sheetPixel(x, y));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its picture.
        ASSERT_TRUE(savePNG(png.get(), (root / "render/sheet.png").string()));
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        m_logCapture.emplace(logText);
    }
    void TearDown() override {
        m_logCapture.reset();
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        RenderTest::TearDown();
    }
    // Declared before m_logCapture because members are destroyed in reverse order: the capture
    // that was given this string goes first, even if TearDown did not run to its end.
    std::string logText;

private:
    std::optional<testsupport::LogCapture> m_logCapture;
};

TEST_F(SpriteSheetTest, ParserReadsFramesAndMetadata) {
    std::optional<SpriteSheet> sheet = parseSpriteSheet(fixtureText("render/sheet.plist"), "t");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->format, 2);
    EXPECT_EQ(sheet->textureFileName, "sheet.png");
    EXPECT_EQ(sheet->textureSize, Size(16, 8));
    // A fatal check, because the lines below index frames 1 and 2.
    ASSERT_EQ(sheet->frames.size(), 3u);  // "broken.png" is skipped
    EXPECT_NE(logText.find("broken.png"), std::string::npos);

    const SpriteSheetFrame& turned = sheet->frames[1];
    EXPECT_EQ(turned.name, "turned.png");
    // The rectangle carries the picture's upright size, 3 x 5, although its block on the sheet is
    // 5 x 3. The rotated flag is what tells a reader to swap the two when cutting.
    EXPECT_EQ(turned.rect, Rect(4, 0, 3, 5));
    EXPECT_TRUE(turned.rotated);
    const SpriteSheetFrame& trimmed = sheet->frames[2];
    EXPECT_EQ(trimmed.rect, Rect(10, 0, 2, 2));
    EXPECT_FALSE(trimmed.rotated);
    EXPECT_EQ(trimmed.offset, Vec2(1.5f, -1));
    EXPECT_EQ(trimmed.sourceSize, Size(6, 6));
}

// A refusal has two parts: no sheet comes back, and the log names the source passed as the second
// argument, so that a bad file can be found.
TEST_F(SpriteSheetTest, ParserRefusesWhatIsNoSheet) {
    const char* head = "<plist version=\"1.0\"><dict>";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"not XML", "<plist><dict><key>frames"},
        {"no frames", std::string(head) + "<key>metadata</key><dict/></dict></plist>"},
        {"frames not a dict", std::string(head) + "<key>frames</key><string/></dict></plist>"},
        {"unknown format", std::string(head) +
                               "<key>frames</key><dict/><key>metadata</key><dict><key>format"
                               "</key><integer>7</integer></dict></dict></plist>"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, or the message of the first one would satisfy the search in those
        // that follow.
        logText.clear();
        EXPECT_FALSE(parseSpriteSheet(c.text, "bad.plist")) << c.what;
        EXPECT_NE(logText.find("bad.plist"), std::string::npos) << c.what;
    }
}

TEST_F(SpriteSheetTest, BraceValuesParseOnlyWhenWellFormed) {
    Rect r;
    Vec2 p;
    EXPECT_TRUE(parsePlistRect("{{1,2},{3,4}}", r));
    EXPECT_EQ(r, Rect(1, 2, 3, 4));
    // Blanks around braces, commas and numbers are accepted, as are signs and fractions.
    EXPECT_TRUE(parsePlistRect(" { {-1.5 , 2},{3,4.25} } ", r));
    EXPECT_EQ(r, Rect(-1.5f, 2, 3, 4.25f));
    EXPECT_TRUE(parsePlistPoint("{-3,7}", p));
    EXPECT_EQ(p, Vec2(-3, 7));
    // A rectangle needs both pairs, the outer braces, a comma in each place and numbers
    // throughout. Only the refusal is checked; what r holds after one is left open.
    for (const char* bad :
         {"{1,2},{3,4}", "{{1,2},{3}}", "{{1,2},{3,4}", "{{1,2},{3,x}}", "{{1 2},{3,4}}", "", "{}"})
        EXPECT_FALSE(parsePlistRect(bad, r)) << bad;
    // A point takes exactly two numbers in exactly one pair of braces, so a rectangle's nested
    // form is refused as well.
    for (const char* bad : {"{1}", "{1,2,3}", "1,2", "{{1,2}}", "{1,2"})
        EXPECT_FALSE(parsePlistPoint(bad, p)) << bad;
}

TEST_F(SpriteSheetTest, RotatedFrameDrawsUprightFromTheSheet) {
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("render/sheet.plist"));
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameCount(), 3);
    RefPtr<Sprite> s = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(3, 5));
    s->getTexture()->setAliasTexParameters();  // whole texels, no blending between them
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(10, 10);
    // Each texel covers 4 x 4 units and y grows upwards. The probe at (12, 28) is 0.5 texels from
    // the left and 4.5 from the bottom, which is the top left texel. Drawn without the turn back,
    // the picture would be 20 x 12 units, and that probe would lie above it.
    s->setScale(4);  // 12 x 20 units: x 10..22, y 10..30
    root->addChild(s);
    drawFrame();
    EXPECT_TRUE(near(at(12, 28), kYellow));  // top-left texel
    EXPECT_TRUE(near(at(20, 28), kRed));     // rest of the top row
    EXPECT_TRUE(near(at(16, 20), kGreen));
    EXPECT_TRUE(near(at(16, 12), kBlue));  // bottom row
    EXPECT_TRUE(near(at(24, 20), kBlack));
}

TEST_F(SpriteSheetTest, TrimmedFrameSitsAtItsOffsetInTheSourceSize) {
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("render/sheet.plist"));
    RefPtr<Sprite> s = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_TRUE(s);
    // The size is that of the untrimmed source, not of the 2 x 2 block on the sheet, so layout
    // does not change when a picture is trimmed.
    EXPECT_EQ(s->getContentSize(), Size(6, 6));
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(10, 10);
    s->setScale(4);
    root->addChild(s);
    drawFrame();
    // The 2 x 2 picture's corner is at ((6 - 2) / 2 + 1.5, (6 - 2) / 2 - 1) = (3.5, 1): world
    // x 24..32, y 14..22.
    EXPECT_TRUE(near(at(28, 18), kWhite));
    // One probe each to the left, above and below. With the offset ignored the picture would cover
    // x 18..26 and y 18..26, and the white probe at x = 28 would miss it.
    EXPECT_TRUE(near(at(22, 18), kBlack));
    EXPECT_TRUE(near(at(28, 24), kBlack));
    EXPECT_TRUE(near(at(28, 12), kBlack));
}

TEST_F(SpriteSheetTest, CacheForgetsASheetsFramesAndNamesMissingOnes) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("render/sheet.plist"));
    ASSERT_TRUE(cache.getSpriteFrameByName("plain.png"));
    // The texture's key is the file name from the sheet's metadata, taken relative to the sheet's
    // own directory.
    EXPECT_EQ(cache.getSpriteFrameByName("plain.png")->getTexture(),
              TextureCache::getInstance().getTextureForKey("render/sheet.png"));

    logText.clear();
    EXPECT_EQ(cache.getSpriteFrameByName("nothing.png"), nullptr);
    EXPECT_NE(logText.find("nothing.png"), std::string::npos);
    EXPECT_FALSE(Sprite::createWithSpriteFrameName("nothing.png"));

    // A frame another sheet (here: code) replaced stays when the sheet goes.
    RefPtr<SpriteFrame> own =
        SpriteFrame::createWithTexture(solidTexture(2, 2, kRed), Rect(0, 0, 2, 2));
    cache.addSpriteFrame(own, "plain.png");
    // Removal has to go by the frames that came from this sheet, not by the names in it:
    // "plain.png" now belongs to the frame added above, and dropping it by name would lose that
    // one.
    cache.removeSpriteFramesFromFile("render/sheet.plist");
    EXPECT_EQ(cache.findSpriteFrame("turned.png"), nullptr);
    EXPECT_EQ(cache.findSpriteFrame("plain.png"), own.get());
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("render/sheet.plist"));
}

TEST_F(SpriteSheetTest, SheetWithoutItsTextureAddsNothing) {
    std::filesystem::path dir = tempDir / "lonely";
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the cache reads it.
    std::ofstream(dir / "lonely.plist") << fixtureText("render/sheet.plist");
    logText.clear();
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("lonely/lonely.plist"));
    // The sheet itself parses, but its frames are not added once the texture fails to load: the
    // result is the whole sheet or nothing.
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameCount(), 0);
    EXPECT_NE(logText.find("lonely/sheet.png"), std::string::npos);
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("absent.plist"));
}

}  // namespace
