#pragma once
// What training and guiding drive, without knowing which: the box's guide
// port, the mount's LX200 guide-rate moves, or the AO unit.

#include "core/guide_direction.h"
#include "telescope/ao_unit.h"
#include "telescope/telescope_link.h"

namespace vesperin {

enum class GuideResult {
    Done,     // the correction was made
    NotSent,  // the AO unit is at its limit; the correction was not made
    Failed,   // the link failed (shown to the user once)
};

class GuideOutput {
public:
    virtual ~GuideOutput() = default;
    // One correction: milliseconds of movement for the mount outputs, AO
    // steps for the AO unit.
    virtual GuideResult guide(GuideDirection direction, int amount) = 0;
};

// The box's guide-port relays: the timed guide-port move.
class GuidePortOutput : public GuideOutput {
public:
    explicit GuidePortOutput(TelescopeLink& link) : link_(link) {}
    GuideResult guide(GuideDirection direction, int milliseconds) override;

private:
    TelescopeLink& link_;
};

// The mount's own guide rate through LX200 moves (the guide port when the drive is the box's).
class Lx200GuideOutput : public GuideOutput {
public:
    explicit Lx200GuideOutput(TelescopeLink& link) : link_(link) {}
    GuideResult guide(GuideDirection direction, int milliseconds) override;

private:
    TelescopeLink& link_;
};

// The AO unit's guide steps, with its limit and bumps.
class AoGuideOutput : public GuideOutput {
public:
    AoGuideOutput(TelescopeLink& link, const AoOptions& options) : link_(link), options_(options) {}
    GuideResult guide(GuideDirection direction, int steps) override;

private:
    TelescopeLink& link_;
    AoOptions options_;
};

}  // namespace vesperin
