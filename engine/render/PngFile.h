#pragma once
// Writes an RGBA32 surface as a PNG file, quickly: a screenshot is 1080 x 1920
// pixels, and SDL2_image's IMG_SavePNG (libpng with its adaptive row filters at
// the default compression) spent more time on it than the game took to start
// and draw the frame. This one uses one cheap row filter (Sub) and zlib's
// fastest level; the pixels read back the same. Written on zlib alone, which
// every build of the game has (libpng is not in every one).
#include <filesystem>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

// The PNG's bytes in `out`; false, with the reason in `error`, when the surface is not RGBA32.
bool EncodePng(const SDL_Surface& rgba, std::vector<unsigned char>& out, std::string* error);

// False, with the reason in `error`, when the surface is not RGBA32 or the file cannot be written.
bool WritePng(const SDL_Surface& rgba, const std::filesystem::path& file, std::string* error);

}  // namespace engine
