#include "app/sim/engine_world.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/simulated_ad_networks.h"
#include "engine/store/preferences.h"

namespace sevens::sim {

void EngineWorld::Seed(uint64_t seed) {
  engine_.random().Seed(seed);
  if (auto* ads = engine_.Module<SimulatedAdNetworks>()) ads->Seed(seed);
}

void EngineWorld::Boot() { engine_.LoadScene(0); }

bool EngineWorld::InjectTouch(int finger, std::string_view phase, Vec2 position, int taps,
                              std::string& error) {
  auto p = TouchPhaseFromName(phase);
  if (!p) {
    error = "unknown touch phase '" + std::string(phase) +
            "' (began, moved, stationary, ended or canceled)";
    return false;
  }
  engine_.Module<Input>()->InjectTouch(finger, *p, position, taps);
  return true;
}

bool EngineWorld::InjectKey(std::string_view key, bool down, std::string& error) {
  auto code = KeyCodeFromName(key);
  if (!code) {
    error = "unknown key '" + std::string(key) + "'";
    return false;
  }
  engine_.Module<Input>()->InjectKey(*code, down);
  return true;
}

void EngineWorld::SetScreenSize(int width, int height) {
  engine_.Module<Input>()->SetScreenSize(width, height);
}

void EngineWorld::Teleport(GameObject& object, Vec3 position) {
  if (auto* body = object.GetComponent<Rigidbody>()) {
    body->Teleport(position, object.transform().rotation(), /*keepVelocity=*/true);
  } else {
    object.transform().setPosition(position);
  }
}

bool EngineWorld::SetVelocity(GameObject& object, Vec3 velocity, std::string& error) {
  auto* body = object.GetComponent<Rigidbody>();
  if (!body) {
    error = object.name() + " has no rigid body";
    return false;
  }
  body->setVelocity(velocity);
  return true;
}

std::optional<Vec3> EngineWorld::Velocity(GameObject& object) {
  auto* body = object.GetComponent<Rigidbody>();
  if (!body) return std::nullopt;
  return body->velocity();
}

std::optional<bool> EngineWorld::IsClipPlaying(GameObject& object, std::string_view clip) {
  auto* animation = object.GetComponent<Animation>();
  if (!animation) return std::nullopt;
  return animation->IsPlaying(clip);
}

std::optional<Value> EngineWorld::ReadService(std::string_view path, std::string& error) {
  constexpr std::string_view kPlaying = "Audio.playing.";
  constexpr std::string_view kInt = "Prefs.int.";
  constexpr std::string_view kString = "Prefs.string.";
  if (path == "Audio.listenerVolume") {
    return Value(double(engine_.Module<AudioSystem>()->listenerVolume()));
  }
  if (path.starts_with(kPlaying)) {
    std::string_view name = path.substr(kPlaying.size());
    AudioSource* source = audioSourceNamed ? audioSourceNamed(name) : nullptr;
    if (!source) {
      error = "no audio source named '" + std::string(name) + "'";
      return std::nullopt;
    }
    return Value(source->isPlaying());
  }
  PreferenceStore& store = engine_.Module<Preferences>()->store();
  if (path.starts_with(kInt)) return Value(int64_t(store.GetInt(path.substr(kInt.size()))));
  if (path.starts_with(kString)) return Value(store.GetString(path.substr(kString.size())));
  error = "unknown name '" + std::string(path) + "'";
  return std::nullopt;
}

bool EngineWorld::PrefsSetInt(const std::string& key, int64_t value) {
  PreferenceStore& store = engine_.Module<Preferences>()->store();
  store.SetInt(key, static_cast<int>(value));
  return store.Save();
}

bool EngineWorld::PrefsSetString(const std::string& key, const std::string& value) {
  PreferenceStore& store = engine_.Module<Preferences>()->store();
  store.SetString(key, value);
  return store.Save();
}

bool EngineWorld::PrefsClear() {
  PreferenceStore& store = engine_.Module<Preferences>()->store();
  store.DeleteAll();
  return store.Save();
}

}  // namespace sevens::sim
