#pragma once
// "Histogram of Current Image" (resource 5): the histogram window, modeless.

#include <QDialog>

#include "workspace/workspace.h"
#include "processing/histogram.h"

namespace vesperin::ui {

class THistDialog : public QDialog {
    Q_OBJECT
public:
    THistDialog(Workspace& ws, QWidget* parent);
    QString listText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Workspace& ws_;
};

}  // namespace vesperin::ui
