#!/usr/bin/env bash
# Runs a Windows program under Wine: CMake's emulator for the Windows build.
# The prefix is throwaway (scripts/test-windows makes a fresh one), so the
# APPDATA Wine gives every program, the prefix's own roaming folder, is
# temporary too; Wine sets it from the prefix whatever the caller's value, and
# the tests that read it point it at a folder of their own.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the throwaway Wine prefix}"
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec /usr/lib/wine/wine64 "$@"
