/*
 * Moves RGBA pictures between the bound framebuffer, PNG files and memory. In memory row 0 is
 * always the top: readFramebuffer turns GL's bottom-up rows over, and the PNG functions then pass
 * rows through unflipped. Failure shows as an empty Image from the readers and as false plus a log
 * message from writePng.
 */
#include "platform/Image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/Log.h"

namespace engine {

Image readFramebuffer(int width, int height)
{
    Image image;
    if (width <= 0 || height <= 0)
        return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // Rows must land with no padding, as the buffer holds exactly width * 4 bytes a row. At width
    // 3 a row is 12 bytes; a leftover alignment of 8 would step by 16 and overrun it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL's first row is the bottom one.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from both ends inwards. With height 5, rows 0 and 4 then 1 and 3 change places,
    // and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &image.rgba[static_cast<std::size_t>(y) * row];
        std::uint8_t* b = &image.rgba[static_cast<std::size_t>(height - 1 - y) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    // The window's alpha is not part of the picture.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

bool writePng(const std::string& path, const Image& image)
{
    if (image.empty()) {
        Log::error("Screenshot " + path + " - nothing to write");
        return false;
    }
    stbi_flip_vertically_on_write(0);
    // Encoded in memory, then written with every write and the close checked (stb's own file
    // writer reports success on a full disk).
    std::string png;
    // Captures nothing, so it converts to stb's plain callback pointer; the string travels through
    // context and grows with each chunk.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::error("Screenshot " + path + " - could not be encoded");
        return false;
    }
    // Opened only after encoding succeeded, since "wb" empties an existing picture at once.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        Log::error("Screenshot " + path + " - could not be written: " + std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
    // Kept because fclose may overwrite errno before the message is built.
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        Log::error("Screenshot " + path + " - could not be written: " + std::strerror(written ? errno : writeErrno));
        // No cut picture is left behind; a device or other special file stays as it is.
        std::error_code ec;
        // symlink_status does not follow links, so a path that is itself a link is left alone too.
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec)))
            std::filesystem::remove(path, ec);
        return false;
    }
    return true;
}

Image readPng(const std::string& path)
{
    Image image;
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds; channels only reports the
    // file's own count.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data)
        return image;
    image.width = w;
    image.height = h;
    image.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace engine
