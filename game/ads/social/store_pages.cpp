#include "game/ads/social/store_pages.h"

#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/ui/toast.h"

namespace sevens {
namespace {

// Placeholders on a reserved domain, like the game's other pages, until the maker has a store
// page of its own: the rate page goes through the store's placeholder on the desktop.
constexpr const char* kMoreGamesUrl = "https://example.org/store/apps/developer?id=Sevens+Football";
constexpr const char* kRateUrl = "market://details?id=com.sevens.football";

std::unique_ptr<UrlOpener>& Opener() {
  static std::unique_ptr<UrlOpener> opener = std::make_unique<RecordingUrlOpener>();
  return opener;
}

}  // namespace

std::string StoreSettings::moreGamesUrl = kMoreGamesUrl;
std::string StoreSettings::rateUrl = kRateUrl;

void StoreSettings::ResetForTesting() {
  moreGamesUrl = kMoreGamesUrl;
  rateUrl = kRateUrl;
  Opener() = std::make_unique<RecordingUrlOpener>();
}

UrlOpener& StorePageOpener() { return *Opener(); }

void SetStorePageOpener(std::unique_ptr<UrlOpener> opener) {
  if (opener) Opener() = std::move(opener);
}

bool OpenOutsidePage(const std::string& url) {
  if (StorePageOpener().Open(url)) return true;
  Log::Warning("cannot open the page " + OutsideText(url));
  if (Toasts* toasts = Toasts::Current()) {
    toasts->Show("Cannot open the page: no web browser is set up on this computer");
  }
  return false;
}

void OpenMoreGamesPage() { OpenOutsidePage(StoreSettings::moreGamesUrl); }

void OpenRatePage() { OpenOutsidePage(StoreSettings::rateUrl); }

}  // namespace sevens
