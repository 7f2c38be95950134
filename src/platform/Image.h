#pragma once
// An RGBA picture, 8 bits a channel, rows from the top of the picture down.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
    const std::uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Reads the bound framebuffer's colour (GL_READ_BUFFER as set) and turns it upright.
Image readFramebuffer(int width, int height);
bool writePng(const std::string& path, const Image& image);
// An empty image when the file cannot be read.
Image readPng(const std::string& path);

}  // namespace engine
