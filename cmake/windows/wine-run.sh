#!/usr/bin/env bash
# Runs a Windows program under Wine: CMake's emulator for the Windows build.
# The prefix is throwaway (scripts/test-windows makes a fresh one) and
# APPDATA points at a folder of its own unless the caller set one.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the throwaway Wine prefix}"
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec /usr/lib/wine/wine64 "$@"
