#pragma once
// The comparator networks of the median filter, worked out at compile time.
//
// Each source row is first sorted in runs of n (the n values from x to
// x + n - 1, "row segments"). A window is then n row segments stacked, and G
// windows one above the other share n - 1, n - 2, ... of them: the windows
// are merged as a tree in which every shared set of segments is merged once.
// Only the steps that lead to a wanted value survive, a comparator whose low
// (or high) side is never read keeps only its max (or min), and the values
// are packed into as few slots as their lifetimes allow.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vesperin::median_network {

enum class OpKind : std::uint8_t { Load, Min, Max };

// Load: slot dst gets input (a, b). Min/Max: slot dst gets min/max of slots a and b.
struct Op {
    OpKind kind;
    std::uint8_t dst, a, b;
};

class Builder {
public:
    constexpr int load(int a, int b) { return push(OpKind::Load, a, b); }
    constexpr int min(int a, int b) { return push(OpKind::Min, a, b); }
    constexpr int max(int a, int b) { return push(OpKind::Max, a, b); }

    // Batcher's odd-even merge of two sorted lists of any lengths.
    constexpr std::vector<int> merge(const std::vector<int>& x, const std::vector<int>& y) {
        if (x.empty()) return y;
        if (y.empty()) return x;
        if (x.size() == 1 && y.size() == 1) return {min(x[0], y[0]), max(x[0], y[0])};
        const std::vector<int> v = merge(everyOther(x, 0), everyOther(y, 0));
        const std::vector<int> w = merge(everyOther(x, 1), everyOther(y, 1));
        std::vector<int> out{v[0]};
        std::size_t i = 0;
        for (; i < w.size() && i + 1 < v.size(); ++i) {
            out.push_back(min(w[i], v[i + 1]));
            out.push_back(max(w[i], v[i + 1]));
        }
        for (std::size_t j = i; j < w.size(); ++j) out.push_back(w[j]);
        for (std::size_t j = i + 1; j < v.size(); ++j) out.push_back(v[j]);
        return out;
    }

    constexpr std::vector<int> sort(const std::vector<int>& x) {
        if (x.size() <= 1) return x;
        const auto half = static_cast<std::ptrdiff_t>(x.size() / 2);
        return merge(sort(std::vector<int>(x.begin(), x.begin() + half)),
                     sort(std::vector<int>(x.begin() + half, x.end())));
    }

    struct Program {
        std::vector<Op> ops;
        std::vector<int> outputs;  // the slot of each wanted value, -1 for an unwanted one
        int slots = 0;
    };

    // Drops what no wanted value depends on and gives every value a slot,
    // reusing the slot of a value after its last reader.
    constexpr Program compile(const std::vector<int>& wanted) const {
        const std::size_t count = nodes_.size();
        // Flags as chars: clang cannot evaluate the library's packed vector<bool> at compile time.
        std::vector<char> needed(count, 0);
        for (int w : wanted)
            if (w >= 0) needed[static_cast<std::size_t>(w)] = 1;
        for (std::size_t i = count; i-- > 0;)
            if (needed[i] && nodes_[i].kind != OpKind::Load) {
                needed[static_cast<std::size_t>(nodes_[i].a)] = 1;
                needed[static_cast<std::size_t>(nodes_[i].b)] = 1;
            }
        std::vector<std::size_t> lastUse(count, 0);
        for (std::size_t i = 0; i < count; ++i)
            if (needed[i] && nodes_[i].kind != OpKind::Load) {
                lastUse[static_cast<std::size_t>(nodes_[i].a)] = i;
                lastUse[static_cast<std::size_t>(nodes_[i].b)] = i;
            }
        for (int w : wanted)
            if (w >= 0) lastUse[static_cast<std::size_t>(w)] = count;  // outputs live to the end

        Program p;
        std::vector<int> slotOf(count, -1);
        std::vector<int> freeSlots;
        for (std::size_t i = 0; i < count; ++i) {
            if (!needed[i]) continue;
            const Node& n = nodes_[i];
            int a = n.a, b = n.b;
            if (n.kind != OpKind::Load) {
                a = slotOf[static_cast<std::size_t>(n.a)];
                b = slotOf[static_cast<std::size_t>(n.b)];
                // Inputs read for the last time free their slots before the result takes one.
                if (lastUse[static_cast<std::size_t>(n.a)] == i) freeSlots.push_back(a);
                if (lastUse[static_cast<std::size_t>(n.b)] == i && n.b != n.a) freeSlots.push_back(b);
            }
            int dst;
            if (!freeSlots.empty()) {
                dst = freeSlots.back();
                freeSlots.pop_back();
            } else {
                dst = p.slots++;
            }
            slotOf[i] = dst;
            p.ops.push_back(
                Op{n.kind, static_cast<std::uint8_t>(dst), static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)});
        }
        for (int w : wanted) p.outputs.push_back(w >= 0 ? slotOf[static_cast<std::size_t>(w)] : -1);
        return p;
    }

