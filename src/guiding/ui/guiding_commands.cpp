/*
 * Wires main-window guide-star and focus-centre picking to three commands. Each command changes
 * the picking flags in the workspace's guideStar state, then installPickHandler looks at those
 * flags and either routes main-window clicks to click or removes the handler. click passes each
 * click to pickInMainWindow; on Picked it moves the cursor with the star, records the marker and
 * sets the guide cross, and on FocusSet it checks the flags again.
 */
#include "guiding/ui/guiding_commands.h"

#include <QCursor>
#include <QWidget>

#include "guiding/star_pick.h"
#include "ui/command_ids.h"

namespace vesperin::ui {

namespace {

// Declared ahead because click and installPickHandler call each other.
void installPickHandler(AppContext& app);

void click(AppContext& app, int x, int y) {
    Workspace& ws = app.workspace();
    GuideStarState& state = ws.guideStar;
    const PickResult r = pickInMainWindow(ws, state, ws.camera.state, x, y);
    if (r.outcome == PickOutcome::Picked) {
        // The cursor follows the star through the centring passes.
        if (r.cursorDx || r.cursorDy) QCursor::setPos(QCursor::pos() + QPoint(r.cursorDx, r.cursorDy));
        state.markerDrawn = true;
        // The marker's radius is the star mask radius as it is at the moment of the pick.
        state.markerRadius = ws.settings.starMaskRadius;
        app.setGuideCross(true, state.guideStarX, state.guideStarY);
        app.window()->update();
    }
    if (r.outcome == PickOutcome::FocusSet) installPickHandler(app);  // one click only
}

// Clicks go to star picking while guide-star or focus-centre picking is on.
void installPickHandler(AppContext& app) {
    const GuideStarState& state = app.workspace().guideStar;
    // With neither flag set, the handler is cleared, so later clicks no longer reach picking.
    if (!state.pickingGuideStar && !state.pickingFocusCentre) {
        app.setPickHandler(PickMode::Star, nullptr);
        return;
    }
    // The handler captures app by reference, so the AppContext must outlive it.
    app.setPickHandler(PickMode::Star, [&app](int x, int y) { click(app, x, y); });
}

}  // namespace

void registerGuidingCommands(CommandMap& c, AppContext& app) {
    c.set(cmd::kPickGuideStar, [&app] {
        // The state that toggle returns is not used here: the ticker reads the flag itself.
        toggleGuideStarPicking(app.workspace(), app.workspace().guideStar);
        installPickHandler(app);
    });
    // The ticker shows the command as checked while guide-star picking is on.
    c.setTicker(cmd::kPickGuideStar, [&app] { return app.workspace().guideStar.pickingGuideStar; });
    c.set(cmd::kFocusFrameCentre, [&app] {
        startFocusCentrePicking(app.workspace().guideStar);
        installPickHandler(app);
    });
    c.set(cmd::kDefaultFocusFrameCentre, [&app] { defaultFocusFrameCentre(app.workspace().camera.state); });
}

}  // namespace vesperin::ui
