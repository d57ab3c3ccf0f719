#!/usr/bin/env bash
# The sound of a match as the desktop game plays it: SDL's disk driver takes the place of a sound
# card and writes every sample the game mixes into a file, which is then checked for clipping.
#   desktop_audio.sh SEVENS CHECK_AUDIO OUT_DIR
set -uo pipefail
sevens=$1
check=$2
out=$3

if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIPPED: xvfb-run is not installed (Debian package xvfb), so no window can be opened"
  exit 77
fi
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
raw="$out/match_audio.raw"
rm -f "$raw"

# From the start, as a player meets it: the menu music, then the kick-off whistle, the crowd and
# the kicks of the first seconds of a match the autopilot plays.
log=$(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" \
  xvfb-run -a -s "-screen 0 1280x720x24" "$sevens" --data-dir "$data" --autoplay \
  --screenshot "$out/match_audio.png" --after 30 2>&1)
echo "$log" | grep -E "sound through|screenshot saved" | sed 's/^/  /'
echo "$log" | grep -q 'scene "MatchScene" loaded' || { echo "FAIL: no match was reached"; exit 1; }
echo "$log" | grep -q "sound through SDL's disk driver" ||
  { echo "FAIL: the game did not play through the disk driver"; exit 1; }
# The game asks for 48 kHz stereo floats, and the disk driver takes what it is given.
"$check" "$raw" 2 48000
