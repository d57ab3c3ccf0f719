/*
 * Puts text on the system clipboard, copying the view first because SDL needs a null-terminated
 * string.
 */
#include "platform/desktop/sdl_clipboard.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"

namespace sevens::platform {

bool SdlClipboard::SetText(std::string_view text) {
  if (SDL_SetClipboardText(std::string(text).c_str()) != 0) {
    Log::Warning(std::string("cannot put the text on the clipboard: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace sevens::platform
