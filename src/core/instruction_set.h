#pragma once
// The vector instruction sets the hot loops are compiled for, and the one
// place that asks the processor which of them it has.
//
// A kernel lives in a `*.simd.cpp` file that the build compiles once per set,
// each time inside its own namespace (vesperin::simd::sse2, ::avx2, ::avx512)
// with that set's compiler options and VESPERIN_SIMD_BYTES set to its vector
// width. simd_kernels.h declares such a kernel for every set and picks the
// widest one the processor runs. The baseline (SSE2 on x86-64) is always
// there; on other processors every set is the baseline code.

#include <string_view>
#include <vector>

namespace vesperin {

enum class InstructionSet { Sse2, Avx2, Avx512 };

inline constexpr InstructionSet kAllInstructionSets[] = {InstructionSet::Sse2, InstructionSet::Avx2,
                                                         InstructionSet::Avx512};

// Whether this processor runs the set's code (asked once, then remembered).
bool instructionSetAvailable(InstructionSet set);
// The widest available set, or the one named by VESPERIN_INSTRUCTION_SET
// (sse2, avx2, avx512) when that is set and available: a way to time or check
// a narrower path on a wide machine.
InstructionSet widestInstructionSet();
// Every set this processor runs, narrowest first (for the kernels' tests).
std::vector<InstructionSet> availableInstructionSets();
std::string_view instructionSetName(InstructionSet set);

}  // namespace vesperin
