// Puts an engine together with every module, in the order their frame hooks must run: input
// first (the UI hit-tests this frame's touches), then UI, physics, tweens, audio and the network.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/services/notification_presenter.h"
#include "engine/services/push_service.h"
#include "engine/services/wall_clock.h"

namespace sevens {

struct RuntimeOptions {
  uint64_t seed = 1;
  // The preference store's directory; none keeps the store in memory only.
  std::optional<std::filesystem::path> dataDir;
  // None plays through the null device, which keeps every source's timing exactly.
  std::unique_ptr<AudioDevice> audioDevice;
  // None reads the system clock.
  std::unique_ptr<WallClock> wallClock;
  // Shows delivered reminders; none records them, as a headless run wants.
  std::unique_ptr<NotificationPresenter> notificationPresenter;
  // None: the local push service, queued in the data directory.
  std::unique_ptr<PushService> pushService;
};

void InstallEngineModules(Engine& engine, RuntimeOptions options);

}  // namespace sevens
