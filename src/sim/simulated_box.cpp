/*
 * Simulates the camera box behind the USB backend. Each write decodes a command, counts it and
 * executes it against the mount, the focuser and the two sensor models; a reply it prepares waits
 * in reply_ for the next read, which takes it once. Time is the shared clock's 32-bit millisecond
 * tick, widened by now(). Exposures are rendered when read, from each sensor line's last clear,
 * with the mount's pointing sampled over that span to trail stars. Faults are decided per transfer
 * in nextTransfer(), and a queued world change takes effect at the start of the next executed
 * command.
 */
#include "sim/simulated_box.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/image_model.h"
#include "sim/sim_random.h"

namespace vesperin::sim {

namespace {

inline constexpr UsbHandle kBoxHandle = 1;
inline constexpr std::size_t kLargestBlock = 752 * 290 * 2;
inline constexpr int kMainLines = kFullHeight;

// Each purpose gives its random stream a seed of its own through mixSeed; the guider uses kSeeing
// + 1 and kNoise + 1.
enum Purpose : std::uint64_t { kMainSensorSeed = 2, kGuiderSensorSeed = 3, kSeeing = 7, kNoise = 9 };

}  // namespace

SimulatedBox::SimulatedBox(const SimulatorConfig& config, Clock& clock)
    : config_(config),
      clock_(clock),
      field_([&] {
          // The star field takes the simulator's seed, so one seed fixes stars, sensor patterns
          // and noise together.
          StarFieldConfig s = config.stars;
          s.seed = config.seed;
          return s;
      }()),
      mount_(config.mount),
      focuser_(config.focusOffset),
      main_(kFullWidth, kFullHeight, config.mainSensor, mixSeed(config.seed, kMainSensorSeed)),
      guider_(kGuiderWidth, kGuiderHeight, config.guiderSensor, mixSeed(config.seed, kGuiderSensorSeed)),
      mainRenderer_(kFullWidth, kFullHeight),
      guiderRenderer_(kGuiderWidth, kGuiderHeight),
      mosaic_(mainMosaicPattern()),
      mainRates_(kFullPixels, 0.0f),
      guiderRates_(kGuiderPixels, 0.0f),
      lineCharge_(kFullWidth, 0.0f),
      reply_(kLargestBlock, 0) {
    const HardCases& h = field_.hardCases();
    // The hard case of a hot pixel right beside a faint star.
    main_.addHotPixel(static_cast<int>(h.faintX) + h.hotNextToFaintDx, static_cast<int>(h.faintY), 400.0f);
    // Seeds the wrap check with the current tick before the first now().
    lastTick_ = clock_.milliseconds();
    std::int64_t t = now();
    // Both sensors start empty at the same moment, so the first exposures count from construction.
    main_.clearAll(t);
    guider_.clearAll(t);
}

// A tick lower than the last one means a wrap and adds 2^32; a wrap is caught only if now() runs
// at least once in each 2^32 ms, about 49.7 days.
std::int64_t SimulatedBox::now() {
    std::uint32_t tick = clock_.milliseconds();
    if (tick < lastTick_) tickHigh_ += std::int64_t{1} << 32;  // the 32-bit tick wrapped
    lastTick_ = tick;
    return tickHigh_ + tick;
}

std::optional<std::vector<UsbInterfaceMember>> SimulatedBox::listInterfaces() {
    if (unplugged()) return std::vector<UsbInterfaceMember>{};  // the list is there, the box is not
    return std::vector<UsbInterfaceMember>{{UsbInterfaceMember::Kind::Present, kSimulatedBoxPath}};
}

UsbOpenResult SimulatedBox::open(const std::string& path) {
    // A wrong path or an unplugged box returns a default-constructed result.
    if (path != kSimulatedBoxPath || unplugged()) return {};
    open_ = true;
    return {true, kBoxHandle};
}

UsbDeviceAttributes SimulatedBox::attributes(UsbHandle) {
    return {0x5a45, 0x0537, std::string("Vesperin simulated box"), std::string("ZEBIO simulator")};
}

void SimulatedBox::close(UsbHandle) { open_ = false; }

int SimulatedBox::commandCount(int code) const {
    // Codes outside counts_ report 0 instead of indexing past its end.
    return code >= 0 && code < static_cast<int>(counts_.size()) ? counts_[static_cast<std::size_t>(code)] : 0;
}

void SimulatedBox::setFaults(const SimulatedFaults& faults) {
    // A new short-read threshold re-arms the single short read; resetting the same threshold
    // leaves it spent.
    if (faults.shortReadAfter != config_.faults.shortReadAfter) shortReadGiven_ = false;
    config_.faults = faults;
}

bool SimulatedBox::unplugged() const {
    const SimulatedFaults& f = config_.faults;
    // With unplugAfter 5, five transfers pass and the sixth finds the box gone.
    return f.unplugged || (f.unplugAfter && transfers_ >= *f.unplugAfter);
}

SimulatedBox::Fate SimulatedBox::nextTransfer(bool read) {
    if (unplugged()) return Fate::Gone;
    const SimulatedFaults& f = config_.faults;
    // Reads and writes share one count, so every threshold counts both.
    const std::uint64_t number = ++transfers_;
    // Only the transfer right after the threshold times out: timeoutAfter 3 fails the fourth, and
    // the fifth works.
    if (f.timeoutAfter && number == *f.timeoutAfter + 1) return Fate::TimesOut;
    // Happens once per arming, on the first read past shortReadAfter that finds a reply waiting.
    if (read && replyPending_ && f.shortReadAfter && number > *f.shortReadAfter && !shortReadGiven_) {
        shortReadGiven_ = true;
        return Fate::Short;
    }
    return Fate::Normal;
}

// Transfers that can still pass before a planned unplug or timeout, or UINT64_MAX with neither
// set: timeoutAfter 3 after no transfers gives 3.
std::uint64_t SimulatedBox::faultFreeTransfers() const {
    if (unplugged()) return 0;
    const SimulatedFaults& f = config_.faults;
    std::uint64_t n = UINT64_MAX;
    if (f.unplugAfter) n = std::min(n, *f.unplugAfter - transfers_);
    if (f.timeoutAfter && *f.timeoutAfter >= transfers_) n = std::min(n, *f.timeoutAfter - transfers_);
    return n;
}

UsbRunResult SimulatedBox::writeRun(UsbHandle handle, const std::uint8_t* data, std::size_t count,
                                    std::uint32_t timeoutMs, Clock& clock, std::uint32_t gapMs, std::uint32_t untilMs) {
    auto c = decodeCommand(data, count);
    // Only a clear with kClearKeep on either sensor is batched, since repeating it changes no
    // state; any other command, another clock or a zero gap goes to the base class one write at a
    // time.
    const bool changesNothing = c && c->code == 1 && c->value == kClearKeep && c->index <= 1;
    if (!changesNothing || &clock != &clock_ || gapMs == 0)
        return UsbBackend::writeRun(handle, data, count, timeoutMs, clock, gapMs, untilMs);
    UsbRunResult run;
    while (tickBefore(clock_.milliseconds(), untilMs)) {
        // Writes still due at one per gapMs, rounded up (25 ms left with a 10 ms gap gives 3); the
        // unsigned difference stays right across a tick wrap.
        const std::uint64_t left = (static_cast<std::uint32_t>(untilMs - clock_.milliseconds()) + gapMs - 1) / gapMs;
        // Capped so that no due fault is skipped over, and at least 1 so the loop always advances.
        const std::uint64_t n = std::max<std::uint64_t>(1, std::min(left, faultFreeTransfers()));
        // The first write acts (or meets its fault); the others would change nothing.
        run.last = write(handle, data, count, timeoutMs);
        ++run.writes;
        if (!run.last.ok) return run;
        // The n − 1 skipped writes are counted as transfers and as clear commands, as though each
        // had been made.
        transfers_ += n - 1;
        counts_[1] += static_cast<int>(n - 1);
        run.writes += n - 1;
        // One sleep covers the whole batch.
        clock_.sleepMs(static_cast<std::uint32_t>(n * gapMs));
    }
    return run;
}

UsbTransferResult SimulatedBox::write(UsbHandle handle, const std::uint8_t* data, std::size_t count,
                                      std::uint32_t timeoutMs) {
    // A closed box or a foreign handle fails before nextTransfer, so it uses up no transfer.
    if (!open_ || handle != kBoxHandle) return {false, 0, ENODEV};
    switch (nextTransfer(false)) {
        case Fate::Gone: return {false, 0, ENODEV};
        case Fate::TimesOut:  // the block never arrives
            // The caller's whole timeout passes on the clock before the failure returns.
            clock_.sleepMs(timeoutMs);
            return {false, 0, ETIMEDOUT};
        case Fate::Normal:
        case Fate::Short: break;
    }
    auto c = decodeCommand(data, count);
    if (!c) {
        // An undecodable block is taken as fully written and only counted as ignored.
        ++ignored_;
        return {true, count, 0};
    }
    ++counts_[c->code];
    execute(*c);
    return {true, count, 0};
}

UsbTransferResult SimulatedBox::read(UsbHandle handle, std::uint8_t* data, std::size_t count,
                                     std::uint32_t timeoutMs) {
    if (!open_ || handle != kBoxHandle) return {false, 0, ENODEV};
    const Fate fate = nextTransfer(true);
    if (fate == Fate::Gone) return {false, 0, ENODEV};
    if (!replyPending_ || fate == Fate::TimesOut) {
        // Nothing comes: the host waits out its timeout, as with the box; a reply that was due is lost.
        clock_.sleepMs(timeoutMs);
        replyPending_ = false;
        return {false, 0, ETIMEDOUT};
    }
    // A reply is read only once: a smaller buffer gets its start, and the rest is lost.
    std::size_t n = std::min(count, replyBytes_);
    // A short read gives half, rounded down: an 18-byte reply gives 9, a 1-byte reply gives 0.
    if (fate == Fate::Short) n /= 2;
    std::memcpy(data, reply_.data(), n);
    replyPending_ = false;
    return {true, n, 0};
}

void SimulatedBox::execute(const DecodedCommand& c) {
    std::int64_t t = now();
    // A queued world change takes effect at this command's time, before it acts.
    applyPendingWorld(t);
    auto reply = [&](std::size_t bytes) {
        replyBytes_ = bytes;
        replyPending_ = true;
    };
    switch (c.code) {
        case 0:  // synchronise: one byte back
            reply_[0] = 0;
            reply(1);
            return;
        case 1:  // clear: value 0 empties the sensor; value 8 leaves the exposing image
            if (c.index > 1) break;
            // Value 0 empties the chosen sensor; any other value leaves its charge but still lets
            // older mount history go.
            if (c.value == 0) (c.index == 0 ? main_ : guider_).clearAll(t);
            forgetHistory();
            return;
        case 2:
        case 3: {
            std::uint8_t selector = static_cast<std::uint8_t>(c.value & 0x03);  // bit 7 changes nothing here
            if (c.index > 1 || (c.index == 0 && selector == 0)) break;
            // A code-2 read comes delayMs later on the clock, lengthening the exposure; code 3
            // reads at once.
            if (c.code == 2) clock_.sleepMs(c.delayMs);  // the box times the exposure, then reads
            reply(c.index == 0 ? readMain(selector, c.window, reply_.data()) : readGuider(reply_.data()));
            // Lines cleared by the read may leave a newer oldest charge, so older mount history
            // can go.
            forgetHistory();
            return;
        }
        case 9:
            mount_.setRelays(static_cast<std::uint8_t>(c.value), t);
            return;
        case 10: {
            if (c.index > 1) break;
            std::size_t n = std::min<std::size_t>(c.length, c.parameters.size());
            std::string_view bytes = c.parameters.substr(0, n);
            serialOut_[c.index] += bytes;
            // Serial output is always recorded; the peer callback gets it only while the line is
            // not silent.
            if (serialPeer_[c.index] && !config_.faults.serialSilent) serialPeer_[c.index](bytes);
            return;
        }
        case 11: {
            if (c.index > 1) break;
            std::string& queued = serialIn_[c.index];
            // A silent line still sends a reply, of zero bytes, and the queued input stays for
            // later.
            std::size_t n = config_.faults.serialSilent ? 0 : std::min<std::size_t>(c.length, queued.size());
            std::memcpy(reply_.data(), queued.data(), n);
            queued.erase(0, n);
            reply(n);
            return;
        }
        case 14:
            // The model word goes out low byte first.
            reply_[0] = static_cast<std::uint8_t>(config_.modelWord & 0xFF);
            reply_[1] = static_cast<std::uint8_t>(config_.modelWord >> 8);
            reply(2);
            return;
        default:
            break;
    }
    // Unknown codes and rejected indices all end here.
    ++ignored_;
}

void SimulatedBox::applyPendingWorld(std::int64_t t) {
    if (!pendingWorld_) return;
    SimulatorConfig next = config_;
    // Built on a copy, so the mount and star field are updated before config_ is replaced; the
    // field is rebuilt only for a new seed.
    applyWorld(next, *pendingWorld_);
    pendingWorld_.reset();
    // The mount keeps its pointing at t and moves by the new rules from there.
    mount_.setConfig(next.mount, t);
    if (next.seed != config_.seed) {
        StarFieldConfig stars = next.stars;
        stars.seed = next.seed;
        field_ = StarField(stars);
    }
    config_ = next;
}

float SimulatedBox::lightThroughSky(std::int64_t t) const {
    // Transparency is clamped to [0, 1], then multiplied by the cloud transmission while clouds
    // pass.
    const double clouds = config_.cloudsPassing ? cloudTransmission(t) : 1.0;
    return static_cast<float>(std::clamp(config_.transparency, 0.0, 1.0) * clouds);
}

void SimulatedBox::forgetHistory() {
    // A run of clear 8 changes no line of either sensor: nothing more to fold away.
    std::int64_t t = std::min(main_.earliestStart(), guider_.earliestStart());
    // The same oldest start as last time: forgetting again would fold nothing away.
    if (t == forgottenUpTo_) return;
    forgottenUpTo_ = t;
    // History before the oldest charge on either sensor is not needed for any trail.
    mount_.forget(t);
}

SkyView SimulatedBox::mainView() const {
    SkyView v;
    v.angleDeg = config_.cameraAngleDeg;
    return v;
}

SkyView SimulatedBox::guiderView() const {
    SkyView v;
    // The guider centres on the middle of its pixels and adds its own rotation to the camera's.
    v.centreX = (kGuiderWidth - 1) / 2.0;
    v.centreY = (kGuiderHeight - 1) / 2.0;
    v.scale = config_.guiderScale;
    v.angleDeg = config_.cameraAngleDeg + config_.guiderAngleDeg;
    v.skyCentre = config_.guiderSkyCentre;
    return v;
}

Vec2 SimulatedBox::mainPosition(Vec2 sky) { return positionOn(mainView(), sky); }
Vec2 SimulatedBox::guiderPosition(Vec2 sky) { return positionOn(guiderView(), sky); }

Vec2 SimulatedBox::positionOn(const SkyView& view, Vec2 sky) {
    const Vec2 pointing = mount_.pointing(now());
    // The star is placed at the periodic copy of its sky point nearest the view, so it is found
    // whichever tile of the repeating field is in view.
    const Vec2 copy = SkyRenderer::nearestCopy(view, sky, pointing, {field_.periodX(), field_.periodY()});
    return SkyRenderer::project(view, copy, pointing);
}

std::vector<Vec2> SimulatedBox::pointingSamples(std::int64_t from, std::int64_t to) const {
    // One sample per half second of exposure, at most eight: enough to trail a drifting star.
    int n = static_cast<int>(std::clamp<std::int64_t>((to - from) / 500 + 1, 1, 8));
    std::vector<Vec2> samples;
    samples.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Samples sit in the middle of n equal slices: for 0 to 1000 ms with n 3, at 166, 500 and
        // 833 ms.
        auto t = from + static_cast<std::int64_t>((static_cast<double>(i) + 0.5) / n * static_cast<double>(to - from));
        samples.push_back(mount_.pointing(t));
    }
    return samples;
}

