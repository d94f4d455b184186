// What a simulated main-camera exposure costs in real time: the whole routine
// (clears, wait, read) through the simulated box on the virtual clock. A long
// exposure should cost little more than a short one, since the virtual clock
// makes the wait itself free.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "camera/exposure_routines.h"
#include "core/paths.h"
#include "core/system_platform.h"
#include "sim/simulated_box.h"
#include "bench_workspace.h"
#include "workspace/workspace.h"

namespace {

using namespace vesperin;

struct SimulatedCamera : bench::BenchWorkspace {
    SimulatedCamera() {
        setUsbBackend(ws.camera, std::make_unique<sim::SimulatedBox>(sim::SimulatorConfig{}, clock));
        openCameraLink(ws, ws.camera, true);
    }
};

// One exposure of state.range(0) seconds, Binned 2x1 (a single field read).
void BM_SimMainExposureSeconds(benchmark::State& state) {
    SimulatedCamera cam;
    const ExposureRequest request{
        {ExposureUnit::Seconds, static_cast<int>(state.range(0))}, ReadoutMode::Binned2x1, false};
    for (auto _ : state) benchmark::DoNotOptimize(mainCameraExposure(cam.ws, cam.ws.camera, request).peak);
    if (cam.messenger.count) state.SkipWithError("the exposure reported a message");
}

BENCHMARK(BM_SimMainExposureSeconds)->Arg(1)->Arg(2)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
