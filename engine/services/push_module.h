// The push service as an engine module: its replies, deliveries and taps reach the game at the
// start of each frame. Code without an engine at hand (the notification handlers, which the
// service calls as plain functions, and script commands) reaches the module of the running
// engine through PushModule::Current().
#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/services/local_push_service.h"
#include "engine/services/notification_presenter.h"

namespace sevens {

class PushModule : public EngineModule {
 public:
  // `presenter` none: a recording presenter, as in headless runs. `service` none: the local
  // push service on `settings`, its queue in `storage` (none: in memory).
  PushModule(Engine& engine, LocalPushSettings settings,
             std::unique_ptr<ReminderStorage> storage = nullptr,
             std::unique_ptr<NotificationPresenter> presenter = nullptr,
             std::unique_ptr<PushService> service = nullptr);
  ~PushModule() override;
  PushModule(const PushModule&) = delete;
  PushModule& operator=(const PushModule&) = delete;

  PushService& service() { return *service_; }
  // The local push service, unless another was given.
  LocalPushService* local() { return local_; }
  NotificationPresenter& presenter() { return *presenter_; }
  // The recording presenter of a headless run; null on the desktop.
  RecordingNotificationPresenter* recording() { return recording_; }

  void BeginFrame(Engine& engine) override;

  // The module of the most recently made engine that has one; null when there is none.
  static PushModule* Current();

 private:
  std::unique_ptr<NotificationPresenter> presenter_;
  RecordingNotificationPresenter* recording_ = nullptr;
  std::unique_ptr<PushService> service_;
  LocalPushService* local_ = nullptr;
  PushModule* previous_;
};

}  // namespace sevens
