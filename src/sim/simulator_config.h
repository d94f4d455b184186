#pragma once
// Every setting of the simulated camera box, its sky and its mount, with
// defaults that give a plausible night: the CLI flags and the Simulator
// window change them.

#include <cstdint>

#include "sim/mount_model.h"
#include "sim/sensor_model.h"
#include "sim/simulated_faults.h"
#include "sim/star_field.h"

namespace vesperin::sim {

struct SimulatorConfig {
    std::uint64_t seed = 1;
    StarFieldConfig stars;  // its seed is taken from `seed`
    MountConfig mount;
    double seeingFwhm = 2.5;        // main-camera pixels
    double seeingVariation = 0.15;  // relative change of the seeing from frame to frame
    double seeingJitter = 0.15;     // image motion of the moment, pixels rms
    double skyBackground = 25;      // electrons per second on a white pixel
    double cameraAngleDeg = 0;      // the main camera's x axis to the RA axis
    double focusOffset = 0;         // the focuser's start from best focus: pixels of blur on the seeing
    bool covered = false;           // telescope covered: dark frames
    double transparency = 1.0;      // share of the light that passes the sky, 0 to 1
    bool cloudsPassing = false;     // banks of cloud dim the sky now and then

    SensorConfig mainSensor;
    SensorConfig guiderSensor{12, 25, 25, 1.0, 60, 200, 20000, 255};
    double guiderScale = 1.25;      // guider pixels per main-camera pixel
    double guiderAngleDeg = 8;      // the guider's angle to the main camera
    double guiderLight = 0.5;       // share of the light the guider receives
    Vec2 guiderSkyCentre{0, 0};     // the sky offset at the guider's centre

    std::uint16_t modelWord = 0x0001;  // the camera-model query's answer
    SimulatedFaults faults;            // failures shown on purpose
};

}  // namespace vesperin::sim
