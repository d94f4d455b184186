#pragma once
// "MERGE IMAGES" (resource 13): the marks of the two images and the merge
// options; modeless while merging mode is on.

#include <QDialog>
#include <functional>

#include "core/platform.h"
#include "processing/merge.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace vesperin::ui {

class TMergeDialog : public QDialog {
    Q_OBJECT
public:
    TMergeDialog(MergeState& merge, Messenger& messenger, QWidget* parent);
    // Shows the target and the marks again (after every mark).
    void repaintDialog();
    std::function<void()> onMerge;
    std::function<void()> onCancel;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MergeState& merge_;
    QRadioButton* original_;
    QRadioButton* mergeImage_;
    QLineEdit* x1_;
    QLineEdit* y1_;
    QLineEdit* x2_;
    QLineEdit* y2_;
    QCheckBox* average_;
    QCheckBox* centre_;
    bool closing_ = false;
};

}  // namespace vesperin::ui
