// Whether this build runs under the address sanitizer (GCC says so with
// __SANITIZE_ADDRESS__, clang through __has_feature). The memory pools send
// every block to the heap then, so a use after free is still caught.
#pragma once

namespace platform {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool k_AddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool k_AddressSanitizer = true;
#else
inline constexpr bool k_AddressSanitizer = false;
#endif
#else
inline constexpr bool k_AddressSanitizer = false;
#endif

}  // namespace platform
