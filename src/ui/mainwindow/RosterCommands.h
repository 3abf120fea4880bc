#pragma once
// The main window's bridge to layout-control programs: the locomotives of the view exported for
// JMRI or Rocrail, and locomotives imported from either after a preview of what would change.
#include <QDialog>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/document/Document.h"
#include "core/platform/FileChooser.h"
#include "core/platform/Prompter.h"
#include "core/roster/RosterImport.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace kv {

struct RosterHost {
    std::function<std::vector<const TDaten*>()> viewArticles;   // the current view's rows
    std::function<int32_t()> currentCategory;                   // the category shown (0: none)
    std::function<void(std::span<const ArticleView>)> imported; // rebuild, select
    std::function<std::function<void()>()> sortSpin;            // the sort's onKey (may be empty)
    // The save dialog names roster.xml or locos.xml in the folder to export into; the open dialog
    // the file to import.
    FileChooser* chooser = nullptr;
};

class RosterCommands {
public:
    RosterCommands(Document& doc, Prompter& prompter, QWidget* parent, RosterHost host);

    void Export(RosterFormat format);
    void Import();

private:
    Document& doc_;
    Prompter& prompt_;
    QWidget* parent_;
    RosterHost host_;
};

// The import preview: one row per entry (status, id, maker, railway, running number, address,
// reason), the category for new articles, "Import" and "Cancel".
class RosterImportPreview : public QDialog {
    Q_OBJECT
public:
    RosterImportPreview(const RosterImportPlan& plan, const Collection& c, int32_t preset, QWidget* parent);
    int32_t Category() const;

private:
    QTableWidget* table_;
    QComboBox* category_;
    std::vector<int32_t> numbers_;
};

} // namespace kv
