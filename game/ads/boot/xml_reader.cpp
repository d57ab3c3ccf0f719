/*
 * Downloads the ad configuration, copies its settings into AdManager, then fetches the picture it
 * names. Start runs LoadAllCommonXML, which hands a finished download to ReadAllCommonXmlData,
 * which in turn starts LoadMenuAd when there is a picture address. Along the way the static status
 * tells the loading screen how far the fetch has come, and each path that ends without a picture
 * calls Settled so that boot can stop waiting.
 */
#include "game/ads/boot/xml_reader.h"

#include "engine/core/decimal.h"
#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/net/http_module.h"
#include "engine/ui/sprite_store.h"
#include "game/ads/ad_manager.h"
#include "game/ads/boot/menu_ad_page.h"

namespace sevens {
namespace {

// Nothing will come of the configuration that is worth waiting for at boot.
void Settled(bool imagePending) {
  if (AdManager::instance) AdManager::instance->ConfigurationSettled(imagePending);
}

}  // namespace

XMLReader::Status XMLReader::status = XMLReader::Status::Waiting;

const char* XMLReader::StatusText(Status status) {
  switch (status) {
    case Status::Waiting: return "Starting...";
    case Status::Offline: return "Offline";
    case Status::Fetching: return "Connecting...";
    case Status::Failed: return "Could not connect";
    case Status::Loaded: return "Connected";
    case Status::FetchingImage: return "Loading...";
    case Status::ImageLoaded: return "Ready";
  }
  // Reached only by a value outside the enumerators; with no default case, compilers can warn when
  // a new status lacks its text.
  return "";
}

AdConfiguration ReadAdConfiguration(pugi::xml_node gameData) {
  AdConfiguration read;
  const pugi::xml_node menuAd = XmlChild(gameData, "MenuAd");
  // A linkto without mimg is ignored. An empty mimg still counts as given: it clears AdManager's
  // picture address, so no picture is fetched.
  if (const pugi::xml_attribute image = menuAd.attribute("mimg")) {
    read.menuAdImgLink = image.value();
    if (const pugi::xml_attribute link = menuAd.attribute("linkto"))
      read.menuAdLinkTo = link.value();
  }
  if (const pugi::xml_attribute onOff = XmlChild(gameData, "AdsActive").attribute("OnOff")) {
    read.adsOnOff = ParseDecimalInt(onOff.value());
  }
  return read;
}

void XMLReader::Start() { StartRoutine(LoadAllCommonXML()); }

Routine XMLReader::LoadAllCommonXML() {
  AdManager* ads = AdManager::instance;
  if (!ads || !ads->isWifi_OR_Data_Availble()) {
    Log::Info("No Internet Connection to get XML data");
    status = Status::Offline;
    Settled(false);
    co_return;
  }
  Log::Error("------------------------XML Reader Start");
  status = Status::Fetching;
  HttpRequest request = engine().Module<HttpModule>()->client().GetText(ads->AllCommonUrl);
  while (!request.IsDone()) co_await NextFrame();
  if (!request.Ok()) {
    Log::Error("---------- error DoSomething");
    Log::Info("the ad configuration did not download: " + OutsideText(request.Error()));
    status = Status::Failed;
    Settled(false);
    co_return;
  }
  Log::Error("implement code");
  const bool parsed = document_.Parse(request.Text());
  if (!parsed) Log::Error("----------------Error loading :\n" + OutsideText(document_.Error()));
  Log::Error("------------------------ loaded");
  // MainNode is a handle into document_, so it is valid only while that member keeps the parsed
  // tree.
  MainNode = document_.Root("GameData");
  if (parsed && !MainNode) {
    Log::Info("the ad configuration is not used: its root element is <" +
              OutsideText(document_.RootName()) + ">, not <GameData>");
  }
  // Failed also covers a document that arrived but has no usable GameData element.
  status = MainNode ? Status::Loaded : Status::Failed;
  ReadAllCommonXmlData();
}

void XMLReader::ReadAllCommonXmlData() {
  Log::Error("---------- ReadingXmlData ------------");
  AdManager* ads = AdManager::instance;
  if (!ads) return;
  // Comes before the check of MainNode, so the index is set again even when the document is
  // unusable.
  ads->SetInitialAdIndex();
  if (!MainNode) {
    Settled(false);
    return;
  }
  const AdConfiguration read = ReadAdConfiguration(MainNode);
  // Absent settings leave AdManager's values alone: with only mimg="a" given, the picture address
  // becomes "a" and MenuAdLinkTo stays as it was.
  if (read.menuAdImgLink) ads->MenuAdImgLink = *read.menuAdImgLink;
  if (read.menuAdLinkTo) ads->MenuAdLinkTo = *read.menuAdLinkTo;
  Log::Info("XML READER MenuAdImgLink=" + OutsideText(ads->MenuAdImgLink) +
            ":::linkto=" + OutsideText(ads->MenuAdLinkTo));
  const bool imagePending = !ads->MenuAdImgLink.empty();
  if (imagePending) {
    // Set before the routine starts, so that it cannot overwrite a status the routine sets.
    status = Status::FetchingImage;
    StartRoutine(LoadMenuAd());
  }
  if (read.adsOnOff) ads->AdsOnOff = *read.adsOnOff;
  Log::Info("XML READER AdsOnOff=" + std::to_string(ads->AdsOnOff));
  // Told last, so the interstitial switch is already in place when the menu scene is allowed to
  // open. With a picture pending, LoadMenuAd reports instead if the download fails.
  if (!imagePending) Settled(false);
}

Routine XMLReader::LoadMenuAd() {
  Log::Error("------ LoadMenuAd 111111");
  AdManager* ads = AdManager::instance;
  HttpRequest request = engine().Module<HttpModule>()->client().GetImage(ads->MenuAdImgLink);
  while (!request.IsDone()) co_await NextFrame();
  Log::Error("------ LoadMenuAd 22222");
  // Read again because the manager may have gone or been replaced during the frames spent waiting.
  ads = AdManager::instance;
  if (!request.Ok()) {
    Log::Info("menuAd not loaded=" + OutsideText(request.Error()));
    // Back to Loaded rather than Failed, since the configuration itself was read.
    status = Status::Loaded;
    Settled(false);
    co_return;
  }
  if (!ads) co_return;
  Log::Error("------ LoadMenuAd 33333");
  Log::Error(std::string("---------- OpenMenuScene from XML Reader is Menuloaded=") +
             (ads->IsMenuLoaded ? "True" : "False"));
  ads->menuAdImg = engine().Module<SpriteStore>()->Add("menuAd", request.Image());
  status = Status::ImageLoaded;
  // The sprite must be in AdManager by now, because the page copies it from there.
  if (MenuAdPage::instance) MenuAdPage::instance->SetMenuAdTexture();
}

}  // namespace sevens
