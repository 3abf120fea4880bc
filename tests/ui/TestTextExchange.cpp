// Text export and import, the quick price change and the options dialog, driven through the real
// main window and its dialogs.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "core/exchange/TextExport.h"
#include "core/exchange/TextImport.h"
#include "core/fileformat/CollectionFile.h"
#include "core/prices/PriceChange.h"
#include "core/settings/CurrencyTable.h"
#include "core/support/Fakes.h"
#include "ui/MainWindowDriving.h"
#include "ui/document/QtDocumentDialogs.h"
#include "ui/mainwindow/ArticleTableModel.h"
#include "ui/mainwindow/THauptfenster.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

// Looks a control up by object name. A missing one stops the whole run with qFatal, so the steps
// use the pointer without a check.
template <class T> T* Child(QWidget& w, const QString& name) {
    T* c = w.findChild<T*>(name);
    if (!c) qFatal("no control %s", qPrintable(name));
    return c;
}

// Saves a picture of the widget into the folder named by KV_SHOT_DIR, and does nothing when the
// variable is unset.
void Shot(QWidget& w, const char* name) {
    if (QByteArray dir = qgetenv("KV_SHOT_DIR"); !dir.isEmpty())
        w.grab().save(QString::fromUtf8(dir) + "/" + name);
}

// Reads the whole file as raw bytes, keeping the "\r\n" line ends that the import test searches
// for when it edits the export.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// Each test starts its own main window on a fresh copy of the demo collection, all within one
// temporary folder.
class TestTextExchange : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    // Handed to test::TestStart with each test's scripted prompter and dialogs.
    test::NoFiles noFiles;

    // Copies demo.fvd under the given name into the temporary folder, overwriting an earlier copy,
    // so each test starts from the same data under its own file name.
    fs::path Copy(const char* name) {
        const fs::path file = fs::path(tmp.path().toStdString()) / name;
        fs::copy_file(fs::path(KV_DATA_DIR) / "demo.fvd", file, fs::copy_options::overwrite_existing);
        return file;
    }

