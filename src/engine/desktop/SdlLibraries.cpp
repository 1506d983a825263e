// The desktop window and its sound call SDL2, but a headless run that opens neither should not pay for
// loading it (with its dozens of dependencies). The program therefore does not link it: the functions it uses
// are defined here and load the system's library on the first call. A library that cannot be loaded makes the
// start-up calls fail the way SDL reports a failure, so the callers fall back as they would without a
// display.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

enum class Library { Sdl };

void* Handle(Library) {
    static void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    return sdl;
}

template <typename Fn>
Fn* Find(Library which, const char* name) {
    void* lib = Handle(which);
    return lib ? reinterpret_cast<Fn*>(dlsym(lib, name)) : nullptr;
}

// Only reached after a start-up call succeeded, so the library is there; a missing symbol is a broken
// installation.
template <typename Fn>
Fn* Need(Library which, const char* name) {
    Fn* fn = Find<Fn>(which, name);
    if (!fn) {
        std::fprintf(stderr, "%s is missing from the installed SDL libraries\n", name);
        std::abort();
    }
    return fn;
}

}  // namespace

// A function every caller reaches only once the library started.
#define ARCHERY_SDL_CALL(lib, ret, name, params, args)                              \
    extern "C" ret SDLCALL name params {                                            \
        static auto* real = Need<decltype(name)>(Library::lib, #name);              \
        return real args;                                                           \
    }

extern "C" const char* SDLCALL SDL_GetError(void) {
    static auto* real = Find<decltype(SDL_GetError)>(Library::Sdl, "SDL_GetError");
    return real ? real() : "the SDL2 library could not be loaded";
}

extern "C" int SDLCALL SDL_InitSubSystem(Uint32 flags) {
    static auto* real = Find<decltype(SDL_InitSubSystem)>(Library::Sdl, "SDL_InitSubSystem");
    return real ? real(flags) : -1;
}

ARCHERY_SDL_CALL(Sdl, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
ARCHERY_SDL_CALL(Sdl, void, SDL_DestroyTexture, (SDL_Texture * texture), (texture))
ARCHERY_SDL_CALL(Sdl, SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
                 (window, index, flags))
ARCHERY_SDL_CALL(Sdl, int, SDL_UpdateTexture,
                 (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
                 (texture, rect, pixels, pitch))
ARCHERY_SDL_CALL(Sdl, int, SDL_SetRenderDrawColor, (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
                 (renderer, r, g, b, a))
ARCHERY_SDL_CALL(Sdl, void, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))
ARCHERY_SDL_CALL(Sdl, int, SDL_RenderCopy,
                 (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst),
                 (renderer, texture, src, dst))
ARCHERY_SDL_CALL(Sdl, int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer))
ARCHERY_SDL_CALL(Sdl, int, SDL_PollEvent, (SDL_Event * event), (event))
ARCHERY_SDL_CALL(Sdl, void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause), (dev, pause))
ARCHERY_SDL_CALL(Sdl, SDL_AudioDeviceID, SDL_OpenAudioDevice,
                 (const char* device, int capture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                  int changes),
                 (device, capture, desired, obtained, changes))
ARCHERY_SDL_CALL(Sdl, void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
ARCHERY_SDL_CALL(Sdl, int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h),
                 (renderer, w, h))
ARCHERY_SDL_CALL(Sdl, int, SDL_GetRendererInfo, (SDL_Renderer * renderer, SDL_RendererInfo* info),
                 (renderer, info))
ARCHERY_SDL_CALL(Sdl, int, SDL_GetDisplayUsableBounds, (int display, SDL_Rect* rect), (display, rect))
ARCHERY_SDL_CALL(Sdl, int, SDL_GetDisplayBounds, (int display, SDL_Rect* rect), (display, rect))
ARCHERY_SDL_CALL(Sdl, const char*, SDL_GetCurrentAudioDriver, (void), ())
ARCHERY_SDL_CALL(Sdl, void, SDL_DestroyWindow, (SDL_Window * window), (window))
ARCHERY_SDL_CALL(Sdl, void, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
ARCHERY_SDL_CALL(Sdl, SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                 (title, x, y, w, h, flags))
ARCHERY_SDL_CALL(Sdl, SDL_Texture*, SDL_CreateTexture,
                 (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
                 (renderer, format, access, w, h))
