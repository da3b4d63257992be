#!/usr/bin/env bash
# Runs a Windows program under Wine: CMake's emulator for the Windows build.
# KESTROVANE_WINE_TOOL names another of Wine's programs to run in its place
# (scripts/test-windows runs wineboot and wineserver through here too).
# The prefix is throwaway (scripts/test-windows makes a fresh one), so the
# APPDATA Wine gives every program, the prefix's own roaming folder, is
# temporary too; Wine sets it from the prefix whatever the caller's value, and
# the tests that read it point it at a folder of their own.
#
# Wine runs as the prefix's owner. Run as root, Wine honours no read-only
# attribute, which a Windows user meets; so scripts/test-windows, run as root,
# hands its prefix to an unprivileged user, and everything run in it runs as
# that user.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the throwaway Wine prefix}"
if [ "$(id -u)" = 0 ] && [ -d "$WINEPREFIX" ] && [ "$(stat -c %u "$WINEPREFIX")" != 0 ]; then
  exec setpriv --reuid="$(stat -c %u "$WINEPREFIX")" --regid="$(stat -c %g "$WINEPREFIX")" --clear-groups \
    env HOME="$WINEPREFIX" "$0" "$@"
fi
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec "/usr/lib/wine/${KESTROVANE_WINE_TOOL:-wine64}" "$@"
