// SDL, opened the first time a window is asked for. The headless modes never
// show one, so they start without mapping SDL and the audio, X11 and Wayland
// libraries it brings along (half of the host's libraries).
#pragma once

#include <SDL.h>

#include <string>

struct SdlLibrary {
    decltype(&SDL_Init) Init;
    decltype(&SDL_Quit) Quit;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_GetTicks) GetTicks;
    decltype(&SDL_CreateWindow) CreateWindow;
    decltype(&SDL_DestroyWindow) DestroyWindow;
    decltype(&SDL_GetWindowSize) GetWindowSize;
    decltype(&SDL_GetWindowPosition) GetWindowPosition;
    decltype(&SDL_SetWindowMinimumSize) SetWindowMinimumSize;
    decltype(&SDL_GetWindowDisplayIndex) GetWindowDisplayIndex;
    decltype(&SDL_GetDisplayUsableBounds) GetDisplayUsableBounds;
    decltype(&SDL_CreateRenderer) CreateRenderer;
    decltype(&SDL_DestroyRenderer) DestroyRenderer;
    decltype(&SDL_CreateTexture) CreateTexture;
    decltype(&SDL_DestroyTexture) DestroyTexture;
    decltype(&SDL_UpdateTexture) UpdateTexture;
    decltype(&SDL_RenderClear) RenderClear;
    decltype(&SDL_RenderCopy) RenderCopy;
    decltype(&SDL_RenderFillRects) RenderFillRects;
    decltype(&SDL_RenderPresent) RenderPresent;
    decltype(&SDL_SetRenderDrawColor) SetRenderDrawColor;
    decltype(&SDL_RegisterEvents) RegisterEvents;
    decltype(&SDL_PushEvent) PushEvent;
    decltype(&SDL_PollEvent) PollEvent;
    decltype(&SDL_WaitEvent) WaitEvent;
    decltype(&SDL_WaitEventTimeout) WaitEventTimeout;
    decltype(&SDL_StartTextInput) StartTextInput;
};

// SDL's functions, or null with the reason in `error`. Opened once per
// process and never closed.
const SdlLibrary* OpenSdl(std::string& error);
