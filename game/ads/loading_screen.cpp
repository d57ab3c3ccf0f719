/*
 * Copies the boot's progress and configuration status into the widgets on each update.
 */
#include "game/ads/loading_screen.h"

#include "game/ads/ad_manager.h"
#include "game/ads/xml_reader.h"

namespace sevens {

void LoadingScreen::Update() {
  if (fill && AdManager::instance) {
    // With a fullWidth of 600, a progress of 0.25 gives a fill 150 wide.
    fill->size.x = fullWidth * AdManager::instance->FirstSceneProgress();
  }
  if (status) status->text = XMLReader::StatusText(XMLReader::status);
}

}  // namespace sevens
