#!/usr/bin/env bash
# The desktop game under a virtual X server with Mesa's software renderer: it starts and reaches
# the main menu, a match after a few seconds of autoplay shows the pitch, the figures and the HUD,
# a paused match hides its score line, --ad-log puts the ad log window over the menu, the ad test
# screen shows its buttons, the menu opens its follow panel and shows toasts one after another,
# the house ad opens over the menu and its ad banner from a loopback server, and every scene of
# the build leaves a screenshot in OUT_DIR for people to look at.
#   desktop_screenshots.sh SEVENS CHECK_SCREENSHOT OUT_DIR SERVE_FOLDER ONLINE_DIR
set -uo pipefail
sevens=$1
check=$2
out=$3
serve=$4
online=$5

if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIPPED: xvfb-run is not installed (Debian package xvfb), so no window can be opened"
  exit 77
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failed=0

run() {
  xvfb-run -a -s "-screen 0 1280x720x24" "$sevens" --data-dir "$data/$RANDOM" "$@"
}

scenes=$("$sevens" --list-scenes 2>/dev/null) || { echo "FAIL: --list-scenes"; exit 1; }
echo "scenes: $(echo $scenes)"

# Start-up: the build's first scene leads on to the main menu.
boot_log=$(run --screenshot "$out/startup.png" --after 5 2>&1)
echo "$boot_log" | grep 'scene "' | sed 's/^/  /'
if echo "$scenes" | grep -qx MainMenu; then
  echo "$boot_log" | grep -q 'scene "MainMenu" loaded' || { echo "FAIL: the game did not reach MainMenu"; failed=1; }
else
  echo "$boot_log" | grep -q 'scene ".*" loaded' || { echo "FAIL: the game reached no scene"; failed=1; }
fi
"$check" varied "$out/startup.png" || failed=1

# A match after a few seconds of autoplay.
match_log=$(run --scene MatchScene --autoplay --screenshot "$out/MatchScene.png" --after 4 2>&1)
echo "$match_log" | grep 'screenshot saved' | sed 's/^/  /'
"$check" match "$out/MatchScene.png" || { echo "FAIL: MatchScene"; failed=1; }
echo "$match_log" | grep -q 'drawn:.* ball 1' || { echo "FAIL: no ball drawn in MatchScene"; failed=1; }

# Paused before the kick-off: the pause panel is up and the score line out of view.
pause_log=$(run --scene MatchScene --pause-after 1.5 --screenshot "$out/MatchScenePaused.png" --after 3 2>&1)
echo "$pause_log" | grep -q -- '------- pause' || { echo "FAIL: the match did not pause"; failed=1; }
"$check" paused "$out/MatchScenePaused.png" || { echo "FAIL: MatchScene paused"; failed=1; }

# The ad log window over the main menu, with the facade configured at start. Offline, so no
# full-screen ad covers the menu and the window (as an ad's activity covers a phone's screen).
adlog_log=$(run --network offline --ad-log --screenshot "$out/ad_log.png" --after 5 2>&1)
echo "$adlog_log" | grep -q 'scene "MainMenu" loaded' || { echo "FAIL: --ad-log did not reach MainMenu"; failed=1; }
"$check" adlog "$out/ad_log.png" || { echo "FAIL: ad log window"; failed=1; }

# The ad facade's test screen, opened by name only.
run --scene PluginTest --screenshot "$out/PluginTest.png" --after 2 >/dev/null 2>&1 ||
  { echo "FAIL: scene PluginTest did not run"; failed=1; }
"$check" plugintest "$out/PluginTest.png" || { echo "FAIL: PluginTest"; failed=1; }

# The house ad over the main menu: the remote configuration and its picture come from a loopback
# server; the page opens a second after the first scene (8 s after boot, since a picture is on its
# way) and its close button has sprung in 2.9 s later.
served="$data/served"
mkdir -p "$served/ads2018"
cp "$online/allcomman.xml" "$served/ads2018/"
cp "$online/menuad.png" "$served/"
exec 3> >("$serve" "$served" > "$served/url")
for _ in $(seq 50); do [ -s "$served/url" ] && break; sleep 0.1; done
url=$(cat "$served/url")
# No interstitial of the simulated networks comes up over it.
echo '{"IronSource": {"interstitial": {"fill": 0}}, "Brisa": {"interstitial": {"fill": 0}}}' \
  >"$data/no_interstitials.json"
