// The two store pages the menus open: the maker's other games and this game's own page (to rate
// it). The addresses are settings; the pages open through the engine's URL opener, which the
// platform gives it (headless runs get one that only records what was asked for).
#pragma once

#include <string>
#include <string_view>

#include "engine/services/url_opener.h"

namespace sevens {

struct StoreSettings {
  static std::string moreGamesUrl;
  static std::string rateUrl;

  // Tests only: the default addresses.
  static void ResetForTesting();
};

// The opener the store buttons use: the running engine's; null when no engine runs.
UrlOpener* StorePageOpener();

// Opens a page outside the game; when nothing can show it, says so in the log and in a toast, so
// a tap on a link never just does nothing. False then.
bool OpenOutsidePage(const std::string& url);

void OpenMoreGamesPage();
void OpenRatePage();

}  // namespace sevens
