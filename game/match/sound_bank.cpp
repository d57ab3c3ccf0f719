#include "game/match/sound_bank.h"

#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "game/content/sounds.h"

namespace sevens {
namespace {

using Bank = std::map<std::string, AudioClipPtr, std::less<>>;

// Every clip of the run, made of its length: its samples are synthesized when something first
// reads them (a sound card's mixer, or PrepareGameSounds), never where nothing is heard.
const Bank& TheBank() {
  static const Bank bank = [] {
    Bank clips;
    const content::PcmSound format;
    for (const content::SoundInfo& s : content::SoundList()) {
      const std::string name(s.name);
      clips[name] = std::make_shared<AudioClip>(
          name, format.channels, format.sampleRate, static_cast<size_t>(s.samples),
          [name] { return content::MakeSound(name)->samples; });
    }
    return clips;
  }();
  return bank;
}

}  // namespace

AudioClipPtr GameSound(std::string_view name) {
  const Bank& bank = TheBank();
  auto it = bank.find(name);
  if (it == bank.end()) {
    Log::Error("no sound named '" + std::string(name) + "'");
    return nullptr;
  }
  return it->second;
}

void PrepareGameSounds() {
  // Each sound is made on a thread of its own: this waits for the longest one only. On one core,
  // which is also what a page built without threads reports, each is made in turn.
  const auto policy =
      std::thread::hardware_concurrency() == 1 ? std::launch::deferred : std::launch::async;
  std::vector<std::future<void>> making;
  for (const auto& [name, clip] : TheBank()) {
    making.push_back(std::async(policy, [clip = clip] { clip->Prepare(); }));
  }
  for (auto& made : making) made.get();
}

}  // namespace sevens
