#pragma once
// How the main window lays the image out: one to one, zoomed in or out by
// steps, or fitted to the window keeping its aspect; centred while it is
// smaller than the window, scrollable only where it is larger. And what the
// status bar says about the point under the mouse.

#include <string>

#include "core/core_workspace.h"

namespace vesperin {

struct ViewLayout {
    double scale = 1.0;
    int left = 0, top = 0;         // where the image's corner lands, before scrolling
    int width = 0, height = 0;     // the image's size on screen
    int scrollX = 0, scrollY = 0;  // the scroll ranges (0: no scroll bar needed)
};

class ViewZoom {
public:
    void zoomIn();
    void zoomOut();
    void actualSize();        // 1:1
    void fitKeepingAspect();  // follows the window's size
    bool fitting() const { return fitting_; }
    // The factor chosen by the steps (1 after actualSize); fitted, see layout().
    double stepScale() const;
    // "100%", "33%", or "fit 78%".
    std::string caption(const ViewLayout& layout) const;

    ViewLayout layout(int imageWidth, int imageHeight, int clientWidth, int clientHeight) const;

private:
    int step_ = kOneToOne;
    bool fitting_ = false;
    static constexpr int kOneToOne = 4;
};

// Image point under a point of the view (scroll offsets added); the inverse of viewPoint.
void imagePoint(const ViewLayout& layout, int viewX, int viewY, int scrolledX, int scrolledY, int& x, int& y);
void viewPoint(const ViewLayout& layout, int imageX, int imageY, int scrolledX, int scrolledY, int& x, int& y);

// The image point at the middle of the client area, and the scroll position
// that brings it back there after a zoom.
struct ImagePlace {
    double x = 0, y = 0;
};
ImagePlace middleOfView(const ViewLayout& layout, int clientWidth, int clientHeight, int scrolledX, int scrolledY);
void scrollToMiddle(const ViewLayout& layout, ImagePlace place, int clientWidth, int clientHeight, int& scrollX,
                    int& scrollY);

// The status bar's readout of a point: "x 120  y 45  value 1234", for a colour
// image "x 120  y 45  r 10 g 20 b 30"; empty outside the image.
std::string pointReadout(const CoreWorkspace& ws, int x, int y);
// "752 × 580", or "376 × 290 binned", and " colour" for a colour image.
std::string imageSizeText(const CoreWorkspace& ws);

}  // namespace vesperin
