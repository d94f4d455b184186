#include "processing/contrast_stretch.h"

#include <cstdio>
#include <string>

#include "core/label_marker.h"
#include "processing/history.h"
#include "processing/stretch_tables.h"

namespace vesperin {

namespace {

void mapPixels(std::uint16_t* p, std::size_t n, const std::uint16_t* table) {
    for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint16_t>(2u * table[p[i] >> 1]);
}

StretchOutcome runAndRecord(CoreWorkspace& ws, Progress& progress, const std::string& line) {
    if (contrastStretchPass(ws, progress) == PassResult::Cancelled) return StretchOutcome::Cancelled;
    appendHistory(ws, line);
    return StretchOutcome::Applied;
}

}  // namespace

PassResult contrastStretchPass(CoreWorkspace& ws, Progress& progress) {
    progress.begin(kContrastStretchTitle);
    takeUndoCopy(ws);
    std::uint16_t* raw = ws.images.rawFrameBuffer.data();
    const std::uint16_t* table = ws.images.stretchLookupTable.data();
    if (!hasLabelMarker(ws)) mapPixels(raw, 7520, table);
    int position = 0;
    for (int block = 0; block < kStretchBlocks; ++block) {
        progress.step(position, kProgressRange);
        if (progress.cancelRequested()) {
            copyFrame(ws.images.undoBuffer, ws.images.rawFrameBuffer);
            progress.end();
            return PassResult::Cancelled;
        }
        mapPixels(raw + 7520 + static_cast<std::size_t>(block) * kStretchBlockPixels, kStretchBlockPixels, table);
        position += 16;
    }
    progress.end();
    return PassResult::Done;
}

StretchOutcome normalStretch(CoreWorkspace& ws, int black, int white, Progress& progress) {
    if (black >= white || black < 0 || white > 300) return StretchOutcome::NothingDone;
    fillNormalStretch(ws.images.stretchLookupTable, black, white);
    return runAndRecord(ws, progress,
                        "Normal Stretch : max " + std::to_string(white) + " ,min " + std::to_string(black));
}

StretchOutcome powerStretch(CoreWorkspace& ws, double exponent, Progress& progress) {
    if (exponent == 1.0) return StretchOutcome::NothingDone;
    fillPowerStretch(ws.images.stretchLookupTable, exponent);
    char line[40];
    std::snprintf(line, sizeof line, "Power Stretch : %1.1f", exponent);
    return runAndRecord(ws, progress, line);
}

StretchOutcome sineStretch(CoreWorkspace& ws, Progress& progress) {
    fillSineStretch(ws.images.stretchLookupTable);
    return runAndRecord(ws, progress, "Sine Stretch");
}

StretchOutcome removeBackground(CoreWorkspace& ws, Progress& progress) {
    const int m = ws.display.displayBlackLevel;
    if (m <= 2) return StretchOutcome::NothingDone;
    fillBackgroundRemoval(ws.images.stretchLookupTable, m);
    return runAndRecord(ws, progress, "Background Removed : min " + std::to_string(m - 2));
}

StretchOutcome nonLinearStretch(CoreWorkspace& ws, int power, Progress& progress) {
    fillNonLinearStretch(ws.images.stretchLookupTable, power);
    return runAndRecord(ws, progress, "Non-Linear Stretch : power " + std::to_string(power));
}

StretchOutcome logStretch(CoreWorkspace& ws, Progress& progress) {
    fillLogStretch(ws.images.stretchLookupTable);
    return runAndRecord(ws, progress, "Log Stretch");
}

StretchOutcome antiLogStretch(CoreWorkspace& ws, Progress& progress) {
    fillAntiLogStretch(ws.images.stretchLookupTable);
    return runAndRecord(ws, progress, "Anti-Log Stretch");
}

StretchOutcome invertImage(CoreWorkspace& ws, Progress& progress) {
    fillInversion(ws.images.stretchLookupTable);
    return runAndRecord(ws, progress, "Invert Image to Negative");
}

}  // namespace vesperin
