/*
 * Sets up a push service with its presenter and pumps it once a frame. Each module remembers the
 * one active before it, so Current() can fall back to that one when the newest goes.
 */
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
                       std::unique_ptr<ReminderStorage> storage,
                       std::unique_ptr<NotificationPresenter> presenter,
                       std::unique_ptr<PushService> service)
    : presenter_(std::move(presenter)), service_(std::move(service)), previous_(Active()) {
  if (!presenter_) {
    auto recording = std::make_unique<RecordingNotificationPresenter>();
    recording_ = recording.get();
    presenter_ = std::move(recording);
  }
  Active() = this;
  if (service_) return;
  // The clock module is looked up at each call, so one added to the engine later is still used.
  auto utcNow = [&engine] {
    const WallClockModule* clock = engine.Module<WallClockModule>();
    const WallTime now = clock ? clock->NowUtc() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  };
  // The service keeps a reference to the presenter, which is why presenter_ is declared before
  // service_ and so destroyed after it.
  auto local = std::make_unique<LocalPushService>(std::move(settings), std::move(storage), utcNow,
                                                  *presenter_);
  local_ = local.get();
  service_ = std::move(local);
}

PushModule::~PushModule() {
  // previous_ is a plain pointer, so modules have to go newest first.
  if (Active() == this) Active() = previous_;
}

void PushModule::BeginFrame(Engine& engine) { service_->Pump(engine.time().unscaledTime); }

PushModule* PushModule::Current() { return Active(); }

}  // namespace sevens
