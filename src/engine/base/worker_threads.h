// Whether this build may start worker threads. A browser page served by a plain static server (without
// cross-origin isolation) has none, so a service that would work on a worker does that work on the calling
// thread there and hands its result over the same way.
#pragma once

namespace sluice {

#ifdef __EMSCRIPTEN__
inline constexpr bool kWorkerThreads = false;
#else
inline constexpr bool kWorkerThreads = true;
#endif

}  // namespace sluice
