/*
 * Builds the LX200 move dialog at fixed pixel positions, sends user actions to
 * TelescopeControlModel, then redraws from the model with showState. Edits and radios are kept in
 * maps keyed by control id so later handlers can read their texts and set their checks; buttons,
 * frames and arrow bars are owned through their Qt parent and not stored. Handlers call the model
 * first and showState second, so the info line and the radio checks show the model's state rather
 * than what a click toggled. done stops a held move and focus before the dialog closes.
 */
#include "telescope/ui/telescope_dialog.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "processing/ui/dialog_support.h"
#include "telescope/ui/hold_arrow_bar.h"

namespace vesperin::ui {

namespace {
// Hands the model the edit's text as a std::string, unparsed.
std::string textOf(const QLineEdit* edit) { return edit->text().toStdString(); }

// An unlabelled group box used only as a drawn frame; its parent owns it, so no pointer is kept.
void frame(QWidget* parent, QRect geometry) {
    auto* box = new QGroupBox(parent);
    box->setGeometry(geometry);
    box->lower();  // behind the controls drawn over it
}
}  // namespace

TMTDialog::TMTDialog(TelescopeControlModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName("TMTDialog");
    setWindowTitle(kTelescopeDialogCaption);
    // The fixed size fits the hard-coded geometry of the build steps; changing one means changing
    // the other.
    setFixedSize(500, 372);
    buildLibraryControls();
    buildCoordinateControls();
    buildMoveControls();
    buildFocusControls();
    buildClosingButtons();
    // Sets the info line and radio checks from the model before the first show, since the radios
    // start unchecked.
    showState();
}

QLineEdit* TMTDialog::edit(int id, QRect geometry) {
    // Each edit made here starts at "0"; the info line is made separately with empty text.
    QLineEdit* e = makeEdit(this, id, "0", geometry);
    // Stored by id so goToObject, goToCoordinates and showState can find it; a repeated id would
    // replace the earlier entry.
    edits_[id] = e;
    return e;
}

void TMTDialog::radio(int id, const char* caption, QRect geometry) {
    QRadioButton* r = makeRadio(this, id, caption, geometry);
    radios_[id] = r;
    // The click only tells the model; showState then sets every radio's check from the model, so
    // the screen shows the model's choice.
    connect(r, &QRadioButton::clicked, this, [this, id] {
        model_.selectRadio(id);
        showState();
    });
}

void TMTDialog::arrowBar(int id, Qt::Orientation orientation, QRect geometry, const char* backTip,
                         const char* forwardTip) {
    // The bar's parent owns it; each press, and the End sent on release, hide or deactivation,
    // reaches model_.arrow with this bar's id.
    auto* bar = new HoldArrowBar(this, id, orientation, geometry, [this, id](ArrowEvent event) {
        model_.arrow(id, event);
        showState();
    });
    // One tooltip covers both arrows, e.g. "West / East".
    bar->setToolTip(QString("%1 / %2").arg(backTip, forwardTip));
}

void TMTDialog::buildLibraryControls() {
    frame(this, QRect(6, 4, 488, 112));
    makeStatic(this, "Messier Object", QRect(16, 16, 100, 20));
    edit(scopeid::kMessier, QRect(118, 14, 60, 24));
    makeStatic(this, "CNGC Object", QRect(196, 16, 90, 20));
    edit(scopeid::kCngc, QRect(288, 14, 60, 24));
    connect(makeButton(this, scopeid::kGoToObject, "GoTo Object", QRect(366, 12, 116, 28)), &QPushButton::clicked, this,
            &TMTDialog::goToObject);
    for (std::size_t i = 0; i < kPlanetButtons.size(); ++i) {
        const PlanetButton& p = kPlanetButtons[i];
        // Four buttons to a row: button i sits in column i % 4 and row i / 4, so i = 5 gives x =
        // 16 + 118 = 134 and y = 48 + 32 = 80.
        const QRect where(16 + static_cast<int>(i % 4) * 118, 48 + static_cast<int>(i / 4) * 32, 110, 28);
        // The planet id is captured by value, so each button keeps its own id after the loop ends.
        connect(makeButton(this, p.controlId, p.caption, where), &QPushButton::clicked, this, [this, id = p.controlId] {
            model_.goToPlanet(id);
            showState();
        });
    }
}

void TMTDialog::buildCoordinateControls() {
    frame(this, QRect(6, 120, 488, 82));
    makeStatic(this, "R.A.", QRect(16, 134, 34, 20));
    edit(scopeid::kRaHours, QRect(52, 132, 38, 24));
    makeStatic(this, "hrs", QRect(94, 134, 26, 20));
    edit(scopeid::kRaMinutes, QRect(122, 132, 38, 24));
    makeStatic(this, "mins", QRect(164, 134, 34, 20));
    makeStatic(this, "Dec.", QRect(212, 134, 34, 20));
    edit(scopeid::kDecDegrees, QRect(248, 132, 42, 24));
    makeStatic(this, "Deg", QRect(294, 134, 28, 20));
    edit(scopeid::kDecMinutes, QRect(324, 132, 38, 24));
    makeStatic(this, "mins", QRect(366, 134, 34, 20));
    connect(makeButton(this, scopeid::kGoToCoordinates, "Go To ", QRect(406, 130, 76, 28)), &QPushButton::clicked, this,
            &TMTDialog::goToCoordinates);
    makeStatic(this, "Info from Scope", QRect(16, 168, 104, 20));
    // showState writes this entry on every redraw, so it has to be in edits_ before the
    // constructor's first showState call.
    QLineEdit* info = makeEdit(this, scopeid::kInfoFromScope, "", QRect(122, 166, 360, 24));
    info->setReadOnly(true);
    edits_[scopeid::kInfoFromScope] = info;
}

void TMTDialog::buildMoveControls() {
    frame(this, QRect(6, 206, 300, 120));
    // West and east on the left and right arrows, north and south on the up and down arrows.
    arrowBar(scopeid::kEastWestBar, Qt::Horizontal, QRect(20, 257, 130, 18), "West", "East");
    arrowBar(scopeid::kNorthSouthBar, Qt::Vertical, QRect(160, 220, 18, 92), "North", "South");
    // Slew, Find, Centre and Guide are checked from the model's checkedRateRadio, the two focus
    // radios from checkedFocusRadio.
    radio(scopeid::kSlew, "Slew", QRect(200, 216, 96, 22));
    radio(scopeid::kFind, "Find", QRect(200, 242, 96, 22));
    radio(scopeid::kCentre, "Centre", QRect(200, 268, 96, 22));
    radio(scopeid::kGuide, "Guide", QRect(200, 294, 96, 22));
}

void TMTDialog::buildFocusControls() {
    frame(this, QRect(312, 206, 182, 120));
    makeStatic(this, "focus", QRect(324, 214, 50, 20));
    arrowBar(scopeid::kFocusBar, Qt::Vertical, QRect(336, 238, 18, 76), "In", "Out");
    radio(scopeid::kFocusFast, "fast", QRect(380, 248, 100, 22));
    radio(scopeid::kFocusSlow, "slow", QRect(380, 278, 100, 22));
}

void TMTDialog::buildClosingButtons() {
    connect(makeButton(this, scopeid::kHelp, "Help", QRect(300, 336, 86, 28)), &QPushButton::clicked, this,
            [this] { model_.showHelp(); });
    connect(makeButton(this, scopeid::kFinished, "Finished", QRect(396, 336, 98, 28)), &QPushButton::clicked, this,
            &QDialog::accept);
}

void TMTDialog::goToObject() {
    model_.goToObject(textOf(edits_[scopeid::kMessier]), textOf(edits_[scopeid::kCngc]));
    showState();
}

void TMTDialog::goToCoordinates() {
    // The four fields go to the model as raw text in the order R.A. hours, R.A. minutes, Dec.
    // degrees, Dec. minutes.
    model_.goToCoordinates({textOf(edits_[scopeid::kRaHours]), textOf(edits_[scopeid::kRaMinutes]),
                            textOf(edits_[scopeid::kDecDegrees]), textOf(edits_[scopeid::kDecMinutes])});
    showState();
}

void TMTDialog::showState() {
    edits_[scopeid::kInfoFromScope]->setText(QString::fromStdString(model_.infoText()));
    const int rate = model_.checkedRateRadio(), focus = model_.checkedFocusRadio();
    // A radio stays checked only if its id equals the rate or the focus choice; an id matching no
    // radio leaves that group clear.
    for (auto& [id, r] : radios_) r->setChecked(id == rate || id == focus);
}

void TMTDialog::done(int result) {
    // Stops the model's move and focus before QDialog::done hides the dialog; a move's End is sent
    // under the East/West bar's id whichever move bar was held.
    if (model_.moving()) model_.arrow(scopeid::kEastWestBar, ArrowEvent::End);
    if (model_.focusMoving()) model_.arrow(scopeid::kFocusBar, ArrowEvent::End);
    QDialog::done(result);
}

}  // namespace vesperin::ui