Seeing SimulatedBox::nextSeeing(std::uint64_t purpose, double scale) {
    // Each frame advances frames_, so the seeing changes every frame; purpose 0 is the main
    // camera, 1 the guider.
    SimRandom r(mixSeed(config_.seed, kSeeing + purpose, ++frames_));
    Seeing s;
    // Defocus blurs the star on top of the seeing; a star is sharpest (its peak highest) at best focus.
    const double seeing = config_.seeingFwhm * std::max(0.5, 1.0 + config_.seeingVariation * r.normal());
    // Seeing and defocus blur add in quadrature, then scale to the camera's pixels.
    s.fwhm = scale * std::hypot(seeing, focuser_.blur(now()));
    s.shift = {scale * config_.seeingJitter * r.normal(), scale * config_.seeingJitter * r.normal()};
    return s;
}

std::size_t SimulatedBox::readMain(std::uint8_t selector, const ImageWindow& w, std::uint8_t* out) {
    const std::int64_t t = now();
    const int hbin = std::max<int>(1, w.horizontalBinning);
    const int outWidth = w.width / hbin;
    const int height = w.height;
    std::size_t bytes = static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(height) * 2;
    if (bytes > reply_.size()) {  // larger than any block the box can send: clip to whole lines
        // A window needing twice the room of reply_ is read with half its lines.
        int lines = static_cast<int>(reply_.size() / (static_cast<std::size_t>(outWidth) * 2));
        return readMain(selector, ImageWindow{w.x, w.y, w.width, static_cast<std::uint16_t>(lines), w.horizontalBinning,
                                              w.verticalBinning},
                        out);
    }
    // The sensor lines this read takes: field line k is sensor line 2k (first
    // field), 2k + 1 (second field) or both summed.
    RenderWindow rw;
    rw.x0 = std::min<int>(w.x, kFullWidth);
    rw.x1 = std::min<int>(w.x + outWidth * hbin, kFullWidth);
    // Clamped to the sensor, so rendering stays inside mainRates_.
    rw.y0 = std::min(2 * w.y + (selector == kFieldSecond ? 1 : 0), kMainLines);
    rw.y1 = std::min(2 * (w.y + height), kMainLines);
    // One field takes every other sensor line, both fields every line.
    rw.step = selector == kFieldBoth ? 1 : 2;
    std::int64_t from = t;
    for (int y = rw.y0; y < rw.y1; y += rw.step) {
        // The oldest start among the lines read sets where the pointing samples begin, so the
        // trail spans the longest exposure; those lines' rates are zeroed for the new render.
        from = std::min(from, main_.lineStart(y));
        std::fill_n(mainRates_.begin() + static_cast<std::ptrdiff_t>(y) * kFullWidth + rw.x0, rw.x1 - rw.x0, 0.0f);
    }
    Seeing seeing = nextSeeing(0, 1.0);
    // A covered sensor or an empty column range keeps the sky at zero, leaving only dark current.
    if (!config_.covered && rw.x0 < rw.x1)
        mainRenderer_.render(field_, mainView(), pointingSamples(from, t), seeing, mosaic_, config_.skyBackground, rw,
                             mainRates_);
    if (const float light = lightThroughSky(t); light != 1.0f)
        for (int y = rw.y0; y < rw.y1; y += rw.step) {
            float* row = mainRates_.data() + static_cast<std::size_t>(y) * kFullWidth;
            for (int x = rw.x0; x < rw.x1; ++x) row[x] *= light;
        }
    // Seeded with frames_ after nextSeeing has advanced it, so each frame gets fresh noise.
    SimRandom noise(mixSeed(config_.seed, kNoise, frames_));
    const SensorConfig& sc = main_.config();
    const float readVariance = static_cast<float>(sc.readNoise * sc.readNoise);
    const float toSample = static_cast<float>(1.0 / sc.gain);
    const float bias = static_cast<float>(sc.bias), top = static_cast<float>(sc.maxSample);
    float* charge = lineCharge_.data();
    std::uint8_t* p = out;
    for (int k = 0; k < height; ++k) {
        // The charge of each output pixel: its lines and, binned, its column pairs summed on the chip.
        std::fill_n(charge, outWidth, 0.0f);
        int first = 2 * (w.y + k) + (selector == kFieldSecond ? 1 : 0);
        int last = std::min(first + (selector == kFieldBoth ? 2 : 1), kMainLines);
        // Columns past the sensor's right edge gather no charge, so their samples hold only bias
        // and noise.
        int columns = std::max(0, std::min(outWidth, (kFullWidth - w.x) / hbin));
        for (int l = first; l < last && columns > 0; ++l) {
            // Each line exposes from its own last clear, so lines cleared at different times hold
            // different exposures.
            const auto seconds = static_cast<float>(t - main_.lineStart(l)) / 1000.0f;
            const float* rate = mainRates_.data() + static_cast<std::size_t>(l) * kFullWidth + w.x;
            const float* dark = main_.darkRates().data() + static_cast<std::size_t>(l) * kFullWidth + w.x;
            if (hbin == 1) {
                for (int j = 0; j < columns; ++j) charge[j] += (rate[j] + dark[j]) * seconds;
            } else {
                for (int j = 0; j < columns; ++j)
                    for (int b = 0; b < hbin; ++b) charge[j] += (rate[j * hbin + b] + dark[j * hbin + b]) * seconds;
            }
        }
        for (int j = 0; j < outWidth; ++j) {
            float e = std::max(0.0f, charge[j]);
            // Shot and read noise are drawn together with a standard deviation of sqrt(e +
            // readNoise²) electrons, then turned into samples over the bias by the gain.
            float v = bias + (e + std::sqrt(e + readVariance) * noise.normal()) * toSample;
            // Clamped to [0, maxSample] and truncated to 16 bits, written low byte first.
            auto sample = static_cast<std::uint16_t>(std::clamp(v, 0.0f, top));
            *p++ = static_cast<std::uint8_t>(sample & 0xFF);
            *p++ = static_cast<std::uint8_t>(sample >> 8);
        }
    }
    // The interline sensor moves the whole field into its registers for any
    // read of it: a window read empties every line of the field, not only
    // the lines it took.
    for (int y = selector == kFieldSecond ? 1 : 0; y < kMainLines; y += rw.step) main_.clearLine(y, t);
    // The byte count of the requested, or clipped, window, including any part that lay off the
    // sensor.
    return bytes;
}

