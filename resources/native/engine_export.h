/* Marks the one function each engine library exports; everything else stays hidden. */
#ifndef KESTROVANE_ENGINE_EXPORT_H
#define KESTROVANE_ENGINE_EXPORT_H

#if defined(_WIN32)
#define KESTROVANE_ENGINE_EXPORT __declspec(dllexport)
#else
#define KESTROVANE_ENGINE_EXPORT __attribute__((visibility("default")))
#endif

#endif
