/*
 * Opens the two store pages through one replaceable opener and logs a warning when that opener
 * reports failure.
 */
#include "game/frontend/store_pages.h"

#include "engine/core/log.h"

namespace sevens {
namespace {

constexpr const char* kMoreGamesUrl =
    "https://play.google.com/store/apps/developer?id=Sevens+Football";
constexpr const char* kRateUrl = "market://details?id=com.sevens.football";

// Created on the first call, so it is ready even when used while other globals are still being
// initialised.
std::unique_ptr<UrlOpener>& Opener() {
  static std::unique_ptr<UrlOpener> opener = std::make_unique<RecordingUrlOpener>();
  return opener;
}

void Open(const std::string& url) {
  if (!StorePageOpener().Open(url)) Log::Warning("cannot open the store page " + url);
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
  // Null is ignored, so StorePageOpener always has an object to dereference. Replacing the opener
  // destroys the old one, so a reference taken earlier must not be kept.
  if (opener) Opener() = std::move(opener);
}

void OpenMoreGamesPage() { Open(StoreSettings::moreGamesUrl); }

void OpenRatePage() { Open(StoreSettings::rateUrl); }

}  // namespace sevens
