// The push service the game registers with: it knows this device by a push user id and token,
// takes notification requests addressed to a device with a delivery time, and later hands the
// delivered notifications (and the user's taps on them) back to the game's handlers.
//
// Every callback — ids, post results, observers, received and opened notifications — arrives on
// the main thread at the service module's point of the frame, never inside the call that
// caused it.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace sevens {

enum class PushLogLevel { None, Fatal, Error, Warn, Info, Debug, Verbose };

// How a notification that arrives while the game is in front is shown.
enum class PushDisplay { None, InAppAlert, Notification };

// "None", "InAppAlert" or "Notification", as the service names them.
constexpr const char* PushDisplayName(PushDisplay display) {
  switch (display) {
    case PushDisplay::None: return "None";
    case PushDisplay::InAppAlert: return "InAppAlert";
    case PushDisplay::Notification: return "Notification";
  }
  return "None";
}

struct PushNotification {
  std::string notificationId;
  std::string body;
  PushDisplay displayType = PushDisplay::Notification;
  // The request's "data" map, when it had one.
  std::optional<nlohmann::json> additionalData;
};

struct PushOpenedResult {
  PushNotification notification;
  // "default" for a tap on the notification itself.
  std::string actionId = "default";
};

struct PushSubscriptionState {
  bool subscribed = false;
  std::string userId;
  std::string pushToken;
};

struct PushPermissionState {
  bool hasPrompted = false;
  // "NotDetermined", "Authorized" or "Denied".
  std::string status = "NotDetermined";
};

struct PushEmailState {
  std::string emailUserId;
  std::string emailAddress;
};

template <class State>
struct PushStateChanges {
  State from;
  State to;
};

using PushSubscriptionChanges = PushStateChanges<PushSubscriptionState>;
using PushPermissionChanges = PushStateChanges<PushPermissionState>;
using PushEmailChanges = PushStateChanges<PushEmailState>;

// The changes as the service prints them, e.g. {"from":{...},"to":{...}}.
std::string ToText(const PushSubscriptionChanges& changes);

class PushService {
 public:
  using ReceivedHandler = std::function<void(const PushNotification&)>;
  using OpenedHandler = std::function<void(const PushOpenedResult&)>;
  using IdsHandler = std::function<void(const std::string& userId, const std::string& pushToken)>;
  using PostHandler = std::function<void(const nlohmann::json& response)>;

  virtual ~PushService() = default;

  virtual void SetLogLevel(PushLogLevel logLevel, PushLogLevel visualLevel) = 0;
  // Starts the service for `appId` with the game's two handlers; an empty id registers nothing.
  virtual void Init(const std::string& appId, ReceivedHandler received, OpenedHandler opened) = 0;
  virtual void SetInFocusDisplaying(PushDisplay display) = 0;

  virtual void AddPermissionObserver(std::function<void(const PushPermissionChanges&)> o) = 0;
  virtual void AddSubscriptionObserver(std::function<void(const PushSubscriptionChanges&)> o) = 0;
  virtual void AddEmailSubscriptionObserver(std::function<void(const PushEmailChanges&)> o) = 0;

  virtual PushSubscriptionState GetPermissionSubscriptionState() const = 0;
  // Calls back once with this device's push user id and token (empty when it has none).
  virtual void IdsAvailable(IdsHandler handler) = 0;
  // Checks and queues a notification-creation request; exactly one of the handlers is called.
  virtual void PostNotification(const nlohmann::json& request, PostHandler onSuccess,
                                PostHandler onFailure) = 0;
  // Takes the game's delivered notifications out of the tray.
  virtual void ClearOneSignalNotifications() = 0;

  // The service's point of the frame: runs the callbacks queued since the last call.
  virtual void Pump(double unscaledTime) = 0;
};

}  // namespace sevens
