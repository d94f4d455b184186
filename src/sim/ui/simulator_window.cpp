/*
 * Builds a modeless dialog that edits the simulated box's world while the program runs, and adds
 * the frame menu item that opens it. The constructor makes one double spin box for each entry of
 * sim::worldNumbers(), plus a seed box and two check boxes. It later finds them only by object
 * name. showWorld copies the box's world into the controls under the showing_ flag. Any other edit
 * reads the current world, replaces the edited fields and writes it back with setWorld.
 */
#include "sim/ui/simulator_window.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "sim/simulated_box.h"

namespace vesperin::ui {

namespace {

// Object names the tests find the controls by: the member's position in the table.
QString numberName(std::size_t i) { return QStringLiteral("world%1").arg(i); }

}  // namespace

TSimulatorWindow::TSimulatorWindow(sim::SimulatedBox& box, QWidget* parent) : QDialog(parent), box_(box) {
    setObjectName("Simulator");
    setWindowTitle("Simulator");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto& numbers = sim::worldNumbers();
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const sim::WorldNumber& n = numbers[i];
        auto* spin = new QDoubleSpinBox(this);
        spin->setObjectName(numberName(i));
        spin->setRange(n.minimum, n.maximum);
        spin->setSingleStep(n.step);
        spin->setDecimals(n.decimals);
        // Connected only after range, step and decimals are set, so configuring the control cannot
        // write a clamped value into the world. i is captured by value, so each control reports
        // its own table index.
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, i](double v) { numberChanged(i, v); });
        form->addRow(n.caption, spin);
    }
    auto* seed = new QSpinBox(this);
    seed->setObjectName("starSeed");
    seed->setRange(0, 2147483647);  // every seed the command line takes
    // The range is set before the connection here too. The seed box and both check boxes share
    // changed(), which rewrites all three fields together.
    connect(seed, &QSpinBox::valueChanged, this, &TSimulatorWindow::changed);
    form->addRow("Star field (seed)", seed);
    auto* clouds = new QCheckBox("Clouds passing", this);
    clouds->setObjectName("cloudsPassing");
    connect(clouds, &QCheckBox::toggled, this, &TSimulatorWindow::changed);
    auto* covered = new QCheckBox("Telescope covered", this);
    covered->setObjectName("covered");
    connect(covered, &QCheckBox::toggled, this, &TSimulatorWindow::changed);
    form->addRow(clouds);
    form->addRow(covered);
    layout->addLayout(form);
    auto* note = new QLabel(
        "Changes take effect on the next frame.\nPixels are the main camera's. The camera angle is that of RA on "
        "the main camera,\nfrom +x toward +y (clockwise on the screen); the guider keeps its offset to it.",
        this);
    layout->addWidget(note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* reset = buttons->addButton("Defaults", QDialogButtonBox::ResetRole);
    reset->setObjectName("defaults");
    // Restores the world of a default SimulatorConfig, then refreshes every control from the box.
    // showWorld's guard keeps those refreshes from being written back.
    connect(reset, &QPushButton::clicked, this, [this] {
        box_.setWorld(sim::worldOf(sim::SimulatorConfig{}));
        showWorld();
    });
    // The Close button has the reject role, so clicking it ends up here.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    showWorld();
}

void TSimulatorWindow::showWorld() {
    // setValue and setChecked emit the change signals when the value differs. With showing_ set,
    // numberChanged and changed return at once, so displaying the world never writes it back.
    showing_ = true;
    const sim::SimulatorWorld w = box_.world();
    const auto& numbers = sim::worldNumbers();
    for (std::size_t i = 0; i < numbers.size(); ++i)
        findChild<QDoubleSpinBox*>(numberName(i))->setValue(w.*numbers[i].member);
    findChild<QSpinBox*>("starSeed")->setValue(static_cast<int>(w.starSeed));
    findChild<QCheckBox*>("cloudsPassing")->setChecked(w.cloudsPassing);
    findChild<QCheckBox*>("covered")->setChecked(w.covered);
    showing_ = false;
}

void TSimulatorWindow::numberChanged(std::size_t index, double value) {
    if (showing_) return;
    sim::SimulatorWorld w = box_.world();
    w.*sim::worldNumbers()[index].member = value;
    box_.setWorld(w);
}

void TSimulatorWindow::changed() {
    if (showing_) return;
    sim::SimulatorWorld w = box_.world();
    // The seed box's range keeps its value non-negative, so the cast to an unsigned 64-bit seed
    // keeps the number.
    w.starSeed = static_cast<std::uint64_t>(findChild<QSpinBox*>("starSeed")->value());
    w.cloudsPassing = findChild<QCheckBox*>("cloudsPassing")->isChecked();
    w.covered = findChild<QCheckBox*>("covered")->isChecked();
    box_.setWorld(w);
}

void addSimulatorMenu(QMainWindow& frame, sim::SimulatedBox& box) {
    QMenu* menu = frame.menuBar()->addMenu("S&imulator");
    menu->setObjectName("simulatorMenu");
    QAction* open = menu->addAction("Simulated &World...");
    open->setObjectName("simulatorWindow");
    // The QPointer sits in shared storage captured by the lambda, so it persists between triggers.
    // It turns null once the window, deleted on close, is destroyed, and the next trigger builds a
    // new one. box is captured by reference and must outlive the frame's menu.
    auto window = std::make_shared<QPointer<TSimulatorWindow>>();
    QObject::connect(open, &QAction::triggered, &frame, [&frame, &box, window] {
        if (!*window) {
            *window = new TSimulatorWindow(box, &frame);
            (*window)->setAttribute(Qt::WA_DeleteOnClose);
        }
        (*window)->show();
        (*window)->raise();
        (*window)->activateWindow();
    });
}

}  // namespace vesperin::ui
