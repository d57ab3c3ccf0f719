// The platform's own way of sharing a text with another app (a phone's share sheet, a browser's
// Web Share), where it has one; without it the game puts the text on the clipboard instead.
#pragma once

#include <string_view>

namespace sevens {

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  // Whether the platform took the text to offer it to the player; false where it has no share
  // sheet now, so the caller falls back to the clipboard. What the player then picks, or a
  // cancel, is the platform's business.
  virtual bool Share(std::string_view title, std::string_view text) = 0;
};

}  // namespace sevens
