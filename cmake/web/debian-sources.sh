#!/usr/bin/env bash
# Fetches Debian's source packages of the libraries that the web build compiles with emcc (Debian
# builds them only for the desktop) into CACHE, a folder per package, with `apt-get source`. Apt is
# given a source list of our own through its options: the Debian archives this machine already
# uses, as deb-src entries, with package lists and caches of their own inside CACHE, so that the
# machine's sources and package lists stay as they are. A package already unpacked in CACHE is not
# fetched again.
#   cmake/web/debian-sources.sh CACHE PACKAGE...
set -euo pipefail

cache=$1
shift
missing=()
for package in "$@"; do
  [ -e "$cache/$package/.unpacked" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v dpkg-source >/dev/null; then
  echo "debian-sources: apt-get source unpacks with dpkg-source: install dpkg-dev" >&2
  exit 1
fi

apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

# Debian's own archives, signed with Debian's keyring, wherever this machine's mirror is: each
# "deb" stanza of its .sources files and each "deb" line of its .list files, as deb-src.
shopt -s nullglob
deb822=(/etc/apt/sources.list.d/*.sources)
one_line=(/etc/apt/sources.list.d/*.list)
[ -e /etc/apt/sources.list ] && one_line+=(/etc/apt/sources.list)
awk -v keyring="$keyring" '
  function flush() {
    if (types ~ /(^| )deb( |$)/ && signed == keyring) printf "Types: deb-src\n%s\n\n", stanza
    types = ""; signed = ""; stanza = ""
  }
  FNR == 1 { flush() }
  /^[ \t]*#/ { next }
  /^[ \t]*$/ { flush(); next }
  /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0; next }
  /^Signed-By:/ { signed = $2 }
  { stanza = stanza (stanza == "" ? "" : "\n") $0 }
  END { flush() }
' "${deb822[@]}" /dev/null >"$apt_dir/sources.list.d/debian.sources"
awk -v keyring="$keyring" '
  $1 == "deb" && ($0 ~ ("signed-by=" keyring) || $0 ~ /\/debian(-security)?\/? /) {
    $1 = "deb-src"; print
  }
' "${one_line[@]}" /dev/null >"$apt_dir/sources.list"
if [ ! -s "$apt_dir/sources.list.d/debian.sources" ] && [ ! -s "$apt_dir/sources.list" ]; then
  echo "debian-sources: this machine's apt sources name no Debian archive" >&2
  exit 1
fi

options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  # The folders are root's when root runs this; apt's download user could not write there.
  -o "APT::Sandbox::User=$(id -un)"
)
apt-get "${options[@]}" -qq update
for package in "${missing[@]}"; do
  rm -rf "${cache:?}/$package"
  mkdir -p "$cache/$package"
  (cd "$cache/$package" && apt-get "${options[@]}" -qq source "$package" >/dev/null)
  touch "$cache/$package/.unpacked"
done
