#pragma once
// The simulated mount and AO unit: where the observer stands and what the sky
// shows when the simulation starts, how fast the mount turns at each speed,
// the focuser's speeds and the AO's step.

namespace vesperin::sim {

struct ScopeConfig {
    double latitudeDeg = 51.5;        // the observing site
    double startSiderealHours = 3.0;  // local sidereal time when the mount is made: Orion and Andromeda are up
    double startRaHours = 3.0;        // where the mount points then
    double startDecDegrees = 30.0;
    double arcsecPerPixel = 1.5;        // the main camera's scale: the guide rate of 5 pixels/s is half sidereal
    double slewDegreesPerSecond = 4.0;  // GoTo slews and the "Slew" speed
    double findTimesSidereal = 64.0;    // the "Find" speed
    double centreTimesSidereal = 16.0;  // the "Centre" speed
    double guideRate = 5.0;             // pixels per second at "Guide" speed (when no box gives its own)
    double focusFastRate = 2.0;         // pixels of blur per second
    double focusSlowRate = 0.25;
    double aoStepPixels = 0.15;  // how far one AO step moves the image
    int aoRange = 100;           // the AO tilts at most this many steps each way
};

}  // namespace vesperin::sim
