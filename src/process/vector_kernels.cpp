/*
 * Keeps a process-wide switch for the vector loops and answers whether the AVX2 loops may run. The
 * processor check runs once, in a function-local static; the switch is read on every call.
 */
#include "process/vector_kernels.h"

#include <atomic>

namespace lumo {

namespace {
std::atomic<bool> g_allowed{true};
}

void SetVectorKernelsAllowed(bool allowed) {
    g_allowed.store(allowed);
}

bool VectorKernelsAllowed() {
    return g_allowed.load(std::memory_order_relaxed);
}

bool UseAvx2Kernels() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool available = __builtin_cpu_supports("avx2");
    return available && VectorKernelsAllowed();
#else
    return false;
#endif
}

}  // namespace lumo
