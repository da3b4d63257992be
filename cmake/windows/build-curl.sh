#!/usr/bin/env bash
# Builds libcurl for Windows (static, Schannel for TLS, http and https only)
# from the source of the Debian curl package that the Linux build links, into
# a cache folder outside the clone that later builds reuse. Prints the
# installed prefix on its last line.
#
# The source comes through apt from the archives this machine is already
# configured for: their "deb" entries are repeated as "deb-src" entries in a
# private source list, read with a private state folder, so the system's own
# apt configuration is never changed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

version=$(dpkg-query -W -f='${source:Version}' libcurl4-openssl-dev)
package=$(dpkg-query -W -f='${source:Package}' libcurl4-openssl-dev)
cache=${KESTROVANE_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrovane}/windows
prefix=$cache/curl-$version
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
work=$(mktemp -d "$cache/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/source"

# deb-src twins of every enabled entry of the system's own source lists.
shopt -s nullglob
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$list" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" >>"$work/apt/sources.list.d/source.list"
done
for sources in /etc/apt/sources.list.d/*.sources; do
  sed 's/^Types:.*/Types: deb-src/' "$sources" >"$work/apt/sources.list.d/$(basename "$sources")"
done
touch "$work/apt/sources.list.d/source.list"

apt_private=(
  -o Dir::Etc::SourceList="$work/apt/sources.list.d/source.list"
  -o Dir::Etc::SourceParts="$work/apt/sources.list.d"
  -o Dir::State::Lists="$work/apt/lists"
  -o Dir::Cache="$work/apt/cache"
  -o APT::Sandbox::User=root
)
# An archive without sources only warns; the source fetch below decides.
apt-get "${apt_private[@]}" -qq update || true
(cd "$work/source" && apt-get "${apt_private[@]}" -qq source "$package=$version")
source_dir=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)
[ -n "$source_dir" ] || { echo "build-curl: no unpacked $package source" >&2; exit 1; }

cmake -S "$source_dir" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_SHARED_LIBS=OFF \
  -DBUILD_CURL_EXE=OFF \
  -DBUILD_TESTING=OFF \
  -DENABLE_MANUAL=OFF \
  -DHTTP_ONLY=ON \
  -DCURL_USE_SCHANNEL=ON \
  -DCURL_USE_OPENSSL=OFF \
  -DCURL_USE_LIBSSH2=OFF \
  -DCURL_ZLIB=OFF \
  -DCURL_BROTLI=OFF \
  -DCURL_ZSTD=OFF \
  -DUSE_LIBIDN2=OFF \
  -DUSE_NGHTTP2=OFF \
  -DENABLE_UNIX_SOCKETS=OFF \
  -DCURL_DISABLE_LDAP=ON >"$work/configure.log" || { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" -j "${KESTROVANE_JOBS:-4}" >"$work/build.log" || { tail -50 "$work/build.log" >&2; exit 1; }
rm -rf "$prefix"
cmake --install "$work/build" >/dev/null
touch "$prefix/.complete"
echo "$prefix"
