#pragma once
// The rules of the modeless "Pixel Value" window of Show Values: the points
// it takes from the mouse, the values it shows there, and the colour views
// its buttons choose for the colour display.

#include <array>
#include <cstdint>
#include <string>

#include "core/core_workspace.h"

namespace vesperin {

namespace pixel_value_id {
inline constexpr int kX = 1801;
inline constexpr int kY = 1802;
inline constexpr int kRed = 1803;
inline constexpr int kGreen = 1804;
inline constexpr int kBlue = 1805;
inline constexpr int kLum = 1806;
inline constexpr int kFinished = 1807;
inline constexpr int kRedView = 1808;
inline constexpr int kGreenView = 1809;
inline constexpr int kBlueView = 1810;
inline constexpr int kNormalView = 1811;
inline constexpr int kLumensView = 1812;
}  // namespace pixel_value_id

struct ColourViewButton {
    int id;
    const char* caption;
    char mode;  // the colour display mode it sets
};

inline constexpr std::array<ColourViewButton, 5> kColourViewButtons{{
    {pixel_value_id::kRedView, "Red", 'R'},
    {pixel_value_id::kGreenView, "Green", 'G'},
    {pixel_value_id::kBlueView, "Blue", 'B'},
    {pixel_value_id::kNormalView, "Normal", 'N'},
    {pixel_value_id::kLumensView, "Lumens", 'L'},
}};

struct PixelValues {
    int x = 0;
    int y = 0;
    std::uint16_t red = 0;  // the colour planes there; 0 for a grey image
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
    std::uint16_t lum = 0;        // the raw frame there
    std::string lumText() const;  // "%6u"
};

class PixelValueModel {
public:
    explicit PixelValueModel(CoreWorkspace& ws) : ws_(ws) {}

    // A mouse point over the image: taken only when 1 < x < 751 and 1 < y < 579,
    // away from the frame's edge. Returns whether the values changed.
    bool point(int x, int y);
    const PixelValues& values() const { return values_; }

    // A view button: the colour display mode; the caller then rebuilds the display.
    void chooseView(char mode) { ws_.display.colourDisplayMode = mode; }
    // "Finished": the normal view again.
    void finish() { chooseView('N'); }

private:
    CoreWorkspace& ws_;
    PixelValues values_;
};

}  // namespace vesperin
