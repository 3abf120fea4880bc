#pragma once
// The dialog of the maintenance view: how many days back, and whether the all-articles view
// shows only vehicles. It keeps its choices in the settings ("Intervall", "ChkFzg") on OK.
#include <cstdint>
#include <optional>

namespace kv {

struct MaintenanceChoice {
    int64_t days = 180;        // absolute value, as MaintenanceDays reads it
    bool onlyVehicles = false; // "NurFahrzeuge"
};

class MaintenanceDialog {
public:
    virtual ~MaintenanceDialog() = default;
    virtual std::optional<MaintenanceChoice> Run() = 0; // nothing when cancelled
};

} // namespace kv
