#pragma once
// TZBDialog, "Vesperin Control Interface": the modal camera control dialog of
// the camera interface command. Its controls carry their ids (object name
// "id<N>"); the rules behind them are CameraDialogModel's.

#include <QDialog>
#include <QImage>
#include <map>
#include <memory>

#include "camera/camera_dialog_model.h"
#include "camera/ui/dialog_exposures.h"
#include "camera/ui/guiding_half.h"
#include "ui/app_context.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace vesperin::ui {

class TZBDialog : public QDialog, private DialogExposureView {
    Q_OBJECT
public:
    TZBDialog(AppContext& app, QWidget* parent);

    // How the dialog was left (Stay while it is open or after Cancel).
    DialogExit exitChoice() const { return exit_; }
    CameraDialogModel& model() { return model_; }
    GuidingHalf& guiding() { return *guiding_; }
    // The preview as last loaded from the preview bitmap (null before any).
    const QImage& preview() const { return preview_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void reject() override;

private:
    void buildExposureControls();
    void buildPreviewReadouts();
    void buildAcquisitionControls();
    void buildFileReadouts();
    void buildGuidingControls();
    void buildClosingButtons();
    QLabel* number(int id, QRect geometry);
    QScrollBar* arrows(int id, QRect geometry, Qt::Orientation orientation, std::function<int(DialogScroll)> rule);

    // After every control action: the typed value is considered, then every
    // control shows the state again.
    void controlAction();
    void showState();
    void leave(DialogExit exit);
    void exposeOnce(DialogExposureKind kind);
    void startPreview();
    void pick(int x, int y);
    void loadPreview();

    // DialogExposureView
    void setBusy(bool busy) override { app_.setBusy(busy); }
    void updateDisplay() override;
    void redraw() override;

    AppContext& app_;
    Workspace& ws_;
    CameraDialogModel model_;
    DialogExit exit_ = DialogExit::Stay;
    bool exposing_ = false;  // a dialog exposure or the preview loop is running
    QImage preview_;
    std::map<int, QAbstractButton*> buttons_;  // radio buttons and check boxes by id
    std::map<int, QLabel*> numbers_;
    QLineEdit* exposureEdit_ = nullptr;
    QScrollBar* exposureArrows_ = nullptr;
    QScrollBar* stretchBar_ = nullptr;
    std::unique_ptr<GuidingHalf> guiding_;
};

}  // namespace vesperin::ui
