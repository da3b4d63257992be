# Shared by the scripts that take a Windows dependency from Debian's sources:
# `debian_source PACKAGE WORK` unpacks the source of the installed binary
# PACKAGE, at the installed version, under WORK/source and prints its folder.
#
# The source comes through apt from the archives this machine is already
# configured for: their "deb" entries are repeated as "deb-src" entries in a
# private source list, read with a private state folder, so the system's own
# apt configuration is never changed.

# `cached_prefix NAME BINARY` sets `prefix`, the folder for NAME at the
# installed version of BINARY in the cache outside the clone that later builds
# reuse. When it is complete, it prints it and ends the script; otherwise it
# sets `work`, a scratch folder removed when the script ends.
cached_prefix() {
  local name=$1 binary=$2 cache
  cache=${KESTROVANE_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrovane}/windows
  prefix=$cache/$name-$(dpkg-query -W -f='${source:Version}' "$binary")
  if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
  fi
  mkdir -p "$cache"
  work=$(mktemp -d "$cache/work.XXXXXX")
  trap 'rm -rf "$work"' EXIT
}

debian_source() {
  local binary=$1 work=$2
  local version package
  version=$(dpkg-query -W -f='${source:Version}' "$binary")
  package=$(dpkg-query -W -f='${source:Package}' "$binary")
  mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/source"

  # deb-src twins of every enabled entry of the system's own source lists.
  local list sources
  shopt -s nullglob
  for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" >>"$work/apt/sources.list.d/source.list"
  done
  for sources in /etc/apt/sources.list.d/*.sources; do
    sed 's/^Types:.*/Types: deb-src/' "$sources" >"$work/apt/sources.list.d/$(basename "$sources")"
  done
  shopt -u nullglob
  touch "$work/apt/sources.list.d/source.list"

  local apt_private=(
    -o Dir::Etc::SourceList="$work/apt/sources.list.d/source.list"
    -o Dir::Etc::SourceParts="$work/apt/sources.list.d"
    -o Dir::State::Lists="$work/apt/lists"
    -o Dir::Cache="$work/apt/cache"
    -o APT::Sandbox::User=root
  )
  # An archive without sources only warns; the source fetch below decides.
  apt-get "${apt_private[@]}" -qq update >&2 || true
  (cd "$work/source" && apt-get "${apt_private[@]}" -qq source "$package=$version" >&2) || return 1
  local source_dir
  source_dir=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)
  [ -n "$source_dir" ] || { echo "no unpacked $package source" >&2; return 1; }
  echo "$source_dir"
}
