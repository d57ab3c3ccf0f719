// The scenario world of a real engine: touches and keys through the Input module, bodies through
// physics, clips through Animation, sounds through the audio system, and the preference store.
#pragma once

#include <functional>
#include <memory>

#include "app/sim/loopback_certificate.h"
#include "app/sim/loopback_server.h"
#include "app/sim/scenario.h"

namespace sevens {
class AudioSource;
}

namespace sevens::sim {

class EngineWorld : public ScenarioWorld {
 public:
  // Paces the engine's HTTP deliveries by the latencies of the loopback server's paths (the
  // default latency for any other address).
  explicit EngineWorld(Engine& engine);
  ~EngineWorld() override;

  // Finds the audio source that `Audio.playing.NAME` asks about.
  std::function<AudioSource*(std::string_view name)> audioSourceNamed;

  Engine& engine() override { return engine_; }
  void Seed(uint64_t seed) override;
  void Boot() override;
  bool InjectTouch(int finger, std::string_view phase, Vec2 position, int taps,
                   std::string& error) override;
  bool InjectKey(std::string_view key, bool down, std::string& error) override;
  void SetScreenSize(int width, int height) override;
  void Teleport(GameObject& object, Vec3 position) override;
  bool SetVelocity(GameObject& object, Vec3 velocity, std::string& error) override;
  std::optional<Vec3> Velocity(GameObject& object) override;
  std::optional<bool> IsClipPlaying(GameObject& object, std::string_view clip) override;
  std::optional<Value> ReadService(std::string_view path, std::string& error) override;
  bool PrefsSetInt(const std::string& key, int64_t value) override;
  bool PrefsSetString(const std::string& key, const std::string& value) override;
  bool PrefsClear() override;
  LoopbackServer& Server() override;
  bool ServeHttps(std::string& error) override;

 private:
  Engine& engine_;
  std::unique_ptr<LoopbackCertificate> certificate_;
  std::unique_ptr<LoopbackServer> server_;
};

}  // namespace sevens::sim
