#include "files/ui/quick_save_window.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vesperin::ui {

// A modeless dialog holding one label with the given text, which text() reads back; its object
// name lets the window be found by name.
QuickSaveWindow::QuickSaveWindow(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName("quickSaveWindow");
    setWindowTitle("Quick Save as FITS");
    setModal(false);
    label_ = new QLabel(text, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
}

QString QuickSaveWindow::text() const { return label_->text(); }

}  // namespace vesperin::ui
