#include "game/ads/boot/loading_screen.h"

#include "game/ads/ad_manager.h"
#include "game/ads/boot/xml_reader.h"

namespace sevens {

void LoadingScreen::Update() {
  const float progress = AdManager::instance ? AdManager::instance->FirstSceneProgress() : 0;
  if (fill) fill->size.x = fullWidth * progress;
  // The game is ready when the bar is full: a picture that came early is still loading to the
  // player, whose bar has the rest of the boot's wait to fill.
  XMLReader::Status shown = XMLReader::status;
  if (shown == XMLReader::Status::ImageLoaded && progress < 1) {
    shown = XMLReader::Status::FetchingImage;
  }
  if (status) status->text = XMLReader::StatusText(shown);
}

}  // namespace sevens
