#pragma once
// The small modeless window that names the file while Quick Save as FITS runs.

#include <QDialog>

class QLabel;

namespace vesperin::ui {

class QuickSaveWindow : public QDialog {
    Q_OBJECT
public:
    QuickSaveWindow(const QString& text, QWidget* parent = nullptr);
    QString text() const;

private:
    QLabel* label_;
};

}  // namespace vesperin::ui
