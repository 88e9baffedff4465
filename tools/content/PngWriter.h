#pragma once
// A minimal PNG encoder for the content tools: 8-bit RGBA, no ancillary chunks, so the
// same pixels always give the same bytes (no timestamps, no gamma or text chunks).
#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, straight alpha, rows top-down

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    std::uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};

// Encodes the image as PNG bytes; empty on failure.
std::string encodePng(const Image& image);
// Writes the PNG to a file; false (and a message on stderr) on failure.
bool writePng(const Image& image, const std::string& path);
// Loads any image SDL2_image reads, converted to RGBA; false on failure.
bool loadImage(const std::string& path, Image& out);
// Copies `src` into `dst` with its top-left corner at (x, y), clipped to `dst`.
void blit(const Image& src, Image& dst, int x, int y);
// Draws `src` over `dst` at (x, y) with source-over alpha blending, clipped to `dst`.
void blendOver(const Image& src, Image& dst, int x, int y);

}  // namespace content
