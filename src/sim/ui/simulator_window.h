#pragma once
// "Simulator": a modeless window that steers the simulated world while the
// program runs. Each change goes to the simulated box at once and takes
// effect on the next frame.

#include <QDialog>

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
    void changed();
    void showWorld();

    sim::SimulatedBox& box_;
    bool showing_ = false;
};

// With the simulated box installed, the frame gets a "Simulator" menu whose
// item opens the window (one at a time).
void addSimulatorMenu(QMainWindow& frame, sim::SimulatedBox& box);

}  // namespace vesperin::ui
