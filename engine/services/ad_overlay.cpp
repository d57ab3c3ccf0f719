/*
 * Puts a full-screen ad and a banner on the screen as two separate canvases. Each is built hidden
 * on its first use, by Open or ShowBanner, and is afterwards refilled and switched on or off.
 * Presses leave through the three callbacks and change nothing here, so the owner has to call
 * Close itself. For a rewarded ad the owner also has to keep calling Progress, since no clock is
 * kept here.
 */
#include "engine/services/ad_overlay.h"

#include <algorithm>
#include <cmath>

namespace sevens {
namespace {

// The size is added to the span between the anchors. With equal anchors it is the whole size;
// along a stretched axis 0 fills the parent and -40 leaves 40 less than the parent has.
GameObject* Child(Engine& e, GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax,
                  Vec2 position, Vec2 size) {
  GameObject* o = e.CreateObject(name, &parent.transform());
  auto* r = o->AddComponent<UiRect>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->anchoredPosition = position;
  r->size = size;
  return o;
}

UiText* Label(GameObject& o, std::string text, int fontSize, Color color) {
  auto* t = o.AddComponent<UiText>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return t;
}

GameObject* MakeCanvas(Engine& e, const char* name, int sortOrder, bool modal) {
  GameObject* root = e.CreateObject(name);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortOrder = sortOrder;
  canvas->modal = modal;
  canvas->matchWidthOrHeight = 0.5f;
  auto* rect = root->AddComponent<UiRect>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->size = {0, 0};
  e.DontDestroyOnLoad(root);
  return root;
}

}  // namespace

// The callbacks run without a check when a button is pressed, and an empty std::function would
// throw there, so pass a function for all three.
AdOverlay::AdOverlay(Engine& engine, std::function<void()> onClose, std::function<void()> onClick,
                     std::function<void()> onBannerClick)
    : engine_(engine),
      onClose_(std::move(onClose)),
      onClick_(std::move(onClick)),
      onBannerClick_(std::move(onBannerClick)) {}

void AdOverlay::BuildFullScreen() {
  Engine& e = engine_;
  GameObject* root = MakeCanvas(e, "AdOverlay", kFullScreenSortOrder, true);
  root_ = root;
  // The backdrop fills the screen and catches every touch that misses the ad's two buttons.
  Child(e, *root, "AdBackdrop", {0, 0}, {1, 1}, {}, {0, 0})->AddComponent<UiImage>()->color = {
      0.06f, 0.08f, 0.14f, 1};
  // The creative: a tap on it is a click on the ad.
  GameObject* card = Child(e, *root, "AdCreative", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {760, 380});
  card->AddComponent<UiImage>()->color = {0.16f, 0.22f, 0.36f, 1};
  // The listener holds `this`, as the other two do, so the overlay must stay alive at the same
  // address while its buttons can be pressed.
  card->AddComponent<UiButton>()->onClick.AddListener([this] { onClick_(); });
  card->AddComponent<UiAdvert>();
  GameObject* tag = Child(e, *card, "AdTag", {0, 1}, {0, 1}, {60, -28}, {100, 36});
  auto* tagImage = tag->AddComponent<UiImage>();
  tagImage->color = {0.95f, 0.75f, 0.15f, 1};
  tagImage->raycastTarget = false;
  Label(*tag, "AD", 22, {0.1f, 0.1f, 0.1f, 1});
  title_ = Label(*Child(e, *card, "AdTitle", {0, 0.5f}, {1, 0.5f}, {0, 90}, {-40, 80}), "", 54,
                 {1, 1, 1, 1});
  kind_ = Label(*Child(e, *card, "AdKind", {0, 0.5f}, {1, 0.5f}, {0, 10}, {-40, 60}), "", 32,
                {0.75f, 0.85f, 1, 1});
  // The hint lies 70 above the card's lower edge and the progress bar 60, so they would overlap;
  // Open shows one or the other.
  hint_ = Child(e, *card, "AdHint", {0, 0}, {1, 0}, {0, 70}, {-40, 40});
  Label(*hint_, "A simulated advertisement: tap it to visit the advertiser", 22,
        {0.7f, 0.75f, 0.85f, 1});
  countdown_ = Child(e, *card, "AdCountdown", {0, 0.5f}, {1, 0.5f}, {0, -60}, {-40, 50});
  countdownText_ = Label(*countdown_, "", 26, {1, 0.9f, 0.5f, 1});
  progressBack_ = Child(e, *card, "AdProgress", {0, 0}, {1, 0}, {0, 60}, {-120, 18});
  auto* back = progressBack_->AddComponent<UiImage>();
  back->color = {0.05f, 0.05f, 0.08f, 1};
  back->raycastTarget = false;
  // Starts with no width, both anchors being at the left edge. Progress moves the right one: the
  // bar is 760 - 120 = 640 wide, so a quarter done makes the fill 160.
  progressFill_ = Child(e, *progressBack_, "AdProgressFill", {0, 0}, {0, 1}, {}, {0, 0});
  progressFill_->GetComponent<UiRect>()->pivot = {0, 0.5f};
  auto* fill = progressFill_->AddComponent<UiImage>();
  fill->color = {0.3f, 0.85f, 0.4f, 1};
  fill->raycastTarget = false;
  GameObject* close = Child(e, *root, "AdCloseButton", {1, 1}, {1, 1}, {-110, -50}, {180, 64});
  close->AddComponent<UiImage>()->sprite = "ui/button";
  close->AddComponent<UiButton>()->onClick.AddListener([this] { onClose_(); });
  closeLabel_ = Label(*close, "CLOSE", 26, {1, 1, 1, 1});
  root->SetActive(false);
}

void AdOverlay::BuildBanner() {
  Engine& e = engine_;
  GameObject* root = MakeCanvas(e, "AdBanner", kBannerSortOrder, false);
  bannerRoot_ = root;
  // The standard 320 x 50 banner on a screen of twice that density.
  GameObject* strip = Child(e, *root, "AdBannerStrip", {0.5f, 1}, {0.5f, 1}, {0, -50}, {640, 100});
  strip->AddComponent<UiImage>()->color = {0.97f, 0.97f, 0.93f, 1};
  strip->AddComponent<UiButton>()->onClick.AddListener([this] { onBannerClick_(); });
  strip->AddComponent<UiAdvert>();
  strip->AddComponent<UiScreenInset>();
  GameObject* tag = Child(e, *strip, "AdBannerTag", {0, 0.5f}, {0, 0.5f}, {40, 0}, {56, 30});
  auto* tagImage = tag->AddComponent<UiImage>();
  tagImage->color = {0.95f, 0.75f, 0.15f, 1};
  tagImage->raycastTarget = false;
  Label(*tag, "AD", 18, {0.1f, 0.1f, 0.1f, 1});
  // Shifted right to clear the tag: on the 640-wide strip the tag ends at 40 + 28 = 68, and the
  // text, 560 wide about 350, starts at 70.
  bannerText_ = Label(*Child(e, *strip, "AdBannerText", {0, 0}, {1, 1}, {30, 0}, {-80, 0}), "", 28,
                      {0.15f, 0.2f, 0.35f, 1});
  root->SetActive(false);
}

void AdOverlay::Open(const std::string& title, const std::string& kind, bool rewarded) {
  if (!root_) BuildFullScreen();
  rewarded_ = rewarded;
  title_->text = title;
  kind_->text = kind;
  hint_->SetActive(!rewarded);
  countdown_->SetActive(rewarded);
  progressBack_->SetActive(rewarded);
  closeLabel_->text = rewarded ? "SKIP" : "CLOSE";
  // Clears the bar and countdown left by an earlier rewarded ad; it needs `rewarded_` set above or
  // it returns at once. The text reads "Reward in 1 s" until the owner reports the video's own
  // length.
  Progress(0, 1);
  root_->SetActive(true);
}

// Only draws; no reward is given here. 3.2 s into a 10 s video leaves 6.8, rounded up to "Reward
// in 7 s", with the bar at 0.32.
void AdOverlay::Progress(double elapsed, double length) {
  if (!root_ || !rewarded_) return;
  const double left = std::max(0.0, length - elapsed);
  // A video of no length counts as finished, which also avoids dividing by zero.
  const double done = length > 0 ? std::clamp(elapsed / length, 0.0, 1.0) : 1.0;
  countdownText_->text = left > 0
                             ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) +
                                   " s  -  skipping forfeits it"
                             : "Reward earned";
  closeLabel_->text = left > 0 ? "SKIP" : "CLOSE";
  progressFill_->GetComponent<UiRect>()->anchorMax = {static_cast<float>(done), 1};
}

// Keeps the canvas for the next Open. `onClose_` is not called from here, so that callback may
// itself call Close.
void AdOverlay::Close() {
  if (root_) root_->SetActive(false);
}

void AdOverlay::ShowBanner(const std::string& title) {
  if (!bannerRoot_) BuildBanner();
  bannerText_->text = title;
  bannerRoot_->SetActive(true);
}

void AdOverlay::HideBanner() {
  if (bannerRoot_) bannerRoot_->SetActive(false);
}

}  // namespace sevens
