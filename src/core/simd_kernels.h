#pragma once
// Declaring and picking a kernel compiled once per instruction set.
//
//   VESPERIN_SIMD_DECLARE(void, stretchRows, (const std::uint16_t*, std::uint16_t*, int))
//
// declares vesperin::simd::{sse2,avx2,avx512}::stretchRows, which the kernel's
// `*.simd.cpp` file defines inside `namespace vesperin::simd::VESPERIN_SIMD_NS`.
//   VESPERIN_SIMD_KERNELS(stretchRows)
// is then the three as a SimdKernels table: `.best()` for the program's use,
// `.on(set)` for the tests that compare every set with the plain rule.
//
// A `*.simd.cpp` file keeps its helpers in an unnamed namespace and calls no
// standard-library template at run time: an inline function compiled there is
// compiled for the wide set, and the linker may keep that copy for every
// caller.

#include "core/instruction_set.h"

namespace vesperin {

template <typename Fn>
struct SimdKernels {
    Fn sse2;
    Fn avx2;
    Fn avx512;

    // The set's kernel, or the baseline's when this processor lacks the set.
    Fn on(InstructionSet set) const {
        if (!instructionSetAvailable(set)) return sse2;
        switch (set) {
            case InstructionSet::Avx512:
                return avx512;
            case InstructionSet::Avx2:
                return avx2;
            default:
                return sse2;
        }
    }
    Fn best() const { return on(widestInstructionSet()); }
};

}  // namespace vesperin

#define VESPERIN_SIMD_DECLARE(ret, name, params) \
    namespace vesperin::simd {                   \
    namespace sse2 {                             \
    ret name params;                             \
    }                                            \
    namespace avx2 {                             \
    ret name params;                             \
    }                                            \
    namespace avx512 {                           \
    ret name params;                             \
    }                                            \
    }

#define VESPERIN_SIMD_KERNELS(name)                                                                   \
    ::vesperin::SimdKernels<decltype(&::vesperin::simd::sse2::name)> {                                \
        &::vesperin::simd::sse2::name, &::vesperin::simd::avx2::name, &::vesperin::simd::avx512::name \
    }
