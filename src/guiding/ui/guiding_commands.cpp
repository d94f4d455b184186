#include "guiding/ui/guiding_commands.h"

#include <QCursor>
#include <QWidget>

#include "guiding/star_pick.h"

namespace vesperin::ui {

namespace {

struct Session {
    AppContext& app;
    std::shared_ptr<GuideStarState> state;
};

void installPickHandler(const std::shared_ptr<Session>& s);

void click(const std::shared_ptr<Session>& s, int x, int y) {
    Workspace& ws = s->app.workspace();
    GuideStarState& state = *s->state;
    const PickResult r = pickInMainWindow(ws, state, x, y);
    if (r.outcome == PickOutcome::Picked) {
        // The cursor follows the star through the centring passes.
        if (r.cursorDx || r.cursorDy) QCursor::setPos(QCursor::pos() + QPoint(r.cursorDx, r.cursorDy));
        state.markerDrawn = true;
        state.markerRadius = ws.settings.starMaskRadius;
        s->app.setGuideCross(true, state.guideStarX, state.guideStarY);
        s->app.window()->update();
    }
    if (r.outcome == PickOutcome::FocusSet) installPickHandler(s);  // one click only
}

// Clicks go to picking while guide-star or focus-centre picking is on.
void installPickHandler(const std::shared_ptr<Session>& s) {
    if (!s->state->pickingGuideStar && !s->state->pickingFocusCentre) {
        s->app.setPickHandler(nullptr);
        return;
    }
    std::weak_ptr<Session> weak = s;
    s->app.setPickHandler([weak](int x, int y) {
        if (auto sp = weak.lock()) click(sp, x, y);
    });
}

}  // namespace

void registerGuidingCommands(CommandMap& commands, AppContext& app) { registerGuidingCommands(commands, app, nullptr); }

std::shared_ptr<GuideStarState> registerGuidingCommands(CommandMap& c, AppContext& app,
                                                        std::shared_ptr<GuideStarState> state) {
    auto s = std::make_shared<Session>(Session{app, state ? state : std::make_shared<GuideStarState>()});
    c.set(16, [s] {
        toggleGuideStarPicking(s->app.workspace(), *s->state);
        installPickHandler(s);
    });
    c.setTicker(16, [s] { return s->state->pickingGuideStar; });
    c.set(19, [s] {
        startFocusCentrePicking(*s->state);
        installPickHandler(s);
    });
    c.set(20, [s] { defaultFocusFrameCentre(*s->state); });
    return s->state;
}

}  // namespace vesperin::ui
