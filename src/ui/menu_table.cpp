#include "ui/menu_table.h"

#include <array>

namespace vesperin::ui {

namespace {

constexpr MenuItem kSep{0, nullptr};

constexpr MenuItem kFile[] = {
    {24332, "&Open...\tCTL+O"},
    {24333, "&Save...\tCTL+S"},
    {24334, "Save as &Tiff File..."},
    {24335, "S&ave as FITS"},
    {24336, "Sa&ve as Flatfield"},
    {24337, "&Quick Save as FITS  \tCTL+Q"},
    kSep,
    {13, "&Delete"},
    {516, "&Load/Edit AutoSave FITS text"},
    {17, "Select Dark &Frame"},
    kSep,
    {122, "Set Program Defa&ults"},
    {12, "VESPERIN_C Camera &Interface\tCTL+Z"},
    {27, "AutoGuider Camera \tCTL+G"},
    {16, "Pic&k Guide Star\tCTL+P"},
    {19, "Focus Frame Centre\tCTL+W"},
    {20, "Default Focus Frame Centre"},
    kSep,
    {125, "Start Auto-Guiding"},
    {126, "Train Auto-Guiding"},
    {127, "Telescope Control"},
    kSep,
    {120, "P&rint Setup"},
    {121, "&Print"},
    kSep,
    {24310, "E&xit"},
};

constexpr MenuItem kEdit[] = {
    {9, "&Undo Last Filter\tCTL+U"},
    {10, "Undo Last Colour &Filter\tCTL+R"},
    kSep,
    {8, "&Label Image\tCTL+L"},
    kSep,
    {32101, "Create Hot Pixel Map"},
    {32102, "Load Hot Pixel Map File"},
};

constexpr MenuItem kView[] = {
    {301, "&Fit to window"},
    kSep,
    {14, "&Mirror image"},
    {18, "&Auto contrast stretch image"},
    {21, "Max Palette Stretch"},
    kSep,
    {522, "Processing &History"},
    {123, "&Show/Edit Current Image FITS details"},
    {124, "Show &Values"},
};

constexpr MenuItem kColour[] = {
    {115, "&Synthesize Colour Image\tCTL+C"},
    {116, "Set Colour &Balance\tCTL+B"},
    {114, "&Apply Anti-Alias Filter"},
    {119, "Adjust Chroma&tism"},
    kSep,
    {128, "Colour &Overload Smoothing"},
    {129, "&Low Pass Colour Filter "},
    {130, "Balance Colour &Histogram"},
};

constexpr MenuItem kContrast[] = {
    {1, "&Normal Stretch\tCTL+N"},
    {2, "&Power Law Stretch"},
    {101, "&Sine Law Stretch"},
    {103, "&Remove Background"},
    {118, "N&on-Linear Stretch"},
    {102, "&Logarithmic Stretch"},
    {104, "&Antilogarithmic Stretch"},
    {105, "&Invert image to Negative"},
};

constexpr MenuItem kFilters[] = {
    {106, "&Unsharp masking HPF"},
    {107, "&High Pass, Low Power"},
    {108, "High Pass, High &Power"},
    {109, "&Smoother/Sharper Filter"},
    kSep,
    {3, "&Median Filter - Noise Reduction"},
    {4, "&Gaussian Smoother Filter"},
    {5, "Low Pass &Weighted Mean &Smoother"},
    kSep,
    {7, "&Bas Relief Generator"},
    {15, "Gradient &Filter"},
    {22, "&Vertical Smoothing"},
    kSep,
    {32110, "Apply Hot Pixel Map"},
};

constexpr MenuItem kMerge[] = {
    {173, "&Subtract Images (Dark Frame)"},
    {117, "&Apply Flat Field"},
    kSep,
    {111, "&Merge two images together"},
};

constexpr MenuItem kHelpMenu[] = {
    {112, "Help in using VESPERIN_C"},
    {113, "About VESPERIN_C"},
};

const std::array<Menu, 9> kMenus = {{
    {"&File", kFile},
    {"&Edit", kEdit},
    {"&View", kView},
    {"&Colour", kColour},
    {"&Contrast", kContrast},
    {"Filter&s ", kFilters},
    {"&Merge", kMerge},
    {"&Histogram", {}, 6},
    {"Help", kHelpMenu},
}};

constexpr Accelerator kAccelerators[] = {
    {"Ctrl+O", 24332}, {"Ctrl+S", 24333}, {"Ctrl+Q", 24337}, {"Ctrl+Z", 12}, {"Ctrl+G", 27},
    {"Ctrl+P", 16},    {"Ctrl+W", 19},    {"Ctrl+U", 9},     {"Ctrl+R", 10}, {"Ctrl+L", 8},
    {"Ctrl+H", 6},     {"Ctrl+C", 115},   {"Ctrl+B", 116},   {"Ctrl+N", 1},  {"Alt+X", 24310},
};

constexpr ToolButton kControlBar[] = {
    {24333, 24333}, {24336, 24335}, {24332, 24332}, {0, 0, 6},
    {1000, 12},     {1001, 27},     {0, 0, 6},
    {1002, 1901},   {1003, 1902},   // only one of the two is shown at a time
    {1904, 21},     {0, 0, 8},
    {122, 122},     {0, 0, 6},
    {124, 124},     {115, 115},     {116, 116},     {114, 114},     {129, 129},   {0, 0, 8},
    {1, 1},         {118, 118},     {2, 2},         {103, 103},     {106, 106},   {32110, 32110}, {3, 3}, {0, 0, 8},
    {173, 173},     {117, 117},     {111, 111},
};

struct Hint {
    int id;
    const char* text;
};

constexpr Hint kHints[] = {
    {1, "Adjust the Contrast manually. setting max and min values"},
    {2, "Power Law contrast stretch"},
    {3, "Median Filter - use to reduce electronic noise in image"},
    {12, "Main Camera Control"},
    {17, "Select a file to be used as a dark frame for automatic processing"},
    {21, "Apply non-linear stretch to display only, data is not changed"},
    {103, "Automatically make background black"},
    {106, "Apply an unsharp mask - good for enhancing planetary detail"},
    {111, "Merge current image with one already saved"},
    {114, "Remove colour fringes by applying Anti Alias Filter"},
    {115, "Convert to Colour Image from RGB values"},
    {116, "Set colours relative to each other by setting Colour Balance"},
    {117, "Apply a flatfield to the currently displayed image"},
    {118, "Apply a non-linear stretch - good for nebulae"},
    {119, "Adjust colour planes relative to each other"},
    {122, "View and change most program variables"},
    {124, "Show Values of each Pixel, and display colour planes"},
    {127, "Control a LX200 telescope or Autoguider port"},
    {129, "Smooth colour irregularities with a low pass filter"},
    {173, "Subtract a dark frame from currently displayed image"},
    {1000, "Main VESPERIN_C Camera Control"},
    {1001, "AutoGuider Camera Control"},
    {1901, "Use Display Stretch"},
    {1902, "Dont use Display Stretch"},
    {24332, "Get an image from Disk"},
    {24333, "Save Image in Raw data format"},
    {24335, "Save Image as a FITs file"},
    {32101, "Creates a Hot Pixel Map from loaded Darkframe"},
    {32102, "Select  a hot Pixel Map to be used with Image Processing"},
    {32110, "Apply a pre-loaded hot pixel map"},
};

}  // namespace

std::span<const Menu> mainMenu() { return kMenus; }
std::span<const Accelerator> accelerators() { return kAccelerators; }
std::span<const ToolButton> controlBar() { return kControlBar; }

std::string_view statusHint(int id) {
    for (const Hint& h : kHints)
        if (h.id == id) return h.text;
    return {};
}

}  // namespace vesperin::ui
