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
