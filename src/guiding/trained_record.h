#pragma once
// The Latest values a dialog training leaves: rates as vectors on the sensor,
// backlash, and the angle of the RA axis. Integers except Theta, as stored.

namespace vesperin {

struct TrainedRecord {
    int rx = 0, ry = 0, raSpeed = 1;                       // pixels per second of an RA move
    int dx = 0, dy = 0, decSpeed = 1;                      // pixels per second of a Dec move
    int raBacklashX = 0, raBacklashY = 0, raBacklash = 0;  // pixels
    int decBacklashX = 0, decBacklashY = 0, decBacklash = 0;
    float theta = 0.0F;  // degrees from the sensor's y axis to the RA motion
    int quadrant = 1;    // 1, 2 or 3: the signs of rx and ry
    // The star's motion per second of a West (-x) move and of a North (+y)
    // move as measured, before any truncation: what the corrections resolve
    // the error onto. Zero in a record made without them: the integer
    // vectors stand in.
    double westX = 0, westY = 0;
    double northX = 0, northY = 0;
    bool operator==(const TrainedRecord&) const = default;
};

}  // namespace vesperin
