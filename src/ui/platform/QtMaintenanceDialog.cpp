/*
 * Shows TWartungForm for today's day number, floored from the clock so the time of day is dropped,
 * and returns its days and vehicles-only choice, or nothing if the dialog is not accepted.
 */
#include "ui/platform/QtMaintenanceDialog.h"

#include <cmath>

#include "ui/mainwindow/TWartungForm.h"

namespace kv {

std::optional<MaintenanceChoice> QtMaintenanceDialog::Run() {
    TWartungForm form(settings_, std::floor(clock_.Now()), locale_, parent_);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return MaintenanceChoice{form.Days(), form.OnlyVehicles()};
}

} // namespace kv
