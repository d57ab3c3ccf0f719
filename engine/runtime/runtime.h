// Puts an engine together with every module, in the order their frame hooks must run: input
// first (the UI hit-tests this frame's touches), then UI, physics, tweens, audio and the network.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/net/http_transport.h"
#include "engine/services/ad_networks.h"
#include "engine/services/ad_profile.h"
#include "engine/services/clipboard.h"
#include "engine/services/notification_presenter.h"
#include "engine/services/push_service.h"
#include "engine/services/reminder_storage.h"
#include "engine/services/share_sheet.h"
#include "engine/services/url_opener.h"
#include "engine/services/wall_clock.h"
#include "engine/store/preference_storage.h"
#include "engine/text/fonts.h"

namespace sevens {

struct RuntimeOptions {
  uint64_t seed = 1;
  // The data directory, read for an "ad_profile.json" of the player's; none reads none.
  std::optional<std::filesystem::path> dataDir;
  // Keeps the preference store's table between runs; none keeps it in memory for this run only.
  std::unique_ptr<PreferenceStorage> preferenceStorage;
  // Keeps the local push service's ids and reminders; none keeps them in memory for this run.
  std::unique_ptr<ReminderStorage> reminderStorage;
  // None plays through the null device, which keeps every source's timing exactly.
  std::unique_ptr<AudioDevice> audioDevice;
  // Whether a simulated person acts on full-screen ads (headless runs) or the player does (the
  // desktop). An ad profile can say otherwise.
  bool simulatedAdViewer = true;
  // Read over the defaults after "ad_profile.json" of the data directory, if there is one.
  std::optional<std::filesystem::path> adProfile;
  // The ad networks the game may show; none: the simulated ones, on the ad profile above.
  std::unique_ptr<AdNetworkSet> adNetworks;
  // None reads the system clock.
  std::unique_ptr<WallClock> wallClock;
  // Shows delivered reminders; none records them, as a headless run wants.
  std::unique_ptr<NotificationPresenter> notificationPresenter;
  // None: the local push service, queued in `reminderStorage`.
  std::unique_ptr<PushService> pushService;
  // Opens the game's links and store pages outside it; none records them, as a headless run
  // wants.
  std::unique_ptr<UrlOpener> urlOpener;
  // Where sharing puts its text; none keeps it for scripts and tests to read.
  std::unique_ptr<Clipboard> clipboard;
  // The platform's share sheet, which sharing prefers to the clipboard; none where it has none.
  std::unique_ptr<ShareSheet> shareSheet;
  // Carries the HTTP client's requests; none fails each of them with "HTTP is unavailable", as a
  // run that must stay offline wants.
  std::unique_ptr<HttpTransport> httpTransport;
  // The lettering of the pictures painted on the processor (the match report), shared with the
  // platform's own; none paints them without words.
  std::shared_ptr<const Fonts> fonts;
};

// An ad profile is a few hundred bytes; a file past this is not one.
inline constexpr std::size_t kAdProfileLimit = 1 << 20;

// `base` with the settings of the profile in `file` over it; none, with a warning saying why,
// when the file is missing, cannot be read, is larger than kAdProfileLimit or is not a profile.
std::optional<AdProfile> ReadAdProfile(const std::filesystem::path& file, const AdProfile& base);

// The simulated ad networks' profile: the defaults, then "ad_profile.json" in the data directory,
// then `adProfile`. A file that cannot be read or is not a profile is skipped with a warning.
AdProfile LoadAdProfile(const RuntimeOptions& options);

void InstallEngineModules(Engine& engine, RuntimeOptions options);

}  // namespace sevens
