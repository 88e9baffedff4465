/*
 * Turns RGBA images into PNG bytes and files, reads images back through SDL2_image, and combines
 * them pixel by pixel. Encoding runs in one direction: each row is filtered, the filtered rows are
 * deflated as one block, and the result is wrapped in checksummed chunks. Nothing is kept between
 * calls, and failure is told by an empty string or false. The two drawing functions differ in that
 * one replaces the target pixels and the other mixes with them.
 */
#include "PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace content {
namespace {

// PNG stores its integers with the high byte first, whatever the machine's own order: 256 becomes
// 00 00 01 00.
void putU32(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>((v >> 24) & 0xff));
    out.push_back(static_cast<char>((v >> 16) & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
    out.push_back(static_cast<char>(v & 0xff));
}

// The length counts the data alone, while the checksum covers the type and the data. That is why
// the two are joined in body first. Exactly four bytes are read from type.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putU32(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    putU32(out, static_cast<std::uint32_t>(crc));
}

// Picks whichever of left (a), above (b) and upper left (c) is closest to a + b - c. With 10, 20
// and 15 the estimate is 15, so c wins. Ties must go to a, then b, as a decoder repeats the same
// choice to undo the filter.
int paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Filters one row with each of the five PNG filters and keeps the one with the smallest
// sum of absolute values, the usual heuristic; deterministic for the same pixels.
void filterRow(const std::uint8_t* row, const std::uint8_t* prev, size_t n, std::string& out) {
    std::array<std::vector<std::uint8_t>, 5> cand;
    for (auto& c : cand) c.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // Four bytes back is the same channel of the pixel to the left. Neighbours outside the
        // image count as 0, as PNG prescribes.
        int a = i >= 4 ? row[i - 4] : 0;
        int b = prev ? prev[i] : 0;
        int c = (prev && i >= 4) ? prev[i - 4] : 0;
        int x = row[i];
        cand[0][i] = static_cast<std::uint8_t>(x);
        cand[1][i] = static_cast<std::uint8_t>(x - a);
        cand[2][i] = static_cast<std::uint8_t>(x - b);
        cand[3][i] = static_cast<std::uint8_t>(x - ((a + b) >> 1));
        cand[4][i] = static_cast<std::uint8_t>(x - paeth(a, b, c));
    }
    size_t best = 0;
    // A negative sum means that no filter has been measured yet.
    long bestSum = -1;
    for (size_t f = 0; f < cand.size(); ++f) {
        long sum = 0;
        // Takes the byte as a signed difference: 255 stands for -1 and costs 1, not 255.
        for (std::uint8_t v : cand[f]) sum += v < 128 ? v : 256 - v;
        // The strict comparison leaves a tie with the lower filter number, so equal pixels give
        // equal bytes.
        if (bestSum < 0 || sum < bestSum) {
            bestSum = sum;
            best = f;
        }
    }
    // The decoder needs the filter number ahead of each row, hence the stride + 1 bytes a row
    // reserved in encodePng.
    out.push_back(static_cast<char>(best));
    out.append(reinterpret_cast<const char*>(cand[best].data()), n);
}

}  // namespace

std::string encodePng(const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        return {};
    }
    const size_t stride = static_cast<size_t>(image.width) * 4;
    std::string raw;
    raw.reserve((stride + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.rgba.data() + stride * y;
        const std::uint8_t* prev = y > 0 ? row - stride : nullptr;
        filterRow(row, prev, stride, raw);
    }
    // Goes in as the room available and comes back as the size used, to which packed is then cut.
    uLongf bound = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(bound, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &bound,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  9) != Z_OK) {
        return {};
    }
    packed.resize(bound);

    // The explicit length matters more for the header bytes below: they contain zeros, at which a
    // plain C string would end.
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    putU32(ihdr, static_cast<std::uint32_t>(image.width));
    putU32(ihdr, static_cast<std::uint32_t>(image.height));
    ihdr +=
        std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive, no interlace
    putChunk(out, "IHDR", ihdr);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    return out;
}

bool writePng(const Image& image, const std::string& path) {
    std::string bytes = encodePng(image);
    if (bytes.empty()) {
        std::fprintf(stderr, "cannot encode %s (%dx%d)\n", path.c_str(), image.width, image.height);
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Catches a failed open as well, because the stream stays in its failed state through the
    // write.
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool loadImage(const std::string& path, Image& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        std::fprintf(stderr, "cannot convert %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    // The caller's image is replaced only once loading and conversion have both succeeded.
    out = Image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one at a time because a surface's pitch may be larger than width * 4.
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy(src, src + rgba->w * 4, out.at(0, y));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// Alpha is copied like the colours, so transparent source pixels erase what was there.
void blit(const Image& src, Image& dst, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst.height) continue;
        for (int sx = 0; sx < src.width; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst.width) continue;
            std::copy(src.at(sx, sy), src.at(sx, sy) + 4, dst.at(dx, dy));
        }
    }
}

void blendOver(const Image& src, Image& dst, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst.height) continue;
        for (int sx = 0; sx < src.width; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst.width) continue;
            const std::uint8_t* s = src.at(sx, sy);
            std::uint8_t* d = dst.at(dx, dy);
            int sa = s[3], da = d[3];
            int outA = sa + da * (255 - sa) / 255;
            // Both pixels are fully transparent; without this the division below would be by zero.
            if (outA == 0) {
                d[0] = d[1] = d[2] = d[3] = 0;
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                // Colours are not premultiplied, so each is weighted by its alpha and divided by
                // the result's. White at alpha 128 over opaque black gives 255 * 128 / 255 = 128.
                int v = (s[c] * sa + d[c] * da * (255 - sa) / 255) / outA;
                // Rounding outA down can push the quotient too high: white over white, both at
                // alpha 1, gives (255 + 254) / 1 = 509.
                d[c] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
            }
            d[3] = static_cast<std::uint8_t>(outA);
        }
    }
}

}  // namespace content
