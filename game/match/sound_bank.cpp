/*
 * Looks a sound up by name in a table of clips that the first call builds from the whole
 * synthesized set.
 */
#include "game/match/sound_bank.h"

#include <map>
#include <string>

#include "engine/core/log.h"
#include "game/content/sounds.h"

namespace sevens {

AudioClipPtr GameSound(std::string_view name) {
  static const std::map<std::string, AudioClipPtr, std::less<>> bank = [] {
    std::map<std::string, AudioClipPtr, std::less<>> clips;
    for (content::PcmSound& s : content::AllSounds()) {
      // Moving the samples spares a copy of them; a repeated name would keep its later clip.
      clips[s.name] =
          std::make_shared<AudioClip>(s.name, s.channels, s.sampleRate, std::move(s.samples));
    }
    return clips;
  }();
  auto it = bank.find(name);
  if (it == bank.end()) {
    Log::Error("no sound named '" + std::string(name) + "'");
    return nullptr;
  }
  return it->second;
}

}  // namespace sevens
