// Runs a function on a thread with a small stack, as host programs often give their threads:
// 256 KB, or 1 MB where the address sanitizer makes every frame larger.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace esocial::testsupport {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

inline constexpr std::size_t kSmallStack = kAddressSanitizer ? (1u << 20) : (256u << 10);

// False when the thread could not be started.
inline bool RunOnSmallStack(const std::function<void()>& f) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kSmallStack);
  pthread_t thread;
  auto run = [](void* arg) -> void* {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
  };
  const bool started = pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&f)) == 0;
  if (started) pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  return started;
}

}  // namespace esocial::testsupport
