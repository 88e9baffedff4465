// CSV, base64 and zlib/gzip decoding of tile layer data.
#include "engine/tilemap/TileDataDecoder.h"

#include <zlib.h>

#include <charconv>

namespace engine {
namespace {

// Gives the six-bit value of a symbol, or -1 for anything else. That includes '=', which
// decodeBase64 handles before it calls this.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

// Each symbol adds six bits, and a byte is emitted as soon as eight are waiting. In "TQ==" the
// values 19 and 16 make twelve bits: the top eight give 77 ('M') and the last four are dropped. On
// failure, out may hold the bytes decoded so far.
bool decodeBase64(std::string_view text, std::string& out, std::string& error) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    std::uint32_t acc = 0;
    int bits = 0;
    int padding = 0;
    std::size_t symbols = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            // Padding counts as a symbol because the total must be a multiple of four; "TQ"
            // without its padding is refused.
            ++symbols;
            continue;
        }
        int v = base64Value(c);
        if (v < 0 || padding > 0) {
            error = v < 0 ? "invalid base64 character" : "base64 data after padding";
            return false;
        }
        ++symbols;
        // Used bits are not cleared: they shift off the top of the unsigned accumulator, and the
        // mask below picks out just the new byte.
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xffu));
        }
    }
    if (symbols % 4 != 0 || padding > 2) {
        error = "truncated base64 data";
        return false;
    }
    return true;
}

// Inflates through a fixed buffer and checks the total after each chunk, so out passes maxBytes by
// at most one buffer before the call gives up. Once inflateInit2 has succeeded, each way out must
// go through inflateEnd, or zlib's state leaks.
bool inflateBytes(const std::string& in, TileCompression compression, std::size_t maxBytes,
                  std::string& out, std::string& error) {
    out.clear();
    if (compression == TileCompression::None) {
        out = in;
        return true;
    }
    z_stream zs{};
    // 15 window bits read a zlib stream; +16 reads a gzip stream instead.
    int windowBits = compression == TileCompression::Gzip ? 15 + 16 : 15;
    if (inflateInit2(&zs, windowBits) != Z_OK) {
        error = "cannot start decompression";
        return false;
    }
    // zlib declares next_in without const, but inflate only reads from it.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    char buffer[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(buffer, sizeof buffer - zs.avail_out);
        if (out.size() > maxBytes) {
            rc = Z_DATA_ERROR;
            out.clear();
            error = "decompressed data is larger than the layer";
            inflateEnd(&zs);
            return false;
        }
        // A full output buffer may mean zlib still holds data to hand over, so running out of
        // input counts as truncation only when there was output room left.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_BUF_ERROR;  // input ended before the stream did
            break;
        }
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        error = compression == TileCompression::Gzip ? "corrupt gzip data" : "corrupt zlib data";
        out.clear();
        return false;
    }
    return true;
}

// Alternates between expecting a number and expecting a comma. "1,,2" fails because the second
// comma is read as a number, while "1,2," passes because the end of the text is tested first.
bool parseCsvTiles(std::string_view text, std::vector<std::uint32_t>& out, std::string& error) {
    out.clear();
    std::size_t pos = 0;
    const std::size_t n = text.size();
    bool expectValue = true;  // after a comma (or at the start) a number must follow
    while (true) {
        while (pos < n && isSpace(text[pos])) ++pos;
        if (pos >= n) break;
        if (!expectValue) {
            if (text[pos] != ',') {
                error = "CSV values must be separated by commas";
                return false;
            }
            ++pos;
            expectValue = true;
            continue;
        }
        std::uint32_t value = 0;
        // Reading as unsigned 32-bit leaves room for the flip flags: 2147483649 is tile 1 with bit
        // 31 set. A minus sign or a value above 4294967295 is an error.
        auto [ptr, ec] = std::from_chars(text.data() + pos, text.data() + n, value);
        if (ec != std::errc() || ptr == text.data() + pos) {
            error = "invalid CSV tile number";
            return false;
        }
        out.push_back(value);
        pos = static_cast<std::size_t>(ptr - text.data());
        expectValue = false;
    }
    // Tolerate a single trailing comma; an empty CSV is an empty layer.
    return true;
}

// Validates the attributes before touching the data, then runs base64, decompression and the
// assembly of tile numbers in that order. The first step to fail supplies the error text.
bool decodeTileData(std::string_view text, const std::string& encoding,
                    const std::string& compression, std::size_t expectedCount,
                    std::vector<std::uint32_t>& out, std::string& error) {
    out.clear();
    if (encoding == "csv") {
        if (!compression.empty()) {
            error = "CSV data cannot be compressed";
            return false;
        }
        return parseCsvTiles(text, out, error);
    }
    if (encoding != "base64") {
        error =
            encoding.empty() ? "missing data encoding" : "unknown encoding \"" + encoding + "\"";
        return false;
    }
    TileCompression comp;
    if (compression.empty()) {
        comp = TileCompression::None;
    } else if (compression == "zlib") {
        comp = TileCompression::Zlib;
    } else if (compression == "gzip") {
        comp = TileCompression::Gzip;
    } else {
        error = "unknown compression \"" + compression + "\"";
        return false;
    }
    std::string packed;
    if (!decodeBase64(text, packed, error)) return false;
    std::string bytes;
    // A stored number takes four bytes, so a layer of 100 cells may inflate to 400 bytes at most.
    if (!inflateBytes(packed, comp, expectedCount * 4, bytes, error)) return false;
    if (bytes.size() % 4 != 0) {
        error = "data is not a whole number of tiles";
        return false;
    }
    out.resize(bytes.size() / 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + i * 4);
        // Shifting the bytes together gives the same number on any host byte order: 05 00 00 80
        // becomes 0x80000005, tile 5 flipped horizontally. The casts keep the shift by 24 out of
        // signed arithmetic.
        out[i] = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                 static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    return true;
}

}  // namespace engine
