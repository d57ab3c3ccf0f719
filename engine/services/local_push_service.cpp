#include "engine/services/local_push_service.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/net/json.h"
#include "engine/services/calendar.h"

namespace sevens {
namespace {

// What became of a stored reminder.
enum RowState { kQueued = 0, kShown = 1, kOpened = 2, kDone = 3 };

constexpr int kBusyTimeoutMs = 500;

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// A statement the service runs again and again, parsed once for the life of the queue.
sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  return stmt;
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }
  void Bind(int i, const std::string& text) {
    sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void Bind(int i, int64_t value) { sqlite3_bind_int64(stmt_, i, value); }
  std::string Text(int column) const { return ColumnText(stmt_, column); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS device(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"
    " WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS reminders("
    " id TEXT PRIMARY KEY NOT NULL, app_id TEXT NOT NULL, body TEXT NOT NULL, data TEXT,"
    " send_after INTEGER NOT NULL, state INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS reminders_due ON reminders(state, send_after);";

// The device's ids and every reminder's id must differ from launch to launch and from device to
// device whatever the game's seed (every desktop launch plays seed 1), so they come from the
// system's random source and never from a seeded generator.
uint64_t IdentityBits() {
  uint64_t bits = 0;
  if (getentropy(&bits, sizeof bits) == 0) return bits;
  // A system without the source still keeps the ids of one device apart: the time and a count.
  static std::atomic<uint64_t> drawn{0};
  uint64_t z = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
               (static_cast<uint64_t>(getpid()) << 40) ^ (++drawn * 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

bool AllStrings(const nlohmann::json& object) {
  for (const auto& [key, value] : object.items()) {
    if (!value.is_string()) return false;
  }
  return true;
}

}  // namespace

struct LocalPushService::Row {
  std::string id;
  std::string body;
  std::string data;  // JSON text, empty without data
  int64_t sendAfter = 0;
};

LocalPushService::LocalPushService(LocalPushSettings settings, UtcClock utcNow,
                                   NotificationPresenter& presenter)
    : settings_(std::move(settings)),
      utcNow_(std::move(utcNow)),
      presenter_(presenter),
      db_(nullptr, &sqlite3_close),
      dueQuery_(nullptr, &sqlite3_finalize),
      openedQuery_(nullptr, &sqlite3_finalize) {
  OpenQueue();
  LoadOrMakeIds();
  dueQuery_.reset(Prepare(db_.get(),
                          "SELECT id, body, data, send_after FROM reminders"
                          " WHERE state = 0 AND send_after <= ?1 ORDER BY send_after, rowid"));
  openedQuery_.reset(Prepare(db_.get(),
                             "SELECT id, body, data, send_after FROM reminders WHERE state = 2"
                             " ORDER BY rowid"));
}

LocalPushService::~LocalPushService() = default;

void LocalPushService::OpenQueue() {
  sqlite3* db = nullptr;
  std::string where = ":memory:";
  if (settings_.dataDir) {
    std::error_code error;
    std::filesystem::create_directories(*settings_.dataDir, error);
    where = (*settings_.dataDir / kFileName).string();
  }
  if (sqlite3_open(where.c_str(), &db) == SQLITE_OK) {
    db_.reset(db);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (settings_.dataDir && !Exec("PRAGMA journal_mode=WAL")) db_.reset();
    if (db_ && !Exec(kSchema)) db_.reset();
    persistent_ = db_ && settings_.dataDir.has_value();
  } else {
    sqlite3_close(db);
  }
  if (db_) return;
  Log::Warning("the push queue " + OutsideText(where) +
               " cannot be used; reminders are kept for this run only");
  sqlite3_open(":memory:", &db);
  db_.reset(db);
  Exec(kSchema);
}

bool LocalPushService::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  Log::Warning(std::string("push queue: ") + (message ? message : sqlite3_errmsg(db_.get())));
  sqlite3_free(message);
  return false;
}

std::string LocalPushService::MakeId() {
  // A version-4 UUID, as push services hand out.
  const uint64_t hi = IdentityBits(), lo = IdentityBits();
  char text[40];
  std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFF),
                static_cast<unsigned>(0x8000 | ((lo >> 48) & 0x3FFF)),
                static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
  return text;
}

void LocalPushService::LoadOrMakeIds() {
  auto read = [&](const char* key) {
    Statement query(db_.get(), "SELECT value FROM device WHERE key = ?1");
    query.Bind(1, std::string(key));
    return query && sqlite3_step(query.get()) == SQLITE_ROW ? query.Text(0) : std::string();
  };
  userId_ = read("user_id");
  pushToken_ = read("push_token");
  // Ids go out in requests and log lines as JSON text, which must be UTF-8: a damaged pair is
  // replaced like a missing one.
  if (!IsUtf8(userId_) || !IsUtf8(pushToken_)) {
    Log::Warning("push queue: the stored device ids are not text (user id " + OutsideText(userId_) +
                 "); new ones are made");
    userId_.clear();
  }
  if (userId_.empty()) {
    userId_ = MakeId();
    pushToken_.clear();
    for (int i = 0; i < 4; ++i) {
      char part[17];
      std::snprintf(part, sizeof part, "%016llx", static_cast<unsigned long long>(IdentityBits()));
      pushToken_ += part;
    }
    Statement insert(db_.get(),
                     "INSERT OR REPLACE INTO device(key, value) VALUES"
                     " ('user_id', ?1), ('push_token', ?2)");
    insert.Bind(1, userId_);
    insert.Bind(2, pushToken_);
    if (!insert || sqlite3_step(insert.get()) != SQLITE_DONE) {
      Log::Warning(std::string("push queue: ") + sqlite3_errmsg(db_.get()));
    }
  }
  if (!settings_.hasPushChannel) pushToken_.clear();
}

void LocalPushService::Queue(std::function<void()> callback) {
  callbacks_.push_back(std::move(callback));
}

void LocalPushService::Pump(double unscaledTime) {
  presenter_.Poll();
  for (const std::string& id : presenter_.TakeClicks()) Opened(id);
  const bool check = !nextDueCheck_ || unscaledTime >= *nextDueCheck_;
  // Another process (a delivery run) may have recorded a tap since the last check.
  if (check) openedMayWait_ = true;
  if (opened_ && openedMayWait_) {
    openedMayWait_ = false;
    HandOverOpened();
  }
  // Callbacks queued while these run wait for the next pump, as the service's replies would.
  for (std::size_t n = callbacks_.size(); n > 0 && !callbacks_.empty(); --n) {
    std::function<void()> callback = std::move(callbacks_.front());
    callbacks_.pop_front();
    callback();
  }
  if (check) {
    nextDueCheck_ = unscaledTime + 1.0;
    DeliverDue();
  }
}

void LocalPushService::DeliverDue() {
  std::vector<Row> due;
  sqlite3_stmt* query = dueQuery_.get();
  sqlite3_bind_int64(query, 1, utcNow_());
  while (query && sqlite3_step(query) == SQLITE_ROW) due.push_back(RowOf(query));
  sqlite3_reset(query);
  if (due.empty()) return;
  // What fell due while nobody was here is one reminder, not one for every gap missed.
  if (!firstCheckDone_ && due.size() > 1) {
    for (std::size_t i = 0; i + 1 < due.size(); ++i) SetState(due[i].id, kDone);
    due.erase(due.begin(), due.end() - 1);
  }
  firstCheckDone_ = true;
  for (const Row& row : due) Present(row);
}

void LocalPushService::Present(const Row& row) {
  // Marked before it is shown: a crash in between loses one reminder rather than repeating it.
  SetState(row.id, kShown);
  presenter_.Show(row.id, settings_.title, row.body);
  ++delivered_;
  if (!received_) return;
  Queue([this, notification = NotificationOf(row)] {
    if (received_) received_(notification);
  });
}

void LocalPushService::Opened(const std::string& notificationId) {
  SetState(notificationId, kOpened);
  openedMayWait_ = true;
}

LocalPushService::Row LocalPushService::RowOf(sqlite3_stmt* query) {
  return {ColumnText(query, 0), ColumnText(query, 1), ColumnText(query, 2),
          sqlite3_column_int64(query, 3)};
}

PushNotification LocalPushService::NotificationOf(const Row& row) const {
  PushNotification notification;
  notification.notificationId = row.id;
  notification.body = row.body;
  notification.displayType = inFocusDisplay_;
  if (!row.data.empty()) {
    // The file may hold anything by now; what is not a document of bounded depth is left out.
    std::optional<nlohmann::json> data = ParseJson(row.data, "the data of reminder " + row.id);
    if (data) notification.additionalData = std::move(*data);
  }
  return notification;
}

void LocalPushService::HandOverOpened() {
  std::vector<Row> opened;
  sqlite3_stmt* query = openedQuery_.get();
  while (query && sqlite3_step(query) == SQLITE_ROW) opened.push_back(RowOf(query));
  sqlite3_reset(query);
  for (const Row& row : opened) {
    SetState(row.id, kDone);
    PushOpenedResult result;
    result.notification = NotificationOf(row);
    Queue([this, result] {
      if (opened_) opened_(result);
    });
  }
}

void LocalPushService::SetState(const std::string& notificationId, int state) {
  Statement update(db_.get(), "UPDATE reminders SET state = ?2 WHERE id = ?1");
  update.Bind(1, notificationId);
  update.Bind(2, static_cast<int64_t>(state));
  if (!update || sqlite3_step(update.get()) != SQLITE_DONE) {
    Log::Warning(std::string("push queue: ") + sqlite3_errmsg(db_.get()));
  }
}

void LocalPushService::SetLogLevel(PushLogLevel, PushLogLevel) {}

void LocalPushService::Init(const std::string& appId, ReceivedHandler received,
                            OpenedHandler opened) {
  if (appId.empty()) return;
  const PushSubscriptionState before;
  appId_ = appId;
  received_ = std::move(received);
  opened_ = std::move(opened);
  // Registration completes a moment later, as with a server: the observers hear of it then.
  Queue([this, before] {
    PushPermissionChanges permission;
    permission.to = {true, "Authorized"};
    for (auto& observer : permissionObservers_) observer(permission);
    const PushSubscriptionChanges subscription{before, GetPermissionSubscriptionState()};
    for (auto& observer : subscriptionObservers_) observer(subscription);
  });
}

void LocalPushService::SetInFocusDisplaying(PushDisplay display) { inFocusDisplay_ = display; }

void LocalPushService::AddPermissionObserver(std::function<void(const PushPermissionChanges&)> o) {
  permissionObservers_.push_back(std::move(o));
}

void LocalPushService::AddSubscriptionObserver(
    std::function<void(const PushSubscriptionChanges&)> o) {
  subscriptionObservers_.push_back(std::move(o));
}

void LocalPushService::AddEmailSubscriptionObserver(
    std::function<void(const PushEmailChanges&)> o) {
  emailObservers_.push_back(std::move(o));
}

PushSubscriptionState LocalPushService::GetPermissionSubscriptionState() const {
  PushSubscriptionState state;
  state.subscribed = !appId_.empty() && !pushToken_.empty();
  state.userId = appId_.empty() ? "" : userId_;
  state.pushToken = appId_.empty() ? "" : pushToken_;
  return state;
}

void LocalPushService::IdsAvailable(IdsHandler handler) {
  Queue([this, handler = std::move(handler)] {
    const PushSubscriptionState state = GetPermissionSubscriptionState();
    handler(state.userId, state.pushToken);
  });
}

std::optional<std::string> LocalPushService::CheckRequest(const nlohmann::json& request) const {
  if (appId_.empty()) return "the service has not been initialised with an app id";
  if (!request.is_object()) return "the request is not an object";
  for (const auto& [key, value] : request.items()) {
    if (key != "contents" && key != "include_player_ids" && key != "send_after" && key != "data") {
      return "unknown field \"" + key + "\"";
    }
  }
  const auto contents = request.find("contents");
  if (contents == request.end() || !contents->is_object() || !contents->contains("en") ||
      !AllStrings(*contents) || (*contents)["en"].get<std::string>().empty()) {
    return "\"contents\" must map \"en\" to a text";
  }
  const auto players = request.find("include_player_ids");
  if (players == request.end() || !players->is_array() || players->empty()) {
    return "\"include_player_ids\" must list at least one player id";
  }
  for (const auto& player : *players) {
    if (!player.is_string() || player.get<std::string>() != userId_) {
      return "\"include_player_ids\" names an unknown player id";
    }
  }
  const auto sendAfter = request.find("send_after");
  if (sendAfter == request.end() || !sendAfter->is_string()) return "\"send_after\" is missing";
  const std::optional<int64_t> when = ParseLongDateTime(sendAfter->get<std::string>());
  if (!when) return "\"send_after\" is not a time of the form \"Monday, 15 June 2009 20:45:30\"";
  if (*when <= utcNow_()) return "\"send_after\" is not in the future";
  const auto data = request.find("data");
  if (data != request.end() && (!data->is_object() || !AllStrings(*data))) {
    return "\"data\" must map names to texts";
  }
  return std::nullopt;
}

void LocalPushService::PostNotification(const nlohmann::json& request, PostHandler onSuccess,
                                        PostHandler onFailure) {
  std::optional<std::string> refusal = CheckRequest(request);
  std::string id;
  if (!refusal) {
    id = MakeId();
    Statement insert(db_.get(),
                     "INSERT INTO reminders(id, app_id, body, data, send_after)"
                     " VALUES (?1, ?2, ?3, ?4, ?5)");
    insert.Bind(1, id);
    insert.Bind(2, appId_);
    insert.Bind(3, request["contents"]["en"].get<std::string>());
    if (request.contains("data")) insert.Bind(4, DumpJson(request["data"]));
    insert.Bind(5, *ParseLongDateTime(request["send_after"].get<std::string>()));
    if (!insert || sqlite3_step(insert.get()) != SQLITE_DONE) {
      refusal = std::string("the queue could not store it: ") + sqlite3_errmsg(db_.get());
    }
  }
  if (refusal) {
    Queue([onFailure = std::move(onFailure), reason = *refusal] {
      if (onFailure) onFailure({{"errors", {reason}}});
    });
    return;
  }
  Queue([onSuccess = std::move(onSuccess), id] {
    if (onSuccess) onSuccess({{"id", id}, {"recipients", 1}});
  });
}

void LocalPushService::ClearOneSignalNotifications() { presenter_.CloseAll(); }

int LocalPushService::pendingCount() const {
  Statement query(db_.get(), "SELECT count(*) FROM reminders WHERE state = 0");
  return query && sqlite3_step(query.get()) == SQLITE_ROW ? sqlite3_column_int(query.get(), 0) : 0;
}

std::optional<int64_t> LocalPushService::nextDelivery() const {
  Statement query(db_.get(), "SELECT min(send_after) FROM reminders WHERE state = 0");
  if (!query || sqlite3_step(query.get()) != SQLITE_ROW ||
      sqlite3_column_type(query.get(), 0) == SQLITE_NULL) {
    return std::nullopt;
  }
  return sqlite3_column_int64(query.get(), 0);
}

std::string ToText(const PushSubscriptionChanges& changes) {
  // The push token stays out: it is what lets anyone send to this device.
  auto state = [](const PushSubscriptionState& s) {
    return nlohmann::json{{"subscribed", s.subscribed}, {"userId", s.userId}};
  };
  return DumpJson({{"from", state(changes.from)}, {"to", state(changes.to)}});
}

}  // namespace sevens