private slots:
    // Settings go into the temporary folder, where optionsApplyAtOnceAndCancelKeepsOtherChanges
    // later reads them back.
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + "/config");
    }

    // Export of a category from one window, import into another collection through the real
    // mapping dialogs.
    void exportThenImportIntoAnotherCollection() {
        const fs::path dir(tmp.path().toStdString());
        const fs::path text = dir / "export.txt";
        std::size_t exported = 0;
        {
            // The exporting window and its fakes live only in this block, so they are gone before
            // the file is read and edited.
            test::ScriptedPrompter prompter;
            test::ScriptedDialogs dialogs;
            MainWindowStart s =
                test::TestStart({Copy("Quelle.fvd").string()}, dir, prompter, dialogs, noFiles);
            THauptfenster w(s);
            w.show();
            QTRY_VERIFY(w.StartupDone());
            QVERIFY(w.Command("MenuDateiExportieren")->isEnabled());
            // View 1 is a single category. Its row count is the number of articles the export
            // should write.
            w.SelectView(1);
            auto* grid = w.findChild<QTableView*>(QStringLiteral("Datenbereich"));
            exported = static_cast<std::size_t>(grid->model()->rowCount());
            QVERIFY(exported > 0);
            // A protected collection asks first; No writes nothing.
            w.document().ForTesting().protectionMode = kPasswordProtection;
            // The scripted dialogs hand out this file as tab-separated text when the command asks
            // for a save target. A target is queued again before the second trigger.
            dialogs.saves.push_back(SaveChoice{text, SaveFormat::TextTab});
            w.Command("MenuDateiExportieren")->trigger();
            QVERIFY(prompter.Saw(kExportProtectedWarning));
            QVERIFY(!fs::exists(text));
            w.document().ForTesting().protectionMode = kNoProtection;
            dialogs.saves.push_back(SaveChoice{text, SaveFormat::TextTab});
            w.Command("MenuDateiExportieren")->trigger();
            // Exporting does not mark the collection modified.
            QVERIFY(!w.document().Modified());
        }
        std::string bytes = ReadAll(text);
        // One line per exported row plus the header line.
        QCOMPARE(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')), exported + 1);
        // One column gets a name the import does not know, one article an unknown category.
        bytes.replace(bytes.find("\tMf.\t"), 5, "\tMaker\t");
        // Start of the first data row, just past the header's "\r\n".
        const std::size_t secondLine = bytes.find("\r\n") + 2;
        const std::size_t nameStart = bytes.find('\t', secondLine) + 1;
        // Overwrites that row's second field, from after its first tab up to the next tab, with
        // "Gartenbahn". The category dialog then reports this value as unknown.
        bytes.replace(nameStart, bytes.find('\t', nameStart) - nameStart, "Gartenbahn");
        // Writes the edited bytes back over the export.
        std::ofstream(text, std::ios::binary | std::ios::trunc) << bytes;

        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        MainWindowStart s = test::TestStart({Copy("Ziel.fvd").string()}, dir, prompter, dialogs, noFiles);
        THauptfenster w(s);
        w.show();
        QTRY_VERIFY(w.StartupDone());
        const Collection& c = w.document().collection;
        const std::size_t before = c.ArticleCount();
        const std::size_t categories = c.categories.size();
        // Answers the import question with Yes.
        prompter.answers = {Answer::Yes};
        // The edited file, queued for the open dialog of the import command.
        dialogs.opens.push_back(OpenChoice{text, false});
        // The steps answer the modal dialogs in order: first the mapping of the unknown column,
        // then the question about the unknown category.
        test::ModalSteps steps({
            [](QWidget& d) {
                QCOMPARE(d.objectName(), QStringLiteral("Ersatzfenster"));
                QCOMPARE(Child<QLabel>(d, "Unbekannt")->text(), QStringLiteral("Maker"));
                QVERIFY(!Child<QLabel>(d, "Beispiele")->text().isEmpty());
                // Ok stays off until a field is chosen for the unknown column.
                QVERIFY(!Child<QPushButton>(d, "Ok")->isEnabled());
                auto* list = Child<QListWidget>(d, "ListBox1");
                // The list offers 105 target fields.
                QCOMPARE(list->count(), 105);
                list->setCurrentRow(
                    list->row(list->findItems(QStringLiteral("Mf."), Qt::MatchExactly).front()));
                Shot(d, "ersatzfenster.png");
                Child<QPushButton>(d, "Ok")->click();
            },
            [](QWidget& d) {
                QCOMPARE(d.objectName(), QStringLiteral("Kategoriefenster"));
                QCOMPARE(Child<QLabel>(d, "Kat")->text(), QStringLiteral("Unknown: Gartenbahn"));
                QVERIFY(!Child<QPushButton>(d, "Ok")->isEnabled());
                // Ticking this box lets Ok go through with the category left unknown.
                Child<QCheckBox>(d, "Ignoriere_Kategorien")->setChecked(true);
                Shot(d, "kategoriefenster.png");
                Child<QPushButton>(d, "Ok")->click();
            },
        });
        w.Command("MenuDateiImportieren")->trigger();
        QVERIFY(steps.Done());
        // The first question shown is the import question.
        QCOMPARE(prompter.shown.front(), std::string(kImportQuestion));
        // Every exported row arrived as a new article.
        QCOMPARE(c.ArticleCount(), before + exported);
        // One category is added, named kWithoutCategory, for the article whose category was
        // unknown.
        QCOMPARE(c.categories.size(), categories + 1);
        QCOMPARE(c.categories.back().Name, std::string(kWithoutCategory));
        QVERIFY(w.document().Modified());
        // The all-articles view shows the imported articles; the makers came through the mapping.
        QCOMPARE(c.currentCategory, kAllCategories);
        std::size_t withMaker = 0, without = 0;
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) {
            if (!a->Firma.empty()) ++withMaker;
            // Categories count from 1, so the new last category has the number categories.size().
            // Exactly one article lands in it.
            if (a->Kategorie == static_cast<int32_t>(c.categories.size())) ++without;
            QVERIFY(a->Kategorie >= 1);
        }
        QCOMPARE(without, std::size_t{1});
        QVERIFY(withMaker >= before);
        QVERIFY(c.highestItemNumber >= 1);
        Shot(w, "mainwindow-imported.png");
    }

    // The real file dialogs: Export starts the save dialog on the tab entry and every text entry
    // gives its format; Import starts the open dialog on the text entry.
    void fileDialogsOfferTheTextFormats() {
        QtDocumentDialogs dialogs(nullptr);
        const fs::path dir(tmp.path().toStdString());
        // Each case gives the format preset before the call (if any), the entry picked in the
        // dialog, and the format and default suffix expected back.
        struct Case {
            std::optional<SaveFormat> preset;
            QString pick; // the entry chosen in the dialog, empty: keep the preset
            SaveFormat expected;
            QString suffix;
        };
        // The fourth case has no preset and no pick, and it expects the collection format. This
        // shows that the tab preset from the earlier cases does not carry over to the next call.
        const Case cases[] = {
            {SaveFormat::TextTab, {}, SaveFormat::TextTab, "txt"},
            {SaveFormat::TextTab, QStringLiteral("Text file, semicolon-separated (*.txt)"),
             SaveFormat::TextSemicolon, "txt"},
            {std::nullopt, QStringLiteral("CSV (UTF-8) (*.csv)"), SaveFormat::TextCsv, "csv"},
            {std::nullopt, {}, SaveFormat::Current, "fvd"},
            {std::nullopt, QStringLiteral("Encrypted collection (*.fvdx)"), SaveFormat::Encrypted, "fvdx"},
        };
        for (const Case& k : cases) {
            if (k.preset) dialogs.PresetSaveFormat(*k.preset);
            test::ModalSteps step({[&k](QWidget& w) {
                auto* d = qobject_cast<QFileDialog*>(&w);
                QVERIFY(d);
                // The save dialog offers seven type entries.
                QCOMPARE(d->nameFilters().size(), 7);
                if (!k.pick.isEmpty()) {
                    // Choosing an entry from code does not emit filterSelected by itself, so the
                    // next line sends the signal the suffix check depends on.
                    d->selectNameFilter(k.pick);
                    emit d->filterSelected(k.pick); // as choosing it in the type list does
                }
                // With a tab preset and no pick, the dialog opens on the tab-separated entry.
                if (k.preset && k.pick.isEmpty())
                    QCOMPARE(d->selectedNameFilter(), QStringLiteral("Text file, tab-separated (*.txt)"));
                QCOMPARE(d->defaultSuffix(), k.suffix);
                // A file name plus accept() makes ChooseSaveTarget return a choice, whose format
                // is then checked.
                d->selectFile(QStringLiteral("chosen-by-dialog"));
                static_cast<QDialog*>(d)->accept();
            }});
            std::optional<SaveChoice> c = dialogs.ChooseSaveTarget(dir);
            QVERIFY(c);
            // Both sides are compared as int, so QCOMPARE can print them on a mismatch.
            QCOMPARE(static_cast<int>(c->format), static_cast<int>(k.expected));
        }
        // Preset to text, the open dialog starts on the text entry and still offers CSV. Rejecting
        // it gives an empty result.
        dialogs.PresetOpenText();
        test::ModalSteps open({[](QWidget& w) {
            auto* d = qobject_cast<QFileDialog*>(&w);
            QVERIFY(d);
            QCOMPARE(d->selectedNameFilter(), QStringLiteral("Text File (*.txt)"));
            QVERIFY(d->nameFilters().contains(QStringLiteral("CSV (UTF-8) (*.csv)")));
            d->reject();
        }});
        QVERIFY(!dialogs.ChooseCollectionToOpen(dir));
    }

    // The Open dialog leaves the backup copies out of the collections (they have an entry of
    // their own); Import and Export are titled so, Import has nothing to open read-only and
    // Export takes all articles until the box for the selected ones is ticked.
    void openImportAndExportDialogs() {
        // A folder of its own holding one collection, one backup copy and one text file, each one
        // byte long.
        QTemporaryDir dir;
        const fs::path folder(dir.path().toStdString());
        for (const char* name : {"Loks.fvd", "Loks.sicherungskopie.fvd", "Liste.txt"})
            std::ofstream(folder / name) << "x";
        QtDocumentDialogs dialogs(nullptr);
        // Reads the names shown by the widget dialog's "listView" child, sorted. With no such view
        // it returns an empty list, so the check fails instead of crashing.
        auto listed = [](QFileDialog& d) {
            auto* view = d.findChild<QAbstractItemView*>(QStringLiteral("listView"));
            QStringList names;
            if (!view) return names;
            for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
                names << view->model()->index(r, 0, view->rootIndex()).data().toString();
            names.sort();
            return names;
        };
        const QString backups = QStringLiteral("Backup copies (*.sicherungskopie.fvd)");
        test::ModalSteps open({[&](QWidget& w) {
            auto* d = qobject_cast<QFileDialog*>(&w);
            QVERIFY(d);
            QCOMPARE(d->objectName(), QStringLiteral("DialogDateiOeffnen"));
            QVERIFY(d->findChild<QCheckBox*>(QStringLiteral("OpenReadOnly")));
            // QTRY_COMPARE retries because the dialog's file model lists the folder
            // asynchronously.
            QTRY_COMPARE(listed(*d), QStringList{QStringLiteral("Loks.fvd")});
            // Choosing the backup entry lists only the backup copy.
            d->selectNameFilter(backups);
            emit d->filterSelected(backups);
            QTRY_COMPARE(listed(*d), QStringList{QStringLiteral("Loks.sicherungskopie.fvd")});
            d->reject();
        }});
        QVERIFY(!dialogs.ChooseCollectionToOpen(folder));
        QVERIFY(open.Done());

        // The text preset turns the open dialog into the Import dialog: it has no read-only box
        // and lists only the text file.
        dialogs.PresetOpenText();
        test::ModalSteps import({[&](QWidget& w) {
            auto* d = qobject_cast<QFileDialog*>(&w);
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("Import"));
            QVERIFY(!d->findChild<QCheckBox*>(QStringLiteral("OpenReadOnly")));
            QTRY_COMPARE(listed(*d), QStringList{QStringLiteral("Liste.txt")});
            d->reject();
        }});
        QVERIFY(!dialogs.ChooseCollectionToOpen(folder));
        QVERIFY(import.Done());

        // Runs the export dialog twice, once leaving the selection box unticked and once ticking
        // it.
        for (bool tick : {false, true}) {
            dialogs.PresetSaveFormat(SaveFormat::TextTab);
            // Three selected articles, the number the box's text then names.
            dialogs.OfferSelection(3);
            dialogs.PresetSaveName("Loks");
            test::ModalSteps exporting({[&](QWidget& w) {
                auto* d = qobject_cast<QFileDialog*>(&w);
                QVERIFY(d);
                QCOMPARE(d->windowTitle(), QStringLiteral("Export"));
                auto* only = d->findChild<QCheckBox*>(QStringLiteral("NurAuswahl"));
                QVERIFY(only);
                QVERIFY(only->text().contains(QStringLiteral("Only the 3 selected")));
                QVERIFY(!only->isChecked());
                if (tick) only->setChecked(true);
                static_cast<QDialog*>(d)->accept();
            }});
            std::optional<SaveChoice> c = dialogs.ChooseSaveTarget(folder);
            QVERIFY(c);
            QCOMPARE(c->onlySelection, tick);
            // "Loks" plus "txt", the extension of the tab-separated format.
            QCOMPARE(c->file, folder / "Loks.txt"); // the proposed name with the type's extension
        }
    }

    // F11 walks through the category shown; an unreadable price keeps the window open.
    void quickPriceChangeStepsThroughACategory() {
        const fs::path dir(tmp.path().toStdString());
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        MainWindowStart s = test::TestStart({Copy("Preise.fvd").string()}, dir, prompter, dialogs, noFiles);
        THauptfenster w(s);
        w.show();
        QTRY_VERIFY(w.StartupDone());
        const Collection& c = w.document().collection;
        w.SelectView(1);
        ArticleView first = w.SelectedArticle();
        QVERIFY(first);
        auto* rows = static_cast<ArticleTableModel*>(
            w.findChild<QTableView*>(QStringLiteral("Datenbereich"))->model());
        // RowOf and ArticleAt give the article on the row below the selected one, which "Next"
        // should reach.
        ArticleView second = rows->ArticleAt(rows->RowOf(first) + 1);
        QVERIFY(second);
        QCOMPARE(w.Command("MenuBearbeitenPreisaendern")->shortcut(), QKeySequence(Qt::Key_F11));
        QVERIFY(w.Command("MenuBearbeitenPreisaendern")->isEnabled());
        // The first step sets a price and moves on with Next. The second types an unreadable
        // price, and OK is refused. The third step gets the same window again and closes it with a
        // valid price.
        test::ModalSteps steps({
            [first](QWidget& d) {
                QCOMPARE(d.objectName(), QStringLiteral("Preisfenster"));
                QCOMPARE(Child<QLabel>(d, "Hersteller")->text().toStdString(), first->Firma);
                QVERIFY(Child<QPushButton>(d, "Naechste")->isDefault());
                auto* preis = Child<QLineEdit>(d, "Preis");
                // The price field comes up with its text selected, so typing replaces it.
                QVERIFY(preis->hasSelectedText());
                // "1'234.50" is read as 1234.5, with the apostrophe taken as digit grouping.
                preis->setText(QStringLiteral("1'234.50"));
                Shot(d, "preisfenster.png");
                Child<QPushButton>(d, "Naechste")->click();
            },
            [](QWidget& d) {
                // An unreadable price: the prompter shows kPriceUnreadable and the window stays
                // open.
                Child<QLineEdit>(d, "Preis")->setText(QStringLiteral("zwölf"));
                Child<QPushButton>(d, "OK")->click(); // refused: the window stays
            },
            [](QWidget& d) {
                QCOMPARE(d.objectName(), QStringLiteral("Preisfenster"));
                // A comma as decimal separator, read as 7.5.
                Child<QLineEdit>(d, "Preis")->setText(QStringLiteral("7,5"));
                Child<QPushButton>(d, "OK")->click();
            },
        });
        w.Command("MenuBearbeitenPreisaendern")->trigger();
        QVERIFY(steps.Done());
        QCOMPARE(first->Preis, 1234.5);
        QCOMPARE(second->Preis, 7.5);
        QVERIFY(prompter.Saw(kPriceUnreadable));
        QVERIFY(w.document().Modified());
        // After Next, the selection has moved to the article whose price was changed last.
        QCOMPARE(w.SelectedArticle(), second);
        QVERIFY(!c.sortPending); // the list was sorted again as it was rebuilt

        // On the last row of the list "Next" is off; Cancel changes nothing.
        w.SelectView(kAllCategories);
        auto* grid = w.findChild<QTableView*>(QStringLiteral("Datenbereich"));
        // Selects the last row of the all-categories view.
        grid->selectRow(grid->model()->rowCount() - 1);
        ArticleView last = w.SelectedArticle();
        // The last row holds the last article of the stored chain.
        QCOMPARE(last, c.articles.Last());
        const double price = last->Preis;
        test::ModalSteps end({
            [](QWidget& d) {
                // On the last row, Next is off.
                QVERIFY(!Child<QPushButton>(d, "Naechste")->isEnabled());
                Child<QLineEdit>(d, "Preis")->setText(QStringLiteral("99"));
                Child<QPushButton>(d, "Abbruch")->click();
            },
        });
        w.Command("MenuBearbeitenPreisaendern")->trigger();
        QVERIFY(end.Done());
        // Cancel keeps the old price, and the selection stays put.
        QCOMPARE(last->Preis, price);
        QCOMPARE(w.SelectedArticle(), last);
    }

    // OK applies the autosave interval and the date format at once; Cancel keeps a status-bar choice
    // made before and drops what was changed in the dialog.
    void optionsApplyAtOnceAndCancelKeepsOtherChanges() {
        const fs::path dir(tmp.path().toStdString());
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        MainWindowStart s = test::TestStart({Copy("Optionen.fvd").string()}, dir, prompter, dialogs, noFiles);
        THauptfenster w(s);
        w.show();
        QTRY_VERIFY(w.StartupDone());
        QVERIFY(w.Command("MenuExtrasOptionen")->isEnabled());
        test::ModalSteps steps({
            [](QWidget& d) {
                QCOMPARE(d.objectName(), QStringLiteral("Optionen"));
                Child<QCheckBox>(d, "AutoSave")->setChecked(true);
                Child<QSpinBox>(d, "AutoSaveTime")->setValue(5);
                // Unticking the system date box enables the format box that the next lines set.
                Child<QCheckBox>(d, "DatumAusSystemsteuerung")->setChecked(false);
                auto* box = Child<QComboBox>(d, "DatumFormatBox");
                QVERIFY(box->isEnabled());
                box->setCurrentIndex(box->findText(QStringLiteral("yyyy-mm-dd")));
                auto* tabs = Child<QTabWidget>(d, "Seitenregister");
                // The dialog has seven pages, each captured in its own picture.
                QCOMPARE(tabs->count(), 7);
                for (int i = 0; i < tabs->count(); ++i) {
                    tabs->setCurrentIndex(i);
                    Shot(d, qPrintable(QStringLiteral("optionen-%1.png").arg(i)));
                }
                Child<QPushButton>(d, "OkBtn")->click();
            },
        });
        w.Command("MenuExtrasOptionen")->trigger();
        QVERIFY(steps.Done());
        auto* timer = w.findChild<QTimer*>(QStringLiteral("SpeicherIntervall"));
        QVERIFY(timer->isActive());
        // 5 minutes as 5 × 60000 = 300000 ms.
        QCOMPARE(timer->interval(), 5 * 60000);
        QCOMPARE(w.document().options.shortDateFormat, std::string("yyyy-mm-dd"));
        // The settings keep the interval as the text "5".
        QCOMPARE(w.settings().AutoSaveTime, std::string("5"));
        // Reads the stored value back from the settings file under the temporary path, showing
        // that OK also wrote it.
        QSettings stored(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kovantis"),
                         QStringLiteral("Rolvenda"));
        QCOMPARE(stored.value(QStringLiteral("4.0/DatumFormat")).toString(), QStringLiteral("yyyy-mm-dd"));

        // A status-bar choice made outside the dialog, which sets StatusPrice to 2.
        w.Command("MenuStatusKaufpreis")->trigger();
        QCOMPARE(w.settings().StatusPrice, 2);
        test::ModalSteps cancel({
            [](QWidget& d) {
                // Autosave is unticked and then cancelled, so it stays on and its timer keeps
                // running.
                Child<QCheckBox>(d, "AutoSave")->setChecked(false);
                Child<QPushButton>(d, "CancelBtn")->click();
            },
        });
        w.Command("MenuExtrasOptionen")->trigger();
        QVERIFY(cancel.Done());
        QCOMPARE(w.settings().StatusPrice, 2);
        QVERIFY(w.settings().AutoSave);
        QVERIFY(timer->isActive());
    }

    // The currency page converts every price after the warning.
    void currencyChangeConvertsThePrices() {
        const fs::path dir(tmp.path().toStdString());
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        MainWindowStart s = test::TestStart({Copy("Waehrung.fvd").string()}, dir, prompter, dialogs, noFiles);
        THauptfenster w(s);
        w.show();
        QTRY_VERIFY(w.StartupDone());
        Collection& c = w.document().ForTesting();
        // The collection is set to DM and the first price to 19.56, so the conversion shows in a
        // known value.
        c.currency = "DM";
        ArticleHandle a = c.articles.First();
        a->Preis = 19.56;
        // Answers the currency warning with Yes.
        prompter.answers = {Answer::Yes};
        test::ModalSteps steps({
            [](QWidget& d) {
                auto* neu = Child<QComboBox>(d, "WaehrungBox");
                QCOMPARE(neu->currentText(), QStringLiteral("DM"));
                // Typing EUR fills the rate fields with 195.583 of the old currency per 100 of the
                // new.
                neu->setEditText(QStringLiteral("EUR"));
                QCOMPARE(Child<QLineEdit>(d, "UmrAltBox")->text(), QStringLiteral("195.583"));
                QCOMPARE(Child<QLineEdit>(d, "UmrNeuBox")->text(), QStringLiteral("100"));
                QCOMPARE(Child<QLabel>(d, "UmrNeuWaehrung")->text(), QStringLiteral("EUR"));
                // Page 5 is shown only for the picture.
                Child<QTabWidget>(d, "Seitenregister")->setCurrentIndex(5);
                Shot(d, "optionen-waehrung.png");
                Child<QPushButton>(d, "OkBtn")->click();
            },
        });
        w.Command("MenuExtrasOptionen")->trigger();
        QVERIFY(steps.Done());
        QVERIFY(prompter.Saw(kCurrencyWarning));
        QCOMPARE(c.currency, std::string("EUR"));
        // 19.56 × 100 / 195.583 ≈ 10.0009, which is expected as 10.0, so the converted price comes
        // out rounded to two decimals.
        QCOMPARE(a->Preis, 10.0);
        QVERIFY(w.document().Modified());
    }
};

// QTEST_MAIN creates the QApplication the windows need and runs each private slot in turn.
QTEST_MAIN(TestTextExchange)
#include "TestTextExchange.moc"
