// vesperin-cli centroid FILE X Y [--radius R] [--guider] [--fractional]

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "cli/files_cli.h"
#include "cli/processing_cli.h"
#include "stars/find_centre.h"

namespace vesperin::cli {

int runCentroid(const Args& args) {
    CliContext ctx(args);
    const bool guider = args.has("--guider");
    const int width = guider ? kGuiderWidth : kFullWidth, height = guider ? kGuiderHeight : kFullHeight;
    std::optional<long> x, y, radius;
    if (args.positional.size() == 3) {
        x = parseWholeNumber(args.positional[1]);
        y = parseWholeNumber(args.positional[2]);
    }
    if (!x || !y) {
        printUsage(ctx.err(), "centroid");
        return 2;
    }
    for (auto [name, v, size] : {std::tuple{"x", *x, width}, std::tuple{"y", *y, height}})
        if (v < 0 || v >= size) {
            ctx.err() << "vesperin-cli: " << name << " " << v << " is outside the image (0.." << size - 1 << ")\n";
            return 2;
        }
    ctx.loadSettings();  // a failure is reported; the defaults then stand
    Workspace& ws = ctx.workspace();
    radius = ws.settings.starMaskRadius;
    if (auto text = args.value("--radius")) {
        radius = parseWholeNumber(*text);
        if (!radius || *radius < 1 || *radius > 15) {
            ctx.err() << "vesperin-cli: the radius must be a whole number from 1 to 15\n";
            return 2;
        }
    }
    FilesState files;
    if (!loadImageForCli(ctx, files, args.positional[0])) return 1;
    CentroidState stars;
    const int r = static_cast<int>(*radius);
    const CameraHead head = guider ? CameraHead::Guider : CameraHead::Main;
    FrameView view{ws.images.rawFrameBuffer.data(), ws.geometry.width, ws.geometry.height};
    if (guider) {
        // A guider frame is the top left 500 x 290 pixels of the image.
        Plane16& frame = ws.images.guideFrameBuffers[0];
        for (int row = 0; row < kGuiderHeight; ++row)
            std::copy_n(ws.images.rawFrameBuffer.begin() + row * kFullWidth, kGuiderWidth, frame.begin() + row * kGuiderWidth);
        view = FrameView{frame.data(), kGuiderWidth, kGuiderHeight};
    }
    const CentreResult result = findCentreOn(head, ws, stars, static_cast<int>(*x), static_cast<int>(*y), view, r,
                                             args.has("--fractional"));
    if (result != CentreResult::Measured) return 1;
    const StarCentre& centre = centreOf(stars, head);
    char line[96];
    std::snprintf(line, sizeof line, "x = %d, y = %d, tenths = %d, %d\n", centre.x, centre.y, centre.xTenths,
                  centre.yTenths);
    ctx.out() << line;
    return 0;
}

}  // namespace vesperin::cli
