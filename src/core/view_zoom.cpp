/*
 * Turns the zoom state into a layout of the image in the client area, and converts points through
 * that layout. The zoom state is either a step into a fixed table of scales or a fitting flag. The
 * zoom commands only change the step or the flag. The point, middle and scroll helpers all take a
 * layout from layout(), so after a zoom or a resize a caller lays out again before converting.
 */
#include "core/view_zoom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vesperin {

namespace {
// Ascending scales with index 4 at 1.0 (kOneToOne), so zoomIn and zoomOut move one entry at a time
// and stop at 0.125 and 8.
constexpr std::array<double, 11> kSteps{0.125, 0.25, 1.0 / 3.0, 0.5, 1.0, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0};
}  // namespace

double ViewZoom::stepScale() const { return kSteps[static_cast<std::size_t>(step_)]; }

void ViewZoom::zoomIn() {
    fitting_ = false;
    // Leaving fit resumes from the step held before it, not from the fitted scale: fitted at 78%
    // from step 4, zoomIn gives 150%.
    step_ = std::min(step_ + 1, static_cast<int>(kSteps.size()) - 1);
}

void ViewZoom::zoomOut() {
    fitting_ = false;
    step_ = std::max(step_ - 1, 0);
}

void ViewZoom::actualSize() {
    fitting_ = false;
    step_ = kOneToOne;
}

void ViewZoom::fitKeepingAspect() { fitting_ = true; }

std::string ViewZoom::caption(const ViewLayout& layout) const {
    const std::string percent = std::to_string(static_cast<int>(std::lround(layout.scale * 100))) + "%";
    return fitting_ ? "fit " + percent : percent;
}

ViewLayout ViewZoom::layout(int imageWidth, int imageHeight, int clientWidth, int clientHeight) const {
    ViewLayout l;
    if (imageWidth <= 0 || imageHeight <= 0) return l;
    // The smaller of the two ratios keeps the whole image inside, and a client side below 1 counts
    // as 1 so the scale stays positive. E.g. 752 × 580 in 600 × 400 gives min(0.798, 0.690) =
    // 0.690.
    l.scale = fitting_ ? std::min(static_cast<double>(std::max(clientWidth, 1)) / imageWidth,
                                  static_cast<double>(std::max(clientHeight, 1)) / imageHeight)
                       : stepScale();
    l.width = std::max(1, static_cast<int>(std::lround(imageWidth * l.scale)));
    l.height = std::max(1, static_cast<int>(std::lround(imageHeight * l.scale)));
    // Centred while smaller; when larger, the corner sits at 0 and the excess becomes the scroll
    // range. E.g. 752 wide at 2× in a 1000 client gives width 1504, left 0 and scrollX 504.
    l.left = std::max(0, (clientWidth - l.width) / 2);
    l.top = std::max(0, (clientHeight - l.height) / 2);
    l.scrollX = std::max(0, l.width - clientWidth);
    l.scrollY = std::max(0, l.height - clientHeight);
    return l;
}

void imagePoint(const ViewLayout& l, int viewX, int viewY, int scrolledX, int scrolledY, int& x, int& y) {
    // floor rather than truncation keeps points left of or above the image negative, which
    // pointReadout rejects, instead of rounding them to pixel 0.
    x = static_cast<int>(std::floor((viewX + scrolledX - l.left) / l.scale));
    y = static_cast<int>(std::floor((viewY + scrolledY - l.top) / l.scale));
}

void viewPoint(const ViewLayout& l, int imageX, int imageY, int scrolledX, int scrolledY, int& x, int& y) {
    // The middle of the image pixel, so that a zoomed-in cross sits on its pixel.
    x = static_cast<int>(std::floor((imageX + 0.5) * l.scale)) + l.left - scrolledX;
    y = static_cast<int>(std::floor((imageY + 0.5) * l.scale)) + l.top - scrolledY;
    // At 1:1 or below, an image pixel spans at most one screen pixel, so its corner replaces the
    // middle computed above.
    if (l.scale <= 1.0) {
        x = static_cast<int>(std::floor(imageX * l.scale)) + l.left - scrolledX;
        y = static_cast<int>(std::floor(imageY * l.scale)) + l.top - scrolledY;
    }
}

ImagePlace middleOfView(const ViewLayout& l, int clientWidth, int clientHeight, int scrolledX, int scrolledY) {
    return {(clientWidth / 2.0 + scrolledX - l.left) / l.scale, (clientHeight / 2.0 + scrolledY - l.top) / l.scale};
}

void scrollToMiddle(const ViewLayout& l, ImagePlace place, int clientWidth, int clientHeight, int& scrollX,
                    int& scrollY) {
    // Brings the kept image point back to the client middle under the new layout, clamped to the
    // scroll range, so near an edge it lands off-centre.
    scrollX = std::clamp(static_cast<int>(std::lround(place.x * l.scale + l.left - clientWidth / 2.0)), 0, l.scrollX);
    scrollY = std::clamp(static_cast<int>(std::lround(place.y * l.scale + l.top - clientHeight / 2.0)), 0, l.scrollY);
}

std::string pointReadout(const CoreWorkspace& ws, int x, int y) {
    if (x < 0 || y < 0 || x >= ws.geometry.width || y >= ws.geometry.height) return {};
    // Row-major index: with width 752, (120, 45) gives 120 + 752 × 45 = 33,960.
    const std::size_t i =
        static_cast<std::size_t>(x) + static_cast<std::size_t>(ws.geometry.width) * static_cast<std::size_t>(y);
    std::string text = "x " + std::to_string(x) + "  y " + std::to_string(y) + "  ";
    if (ws.image.colourImage)
        return text + "r " + std::to_string(ws.images.colourPlanes[kRed][i]) + "  g " +
               std::to_string(ws.images.colourPlanes[kGreen][i]) + "  b " +
               std::to_string(ws.images.colourPlanes[kBlue][i]);
    return text + "value " + std::to_string(ws.images.rawFrameBuffer[i]);
}

std::string imageSizeText(const CoreWorkspace& ws) {
    std::string text = std::to_string(ws.geometry.width) + " × " + std::to_string(ws.geometry.height);
    if (ws.geometry.width == kBinnedWidth) text += " binned";
    if (ws.image.colourImage) text += " colour";
    return text;
}

}  // namespace vesperin
