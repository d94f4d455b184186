#pragma once
// The main window's own small dialogs: "Delete Selected File" and About.

#include <QDialog>
#include <QString>

namespace vesperin::ui {

// TDeleteDialog: "Delete the following File?" with the file's name; OK deletes.
class TDeleteDialog : public QDialog {
    Q_OBJECT
public:
    TDeleteDialog(const QString& fileName, QWidget* parent);
};

// The "Help About ZAVUZOZUD" box.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent);
};

}  // namespace vesperin::ui