std::size_t SimulatedBox::readGuider(std::uint8_t* out) {
    const std::int64_t t = now();
    // The guider is always read whole.
    std::fill(guiderRates_.begin(), guiderRates_.end(), 0.0f);
    RenderWindow rw{0, kGuiderWidth, 0, kGuiderHeight, 1};
    Seeing seeing = nextSeeing(1, config_.guiderScale);
    if (!config_.covered) {
        // The guider's share of the light, spread over its smaller pixels.
        double pixelArea = 1.0 / (config_.guiderScale * config_.guiderScale);
        // The guider is cleared whole on each read, so its earliest start is the start of every
        // line.
        guiderRenderer_.render(field_, guiderView(), pointingSamples(guider_.earliestStart(), t), seeing,
                               monoPattern(static_cast<float>(config_.guiderLight)),
                               config_.skyBackground * pixelArea, rw, guiderRates_);
        if (const float light = lightThroughSky(t); light != 1.0f)
            for (float& r : guiderRates_) r *= light;
    }
    SimRandom noise(mixSeed(config_.seed, kNoise + 1, frames_));
    for (int y = 0; y < kGuiderHeight; ++y)
        for (int x = 0; x < kGuiderWidth; ++x)
            *out++ = static_cast<std::uint8_t>(guider_.sample(guider_.electrons(guiderRates_, x, y, t), noise));
    // Clearing on every read makes each guider frame expose from the previous read.
    guider_.clearAll(t);
    // One byte for each guider pixel.
    return kGuiderPixels;
}

}  // namespace vesperin::sim
