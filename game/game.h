// The football game as a whole: its scenes in build order and the classes that scenario scripts
// and tools may reach by name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"

namespace sevens {

class AudioSource;

// What a launch settles about the game before its first scene is built.
struct GameSettings {
  // Where the remote ad configuration is fetched from; none keeps the address the game was built
  // with.
  std::optional<std::string> adConfigUrl;
};

// Registers every scene and every reflected class of the game, the scenes built with `settings`.
void InstallGame(Engine& engine, const GameSettings& settings = {});

// The audio manager's source of that field name ("onGoal", "backgroundMusic", ...), if any.
AudioSource* GameAudioSource(std::string_view field);

}  // namespace sevens

namespace sevens {

// Puts every class-wide game flag, singleton pointer and the match record back to its start
// value. Tests only: the game never resets this state, which lives for the whole process.
void ResetClassWideStateForTesting();

}  // namespace sevens
