#!/usr/bin/env bash
# Takes cpp-httplib's single header from the source of the Debian package the
# Linux build uses, into a cache folder outside the clone. Debian installs the
# library split in two, its compiled half built for Linux only; the single
# header is the whole library, so the Windows test servers need nothing else.
# Prints the installed prefix (httplib.h in its include/) on its last line.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/debian-source.sh"

cached_prefix cpp-httplib libcpp-httplib-dev
source_dir=$(debian_source libcpp-httplib-dev "$work")
[ -f "$source_dir/httplib.h" ] || { echo "fetch-httplib: $source_dir has no httplib.h" >&2; exit 1; }

rm -rf "$prefix"
mkdir -p "$prefix/include"
cp "$source_dir/httplib.h" "$prefix/include/httplib.h"
touch "$prefix/.complete"
echo "$prefix"
