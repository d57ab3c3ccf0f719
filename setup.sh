#!/usr/bin/env bash
# Sets up a Debian 12 machine for Sevens and then plays or tests it.
#   ./setup.sh play   install what is missing, build, start the game
#   ./setup.sh test   install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-play}
build_dir=${SEVENS_BUILD_DIR:-build}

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
    # packages, kept in build-web/debian-sources), and the golden run under node.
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
    echo "usage: $0 [play|test]" >&2
    exit 2
    ;;
esac
