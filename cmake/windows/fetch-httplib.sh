#!/usr/bin/env bash
# Takes cpp-httplib's single header from the source of the Debian package the
# Linux build uses, into a cache folder outside the clone. Debian installs the
# library split in two, its compiled half built for Linux only; the single
# header is the whole library, so the Windows test servers need nothing else.
# Prints the folder holding httplib.h on its last line.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/debian-source.sh"

version=$(dpkg-query -W -f='${source:Version}' libcpp-httplib-dev)
cache=$(windows_cache_dir)
prefix=$cache/cpp-httplib-$version
if [ -f "$prefix/.complete" ]; then
  echo "$prefix/include"
  exit 0
fi

mkdir -p "$cache"
work=$(mktemp -d "$cache/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
source_dir=$(debian_source libcpp-httplib-dev "$work")
[ -f "$source_dir/httplib.h" ] || { echo "fetch-httplib: $source_dir has no httplib.h" >&2; exit 1; }

rm -rf "$prefix"
mkdir -p "$prefix/include"
cp "$source_dir/httplib.h" "$prefix/include/httplib.h"
touch "$prefix/.complete"
echo "$prefix/include"
