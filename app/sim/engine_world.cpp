/*
 * Gives a scenario its hold on a running engine: it injects input, moves objects, reads named
 * values, writes preferences and answers web requests from a loopback server. The server starts on
 * first use and takes its certificate at that moment, so ServeHttps has to come before anything
 * that calls Server(). Calls that can fail on their input return false or nothing and put the
 * reason in `error`. HttpModule and the simulated ad networks may be absent, but the Input,
 * Preferences and AudioSystem modules are used without a check and must be there.
 */
#include "app/sim/engine_world.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/net/http_module.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/simulated_ad_networks.h"
#include "engine/store/preferences.h"

namespace sevens::sim {

EngineWorld::EngineWorld(Engine& engine) : engine_(engine) {
  if (auto* http = engine_.Module<HttpModule>()) {
    // The server is looked up at each call, so one that starts later still sets the pace. Until
    // then, or for an address it has no latency for, the default applies. The lambda holds `this`,
    // which is why the destructor replaces it.
    http->SetPacing([this](const std::string& url) {
      return server_ ? server_->LatencyOf(url).value_or(kDefaultSimulatedLatency)
                     : kDefaultSimulatedLatency;
    });
  }
}

// The engine outlives the world: its client must not ask a server that is gone, nor look for a
// trust anchor that has been removed.
EngineWorld::~EngineWorld() {
  if (auto* http = engine_.Module<HttpModule>()) {
    http->SetPacing([](const std::string&) { return kDefaultSimulatedLatency; });
    // A certificate exists only if ServeHttps made one, so a trust anchor set by someone else is
    // left alone.
    if (certificate_) {
      HttpSettings settings = http->settings();
      settings.trustAnchorFile.clear();
      http->SetSettings(settings);
    }
  }
}

// Reading "Server.url" or a request count through ReadService also comes here and starts the
// server, after which ServeHttps refuses.
LoopbackServer& EngineWorld::Server() {
  if (!server_) {
    std::optional<LoopbackServer::Certificate> tls;
    if (certificate_) {
      tls = LoopbackServer::Certificate{certificate_->certificateFile(),
                                        certificate_->privateKeyFile()};
    }
    server_ = std::make_unique<LoopbackServer>(tls);
  }
  return *server_;
}

bool EngineWorld::ServeHttps(std::string& error) {
  if (server_) {
    error = "the loopback server has started already: ask for https before serving anything";
    return false;
  }
  auto* http = engine_.Module<HttpModule>();
  if (!http) {
    error = "this runner has no HTTP client";
    return false;
  }
  // If making the certificate throws, nothing has been assigned yet and the client's settings are
  // untouched.
  try {
    certificate_ = std::make_unique<LoopbackCertificate>();
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  // Works on a copy, so the client's other settings are handed back as they were.
  HttpSettings settings = http->settings();
  settings.trustAnchorFile = certificate_->certificateFile();
  http->SetSettings(settings);
  return true;
}

// The simulated ad networks are seeded apart from the engine's own random numbers, so both need
// the seed for a run to repeat.
void EngineWorld::Seed(uint64_t seed) {
  engine_.random().Seed(seed);
  if (auto* ads = SimulatedAdNetworks::Of(engine_)) ads->Seed(seed);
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

// An object with a body is moved through that body and keeps its rotation and velocity, so a
// rolling ball rolls on from the new place.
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

// No value means the object has no Animation, which a caller can tell from a clip that is not
// playing.
std::optional<bool> EngineWorld::IsClipPlaying(GameObject& object, std::string_view clip) {
  auto* animation = object.GetComponent<Animation>();
  if (!animation) return std::nullopt;
  return animation->IsPlaying(clip);
}

// Tries the fixed names and prefixes in turn; what follows a prefix is the key. "Prefs.int.level"
// reads the integer stored under "level".
std::optional<Value> EngineWorld::ReadService(std::string_view path, std::string& error) {
  constexpr std::string_view kPlaying = "Audio.playing.";
  constexpr std::string_view kInt = "Prefs.int.";
  constexpr std::string_view kString = "Prefs.string.";
  if (path == "Audio.listenerVolume") {
    return Value(double(engine_.Module<AudioSystem>()->listenerVolume()));
  }
  if (path.starts_with(kPlaying)) {
    std::string_view name = path.substr(kPlaying.size());
    // The lookup is supplied from outside; when it is not set, the name is reported as unknown
    // instead of calling an empty function.
    AudioSource* source = audioSourceNamed ? audioSourceNamed(name) : nullptr;
    if (!source) {
      error = "no audio source named '" + std::string(name) + "'";
      return std::nullopt;
    }
    return Value(source->isPlaying());
  }
  constexpr std::string_view kRequests = "Server.requests.";
  if (path == "Server.url") return Value(Server().BaseUrl());
  if (path == "Server.requests") return Value(int64_t(Server().Requests()));
  // "Server.requests./ads.json" counts the requests for "/ads.json". With nothing after the last
  // dot the name falls through to the error below.
  if (path.starts_with(kRequests) && path.size() > kRequests.size()) {
    return Value(int64_t(Server().Requests(path.substr(kRequests.size()))));
  }
  if (path.starts_with("Server.")) {
    error = "unknown name '" + std::string(path) +
            "' (Server.url, Server.requests, Server.requests./PATH)";
    return std::nullopt;
  }
  PreferenceStore& store = engine_.Module<Preferences>()->store();
  if (path.starts_with(kInt)) return Value(int64_t(store.GetInt(path.substr(kInt.size()))));
  if (path.starts_with(kString)) return Value(store.GetString(path.substr(kString.size())));
  error = "unknown name '" + std::string(path) + "'";
  return std::nullopt;
}

// The value is set before the save, and the result is the save's alone. The other two preference
// writers work the same way.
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