house_log=$(run --ad-config-url "$url/ads2018/allcomman.xml" --ad-profile "$data/no_interstitials.json" \
  --screenshot "$out/house_ad.png" --after 12.5 2>&1)
# The loading screen of the same boot, 4 s in, while the 8 s wait for the picture runs.
run --ad-config-url "$url/ads2018/allcomman.xml" --screenshot "$out/loading.png" --after 4 \
  >/dev/null 2>&1 || { echo "FAIL: the loading screen did not run"; failed=1; }
"$check" varied "$out/loading.png" || { echo "FAIL: loading screen"; failed=1; }
exec 3>&-
if echo "$house_log" | grep -q "No Internet Connection"; then
  echo "SKIPPED house ad: this machine has no network interface, so the game does not fetch"
else
  echo "$house_log" | grep -q 'LoadMenuAd 33333' || { echo "FAIL: the house-ad picture did not arrive"; failed=1; }
  "$check" housead "$out/house_ad.png" || { echo "FAIL: house ad"; failed=1; }
fi
# The main menu after a launch: the follow panel beside the buttons, and the third of three toasts
# (each is up for two seconds, in turn) over the bottom of the screen. Offline, so no
# interstitial covers the menu.
social_log=$(run --network offline --toast "Welcome to Sevens" --toast "Share text copied to the clipboard" \
  --toast "Thanks for following" --screenshot "$out/social.png" --after 5 2>&1)
echo "$social_log" | grep -q 'scene "MainMenu" loaded' || { echo "FAIL: no MainMenu for the panel"; failed=1; }
[ "$(echo "$social_log" | grep -c 'toast: ')" = 3 ] || { echo "FAIL: three toasts asked for"; failed=1; }
"$check" social "$out/social.png" || { echo "FAIL: follow panel and toast"; failed=1; }

# The ads: an interstitial over the main menu as it opens (left up for the picture), then the
# AdMob banner strip over the menu once a simulated person has closed the interstitial. The run
# plays online so the simulated networks fill, whatever this machine's network.
echo '{"simulatedViewer": false}' >"$data/ad_left_up.json"
ad_log=$(run --network online --ad-profile "$data/ad_left_up.json" --screenshot "$out/ad_overlay.png" --after 5 2>&1)
echo "$ad_log" | grep -q 'IronSource (simulated) interstitial on the screen' ||
  { echo "FAIL: no interstitial over the main menu"; failed=1; }
"$check" varied "$out/ad_overlay.png" || { echo "FAIL: ad_overlay looks blank"; failed=1; }
echo "saved $out/ad_overlay.png"
echo '{"simulatedViewer": true, "IronSource": {"interstitial": {"viewer": "close", "viewerDelay": 0.5}}}' >"$data/ad_closed.json"
banner_log=$(run --network online --ad-profile "$data/ad_closed.json" --screenshot "$out/ad_banner.png" --after 5 2>&1)
echo "$banner_log" | grep -q 'IronSource Interstitial Ad Closed Event' ||
  { echo "FAIL: the simulated person did not close the interstitial"; failed=1; }
echo "$banner_log" | grep -q 'Admob HandleAdLoaded event received' ||
  { echo "FAIL: the banner did not load"; failed=1; }
"$check" varied "$out/ad_banner.png" || { echo "FAIL: ad_banner looks blank"; failed=1; }
echo "saved $out/ad_banner.png"

# Every scene, for people to look at.
for scene in $scenes; do
  [ "$scene" = MatchScene ] || [ "$scene" = PluginTest ] && continue
  run --scene "$scene" --screenshot "$out/$scene.png" --after 2.5 >/dev/null 2>&1 ||
    { echo "FAIL: scene $scene did not run"; failed=1; continue; }
  "$check" varied "$out/$scene.png" >/dev/null || { echo "FAIL: $scene looks blank"; failed=1; }
  echo "saved $out/$scene.png"
done
exit $failed
