// Writes the screen as a viewer sees it, palette applied and without the mouse pointer, as an
// 8-bit RGB PNG file: the script runner's "shot" and the tests' pictures.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_picture.h"
#include "host/headless/headless_host.h"

bool WritePng(const std::string& path, const Screen& screen, std::string& error) {
    return WritePng(path, RenderPicture(screen), error);
}

bool WritePng(const std::string& path, const Picture& picture, std::string& error) {
    std::vector<png_byte> rgb;
    rgb.reserve(picture.rgb.size() * 3);
    for (uint32_t colour : picture.rgb) {
        rgb.push_back(static_cast<png_byte>(colour >> 16));
        rgb.push_back(static_cast<png_byte>(colour >> 8));
        rgb.push_back(static_cast<png_byte>(colour));
    }

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    const bool written = png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
    const std::string pngMessage = image.message;
    png_image_free(&image);
    // A full disk may show only when the last bytes are flushed.
    const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    const int flushErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written) {
        error = path + ": " + pngMessage;
        return false;
    }
    if (!flushed || !closed) {
        error = path + ": " + std::strerror(flushed ? errno : flushErrno);
        return false;
    }
    return true;
}