private:
    struct Node {
        OpKind kind;
        int a, b;
    };
    std::vector<Node> nodes_;

    constexpr int push(OpKind kind, int a, int b) {
        nodes_.push_back(Node{kind, a, b});
        return static_cast<int>(nodes_.size()) - 1;
    }
    static constexpr std::vector<int> everyOther(const std::vector<int>& x, std::size_t first) {
        std::vector<int> out;
        for (std::size_t i = first; i < x.size(); i += 2) out.push_back(x[i]);
        return out;
    }
};

// Sorting one row segment: input (0, c) is the value at x + c. Wanted: every rank.
constexpr Builder::Program segmentProgram(int n) {
    Builder b;
    std::vector<int> in;
    for (int c = 0; c < n; ++c) in.push_back(b.load(0, c));
    return b.compile(b.sort(in));
}

// G windows stacked: input (j, k) is rank k of the segment of row j (row 0 is
// the top row of the first window). Wanted, per window g: median, minimum, maximum.
constexpr Builder::Program windowProgram(int n, int groups) {
    Builder b;
    const int rows = n + groups - 1;
    std::vector<std::vector<int>> segment(static_cast<std::size_t>(rows));
    for (int j = 0; j < rows; ++j)
        for (int k = 0; k < n; ++k) segment[static_cast<std::size_t>(j)].push_back(b.load(j, k));

    // The rows lo..hi - 1 merged into one sorted list.
    auto mergeRows = [&](auto& self, int lo, int hi) -> std::vector<int> {
        if (hi <= lo) return {};
        if (hi - lo == 1) return segment[static_cast<std::size_t>(lo)];
        const int mid = (lo + hi) / 2;
        return b.merge(self(self, lo, mid), self(self, mid, hi));
    };
    std::vector<int> wanted(static_cast<std::size_t>(3 * groups), -1);
    // Windows a..e - 1 all hold rows e - 1 .. a + n - 1 (`common`, merged).
    auto solve = [&](auto& self, int a, int e, const std::vector<int>& common) -> void {
        if (e - a == 1) {
            wanted[static_cast<std::size_t>(3 * a)] = common[common.size() / 2];
            return;
        }
        const int m = (a + e) / 2;
        self(self, a, m, b.merge(common, mergeRows(mergeRows, m - 1, e - 1)));
        self(self, m, e, b.merge(common, mergeRows(mergeRows, a + n, m + n)));
    };
    solve(solve, 0, groups, mergeRows(mergeRows, groups - 1, n));

    for (int g = 0; g < groups; ++g) {
        int lowest = segment[static_cast<std::size_t>(g)].front(),
            highest = segment[static_cast<std::size_t>(g)].back();
        for (int j = g + 1; j < g + n; ++j) {
            lowest = b.min(lowest, segment[static_cast<std::size_t>(j)].front());
            highest = b.max(highest, segment[static_cast<std::size_t>(j)].back());
        }
        wanted[static_cast<std::size_t>(3 * g + 1)] = lowest;
        wanted[static_cast<std::size_t>(3 * g + 2)] = highest;
    }
    return b.compile(wanted);
}

// A compiled program as constants, for code that unrolls it.
template <std::size_t Ops, std::size_t Outputs>
struct FixedProgram {
    std::array<Op, Ops> ops{};
    std::array<int, Outputs> outputs{};
    int slots = 0;
};

template <std::size_t Ops, std::size_t Outputs>
constexpr FixedProgram<Ops, Outputs> fix(const Builder::Program& p) {
    FixedProgram<Ops, Outputs> f;
    for (std::size_t i = 0; i < Ops; ++i) f.ops[i] = p.ops[i];
    for (std::size_t i = 0; i < Outputs; ++i) f.outputs[i] = p.outputs[i];
    f.slots = p.slots;
    return f;
}

// The operation counts are constants of their own: clang does not take the
// size of a program built inside a template argument as a constant.
template <int N>
inline constexpr std::size_t kSegmentOps = segmentProgram(N).ops.size();
template <int N, int G>
inline constexpr std::size_t kWindowOps = windowProgram(N, G).ops.size();

template <int N>
inline constexpr auto kSegment = fix<kSegmentOps<N>, static_cast<std::size_t>(N)>(segmentProgram(N));

template <int N, int G>
inline constexpr auto kWindow = fix<kWindowOps<N, G>, static_cast<std::size_t>(3 * G)>(windowProgram(N, G));

}  // namespace vesperin::median_network
