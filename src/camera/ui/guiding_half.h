#pragma once
// The guiding half of the camera control dialog, bound to its rules
// (CameraGuidingModel): training with the main camera, the Default and
// Latest tables, the AO group, the swaps, the guiding options and the arming
// of guiding for the next exposure. While a training runs, the dialog is its
// view: the caption shows each step.

#include <QDialog>
#include <functional>

#include "guiding/camera_guiding_model.h"
#include "guiding/guide_runs.h"
#include "ui/app_context.h"

namespace vesperin::ui {

class GuidingHalf : public GuideView {
public:
    // `busy` says whether the dialog is exposing (nothing else may run then);
    // `refresh` is the dialog's refresh after a control action.
    GuidingHalf(QDialog* dialog, AppContext& app, std::function<bool()> busy, std::function<void()> refresh);

    // Writes every control of the half from the state.
    void show();
    // "Start Guiding": false when guiding is refused (the refusal was shown).
    bool requestGuiding();
    CameraGuidingModel& model() { return model_; }

    // GuideView, while a training runs.
    void setCaption(const std::string& caption) override;
    void trainingStepDone() override;
    void frameTaken() override;

private:
    template <typename T>
    T* control(int id) const;
    void onClick(int id, std::function<void()> action);
    void train(bool ao);

    QDialog* dialog_;
    Workspace& ws_;
    CameraGuidingModel model_;
    std::function<bool()> busy_;
    std::function<void()> refresh_;
};

}  // namespace vesperin::ui
