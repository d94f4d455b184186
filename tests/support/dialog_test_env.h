#pragma once
// A workspace of its own for a dialog test, on a virtual clock, whose event
// pump is the scripted user: each check of a loop for a press runs `onCheck`
// with the number of checks so far, so a test can press "Stop" in the loop.
#include <QCoreApplication>
#include <functional>

#include "core/paths.h"
#include "support/test_platform.h"
#include "workspace/workspace.h"

namespace vesperin::testing {

class ScriptedPump : public EventPump {
public:
    void processPending() override { QCoreApplication::processEvents(); }
    bool abortRequested() override {
        processPending();
        ++checks;
        if (onCheck) onCheck(checks);
        return false;
    }
    std::function<void(int)> onCheck;
    int checks = 0;
};

struct DialogEnv {
    TempDir root;
    RootPaths paths{root.path()};
    VirtualClock clock;
    ScriptedPump events;
    CountingBeeper beeper;
    RecordingMessenger messenger;
    Workspace ws{Platform{clock, events, beeper, messenger, paths}};
};

}  // namespace vesperin::testing
