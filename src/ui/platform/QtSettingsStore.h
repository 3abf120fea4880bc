#pragma once
// The settings store on QSettings: organisation "Kovantis", application "Rolvenda", group "4.0"
// with the child groups "Tools" and "Bars" (the registry on Windows, the per-user configuration
// file elsewhere). Nothing else of the program touches QSettings.
#include <QByteArray>
#include <QSettings>
#include <memory>

#include "core/platform/SettingsStore.h"

namespace kv {

class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore();
    ~QtSettingsStore() override;

    bool Open() override;
    std::optional<std::string> ReadString(std::string_view name) override;
    std::optional<int> ReadInteger(std::string_view name) override;
    bool WriteString(std::string_view name, std::string_view value) override;
    bool WriteInteger(std::string_view name, int value) override;
    std::vector<std::pair<std::string, std::string>> ReadGroupValues(std::string_view group) override;
    bool Flush() override;

    // The main window's toolbar layout ("Bars"), in the form QMainWindow::saveState gives it.
    QByteArray ReadToolbarLayout();
    bool WriteToolbarLayout(const QByteArray& state);

private:
    QString Key(std::string_view name) const;

    std::unique_ptr<QSettings> settings_;
};

} // namespace kv
