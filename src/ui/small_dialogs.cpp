/*
 * Builds two fixed dialogs: a delete confirmation that shows one file name, and the About box.
 * Both use a QDialogButtonBox whose signals go straight to accept and reject, so callers read the
 * choice from the result of exec.
 */
#include "ui/small_dialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesperin::ui {

TDeleteDialog::TDeleteDialog(const QString& fileName, QWidget* parent) : QDialog(parent) {
    setObjectName("TDeleteDialog");
    setWindowTitle("Delete Selected File");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Delete the following File?", this));
    auto* name = new QLabel(fileName, this);
    name->setObjectName("fileName");
    // The name can be selected and copied with the mouse but not edited.
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK and Cancel are named id1 and id2, so tests find them in the same id<N> form other dialogs
    // use.
    buttons->button(QDialogButtonBox::Ok)->setObjectName("id1");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("id2");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutDialog");
    setWindowTitle("Help About ZAVUZOZUD");
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel("<b>VESPERIN_C Colour Camera Software</b>", this);
    layout->addWidget(title);
    layout->addWidget(new QLabel("Control and image processing for the KV colour CCD camera,\n"
                                 "its guider camera and the ZEBIO interface box.", this));
    layout->addWidget(new QLabel("Version   -   1.2", this));
    layout->addWidget(new QLabel("December 2026", this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The single OK button is id1, like OK in the delete dialog.
    buttons->button(QDialogButtonBox::Ok)->setObjectName("id1");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

}  // namespace vesperin::ui
