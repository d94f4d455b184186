#pragma once
// TCBDialog, "Move Telescope": Telescope Control when the mount is driven
// through the box's guide port. Two pairs of arrows close a guide relay while
// held, along the telescope direction map; "Finished" closes it.

#include <QDialog>

#include "telescope/telescope_control_model.h"

namespace vesperin::ui {

class TCBDialog : public QDialog {
    Q_OBJECT
public:
    TCBDialog(TelescopeControlModel& model, QWidget* parent);

    // Closing while an arrow is held opens the relays first.
    void done(int result) override;

private:
    TelescopeControlModel& model_;
};

}  // namespace vesperin::ui
