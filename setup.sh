#!/usr/bin/env bash
# Sets up a Debian 12 machine for Sevens and then plays or tests it.
#   ./setup.sh play   install what is missing, build, start the game
#   ./setup.sh test   install what is missing, build, run every test
#   ./setup.sh web [--host ADDRESS]
#                     install what is missing, build the web game, serve it on this machine
#                     (or over HTTPS at ADDRESS, for a phone on the same network)
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-play}
build_dir=${SEVENS_BUILD_DIR:-build}

web_host=
if [ "$mode" = web ]; then
  web_usage="usage: $0 web [--host ADDRESS]"
  shift
  while [ $# -gt 0 ]; do
    case "$1" in
      --host)
        [ $# -ge 2 ] && [ -n "$2" ] || { echo "$web_usage" >&2; exit 2; }
        web_host=$2
        shift 2
        ;;
      *)
        echo "$web_usage" >&2
        exit 2
        ;;
    esac
  done
fi

packages=(cmake g++ make pkg-config libsdl2-dev libepoxy-dev libimgui-dev libbullet-dev
  libpugixml-dev libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core libglib2.0-dev
  libcpp-httplib-dev libssl-dev xdg-utils)
if [ "$mode" = test ]; then
  # clang and its runtimes build the fuzzing targets in fuzz/ (fuzz/run.sh); dbus-daemon also
  # gives the sanitized desktop test a session bus of its own. emscripten builds the web build,
  # from Debian's source packages that dpkg-dev unpacks; tclsh joins SQLite's sources.
  packages+=(xvfb xauth libgl1-mesa-dri dbus-daemon openssl clang libclang-rt-14-dev
    emscripten dpkg-dev xz-utils tcl)
  # The web game's browser tests run in Debian's chromium.
  packages+=(chromium)
fi
if [ "$mode" = web ]; then
  # The web game alone: emscripten and what its build reads (as for the test command above, with
  # the headers of nlohmann-json and stb and googletest's sources), and openssl for --host's
  # certificate. Nothing of the desktop.
  packages=(cmake g++ make emscripten dpkg-dev xz-utils tcl nlohmann-json3-dev libstb-dev
    libgtest-dev openssl)
fi
# The web build's tests install puppeteer-core with npm; node itself comes with emscripten.
if [ "$mode" != play ] && ! command -v npm >/dev/null; then
  packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "These Debian packages are missing. Install them and run this again:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

jobs=$(nproc)
if [ "$mode" = web ]; then
  cmake --preset web >/dev/null
  cmake --build --preset web --target sevens-web -j "$jobs"
  if [ -z "$web_host" ]; then
    exec node web/serve.mjs build-web/www
  fi
  # Kept outside the build, so that a phone that trusts this machine's authority once keeps
  # trusting it after build-web/ is thrown away.
  certificates=${SEVENS_WEB_CERTIFICATES:-${XDG_DATA_HOME:-$HOME/.local/share}/sevens-web-https}
  web/certificate.sh "$certificates" "$web_host"
  exec node web/serve.mjs build-web/www --host "$web_host" --cert "$certificates/$web_host.crt" \
    --key "$certificates/$web_host.key" --ca "$certificates/ca.crt"
fi
# The three builds of the test run take about 4 GB; say what there is, so that a full disk is
# plain from the log.
df -h . | tail -n 1 | awk '{print "Disk free for the build: " $4}'
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j "$jobs"

case "$mode" in
  play)
    exec "$build_dir/app/sevens" "${@:2}"
    ;;
  test)
    export SDL_AUDIODRIVER=dummy
    ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
    # The fuzzing targets build with clang and replay their seeds (fuzz/run.sh SECONDS fuzzes).
    SEVENS_FUZZ_BUILD_DIR="$build_dir-fuzz" fuzz/run.sh 0
    # The headless game built to WebAssembly in build-web/ (its libraries from Debian's source
    # packages, kept in build-web/debian-sources) with the golden run under node, and the web
    # page with its browser tests in chromium (puppeteer-core from npm ci, in build-web/).
    cmake --preset web >/dev/null
    cmake --build --preset web -j "$jobs"
    ctest --preset web -j "$jobs"
    # A CI clone is thrown away afterwards and its disk may be small: the sanitized build is the
    # largest, so the ones that have passed make room for it.
    if [ "${CI:-}" = true ]; then
      rm -rf "$build_dir" "$build_dir-fuzz" build-web
    fi
    # The same suite again, built with AddressSanitizer and UBSan, in a folder of its own.
    sanitized="$build_dir-asan"
    cmake -S . -B "$sanitized" -DCMAKE_BUILD_TYPE=Debug -DSEVENS_SANITIZE=ON \
      -DSEVENS_BUILD_BENCH=OFF >/dev/null
    cmake --build "$sanitized" -j "$jobs"
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tests/ubsan.supp
    ctest --test-dir "$sanitized" --output-on-failure -j "$jobs"
    ;;
  *)
    echo "usage: $0 [play|test|web]" >&2
    exit 2
    ;;
esac
