// The system clipboard through SDL, for what the game hands to a phone's share sheet. It needs
// SDL's video to be running (the game's window is open).
#pragma once

#include "engine/services/clipboard.h"

namespace sevens::platform {

class SdlClipboard : public Clipboard {
 public:
  bool SetText(std::string_view text) override;
};

}  // namespace sevens::platform
