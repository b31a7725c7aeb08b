// FOLIVEX_EXPORT marks what the Folivex libraries offer their users. The libraries are built with
// every other symbol hidden, so a shared library exports its public API only; in a static
// library the mark changes nothing.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define FOLIVEX_EXPORT __attribute__((visibility("default")))
#else
#define FOLIVEX_EXPORT
#endif
