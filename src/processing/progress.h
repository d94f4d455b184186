#pragma once
// Progress and cancel of the long passes, as an interface: the Qt "Filter
// Progress" dialog, a console bar for the command-line tool, or nothing.

#include <string>

namespace vesperin {

class Progress {
public:
    virtual ~Progress() = default;
    // The progress window opens with its title ("CONTRAST STRETCH", ...).
    virtual void begin(const std::string& title) { (void)title; }
    // The bar moves to `done` of `total` (the passes count 0..256).
    virtual void step(int done, int total) { (void)done, (void)total; }
    // The pass is over; the window closes.
    virtual void end() {}
    // Asked between blocks: true stops the pass and puts the image back as it was.
    virtual bool cancelRequested() { return false; }
};

// Shows nothing and never cancels.
class NoProgress : public Progress {};

// Whether a pass ran to its end.
enum class PassResult { Done, Cancelled };

}  // namespace vesperin
