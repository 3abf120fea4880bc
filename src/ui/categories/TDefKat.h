#pragma once
// The category definition dialog: order, names, short names, pictograms, menu and button
// presence and the fields of every category, the eleven extra fields, and the collection's
// gauge and switches. It edits copies (CategoryDefinition); the caller applies them after OK:
//
//     TDefKat dialog(doc.collection, options, prompter, chooser, shell, this);
//     if (dialog.exec() == QDialog::Accepted) dialog.ApplyTo(doc);
#include <QDialog>
#include <QHash>
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "core/categories/CategoryDefinition.h"
#include "core/document/Document.h"
#include "core/platform/FileChooser.h"
#include "core/platform/Prompter.h"
#include "core/platform/Shell.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace kv {

struct DefKatOptions {
    std::filesystem::path programFolder; // pictograms, language file, manual
    std::string collectorCatalogueName;  // the options' collector's catalogue, may be empty
};

class TDefKat : public QDialog {
    Q_OBJECT
public:
    TDefKat(const Collection& c, DefKatOptions options, Prompter& prompter, FileChooser& chooser,
            Shell& shell, QWidget* parent = nullptr);

    CategoryDefinition& Definition() { return *def_; }
    // After OK: the categories, switches and gauge into the document's collection, articles
    // renumbered, as one step (DefineCategoriesCommand), with a wait window for a large collection.
    // True when the collection changed.
    bool ApplyTo(Document& doc);
    // Whether the dialog can only end with OK (the collection had no category).
    bool MustConfirm() const { return mustConfirm_; }

    // Event handlers, also for tests.
    void ShowEntry();
    void KatAufClick();
    void KatAbClick();
    void KatNeuClick();
    void KatLoeschClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void ButtonOKClick();

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildNamesPage();
    QWidget* BuildFieldPage(const char* pageName, const char* headerName, const QString& header, int page);
    void FillList();
    void ShowFlags();
    void ShowPicture();
    void ApplyButtonRule();
    void NameExit();
    void FlagClicked(bool TKategorie::*flag, bool on);

    std::unique_ptr<CategoryDefinition> def_;
    DefKatOptions options_;
    Prompter& prompter_;
    FileChooser& chooser_;
    Shell& shell_;
    bool mustConfirm_ = false;
    bool showing_ = true; // controls are being filled: their signals are no edits
    bool pictureShown_ = false;

    QListWidget* liste_ = nullptr;
    QPushButton* auf_ = nullptr;
    QPushButton* ab_ = nullptr;
    QPushButton* neu_ = nullptr;
    QPushButton* loesch_ = nullptr;
    QLabel* nichtLoeschen_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* kurz_ = nullptr;
    QLabel* piktogramm_ = nullptr;
    QLabel* iconLabel_ = nullptr;
    QToolButton* pictureChoose_ = nullptr;
    QToolButton* pictureRemove_ = nullptr;
    QCheckBox* menue_ = nullptr;
    QCheckBox* button_ = nullptr;
    QComboBox* spurweiten_ = nullptr;
    QCheckBox* mittelleiter_ = nullptr;
    QCheckBox* sammlerkatalog_ = nullptr;
    QHash<QString, QCheckBox*> flagBoxes_;
    QList<QCheckBox*> kindBoxes_;
    std::array<QCheckBox*, kExtraFieldCount> extraBoxes_{};
    std::array<QLineEdit*, kExtraFieldCount> extraEdits_{};
};

} // namespace kv
