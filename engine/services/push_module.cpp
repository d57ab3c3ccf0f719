#include "engine/services/push_module.h"

#include <chrono>

#include "engine/services/wall_clock.h"

namespace sevens {
namespace {

PushModule*& Active() {
  static PushModule* active = nullptr;
  return active;
}

}  // namespace

PushModule::PushModule(Engine& engine, LocalPushSettings settings,
                       std::unique_ptr<NotificationPresenter> presenter)
    : presenter_(std::move(presenter)), previous_(Active()) {
  if (!presenter_) {
    auto recording = std::make_unique<RecordingNotificationPresenter>();
    recording_ = recording.get();
    presenter_ = std::move(recording);
  }
  auto utcNow = [&engine] {
    const WallClockModule* clock = engine.Module<WallClockModule>();
    const WallTime now = clock ? clock->NowUtc() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  };
  service_ = std::make_unique<LocalPushService>(std::move(settings), utcNow, *presenter_);
  Active() = this;
}

PushModule::~PushModule() {
  if (Active() == this) Active() = previous_;
}

void PushModule::BeginFrame(Engine& engine) { service_->Pump(engine.time().unscaledTime); }

PushModule* PushModule::Current() { return Active(); }

}  // namespace sevens
