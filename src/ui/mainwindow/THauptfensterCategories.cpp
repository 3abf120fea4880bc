// THauptfenster: the category definition dialog, adopting standard categories, the tip of the
// day and the about box.
#include "core/categories/CategoryAdoption.h"
#include "core/categories/CategoryCommands.h"
#include "core/view/LayoutEditing.h"
#include "ui/categories/TDefKat.h"
#include "ui/categories/TKatZuf.h"
#include "ui/dialogs/TDialogUeber.h"
#include "ui/dialogs/TTippform.h"
#include "ui/mainwindow/THauptfenster.h"

namespace kv {

// Does nothing unless a collection is open and writable. The dialog works on the collection and
// the options; only on OK does `ApplyTo` write its result into the document, so a cancelled dialog
// leaves the collection as it was.
void THauptfenster::MenuExtrasKategorienClick() {
    if (!doc_->Loaded() || !doc_->Writable()) return;
    DefKatOptions o;
    o.programFolder = start_.programFolder;
    o.collectorCatalogueName = settings_.Sammlerkatalog;
    TDefKat dialog(doc_->collection, o, *prompt_, *choose_, shell_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    dialog.ApplyTo(*doc_);
    // A search template names its category by number: after renumbering it would name another.
    search_.Reset();
    // The category items and buttons are rebuilt from the changed definitions first. Then the view
    // falls back to all articles, because the old current category number may now name another
    // category or none. The command update comes last so it sees the new view.
    BuildCategoryCommands();
    SelectAllArticles();
    UpdateCommands();
}

// Offers the standard categories that `AdoptionCandidates` finds missing from the collection,
// using the same call that enables the menu item in CurrentCommandState.
void THauptfenster::MenuExtrasKategorienUebernahmeClick() {
    if (!doc_->Loaded() || !doc_->Writable()) return;
    const std::vector<TKategorie> candidates = AdoptionCandidates(
        doc_->standardCategories, doc_->collection.categories, doc_->standardCategoryOtherNames);
    // With no candidates the dialog is never shown.
    if (candidates.empty()) return;
    std::vector<std::string> names;
    for (const TKategorie& k : candidates) names.push_back(k.Name);
    TKatZuf dialog(names, QString::fromStdString((start_.programFolder / "english.lng").string()), this);
    if (dialog.exec() != QDialog::Accepted) return;
    // Only the ticked candidates are adopted. The settings decide, through `EqualisesLayouts`, how
    // the layouts are handled.
    AdoptCategoriesCommand adoption(candidates, dialog.Ticked(), EqualisesLayouts(settings_));
    // When `Run` reports false, the category items, view and commands are left untouched.
    if (!doc_->Run(adoption)) return;
    BuildCategoryCommands();
    SelectAllArticles();
    UpdateCommands();
}

// Both modal dialogs read their texts from the language file in the program folder. The tip dialog
// also reads its tips from a file in the program folder.
void THauptfenster::MenuExtrasTippClick() {
    TTippform tip(settings_, start_.programFolder / "tips.fvb",
                  QString::fromStdString((start_.programFolder / "english.lng").string()), this);
    tip.exec();
}

void THauptfenster::MenuHilfeUeberClick() {
    TDialogUeber about(settings_, shell_,
                       QString::fromStdString((start_.programFolder / "english.lng").string()), this);
    about.exec();
}

} // namespace kv
