// vesperin: the desktop program.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ui/app.h"
#include "workspace/devices.h"

namespace {
// A variable counts as set only when it exists and is not empty, and any one of the three is
// enough: an empty DISPLAY with no other variable reads as no display.
bool displayAvailable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}
}  // namespace

int main(int argc, char** argv) {
    // Options are read before the display check, so --version and --help answer even without a
    // display; the first of them found prints and exits with 0.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vesperin %s\n", VESPERIN_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: vesperin [--simulator]\n"
                        "  --simulator   use the simulated camera box, sky and mount (also VESPERIN_SIMULATOR=1)\n"
                        "Settings and images live under $VESPERIN_ROOT (default ~/.local/share/vesperin).\n");
            return 0;
        }
    }
    if (!displayAvailable()) {
        std::fprintf(stderr,
                     "vesperin: no display available (DISPLAY is not set); run it under a virtual display: "
                     "xvfb-run -a %s%s\n",
                     argv[0], argc > 1 ? " --simulator" : "");
        return 1;
    }
    // The composition root: the devices are chosen here, once.
    vesperin::DeviceOptions devices;
    // The program name in argv[0] is left out; only the remaining arguments decide whether the
    // simulator is used.
    devices.simulator = vesperin::simulatorRequested(std::vector<std::string>(argv + 1, argv + argc));
    vesperin::ui::TZAVUZOZUDApp app(argc, argv, devices);
    return app.run();
}
