#pragma once
// What the star centroid leaves behind: the last measured centre of each
// camera's frame, and whether the main camera's input is a guiding frame.

namespace vesperin {

struct StarCentre {
    int x = 0, y = 0;                // whole pixels, frame co-ordinates
    int xTenths = 0, yTenths = 0;    // first decimal of the fraction; 0 in whole-pixel mode
    bool operator==(const StarCentre&) const = default;
};

struct CentroidState {
    StarCentre mainCentre;            // written by main find centre
    StarCentre guiderCentre;          // written by guider find centre
    bool guidingFrameActive = false;  // a 128 x 128 guiding frame is the main camera's input
};

}  // namespace vesperin
