// The icon's PNG bytes come from packaging/icons at configure time; libpng unpacks them.
#include "host/sdl/window_icon.h"

#include <SDL2/SDL.h>
#include <png.h>

#include <cstdint>
#include <vector>

namespace {

// The image is compiled in, so setting the icon reads no file at run time.
constexpr unsigned char kIconPng[] = {
#include "window_icon_png.inc"
};

}  // namespace

void SetWindowIcon(SDL_Window* window) {
    png_image image{};
    // libpng refuses the read unless the version is set and the rest starts zeroed.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, kIconPng, sizeof kIconPng)) return;
    // Chosen before the size is taken: four bytes a pixel, so 64 x 64 needs 16384.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return;
    // The surface borrows the vector's memory, and RGBA32 names byte order, matching libpng's on
    // any endianness.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), static_cast<int>(image.width),
                                                           static_cast<int>(image.height), 32,
                                                           static_cast<int>(PNG_IMAGE_ROW_STRIDE(image)),
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    // SDL keeps its own copy of the icon.
    SDL_FreeSurface(icon);
}
