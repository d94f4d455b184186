/*
 * Holds the static tables from which the frame builds its menu bar, keyboard accelerators and
 * control bar, plus the status-bar hints, and hands them out as read-only spans. Entries pair a
 * command id with a caption or key sequence; id 0 marks a separator in menus and a gap in the
 * control bar. Control-bar entries carry both a picture number and the command they send, and the
 * hint table mixes command ids and picture numbers, so statusHint can be asked with either; it
 * returns an empty view when nothing matches, which lets callers fall back to another id.
 */
#include "ui/menu_table.h"

#include <array>

#include "ui/command_ids.h"

namespace vesperin::ui {

namespace {

// Id 0 with no caption; buildMenu tests only the id, so the null caption is never read.
constexpr MenuItem kSep{0, nullptr};

// The text after a tab is shown as the shortcut beside the item; the keys that actually work are
// the ones in kAccelerators.
constexpr MenuItem kFile[] = {
    {cmd::kOpen, "&Open...\tCTL+O"},
    {cmd::kSave, "&Save...\tCTL+S"},
    {cmd::kSaveTiff, "Save as &Tiff File..."},
    {cmd::kSaveFits, "S&ave as FITS"},
    {cmd::kSaveStandardFits, "Save as Sta&ndard FITS..."},
    {cmd::kSaveFlat, "Sa&ve as Flatfield"},
    {cmd::kQuickSaveFits, "&Quick Save as FITS  \tCTL+Q"},
    kSep,
    {cmd::kDelete, "&Delete"},
    {cmd::kAutosaveFitsText, "&Load/Edit AutoSave FITS text"},
    {cmd::kSelectDark, "Select Dark &Frame"},
    kSep,
    {cmd::kProgramDefaults, "Set Program Defa&ults"},
    {cmd::kCameraInterface, "VESPERIN_C Camera &Interface\tCTL+Z"},
    {cmd::kAutoGuiderCamera, "AutoGuider Camera \tCTL+G"},
    {cmd::kPickGuideStar, "Pic&k Guide Star\tCTL+P"},
    {cmd::kFocusFrameCentre, "Focus Frame Centre\tCTL+W"},
    {cmd::kDefaultFocusFrameCentre, "Default Focus Frame Centre"},
    kSep,
    {cmd::kStartGuiding, "Start Auto-Guiding"},
    {cmd::kTrainGuiding, "Train Auto-Guiding"},
    {cmd::kTelescopeControl, "Telescope Control"},
    kSep,
    {cmd::kPrintSetup, "P&rint Setup"},
    {cmd::kPrint, "&Print"},
    kSep,
    {cmd::kExit, "E&xit"},
};

// Both undo items show shortcuts that kAccelerators binds to the same commands.
constexpr MenuItem kEdit[] = {
    {cmd::kUndo, "&Undo Last Filter\tCTL+U"},
    {cmd::kUndoColour, "Undo Last Colour &Filter\tCTL+R"},
    kSep,
    {cmd::kLabel, "&Label Image\tCTL+L"},
    kSep,
    {cmd::kCreateHotPixelMap, "Create Hot Pixel Map"},
    {cmd::kLoadHotPixelMap, "Load Hot Pixel Map File"},
};

// Fit to window carries a ticker in the frame, so it appears checked while the view is fitted; the
// four zoom items send the same ids as the zoom keys.
constexpr MenuItem kView[] = {
    {cmd::kFitToWindow, "&Fit to window"},
    {cmd::kZoomIn, "Zoom &In\tCTL++"},
    {cmd::kZoomOut, "Zoom &Out\tCTL+-"},
    {cmd::kActualSize, "Actual Size 1:&1\tCTL+1"},
    {cmd::kFitKeepingAspect, "Fit &Keeping Aspect\tCTL+0"},
    kSep,
    {cmd::kMirror, "&Mirror image"},
    {cmd::kAutoContrast, "&Auto contrast stretch image"},
    {cmd::kMaxPaletteStretch, "Max Palette Stretch"},
    kSep,
    {cmd::kHistory, "Processing &History"},
    {cmd::kFitsDetails, "&Show/Edit Current Image FITS details"},
    {cmd::kShowValues, "Show &Values"},
};

constexpr MenuItem kColour[] = {
    {cmd::kSynthesizeColour, "&Synthesize Colour Image\tCTL+C"},
    {cmd::kColourBalance, "Set Colour &Balance\tCTL+B"},
    {cmd::kAntiAlias, "&Apply Anti-Alias Filter"},
    {cmd::kChromatism, "Adjust Chroma&tism"},
    kSep,
    {cmd::kColourOverload, "Colour &Overload Smoothing"},
    {cmd::kLowPassColour, "&Low Pass Colour Filter "},
    {cmd::kBalanceColourHistogram, "Balance Colour &Histogram"},
};

constexpr MenuItem kContrast[] = {
    {cmd::kNormalStretch, "&Normal Stretch\tCTL+N"},
    {cmd::kPowerStretch, "&Power Law Stretch"},
    {cmd::kSineStretch, "&Sine Law Stretch"},
    {cmd::kRemoveBackground, "&Remove Background"},
    {cmd::kNonLinearStretch, "N&on-Linear Stretch"},
    {cmd::kLogStretch, "&Logarithmic Stretch"},
    {cmd::kAntiLogStretch, "&Antilogarithmic Stretch"},
    {cmd::kInvert, "&Invert image to Negative"},
};

constexpr MenuItem kFilters[] = {
    {cmd::kUnsharp, "&Unsharp masking HPF"},
    {cmd::kHighPassLowPower, "&High Pass, Low Power"},
    {cmd::kHighPassHighPower, "High Pass, High &Power"},
    {cmd::kSmootherSharper, "&Smoother/Sharper Filter"},
    kSep,
    {cmd::kMedian, "&Median Filter - Noise Reduction"},
    {cmd::kGaussian, "&Gaussian Smoother Filter"},
    {cmd::kLowPassSmoother, "Low Pass &Weighted Mean &Smoother"},
    kSep,
    {cmd::kBasRelief, "&Bas Relief Generator"},
    {cmd::kGradient, "Gradient &Filter"},
    {cmd::kVerticalSmoothing, "&Vertical Smoothing"},
    kSep,
    {cmd::kApplyHotPixelMap, "Apply Hot Pixel Map"},
};

constexpr MenuItem kMerge[] = {
    {cmd::kSubtractDark, "&Subtract Images (Dark Frame)"},
    {cmd::kFlatField, "&Apply Flat Field"},
    kSep,
    {cmd::kMerge, "&Merge two images together"},
};

constexpr MenuItem kHelpMenu[] = {
    {cmd::kHelp, "Help in using VESPERIN_C"},
    {cmd::kAbout, "About VESPERIN_C"},
};

// Nine menus in menu-bar order; Histogram has no items and carries its own command id, so
// buildMenu makes it a plain menu-bar action, reachable also by Ctrl+H.
const std::array<Menu, 9> kMenus = {{
    {"&File", kFile},
    {"&Edit", kEdit},
    {"&View", kView},
    {"&Colour", kColour},
    {"&Contrast", kContrast},
    {"Filter&s ", kFilters},
    {"&Merge", kMerge},
    {"&Histogram", {}, cmd::kHistogram},
    {"Help", kHelpMenu},
}};

// Key texts are parsed by QKeySequence and installed as window-wide shortcuts; several commands
// here, such as Exit on Alt+X and Histogram, have keys their menu captions do not show.
constexpr Accelerator kAccelerators[] = {
    {"Ctrl+O", cmd::kOpen},
    {"Ctrl+S", cmd::kSave},
    {"Ctrl+Q", cmd::kQuickSaveFits},
    {"Ctrl+Z", cmd::kCameraInterface},
    {"Ctrl+G", cmd::kAutoGuiderCamera},
    {"Ctrl+P", cmd::kPickGuideStar},
    {"Ctrl+W", cmd::kFocusFrameCentre},
    {"Ctrl+U", cmd::kUndo},
    {"Ctrl+R", cmd::kUndoColour},
    {"Ctrl+L", cmd::kLabel},
    {"Ctrl+H", cmd::kHistogram},
    {"Ctrl+C", cmd::kSynthesizeColour},
    {"Ctrl+B", cmd::kColourBalance},
    {"Ctrl+N", cmd::kNormalStretch},
    {"Alt+X", cmd::kExit},
    // The zoom keys: none of them is one of the system's accelerators.
    {"Ctrl++", cmd::kZoomIn},
    {"Ctrl+=", cmd::kZoomIn},
    {"Ctrl+-", cmd::kZoomOut},
    {"Ctrl+1", cmd::kActualSize},
    {"Ctrl+0", cmd::kFitKeepingAspect},
};

// Each entry is a picture number, the command sent on a click, and for gaps the gap width; a zero
// picture is a gap. Most buttons use their command id as the picture, but the Save Flat picture
// sends Save as FITS, and the two stretch pictures send separate commands that the frame handles
// as one toggle.
constexpr ToolButton kControlBar[] = {
    {cmd::kSave, cmd::kSave},
    {cmd::kSaveFlat, cmd::kSaveFits},
    {cmd::kOpen, cmd::kOpen},
    {0, 0, 6},
    {picture::kMainCamera, cmd::kCameraInterface},
    {picture::kGuiderCamera, cmd::kAutoGuiderCamera},
    {0, 0, 6},
    {picture::kUseDisplayStretch, cmd::kUseDisplayStretch},  // only one of the two is shown at a time
    {picture::kNoDisplayStretch, cmd::kNoDisplayStretch},
    {picture::kMaxPalette, cmd::kMaxPaletteStretch},
    {0, 0, 8},
    {cmd::kProgramDefaults, cmd::kProgramDefaults},
    {0, 0, 6},
    {cmd::kShowValues, cmd::kShowValues},
    {cmd::kSynthesizeColour, cmd::kSynthesizeColour},
    {cmd::kColourBalance, cmd::kColourBalance},
    {cmd::kAntiAlias, cmd::kAntiAlias},
    {cmd::kLowPassColour, cmd::kLowPassColour},
    {0, 0, 8},
    {cmd::kNormalStretch, cmd::kNormalStretch},
    {cmd::kNonLinearStretch, cmd::kNonLinearStretch},
    {cmd::kPowerStretch, cmd::kPowerStretch},
    {cmd::kRemoveBackground, cmd::kRemoveBackground},
    {cmd::kUnsharp, cmd::kUnsharp},
    {cmd::kApplyHotPixelMap, cmd::kApplyHotPixelMap},
    {cmd::kMedian, cmd::kMedian},
    {0, 0, 8},
    {cmd::kSubtractDark, cmd::kSubtractDark},
    {cmd::kFlatField, cmd::kFlatField},
    {cmd::kMerge, cmd::kMerge},
};

// Pairs an id with its hint; the id may be a command id or a control-bar picture number.
struct Hint {
    int id;
    const char* text;
};

// Searched in order with the first match taken; ids missing here give an empty hint, so their menu
// items and buttons show no status text unless the control bar's fallback to the command id finds
// one.
constexpr Hint kHints[] = {
    {cmd::kNormalStretch, "Adjust the Contrast manually. setting max and min values"},
    {cmd::kPowerStretch, "Power Law contrast stretch"},
    {cmd::kMedian, "Median Filter - use to reduce electronic noise in image"},
    {cmd::kCameraInterface, "Main Camera Control"},
    {cmd::kSelectDark, "Select a file to be used as a dark frame for automatic processing"},
    {cmd::kMaxPaletteStretch, "Apply non-linear stretch to display only, data is not changed"},
    {cmd::kRemoveBackground, "Automatically make background black"},
    {cmd::kUnsharp, "Apply an unsharp mask - good for enhancing planetary detail"},
    {cmd::kMerge, "Merge current image with one already saved"},
    {cmd::kAntiAlias, "Remove colour fringes by applying Anti Alias Filter"},
    {cmd::kSynthesizeColour, "Convert to Colour Image from RGB values"},
    {cmd::kColourBalance, "Set colours relative to each other by setting Colour Balance"},
    {cmd::kFlatField, "Apply a flatfield to the currently displayed image"},
    {cmd::kNonLinearStretch, "Apply a non-linear stretch - good for nebulae"},
    {cmd::kChromatism, "Adjust colour planes relative to each other"},
    {cmd::kProgramDefaults, "View and change most program variables"},
    {cmd::kShowValues, "Show Values of each Pixel, and display colour planes"},
    {cmd::kTelescopeControl, "Control a LX200 telescope or Autoguider port"},
    {cmd::kLowPassColour, "Smooth colour irregularities with a low pass filter"},
    {cmd::kSubtractDark, "Subtract a dark frame from currently displayed image"},
    {picture::kMainCamera, "Main VESPERIN_C Camera Control"},
    {picture::kGuiderCamera, "AutoGuider Camera Control"},
    {cmd::kUseDisplayStretch, "Use Display Stretch"},
    {cmd::kNoDisplayStretch, "Dont use Display Stretch"},
    {cmd::kOpen, "Get an image from Disk"},
    {cmd::kSave, "Save Image in Raw data format"},
    {cmd::kSaveFits, "Save Image as a FITs file"},
    {cmd::kSaveStandardFits, "Save Image as standard FITS for other astronomy programs"},
    {cmd::kZoomIn, "Show the image larger"},
    {cmd::kZoomOut, "Show the image smaller"},
    {cmd::kActualSize, "Show one image pixel on one screen pixel"},
    {cmd::kFitKeepingAspect, "Fit the whole image in the window, keeping its shape"},
    {cmd::kCreateHotPixelMap, "Creates a Hot Pixel Map from loaded Darkframe"},
    {cmd::kLoadHotPixelMap, "Select  a hot Pixel Map to be used with Image Processing"},
    {cmd::kApplyHotPixelMap, "Apply a pre-loaded hot pixel map"},
};

}  // namespace

// Spans over static arrays, valid for the program's lifetime.
std::span<const Menu> mainMenu() { return kMenus; }
std::span<const Accelerator> accelerators() { return kAccelerators; }
std::span<const ToolButton> controlBar() { return kControlBar; }

// A linear search over kHints; the returned view points into static text and stays valid.
std::string_view statusHint(int id) {
    for (const Hint& h : kHints)
        if (h.id == id) return h.text;
    return {};
}

}  // namespace vesperin::ui
