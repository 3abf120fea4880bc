/*
 * Puts the maintenance choice to the user through a dialog parented to a given widget.
 */
#pragma once
// The MaintenanceDialog port with the dialog TWartungForm.
#include "core/platform/Clock.h"
#include "core/platform/MaintenanceDialog.h"
#include "core/settings/Settings.h"
#include "core/text/LocaleFormats.h"

class QWidget;

namespace kv {

class QtMaintenanceDialog : public MaintenanceDialog {
public:
    QtMaintenanceDialog(Settings& settings, Clock& clock, const LocaleFormats& locale, QWidget* parent)
        : settings_(settings), clock_(clock), locale_(locale), parent_(parent) {}
    std::optional<MaintenanceChoice> Run() override;

private:
    // Settings, clock and formats are held by reference and must outlive this object.
    Settings& settings_;
    Clock& clock_;
    const LocaleFormats& locale_;
    QWidget* parent_;
};

} // namespace kv
