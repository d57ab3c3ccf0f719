#include "game/ads/social/store_pages.h"

#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/services/url_opener_module.h"
#include "engine/ui/toast.h"

namespace sevens {
namespace {

// Placeholders on a reserved domain, like the game's other pages, until the maker has a store
// page of its own: the rate page goes through the store's placeholder on the desktop.
constexpr const char* kMoreGamesUrl = "https://example.org/store/apps/developer?id=Sevens+Football";
constexpr const char* kRateUrl = "market://details?id=com.sevens.football";

}  // namespace

std::string StoreSettings::moreGamesUrl = kMoreGamesUrl;
std::string StoreSettings::rateUrl = kRateUrl;

void StoreSettings::ResetForTesting() {
  moreGamesUrl = kMoreGamesUrl;
  rateUrl = kRateUrl;
}

UrlOpener* StorePageOpener() {
  UrlOpenerModule* pages = UrlOpenerModule::Current();
  return pages ? &pages->opener() : nullptr;
}

bool OpenOutsidePage(const std::string& url) {
  if (UrlOpener* opener = StorePageOpener(); opener && opener->Open(url)) return true;
  Log::Warning("cannot open the page " + OutsideText(url));
  if (Toasts* toasts = Toasts::Current()) {
    toasts->Show("Cannot open the page: no web browser is set up on this computer");
  }
  return false;
}

void OpenMoreGamesPage() { OpenOutsidePage(StoreSettings::moreGamesUrl); }

void OpenRatePage() { OpenOutsidePage(StoreSettings::rateUrl); }

}  // namespace sevens
