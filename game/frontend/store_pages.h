// The two store pages the menus open: the maker's other games and this game's own page (to rate
// it). The addresses are settings; the pages open through a URL opener, which headless runs
// replace with one that only records what was asked for.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/services/url_opener.h"

namespace sevens {

struct StoreSettings {
  static std::string moreGamesUrl;
  static std::string rateUrl;

  // Tests only: the default addresses and the recording opener.
  static void ResetForTesting();
};

// The opener the store buttons use: a RecordingUrlOpener until the desktop installs its own.
UrlOpener& StorePageOpener();
void SetStorePageOpener(std::unique_ptr<UrlOpener> opener);

void OpenMoreGamesPage();
void OpenRatePage();

}  // namespace sevens
