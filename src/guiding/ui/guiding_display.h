#pragma once
// The two small windows that show guiding while it runs: "AutoGuider Camera
// Guiding" (guider guiding) and "Guiding Info" (main-camera guiding and
// self-guiding). Each is the view of a guide run: it repaints after every
// frame and pass, shows the caption the run sets, and its "Stop Guiding"
// button ends the run. Besides the star cross, the fields and the
// "Guidestar Movement" plot, both show the running RMS in RA, Dec and total
// (last 50 passes and the whole run), the peak error, and a scrolling graph
// of dx and dy against time.
#include <QDialog>

class QPainter;

#include "guiding/guide_runs.h"
#include "ui/app_context.h"

namespace vesperin::ui {

enum class GuidingDisplayKind { Guider, MainCamera };

class GuidingDisplay : public QDialog, public GuideView {
public:
    GuidingDisplay(GuidingDisplayKind kind, AppContext& app, QWidget* parent);
    ~GuidingDisplay() override;

    // GuideView
    void setCaption(const std::string& caption) override;
    void frameTaken() override;
    void passDone(const GuidePassReport& report) override;
    void openGuidingInfo() override;
    void closeGuidingInfo() override;
    bool stopRequested() override;

private:
    // "Stop Guiding" (or closing the window): the run ends at its next check.
    void stop();
    void redraw();
    void showFigures();
    void paint(QPainter& p);
    void paintGraph(QPainter& p);

    struct Impl;
    Impl* impl_;
};

}  // namespace vesperin::ui
