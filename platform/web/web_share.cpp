/*
 * Hands text to the page's script as a pointer with a byte count, because a string_view need not
 * end in a null character, and takes a nonzero answer as success. Only a failed clipboard write is
 * logged here.
 */
#include "platform/web/web_share.h"

#include "engine/core/log.h"

// The page's script (web_share.js).
extern "C" {
int sevens_share(const char* title, int titleSize, const char* text, int textSize);
int sevens_clipboard_write(const char* text, int textSize);
}

namespace sevens::web {

bool WebShareSheet::Share(std::string_view title, std::string_view text) {
  return sevens_share(title.data(), static_cast<int>(title.size()), text.data(),
                      static_cast<int>(text.size())) != 0;
}

bool WebClipboard::SetText(std::string_view text) {
  if (sevens_clipboard_write(text.data(), static_cast<int>(text.size())) != 0) return true;
  Log::Warning("cannot put the text on the clipboard: the page has no clipboard");
  return false;
}

}  // namespace sevens::web
