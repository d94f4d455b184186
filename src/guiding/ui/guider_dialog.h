#pragma once
// TGZBDialog, "Auto Guider Camera Control": the modal dialog of the guider
// camera. Its controls carry their ids (object name "id<N>"); the rules
// behind them are GuiderDialogModel's. It is the view of its own exposures
// and of the trainings it starts: the caption shows the training's step.

#include <QDialog>
#include <QImage>
#include <map>

#include "guiding/guide_runs.h"
#include "guiding/guider_dialog_model.h"
#include "guiding/guider_preview.h"
#include "ui/app_context.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace vesperin::ui {

class TGZBDialog : public QDialog, private GuiderFrameView, private GuideView {
    Q_OBJECT
public:
    TGZBDialog(AppContext& app, QWidget* parent);

    GuiderDialogModel& model() { return model_; }
    // The guider image as last loaded from the guider bitmap (null when there is none).
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void reject() override;

private:
    void buildExposureControls();
    void buildImageControls();
    void buildTelescopeControls();
    void buildTrainingGroup();
    void buildAoGroup();
    void buildClosingButtons();
    QLabel* field(int id, QRect geometry);
    QPushButton* button(int id, const char* caption, QRect geometry, std::function<void()> action);
    QAbstractButton* check(int id, const char* caption, QRect geometry);
    QScrollBar* bar(int id, QRect geometry, std::function<int(DialogScroll)> rule);

    // Every control shows the model's state again; the edit fields only when asked.
    void showState();
    void showEditedValues();
    void loadImage();
    void startPreview();
    void takeDark();
    void train(bool ao);
    void leave(GuiderExit exit);
    void pickAt(QPoint at, bool rightButton);
    void reshow();  // the guider bitmap rewritten from the current image, after a display option changed

    // GuiderFrameView
    void setBusy(bool busy) override { app_.setBusy(busy); }
    void frameShown() override;
    // GuideView: a training's caption, its steps and frames.
    void setCaption(const std::string& caption) override;
    void trainingStepDone() override;
    void frameTaken() override { frameShown(); }

    AppContext& app_;
    Workspace& ws_;
    GuiderDialogModel model_;
    bool busy_ = false;  // the preview loop, a dark frame or a training runs
    QImage image_;
    std::map<int, QAbstractButton*> checks_;  // check boxes and radio buttons by id
    std::map<int, QLabel*> fields_;
    std::map<int, QLineEdit*> edits_;
    std::map<int, QPushButton*> buttons_;
    QScrollBar* countBar_ = nullptr;
    QScrollBar* contrastBar_ = nullptr;
    QLabel* usingText_ = nullptr;
    QLabel* trainingStep_ = nullptr;
};

}  // namespace vesperin::ui
