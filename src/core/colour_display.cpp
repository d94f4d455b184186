#include "core/colour_display.h"

#include <algorithm>
#include <cmath>

#include "core/background_level.h"

namespace vesperin {

namespace {

// Display bytes from 235 up show the plain level: the colour of a near-white
// pixel is not trusted.
constexpr int kWhiteDisplayByte = 235;
// Above this a plane is close to saturation and its ratios are not trusted:
// every channel takes the pixel's share of three nearly full planes.
constexpr unsigned kNearSaturation = 64000;
constexpr double kThreeFullPlanes = 196500.0;

struct NormalView {
    bool autoContrast;
    // (S + 1) / 2: the spread that the saturation factor gives the ratios.
    // (ratio - 1) x half equals (ratio - 1) x (S + 1) / 2 exactly, the halving being exact.
    double half;
    std::array<int, 256> levels;
};

// The pixels of a row go in blocks: a first loop sorts each pixel into the
// fraction that gives its ratios, a second does the same arithmetic on every
// pixel without branches, so that the compiler runs it on several pixels at once.
constexpr int kBlock = 16;
static_assert(kFullWidth % kBlock == 0);

void normalBlock(const std::uint8_t* display, const std::uint16_t* red, const std::uint16_t* green,
                 const std::uint16_t* blue, std::uint8_t* out, const NormalView& v) {
    // Each channel's ratio is numerator / denominator: plane / largest plane;
    // the sum of the planes / 196,500 near saturation; 1 / 1 for a white
    // display byte or a black pixel.
    std::int32_t numerator[3][kBlock], denominator[kBlock];
    double level[kBlock];
    for (int j = 0; j < kBlock; ++j) {
        const std::int32_t y8 = display[j];
        const std::int32_t r = red[j], g = green[j], b = blue[j];
        const std::int32_t m = std::max(r, std::max(g, b));
        const bool white = y8 >= kWhiteDisplayByte;
        const bool nearFull = !white && m > static_cast<std::int32_t>(kNearSaturation);
        const bool plain = white || m == 0;
        const std::int32_t sum = r + g + b;
        numerator[0][j] = plain ? 1 : nearFull ? sum : b;
        numerator[1][j] = plain ? 1 : nearFull ? sum : g;
        numerator[2][j] = plain ? 1 : nearFull ? sum : r;
        denominator[j] = plain ? 1 : nearFull ? static_cast<std::int32_t>(kThreeFullPlanes) : m;
        level[j] = v.autoContrast ? v.levels[static_cast<std::size_t>(y8)] : y8;
    }
    const double base = v.autoContrast ? 1.0 : 1.2;
    std::uint8_t bytes[3][kBlock];
    for (int c = 0; c < 3; ++c) {
        for (int j = 0; j < kBlock; ++j) {
            const double ratio = static_cast<double>(numerator[c][j]) / static_cast<double>(denominator[j]);
            double value = level[j] * ((ratio - 1.0) * v.half + base);
            // 255 above 254, 0 below 0, else the value truncated.
            value = value > 254.0 ? 255.0 : value;
            value = value < 0.0 ? 0.0 : value;
            bytes[c][j] = static_cast<std::uint8_t>(static_cast<std::int32_t>(value));
        }
    }
    for (int j = 0; j < kBlock; ++j) {
        out[3 * j] = bytes[0][j];
        out[3 * j + 1] = bytes[1][j];
        out[3 * j + 2] = bytes[2][j];
    }
}

void normalRow(const std::uint8_t* display, const std::uint16_t* red, const std::uint16_t* green,
               const std::uint16_t* blue, std::uint8_t* out, const NormalView& v) {
    for (int x = 0; x < kFullWidth; x += kBlock) normalBlock(display + x, red + x, green + x, blue + x, out + 3 * x, v);
}

std::uint8_t divided(unsigned value, unsigned divisor) {
    // A plane value that does not fit a byte shows white rather than wrapping round to dark.
    return static_cast<std::uint8_t>(std::min(255u, value / divisor));
}

void singleChannelRow(const std::uint8_t* display, const std::uint16_t* plane, int byteOfChannel, unsigned divisor,
                      std::uint8_t* out) {
    for (int x = 0; x < kFullWidth; ++x, out += 3) {
        out[0] = out[1] = out[2] = 0;
        out[byteOfChannel] = plane ? divided(plane[x], divisor) : display[x];
    }
}

}  // namespace

ColourDisplayChannel colourDisplayChannel(char mode) {
    switch (mode) {
        case 'R':
            return ColourDisplayChannel::Red;
        case 'G':
            return ColourDisplayChannel::Green;
        case 'B':
            return ColourDisplayChannel::Blue;
        case 'L':
            return ColourDisplayChannel::Luminance;
        default:
            return ColourDisplayChannel::Normal;
    }
}

ColourDisplayOptions colourDisplayOptions(const CoreWorkspace& ws) {
    return {colourDisplayChannel(ws.display.colourDisplayMode), ws.display.autoContrast, ws.display.displayBlackLevel,
            ws.settings.colourSaturation};
}

std::array<int, 256> autoContrastLevels(int blackLevel) {
    std::array<int, 256> levels{};
    const double scale = std::pow(255.0, 0.7);
    for (int i = 0; i < 256; ++i)
        levels[static_cast<std::size_t>(i)] =
            i > blackLevel ? static_cast<int>(std::pow(static_cast<double>(i - blackLevel), 0.3) * scale) : 0;
    return levels;
}

int singleChannelDivisor(const CoreWorkspace& ws) {
    for (const Plane16& plane : ws.images.colourPlanes)
        for (auto [first, last] : {std::pair<std::size_t, std::size_t>{75205, 75954}, {150405, 151154}})
            for (std::size_t i = first; i <= last; ++i)
                if (plane[i] > 256) return 256;
    return 1;
}

void buildColourDisplayPass(CoreWorkspace& ws, const ColourDisplayOptions& o, int pass) {
    const int first = firstRowOfPass(pass);
    const auto& planes = ws.images.colourPlanes;
    const std::uint8_t* display = ws.images.displayBuffer.data();
    std::uint8_t* buffer = ws.images.colourDisplayBuffer.data();
    auto rowOut = [buffer](int y) {
        return buffer + static_cast<std::size_t>(kFullHeight - 1 - y) * kColourDisplayRowBytes;  // bottom row first
    };
    auto at = [](int y) { return static_cast<std::size_t>(y) * kFullWidth; };

    if (o.channel == ColourDisplayChannel::Normal) {
        const NormalView view{o.autoContrast, (o.saturation + 1) * 0.5, autoContrastLevels(o.blackLevel)};
        for (int y = first; y < first + kColourDisplayPassRows; ++y)
            normalRow(display + at(y), planes[kRed].data() + at(y), planes[kGreen].data() + at(y),
                      planes[kBlue].data() + at(y), rowOut(y), view);
        return;
    }
    // Blue, green, red byte order: the red view fills the third byte of each pixel.
    const Plane16* plane = nullptr;
    int byteOfChannel = 0;
    switch (o.channel) {
        case ColourDisplayChannel::Red:
            plane = &planes[kRed], byteOfChannel = 2;
            break;
        case ColourDisplayChannel::Green:
            plane = &planes[kGreen], byteOfChannel = 1;
            break;
        case ColourDisplayChannel::Blue:
            plane = &planes[kBlue], byteOfChannel = 0;
            break;
        default:
            break;
    }
    const auto divisor = static_cast<unsigned>(plane ? singleChannelDivisor(ws) : 1);
    for (int y = first; y < first + kColourDisplayPassRows; ++y) {
        std::uint8_t* out = rowOut(y);
        if (plane) {
            singleChannelRow(display + at(y), plane->data() + at(y), byteOfChannel, divisor, out);
        } else {
            for (int x = 0; x < kFullWidth; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = display[at(y) + x];
        }
    }
}

void buildColourDisplay(CoreWorkspace& ws, const ColourDisplayOptions& options, const ColourPassHook& hook) {
    for (int pass = kColourDisplayPasses; pass >= 1; --pass) {
        if (hook) hook(kBuildingColourTitle, pass);
        buildColourDisplayPass(ws, options, pass);
    }
}

void refreshColourDisplay(CoreWorkspace& ws, const ColourPassHook& hook) {
    // The display bytes of the whole frame: a colour image is always a full frame.
    const std::uint16_t* raw = ws.images.rawFrameBuffer.data();
    std::uint8_t* display = ws.images.displayBuffer.data();
    for (std::size_t i = 0; i < kFullPixels; ++i) display[i] = static_cast<std::uint8_t>(raw[i] >> 8);
    if (ws.display.autoContrast) ws.display.displayBlackLevel = colourBackgroundLevel(ws);
    buildColourDisplay(ws, colourDisplayOptions(ws), hook);
}

}  // namespace vesperin
