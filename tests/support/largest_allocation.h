#pragma once

// The largest block the program asks malloc for while one of these is alive, seen through the
// sanitizer runtime's allocation hooks (every test build runs under a sanitizer). A large block
// that is never touched costs no resident memory, so the peak-memory checks miss it.

#include <algorithm>
#include <atomic>
#include <cstddef>

// Weak: a build without a sanitizer links, and watches nothing.
extern "C" __attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(
    void (*mallocHook)(const volatile void*, std::size_t), void (*freeHook)(const volatile void*));

namespace lumo::testing_support {

class LargestAllocation {
public:
    LargestAllocation() {
        static const bool installed =
            &__sanitizer_install_malloc_and_free_hooks != nullptr &&
            __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;
        installed_ = installed;
        largest().store(0);
        active().store(true);
    }
    ~LargestAllocation() { active().store(false); }
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    bool installed() const { return installed_; }
    std::size_t bytes() const { return largest().load(); }

private:
    static std::atomic<std::size_t>& largest() {
        static std::atomic<std::size_t> value{0};
        return value;
    }
    static std::atomic<bool>& active() {
        static std::atomic<bool> value{false};
        return value;
    }
    static void onMalloc(const volatile void*, std::size_t size) {
        if (active().load(std::memory_order_relaxed)) {
            std::size_t seen = largest().load(std::memory_order_relaxed);
            while (size > seen && !largest().compare_exchange_weak(seen, size)) {
            }
        }
    }
    static void onFree(const volatile void*) {}

    bool installed_ = false;
};

}  // namespace lumo::testing_support
