/*
 * Checks the decoding steps for tile layer data, and the typed properties that go with a map. CSV
 * text becomes 32-bit numbers directly, while base64 text becomes bytes that may then be inflated
 * under a size limit. Each decoder returns false on bad input and reports through an error string,
 * so the tests cover refusals as well as results.
 */
#include "engine/tilemap/TileDataDecoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/tilemap/TmxProperties.h"

using namespace engine;

namespace {

TEST(TileDataDecoder, CsvReadsFlaggedNumbersAndRefusesJunk) {
    std::vector<std::uint32_t> out;
    std::string error;
    // Line breaks and a trailing comma are accepted. 4294967295 has all 32 bits set, so it shows
    // that the high flag bits survive parsing.
    ASSERT_TRUE(parseCsvTiles("\n1,2,\n4294967295,0,\n", out, error)) << error;
    EXPECT_EQ(out, (std::vector<std::uint32_t>{1, 2, 4294967295u, 0}));

    // In turn: an empty field, a letter, a missing comma, a sign, and 2^32, which is one more than
    // 32 bits can hold.
    for (const char* bad : {"1,,2", "1,x", "1 2", "-1", "4294967296"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseCsvTiles(bad, out, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(TileDataDecoder, Base64RefusesBadCharactersAndTruncation) {
    std::string out, error;
    // Whitespace is skipped wherever it stands, so this reads as AQIDBA==, the bytes 1 to 4.
    ASSERT_TRUE(decodeBase64(" AQID\n BA== ", out, error)) << error;
    EXPECT_EQ(out, std::string("\x01\x02\x03\x04", 4));
    EXPECT_FALSE(decodeBase64("AQI*", out, error));
    // A fifth character carries only 6 bits, too few for a byte, so the input was cut short. The
    // next case has data after the padding.
    EXPECT_FALSE(decodeBase64("AQIDB", out, error));
    EXPECT_FALSE(decodeBase64("AQ==AQID", out, error));
}

TEST(TileDataDecoder, InflatedDataLargerThanTheLayerIsRefused) {
    // 4000 zero bytes compress to a few bytes; a layer of 4 cells may hold only 16.
    std::string zeros(4000, '\0');
    uLongf size = compressBound(zeros.size());
    std::string packed(size, '\0');
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &size,
                       reinterpret_cast<const Bytef*>(zeros.data()), zeros.size()),
              Z_OK);
    // The buffer was sized for the worst case; compress has stored the real length in size, and
    // the spare bytes must not become part of the stream.
    packed.resize(size);
    std::string out, error;
    EXPECT_FALSE(inflateBytes(packed, TileCompression::Zlib, 16, out, error));
    EXPECT_NE(error.find("larger"), std::string::npos);
    // The limit is inclusive: output of exactly 4000 bytes passes.
    EXPECT_TRUE(inflateBytes(packed, TileCompression::Zlib, 4000, out, error)) << error;
    EXPECT_EQ(out, zeros);
    // A truncated stream is corrupt, not silently short.
    EXPECT_FALSE(
        inflateBytes(packed.substr(0, packed.size() / 2), TileCompression::Zlib, 4000, out, error));
}

TEST(TmxProperties, TypedGettersFallBackOnMissingOrForeignValues) {
    Properties p;
    p.set({"n", PropertyType::Int, "12"});
    p.set({"f", PropertyType::Float, "3.0"});
    p.set({"s", PropertyType::String, "abc"});
    p.set({"b", PropertyType::Bool, "false"});
    p.set({"n", PropertyType::Int, "13"});  // replaces, keeps the place
    EXPECT_EQ(p.size(), 4u);
    EXPECT_EQ(p.items()[0].value, "13");
    EXPECT_EQ(p.getInt("n"), 13);
    // A float with a whole value can be read as an int, while text that is no number gives the
    // caller's default.
    EXPECT_EQ(p.getInt("f"), 3);
    EXPECT_EQ(p.getInt("s", -1), -1);
    EXPECT_EQ(p.getInt("missing", 5), 5);
    EXPECT_FLOAT_EQ(p.getFloat("s", 2.5f), 2.5f);
    EXPECT_FALSE(p.getBool("b", true));
    // "abc" is not a boolean, so the default true comes back; "false" above wins over the same
    // default.
    EXPECT_TRUE(p.getBool("s", true));
    EXPECT_EQ(p.getString("missing"), "");
}

}  // namespace
