// Fetches the remote ad configuration once per start: a small XML document that names a house ad
// (a picture and the address a tap on it opens) and a master switch for interstitials, written
// into AdManager. Offline, or with a bad download or document, the built-in defaults stay.
//
//   <GameData>
//     <MenuAd mimg="https://…/menuad.png" linkto="https://…"/>
//     <AdsActive OnOff="1"/>
//   </GameData>
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/net/xml.h"

namespace sevens {

// The settings of a configuration document, as its GameData element gives them; what it does not
// give is absent.
struct AdConfiguration {
  std::optional<std::string> menuAdImgLink;
  std::optional<std::string> menuAdLinkTo;
  std::optional<int> adsOnOff;
};

// Reads the settings from `gameData`'s direct children: the first MenuAd's mimg (with its linkto,
// when it has one; a later MenuAd is not looked at, whatever it carries) and the first
// AdsActive's OnOff when it reads as a whole number.
AdConfiguration ReadAdConfiguration(pugi::xml_node gameData);

class XMLReader : public Component {
  SEVENS_COMPONENT(XMLReader)

  // What has become of this run's fetch, for the loading screen.
  enum class Status { Waiting, Offline, Fetching, Failed, Loaded, FetchingImage, ImageLoaded };

  // The GameData element of the last document read; null when there was none.
  pugi::xml_node MainNode;
  static Status status;

  void Start() override;
  Routine LoadAllCommonXML();
  void ReadAllCommonXmlData();
  Routine LoadMenuAd();

  static const char* StatusText(Status status);

 private:
  XmlDocument document_;
};

}  // namespace sevens
