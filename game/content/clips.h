// The clip tables of the figures: names and lengths of the playing clips. The renderer poses a
// figure from the clip's name and its normalised time; the game reads lengths through timing
// (a once-clip ends after its length).
#pragma once

#include <span>
#include <string_view>

namespace sevens::content {

struct ClipSpec {
  std::string_view name;
  // Seconds at speed 1.
  float length;
  bool loops;
};

// "reposo", "corriendo", "tiro", "pase", "entrada", "saque_esquina", "saque_banda".
std::span<const ClipSpec> OutfieldClips();
// The outfield clips that keepers share, plus their dives, saves, guard steps and pick-up.
std::span<const ClipSpec> KeeperClips();
// The goal celebration runs.
std::span<const ClipSpec> CelebrationClips();
// The crowd in the stands.
std::span<const ClipSpec> CrowdClips();

}  // namespace sevens::content
