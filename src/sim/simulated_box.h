#pragma once
// The simulated interface box: answers every command block the program sends
// as the box does, seen from the host (clears, synchronisation, model query,
// delayed and immediate reads of fields, binned and focus frames, the guider
// head, the guide-port relays, the two serial ports), and renders its images
// from the sky, the mount and the sensors. It sees the program's clock.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "camera/command_block.h"
#include "camera/usb_backend.h"
#include "core/platform.h"
#include "sim/focuser_model.h"
#include "sim/mount_model.h"
#include "sim/sensor_model.h"
#include "sim/simulator_config.h"
#include "sim/simulator_world.h"
#include "sim/sky_renderer.h"
#include "sim/star_field.h"

namespace vesperin::sim {

// The device path the simulated box shows to discovery.
inline constexpr const char* kSimulatedBoxPath = "sim:usb#vid_5a45&pid_0537#zebio-simulator";

class SimulatedBox : public UsbBackend {
public:
    SimulatedBox(const SimulatorConfig& config, Clock& clock);

    std::optional<std::vector<UsbInterfaceMember>> listInterfaces() override;
    UsbOpenResult open(const std::string& path) override;
    UsbDeviceAttributes attributes(UsbHandle handle) override;
    UsbTransferResult write(UsbHandle handle, const std::uint8_t* data, std::size_t count,
                            std::uint32_t timeoutMs) override;
    UsbTransferResult read(UsbHandle handle, std::uint8_t* data, std::size_t count, std::uint32_t timeoutMs) override;
    void close(UsbHandle handle) override;
    // A run of clear 8 changes nothing on the sensors: the box takes the first
    // and counts the others, and time passes at once, as far as no fault falls
    // inside the run.
    UsbRunResult writeRun(UsbHandle handle, const std::uint8_t* data, std::size_t count, std::uint32_t timeoutMs,
                          Clock& clock, std::uint32_t gapMs, std::uint32_t untilMs) override;

    // Serial ports 0 and 1: bytes the program wrote, and bytes a peer queues
    // for the program to read. A peer may also be told of every write.
    const std::string& serialWritten(int port) const { return serialOut_[static_cast<std::size_t>(port & 1)]; }
    void queueSerialInput(int port, std::string_view bytes) { serialIn_[static_cast<std::size_t>(port & 1)] += bytes; }
    void setSerialPeer(int port, std::function<void(std::string_view)> peer) {
        serialPeer_[static_cast<std::size_t>(port & 1)] = std::move(peer);
    }

    // Switches: the telescope cover, and the faults shown on purpose (an
    // unplugged box is not listed and fails every transfer).
    void setCovered(bool covered) { config_.covered = covered; }
    void setFaults(const SimulatedFaults& faults);
    void setUnplugged(bool unplugged) { config_.faults.unplugged = unplugged; }
    const SimulatedFaults& faults() const { return config_.faults; }
    bool unplugged() const;
    // Writes and reads that reached the open box, as the faults count them.
    std::uint64_t transfers() const { return transfers_; }

    const SimulatorConfig& config() const { return config_; }
    // The steerable world: a change waits for the box's next command, so it
    // takes effect from the next frame on; world() shows what will hold then.
    void setWorld(const SimulatorWorld& world) { pendingWorld_ = world; }
    SimulatorWorld world() const { return pendingWorld_ ? *pendingWorld_ : worldOf(config_); }
    MountModel& mount() { return mount_; }
    // The focuser on the main camera: its distance from best focus widens the stars.
    FocuserModel& focuser() { return focuser_; }
    // The box's time (ms of the shared clock, never wrapping): what the mount
    // and the focuser are told when something drives them.
    std::int64_t time() { return now(); }
    const StarField& starField() const { return field_; }
    SensorModel& mainSensor() { return main_; }
    SensorModel& guiderSensor() { return guider_; }
    std::uint8_t guideRelays() const { return mount_.relays(); }
    // Command blocks received, by command code; and the ones not understood (ignored).
    int commandCount(int code) const;
    int ignoredCommands() const { return ignored_; }

    // Where a sky offset appears on the main camera and on the guider now.
    Vec2 mainPosition(Vec2 sky);
    Vec2 guiderPosition(Vec2 sky);
    SkyView mainView() const;
    SkyView guiderView() const;

    // Renders a main-camera read into `out` (little-endian samples) as the box
    // does for the field selector, window and horizontal binning; returns bytes.
    std::size_t readMain(std::uint8_t selector, const ImageWindow& window, std::uint8_t* out);
    std::size_t readGuider(std::uint8_t* out);

private:
    enum class Fate { Normal, Gone, TimesOut, Short };
    Fate nextTransfer(bool read);
    std::uint64_t faultFreeTransfers() const;
    std::int64_t now();
    Vec2 positionOn(const SkyView& view, Vec2 sky);
    std::vector<Vec2> pointingSamples(std::int64_t from, std::int64_t to) const;
    Seeing nextSeeing(std::uint64_t purpose, double scale);
    void execute(const DecodedCommand& c);
    void forgetHistory();
    void applyPendingWorld(std::int64_t t);
    // The share of the light that passes the sky and its clouds at time t.
    float lightThroughSky(std::int64_t t) const;

    SimulatorConfig config_;
    std::optional<SimulatorWorld> pendingWorld_;
    Clock& clock_;
    StarField field_;
    MountModel mount_;
    FocuserModel focuser_;
    SensorModel main_;
    SensorModel guider_;
    SkyRenderer mainRenderer_;
    SkyRenderer guiderRenderer_;
    FilterPattern mosaic_;
    std::vector<float> mainRates_;
    std::vector<float> guiderRates_;
    std::vector<float> lineCharge_;  // one output line's charge
    std::vector<std::uint8_t> reply_;  // sized once for the largest block
    std::size_t replyBytes_ = 0;
    bool replyPending_ = false;
    std::array<std::string, 2> serialOut_, serialIn_;
    std::array<std::function<void(std::string_view)>, 2> serialPeer_;
    std::array<int, 256> counts_{};
    int ignored_ = 0;
    bool open_ = false;
    std::uint64_t transfers_ = 0;
    bool shortReadGiven_ = false;
    std::int64_t forgottenUpTo_ = 0;  // the mount history before this is folded away
    std::uint32_t lastTick_ = 0;
    std::int64_t tickHigh_ = 0;
    std::uint64_t frames_ = 0;
};

}  // namespace vesperin::sim
