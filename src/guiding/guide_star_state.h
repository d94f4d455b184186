#pragma once
// What guide-star picking leaves behind besides the centroid's own results:
// the picked positions, the pick modes and the cross on the main window. The
// focus frame corner is the camera's (CameraState), where the sub-frame read
// takes it from.

#include "stars/centroid_state.h"

namespace vesperin {

struct GuideStarState : CentroidState {
    int workingSearchRadius = 8;  // copy of the mask radius taken when picking or guiding starts
    int guideStarX = 0, guideStarY = 0;    // picked star, full main-frame co-ordinates
    int guiderStarX = 0, guiderStarY = 0;  // picked star, guider-frame co-ordinates
    bool starPicked = false;
    bool guiderStarPicked = false;  // a star was picked in the guider dialog
    bool pickingGuideStar = false;
    bool pickingFocusCentre = false;
    bool pickingOnGuider = false;
    // The cross on the main window at the picked star.
    bool markerDrawn = false;
    int markerRadius = 0;
};

}  // namespace vesperin
