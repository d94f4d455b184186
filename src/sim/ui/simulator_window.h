#pragma once
// "Simulator": a modeless window that steers the simulated world while the
// program runs. Each change goes to the simulated box at once and takes
// effect on the next frame.

#include <QDialog>
#include <cstddef>

class QMainWindow;

namespace vesperin::sim {
class SimulatedBox;
}

namespace vesperin::ui {

class TSimulatorWindow : public QDialog {
    Q_OBJECT
public:
    TSimulatorWindow(sim::SimulatedBox& box, QWidget* parent);

private:
    // One control changed: only its own member of the world is written, so
    // that what a control rounds to its decimals never reaches the others.
    void numberChanged(std::size_t index, double value);
    void changed();
    void showWorld();

    sim::SimulatedBox& box_;
    bool showing_ = false;
};

// With the simulated box installed, the frame gets a "Simulator" menu whose
// item opens the window (one at a time).
void addSimulatorMenu(QMainWindow& frame, sim::SimulatedBox& box);

}  // namespace vesperin::ui
