// Sharing from the page: the browser's share sheet (the Web Share API) where it offers one, and
// its clipboard (the async Clipboard API) where the game falls back to it. Both answer later, so
// a yes here means the browser took the text; what came of it goes to the log.
#pragma once

#include <string_view>

#include "engine/services/clipboard.h"
#include "engine/services/share_sheet.h"

namespace sevens::web {

class WebShareSheet : public ShareSheet {
 public:
  // False where the browser has no navigator.share (Chromium on the desktop, say).
  bool Share(std::string_view title, std::string_view text) override;
};

class WebClipboard : public Clipboard {
 public:
  // False where the page has no navigator.clipboard (a page that is not a secure origin).
  bool SetText(std::string_view text) override;
};

}  // namespace sevens::web
