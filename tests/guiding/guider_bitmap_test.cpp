#include "guiding/guider_bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "guiding/guiding_state.h"
#include "support/test_platform.h"

namespace vesperin::testing {

namespace {

void put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// The file as it must be, built byte by byte: file and information headers,
// the identity grey table, then the rows bottom row first.
std::string expectedFile(const std::vector<std::uint8_t>& topRowFirst) {
    std::string f(1078, '\0');
    f[0] = 'B';
    f[1] = 'M';
    put32(f, 2, 146078);
    put32(f, 10, 1078);
    put32(f, 14, 40);
    put32(f, 18, 500);
    put32(f, 22, 290);
    f[26] = 1;  // planes
    f[28] = 8;  // bits per pixel
    for (int j = 0; j < 256; ++j) f[54 + 4 * j] = f[55 + 4 * j] = f[56 + 4 * j] = static_cast<char>(j);
    for (int y = 289; y >= 0; --y) f.append(reinterpret_cast<const char*>(topRowFirst.data()) + y * 500, 500);
    return f;
}

class GuiderBitmapTest : public ::testing::Test {
protected:
    GuiderBitmapTest() {
        env.makeAutosaveFolder();
        // Every sample value, with a low byte the bitmap must drop.
        for (int i = 0; i < 145000; ++i)
            ws.images.guideFrameBuffers[1][i] =
                static_cast<std::uint16_t>(((i % 500 + 3 * (i / 500)) % 256) << 8 | 0x5A);
        options.guiderImageIndex = 1;
    }
    std::vector<std::uint8_t> samples() const {
        std::vector<std::uint8_t> s(145000);
        for (int i = 0; i < 145000; ++i) s[i] = static_cast<std::uint8_t>(ws.images.guideFrameBuffers[1][i] >> 8);
        return s;
    }
    std::string written() { return readFile(env.map(kGuiderBitmapFile)); }
    // Where two files first differ (their common length when one is a prefix), or -1.
    static long firstDifference(const std::string& a, const std::string& b) {
        const auto m = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
        return m.first == a.end() && m.second == b.end() ? -1 : static_cast<long>(m.first - a.begin());
    }

    TestEnv env;
    Workspace& ws = env.ws();
    ExposureOptions options;
};

}  // namespace

TEST_F(GuiderBitmapTest, TheGuiderImageAsItsSamplesBottomRowFirst) {
    ASSERT_EQ(writeGuiderBitmap(ws, options), BitmapResult::Ok);
    const std::string file = written();
    EXPECT_EQ(file.size(), 146078u);
    EXPECT_EQ(firstDifference(file, expectedFile(samples())), -1);
}

TEST_F(GuiderBitmapTest, StretchedItIsScaledByTheContrastAndHeldAt255) {
    options.stretchGuiderImages = true;
    for (int contrast : {5, 16}) {
        SCOPED_TRACE(contrast);
        options.guiderDisplayContrast = contrast;
        ASSERT_EQ(writeGuiderBitmap(ws, options), BitmapResult::Ok);
        std::vector<std::uint8_t> want = samples();
        for (std::uint8_t& v : want) v = static_cast<std::uint8_t>(std::min(255, v * contrast / 8));
        EXPECT_EQ(firstDifference(written(), expectedFile(want)), -1);
    }
    // Without the option the contrast changes nothing.
    options.stretchGuiderImages = false;
    ASSERT_EQ(writeGuiderBitmap(ws, options), BitmapResult::Ok);
    EXPECT_EQ(firstDifference(written(), expectedFile(samples())), -1);
}

}  // namespace vesperin::testing
