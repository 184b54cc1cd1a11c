#pragma once

namespace lumo {

// The pixel loops use vector instructions where the processor has them. Turning them off
// makes every loop take its portable form, which must give the same bytes (the tests run
// both).
void SetVectorKernelsAllowed(bool allowed);
bool VectorKernelsAllowed();
// True when the processor offers the AVX2 loops and they are allowed.
bool UseAvx2Kernels();

}  // namespace lumo
