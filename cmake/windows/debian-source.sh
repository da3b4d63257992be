# Shared by the scripts that take a Windows dependency from Debian's sources:
# `debian_source PACKAGE WORK` unpacks the source of the installed binary
# PACKAGE under WORK/source and prints its folder: the installed version's
# source while the archives carry it, the newest they carry afterwards.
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

# `newest_version` prints the newest of the versions on its input, in
# Debian's order.
newest_version() {
  local newest="" version
  while read -r version; do
    if [ -z "$newest" ] || dpkg --compare-versions "$version" gt "$newest"; then newest=$version; fi
  done
  echo "$newest"
}

# `source_lists WORK [ETC]` writes the private source lists: a deb-src twin of
# every enabled "deb" entry of the system's own lists (in ETC, /etc/apt
# unless given), each archive (address and suite) once, so that an archive
# the system names twice (in a one-line and a deb822 entry) cannot set an
# option such as Signed-By twice. deb822 entries come first.
source_lists() {
  local work=$1 etc=${2:-/etc/apt} list sources entry archive
  local seen=$work/apt/archives
  : >"$seen"
  : >"$work/apt/source.list"
  shopt -s nullglob
  for sources in "$etc"/sources.list.d/*.sources; do
    sed 's/^Types:.*/Types: deb-src/' "$sources" >"$work/apt/sources.list.d/$(basename "$sources")"
    # Every address and suite of its enabled stanzas, without a trailing slash.
    awk 'function flush(  n, m, i, j, u, s, x) {
           if (enabled != "no") {
             n = split(uris, u, " "); m = split(suites, s, " ")
             for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) { x = u[i]; sub(/\/$/, "", x); print x, s[j] }
           }
           uris = ""; suites = ""; enabled = ""
         }
         /^[[:space:]]*$/ { flush(); next }
         tolower($1) == "uris:" { $1 = ""; uris = $0 }
         tolower($1) == "suites:" { $1 = ""; suites = $0 }
         tolower($1) == "enabled:" { enabled = tolower($2) }
         END { flush() }' "$sources" >>"$seen"
  done
  for list in "$etc/sources.list" "$etc"/sources.list.d/*.list; do
    [ -f "$list" ] || continue
    while read -r entry; do
      archive=$(awk '{ sub(/^\[[^]]*\][[:space:]]*/, ""); u = $1; sub(/\/$/, "", u); print u, $2 }' <<<"$entry")
      grep -qxF "$archive" "$seen" && continue
      echo "$archive" >>"$seen"
      echo "deb-src $entry" >>"$work/apt/source.list"
    done < <(sed -n 's/^[[:space:]]*deb[[:space:]]\{1,\}//p' "$list")
  done
  shopt -u nullglob
}

# `debian_source BINARY WORK [VERSION]` unpacks the source of the binary
# package BINARY at VERSION (the installed version unless given). Once the
# archives carry a newer update of the package, the installed version's
# source is gone from them: the newest source they carry is taken instead,
# and said so.
debian_source() {
  local binary=$1 work=$2
  local version package
  version=${3:-$(dpkg-query -W -f='${source:Version}' "$binary")}
  package=$(dpkg-query -W -f='${source:Package}' "$binary")
  mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/source"
  source_lists "$work"

  local apt_private=(
    -o Dir::Etc::SourceList="$work/apt/source.list"
    -o Dir::Etc::SourceParts="$work/apt/sources.list.d"
    -o Dir::State::Lists="$work/apt/lists"
    -o Dir::Cache="$work/apt/cache"
    -o APT::Sandbox::User=root
  )
  # An archive without sources only warns; the source fetch below decides.
  apt-get "${apt_private[@]}" -qq update >&2 || true
  local carried
  carried=$(apt-cache "${apt_private[@]}" showsrc "$package" 2>/dev/null |
    awk -v p="$package" '$1 == "Package:" { ours = ($2 == p) } ours && $1 == "Version:" { print $2 }')
  if ! grep -qxF "$version" <<<"$carried"; then
    local newest
    newest=$(newest_version <<<"$carried")
    [ -n "$newest" ] || { echo "the archives carry no source of $package" >&2; return 1; }
    echo "the archives no longer carry the source of $package $version: taking $newest, the newest they carry" >&2
    version=$newest
  fi
  (cd "$work/source" && apt-get "${apt_private[@]}" -qq source "$package=$version" >&2) || return 1
  local source_dir
  source_dir=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)
  [ -n "$source_dir" ] || { echo "no unpacked $package source" >&2; return 1; }
  echo "$source_dir"
}
