#pragma once
// Whether the engine's own pools (the slabs of Slab.h: objects, liveness tokens, routine
// frames and task records) are bypassed for the plain heap: so under AddressSanitizer,
// where a reused slot would hide a use after free.

#if defined(__SANITIZE_ADDRESS__)
#define CHEF_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CHEF_PLAIN_HEAP 1
#endif
#endif

#ifndef CHEF_PLAIN_HEAP
#define CHEF_PLAIN_HEAP 0
#endif

namespace engine {
inline constexpr bool kPlainHeap = CHEF_PLAIN_HEAP != 0;
}  // namespace engine
