#pragma once

namespace vesperin {

// Runs that must not be disturbed: while one is in progress a click on the
// image does nothing, and commands that must not run twice check these.
struct RunFlags {
    bool acquisitionRunning = false;
    bool guidingRunning = false;
};

}  // namespace vesperin
