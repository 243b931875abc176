#pragma once
// SDL events as the window receives them, for tests that feed its handler.
// Mouse positions are window points (origin top left); fingers are fractions of the window.
#include <SDL2/SDL.h>

namespace testsupport {

inline SDL_Event SdlFinger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.tfinger = {.type = type, .touchId = device, .fingerId = finger, .x = x, .y = y};
    return e;
}

inline SDL_Event SdlMouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.button = {.type = type, .which = which, .button = SDL_BUTTON_LEFT, .x = x, .y = y};
    return e;
}

inline SDL_Event SdlMouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.motion = {.type = SDL_MOUSEMOTION, .which = which, .x = x, .y = y};
    return e;
}

// `notches` > 0 away from the user.
inline SDL_Event SdlWheel(float notches, int x, int y, Uint32 which = 0, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.wheel = {.type = SDL_MOUSEWHEEL,
               .which = which,
               .y = static_cast<Sint32>(notches),
               .direction = direction,
               .preciseY = notches,
               .mouseX = x,
               .mouseY = y};
    return e;
}

inline SDL_Event SdlKeyDown(SDL_Keycode key) {
    SDL_Event e{};
    e.key = {.type = SDL_KEYDOWN, .keysym = {.sym = key}};
    return e;
}

}  // namespace testsupport
