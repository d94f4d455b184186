/*
 * Each guide output forwards one correction to its mount operation and folds the operation's
 * ScopeResult into a GuideResult: Ok becomes Done, and anything else becomes Failed.
 */
#include "telescope/guide_output.h"

#include "telescope/mount_operations.h"

namespace vesperin {

namespace {

GuideResult resultOf(ScopeResult r) { return r == ScopeResult::Ok ? GuideResult::Done : GuideResult::Failed; }

}  // namespace

GuideResult GuidePortOutput::guide(GuideDirection direction, int milliseconds) {
    return resultOf(timedGuidePortMove(link_, direction, milliseconds));
}

GuideResult Lx200GuideOutput::guide(GuideDirection direction, int milliseconds) {
    return resultOf(timedLx200Move(link_, direction, milliseconds));
}

// A failed transfer wins over the limit flag, so only a successful step at the limit reports
// NotSent.
GuideResult AoGuideOutput::guide(GuideDirection direction, int steps) {
    const AoStepOutcome o = aoGuideStep(link_, options_, direction, steps);
    if (o.result != ScopeResult::Ok) return GuideResult::Failed;
    return o.atLimit ? GuideResult::NotSent : GuideResult::Done;
}

}  // namespace vesperin
