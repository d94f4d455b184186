#include "guiding/guiding_frame.h"

namespace vesperin {

namespace {

constexpr int kHalf = 64;
constexpr int kColumns = 752;
constexpr int kFieldRows = 290;

struct AxisPlacement {
    int origin, star;
};

// Centred on the star, or against the edge it is too close to.
AxisPlacement place(int position, int extent) {
    if (position > kHalf && position < extent - kHalf) return {position - kHalf, kHalf};
    if (position <= kHalf) return {0, position};
    return {extent - 2 * kHalf, position - (extent - 2 * kHalf)};
}

}  // namespace

GuidingFramePlacement placeGuidingFrame(PixelPoint star) {
    // The sub-frame read starts at exactly the column and field row it is
    // given, so the star's place in the frame is its offset from the origin,
    // whatever the origin's parity or its row modulo 10.
    const AxisPlacement column = place(star.x, kColumns);
    const AxisPlacement row = place(star.y / 2, kFieldRows);
    return {{column.origin, row.origin}, {column.star, row.star}};
}

}  // namespace vesperin
