#pragma once
// What guide-star picking and the centroid leave behind: the measured
// centres, the picked positions, the pick modes and the focus frame corner.

namespace vesperin {

struct StarCentre {
    int x = 0, y = 0;                // whole pixels, frame co-ordinates
    int xTenths = 0, yTenths = 0;    // first decimal of the fraction; 0 in whole-pixel mode
    bool operator==(const StarCentre&) const = default;
};

inline constexpr int kDefaultFocusColumn = 312;
inline constexpr int kDefaultFocusRow = 80;

struct GuideStarState {
    int workingSearchRadius = 8;  // copy of the mask radius taken when picking or guiding starts
    StarCentre mainCentre;        // written by main find centre
    StarCentre guiderCentre;      // written by guider find centre
    int guideStarX = 0, guideStarY = 0;    // picked star, full main-frame co-ordinates
    int guiderStarX = 0, guiderStarY = 0;  // picked star, guider-frame co-ordinates
    bool starPicked = false;
    bool pickingGuideStar = false;
    bool pickingFocusCentre = false;
    bool pickingOnGuider = false;
    // The focus frame's left column and top row (the row in half-height rows).
    int focusColumn = kDefaultFocusColumn, focusRow = kDefaultFocusRow;
    bool guidingFrameActive = false;  // a 128 x 128 guiding frame is the input
    // The cross on the main window at the picked star.
    bool markerDrawn = false;
    int markerRadius = 0;
};

}  // namespace vesperin
