/* The engine's core native library (kestrovane-nativ-core.so). */
#include "engine_export.h"

KESTROVANE_ENGINE_EXPORT const char* kestrovane_nativ_core_version(void) { return KESTROVANE_ENGINE_VERSION; }
