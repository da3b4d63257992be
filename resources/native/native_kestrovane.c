/* The engine's second native library (libnative-kestrovane.so). */
#include "engine_export.h"

KESTROVANE_ENGINE_EXPORT const char* native_kestrovane_version(void) { return KESTROVANE_ENGINE_VERSION; }
