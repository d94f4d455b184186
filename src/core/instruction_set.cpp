/*
 * Finds which vector instruction sets the processor supports and which one kernels should use, and
 * lets an environment variable choose a narrower set. detected() caches the result, and each query
 * function reads that cached record.
 */
#include "core/instruction_set.h"

#include <cstdlib>

namespace vesperin {

namespace {

struct Detected {
    bool avx2 = false;
    bool avx512 = false;
    InstructionSet widest = InstructionSet::Sse2;
};

// Only the operating system's word counts for the wide registers' state, and
// the compiler's run-time check asks it (xgetbv) as well as cpuid.
Detected detect() {
    Detected d;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    d.avx2 = __builtin_cpu_supports("avx2");
    // AVX-512 counts only when AVX2 and the F, BW and VL extensions are all present. On other
    // builds both flags stay false and the widest set is SSE2.
    d.avx512 = d.avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl");
#endif
    d.widest = d.avx512 ? InstructionSet::Avx512 : d.avx2 ? InstructionSet::Avx2 : InstructionSet::Sse2;
    if (const char* asked = std::getenv("VESPERIN_INSTRUCTION_SET")) {
        for (InstructionSet set : kAllInstructionSets) {
            const bool runs = set == InstructionSet::Sse2 || (set == InstructionSet::Avx2 && d.avx2) ||
                              (set == InstructionSet::Avx512 && d.avx512);
            // The request is honoured only for a set that runs here and whose name matches
            // exactly. avx2 on an AVX-512 machine selects AVX2, while avx512 on an AVX2-only
            // machine keeps AVX2.
            if (runs && instructionSetName(set) == asked) d.widest = set;
        }
    }
    return d;
}

const Detected& detected() {
    // A function-local static is initialised once, on first use, so the environment variable is
    // read only then.
    static const Detected d = detect();
    return d;
}

}  // namespace

bool instructionSetAvailable(InstructionSet set) {
    switch (set) {
        case InstructionSet::Sse2:
            return true;
        case InstructionSet::Avx2:
            return detected().avx2;
        case InstructionSet::Avx512:
            return detected().avx512;
    }
    return false;
}

InstructionSet widestInstructionSet() { return detected().widest; }

std::vector<InstructionSet> availableInstructionSets() {
    std::vector<InstructionSet> sets;
    for (InstructionSet set : kAllInstructionSets)
        if (instructionSetAvailable(set)) sets.push_back(set);
    return sets;
}

std::string_view instructionSetName(InstructionSet set) {
    switch (set) {
        case InstructionSet::Sse2:
            return "sse2";
        case InstructionSet::Avx2:
            return "avx2";
        case InstructionSet::Avx512:
            return "avx512";
    }
    return "sse2";
}

}  // namespace vesperin
