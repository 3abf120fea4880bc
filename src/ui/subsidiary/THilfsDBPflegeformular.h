#pragma once
// The maintenance dialog of the subsidiary data: a chooser over the address lists and lookup
// lists, the entries of the chosen list with new, change and delete, and a file menu for backups
// and the import of old data files. It works on copies that replace the program's lists only
// when the caller takes them after OK.
#include <QDialog>
#include <memory>

#include "core/subsidiary/LookupMaintenance.h"

class QAction;
class QComboBox;
class QListWidget;

namespace kv {

class FileChooser;
class Prompter;
class Shell;

class THilfsDBPflegeformular : public QDialog {
    Q_OBJECT
public:
    THilfsDBPflegeformular(const TAddressLists& addresses, const THilfsDBLists& lookups, Prompter& prompter,
                           Shell& shell, FileChooser& chooser, const std::filesystem::path& programFolder,
                           QWidget* parent = nullptr);
    ~THilfsDBPflegeformular() override;

    // The copies as edited (after OK the caller hands them back).
    LookupMaintenance& Data() { return data_; }
    void HandBack(TAddressLists& addresses, THilfsDBLists& lookups) const {
        data_.HandBack(addresses, lookups);
    }

    // Narrows the chooser to the address lists (manufacturers, dealers): the address book.
    void ShowAddressesOnly();

    // The menu commands, also for tests.
    void SaveBackupClick();
    void LoadBackupClick();
    void ImportOldClick();

private:
    void FillChooser(int select);
    void ShowEntries(int select);
    void NewClick();
    void ChangeClick();
    void DeleteClick();
    void HelpClick();
    int Chosen() const;

    LookupMaintenance data_;
    Prompter& prompter_;
    Shell& shell_;
    FileChooser& chooser_;
    std::filesystem::path programFolder_;
    QComboBox* auswahl_ = nullptr;
    QListWidget* daten_ = nullptr;
    QAction* askBeforeDelete_ = nullptr;
    bool addressesOnly_ = false;
};

} // namespace kv
