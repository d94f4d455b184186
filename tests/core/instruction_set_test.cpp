/*
 * Checks which instruction sets the processor reports and how a SimdKernels table chooses among
 * its three entries. The three functions return 1, 2 and 3, so each call shows which entry on() or
 * best() took, and a set the processor lacks must fall back to the first entry.
 */
#include "core/instruction_set.h"

#include <gtest/gtest.h>

#include "core/simd_kernels.h"

namespace vesperin {
namespace {

int baseline() { return 1; }
int wide() { return 2; }
int widest() { return 3; }

TEST(InstructionSet, TheBaselineIsAlwaysThereAndWiderSetsNeedTheNarrowerOnes) {
    const auto sets = availableInstructionSets();
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.front(), InstructionSet::Sse2);
    // Avx512 may be reported only when Avx2 is reported too.
    EXPECT_TRUE(!instructionSetAvailable(InstructionSet::Avx512) || instructionSetAvailable(InstructionSet::Avx2));
    EXPECT_TRUE(instructionSetAvailable(widestInstructionSet()));
    EXPECT_EQ(instructionSetName(InstructionSet::Avx512), "avx512");
}

TEST(InstructionSet, AKernelTablePicksTheSetAndFallsBackToTheBaseline) {
    const SimdKernels<int (*)()> kernels{&baseline, &wide, &widest};
    EXPECT_EQ(kernels.on(InstructionSet::Sse2)(), 1);
    EXPECT_EQ(kernels.on(InstructionSet::Avx2)(), instructionSetAvailable(InstructionSet::Avx2) ? 2 : 1);
    EXPECT_EQ(kernels.on(InstructionSet::Avx512)(), instructionSetAvailable(InstructionSet::Avx512) ? 3 : 1);
    EXPECT_EQ(kernels.best(), kernels.on(widestInstructionSet()));
}

}  // namespace
}  // namespace vesperin
