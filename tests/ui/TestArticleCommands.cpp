// The article commands in the real main window with the real edit window and the real clipboard:
// new articles land at their sorted place with the next inventory numbers, change with "next",
// delete, cut cancelled, copy in one collection and paste in another.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <deque>
#include <filesystem>
#include <functional>

#include "core/fileformat/CollectionFile.h"
#include "core/platform/FileChooser.h"
#include "core/support/Fakes.h"
#include "ui/MainWindowDriving.h"
#include "ui/mainwindow/THauptfenster.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

class TestArticleCommandsWiring : public QObject, protected test::MainWindowFixture {
    Q_OBJECT

    // The template's categories with a few locomotives (1) and coaches (3). The file claims no
    // highest inventory number: loading recomputes it from the articles (7).
    fs::path MakeCollection(const std::string& name, const std::string& password = {}) {
        Collection c = FromTemplate();
        struct Row {
            int32_t cat;
            const char* firma;
            const char* nummer;
            const char* text;
            const char* inv;
        };
        for (const Row& r : {Row{1, "M", "3000", "Alpha", "3"}, Row{1, "M", "3300", "Gamma", "7"},
                             Row{1, "R", "1000", "Rho", "2"}, Row{3, "M", "4000", "Wagen", "5"}}) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = r.cat;
            a->Firma = r.firma;
            a->Nummer = r.nummer;
            a->Beschreibung = r.text;
            a->Inventarnummer = r.inv;
            a->EnsureText().Text = std::string("Notiz zu ") + r.text + " \xe4";
        }
        c.highestItemNumber = 0;
        if (!password.empty()) c.SetPassword(password);
        return SaveInDir(c, name);
    }

    std::unique_ptr<THauptfenster> Open(const fs::path& file) {
        auto w = test::ShowMainWindow(test::TestStart({file.string()}, Dir(), prompter, dialogs, noFiles),
                                      QSize(1000, 600));
        Activate(*w);
        return w;
    }
    // Keys reach the window's shortcuts only while it is the active window.
    static void Activate(QWidget& w) {
        if (!test::Activate(w)) qWarning("window not active");
    }

    static QTableView* Grid(THauptfenster& w) {
        return w.findChild<QTableView*>(QStringLiteral("Datenbereich"));
    }
    static bool Enabled(THauptfenster& w, const char* name) {
        return w.Command(QString::fromLatin1(name))->isEnabled();
    }
    // The article numbers of the list, top to bottom.
    static QStringList Numbers(THauptfenster& w) {
        QStringList l;
        auto* model = static_cast<ArticleTableModel*>(Grid(w)->model());
        for (int r = 0; r < model->rowCount(); ++r) l << QString::fromStdString(model->ArticleAt(r)->Nummer);
        return l;
    }
    static void SelectNumber(THauptfenster& w, const QString& number) {
        const int row = Numbers(w).indexOf(number);
        QVERIFY(row >= 0);
        Grid(w)->selectRow(row);
    }

private slots:
    void initTestCase() { UseOwnSettings(); }
    void init() {
        QGuiApplication::clipboard()->clear();
        prompter.shown.clear();
        prompter.answers.clear();
    }

    void newArticlesLandAtTheirSortedPlace() {
        auto w = Open(MakeCollection("Neu.fvd"));
        QVERIFY(!Enabled(*w, "MenuBearbeitenNeu")); // all articles: no category to put it in
        QVERIFY(!Enabled(*w, "SpeedEinfuegen"));
        w->Command("MenuKategorie1")->trigger();
        QCOMPARE(Numbers(*w), (QStringList{"3000", "3300", "1000"}));
        QVERIFY(Enabled(*w, "MenuBearbeitenNeu") && Enabled(*w, "SpeedNeu") && Enabled(*w, "DatenPopUpNeu"));
        QVERIFY(!Enabled(*w, "MenuBearbeitenEinfuegen")); // nothing on the clipboard
        // The popup items have their own captions, in the window's language.
        QCOMPARE(w->Command("DatenPopUpOeffnen")->text(), QStringLiteral("&Open..."));
        QCOMPARE(w->Command("DatenPopupAusschneiden")->text(), QStringLiteral("Cu&t..."));

        QString caption;
        ModalSteps steps({[&](QWidget& d) {
                              caption = d.windowTitle();
                              Type(d, "EingabeFirma", "M");
                              Type(d, "EingabeNummer", "3100");
                              Type(d, "EingabeBeschreibung", "Beta");
                              Click(d, "EingabeNaechster"); // "Weiterer Artikel"
                          },
                          [](QWidget& d) {
                              Type(d, "EingabeFirma", "A");
                              Type(d, "EingabeNummer", "9");
                              // "Te&xt eingeben": the detail view in text mode, over the edit window.
                              QTimer::singleShot(0, [] {
                                  QWidget* view = QApplication::activeModalWidget();
                                  QVERIFY(view && view->objectName() == QStringLiteral("Ansicht"));
                                  Type(*view, "AnsichtText", "Umbau 1");
                                  Click(*view, "Ok");
                              });
                              Click(d, "EingabeTextButton");
                              Click(d, "EingabeOk");
                          }});
        QTest::keyClick(Grid(*w), Qt::Key_Insert);
        QVERIFY(steps.Done());
        QCOMPARE(caption, QStringLiteral("New article - Lokomotiven"));
        QCOMPARE(Numbers(*w), (QStringList{"9", "3000", "3100", "3300", "1000"}));
        // The last new article is selected; the numbers follow the highest one found on loading.
        ArticleView last = w->SelectedArticle();
        QVERIFY(last && last->Nummer == "9");
        QCOMPARE(last->Inventarnummer, std::string("9"));
        QCOMPARE(last->TextOrEmpty(), std::string("Umbau 1"));
        auto* model = static_cast<ArticleTableModel*>(Grid(*w)->model());
        QCOMPARE(model->ArticleAt(2)->Inventarnummer, std::string("8"));
        QCOMPARE(model->ArticleAt(2)->Beschreibung, std::string("Beta"));
        QVERIFY(model->ArticleAt(2)->Angelegt > 0);
        QVERIFY(w->document().Modified());
        w->document().SetModified(false);
        QVERIFY(w->close());
    }

    // A click beside an open popup of the edit window (the suggestions of a lookup edit, the list
    // of a drop-down box) closes it and lands in the clicked field: the keys typed right after it
    // go there and leave the field that opened the popup as it was. The click goes through the
    // window, as a user's does, not straight to the field.
    void aClickBesideAPopupLandsInTheClickedField() {
        auto w = Open(MakeCollection("Popup.fvd"));
        for (const char* epoch : {"IIIa", "IV", "V"}) w->lookupLists().Items(0).AddNew().Name = epoch;
        w->Command("MenuKategorie1")->trigger();
        struct Case {
            const char* opener;  // the field whose popup is open
            const char* clicked; // the field clicked while it is open
            const char* typed;   // typed right after the click
        };
        const Case cases[] = {{"EingabeEpoche", "EingabeFarbe", "rot"},
                              {"Kategoriewahl", "EingabeZugnummer", "E 10"}};
        bool checked = false;
        ModalSteps steps({[&](QWidget& d) {
            // A failed check leaves this step early: the window is closed all the same.
            struct CloseLeftOpen {
                QWidget& d;
                ~CloseLeftOpen() {
                    if (d.isVisible()) static_cast<QDialog&>(d).done(QDialog::Rejected);
                }
            } closeLeftOpen{d};
            Activate(d);
            Type(d, "EingabeNummer", "3200");
            for (const Case& c : cases) {
                QWidget* popup = nullptr;
                if (auto* box = d.findChild<QComboBox*>(QString::fromLatin1(c.opener))) {
                    box->showPopup();
                    popup = box->view()->window();
                } else {
                    auto* edit = d.findChild<QLineEdit*>(QString::fromLatin1(c.opener));
                    edit->setFocus(Qt::MouseFocusReason);
                    QTest::keyClicks(edit, QStringLiteral("III"));
                    popup = edit->completer()->popup();
                }
                QTRY_VERIFY2(popup->isVisible(), c.opener);
                QTest::qWait(20); // the window system has shown it, as for a user who looks at it
                auto* target = d.findChild<QLineEdit*>(QString::fromLatin1(c.clicked));
                QWindow* window = d.windowHandle();
                // A point of the field that shows beside the popup.
                QPoint at;
                bool beside = false;
                for (int x : {8, target->width() / 2, target->width() - 8}) {
                    at = target->mapToGlobal(QPoint(x, target->height() / 2));
                    if ((beside = !popup->geometry().contains(at))) break;
                }
                QVERIFY2(beside, c.clicked);
                QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(at));
                QTest::keyClicks(nullptr, QString::fromLatin1(c.typed)); // no event loop in between
                QVERIFY2(!popup->isVisible(), c.opener);
                QCOMPARE(QApplication::focusWidget(), target);
                QTest::qWait(20); // nothing delivered later takes the focus back
                QCOMPARE(QApplication::focusWidget(), target);
                QCOMPARE(target->text(), QString::fromLatin1(c.typed));
            }
            checked = true;
            Click(d, "EingabeOk");
        }});
        QTest::keyClick(Grid(*w), Qt::Key_Insert);
        QVERIFY(steps.Done() && checked);
        ArticleView a = w->SelectedArticle();
        QVERIFY(a && a->Nummer == "3200");
        QCOMPARE(a->Epoche.str(), std::string("III"));
        QCOMPARE(a->Farbe.str(), std::string("rot"));
        QCOMPARE(a->Zugnummer.str(), std::string("E 10"));
        QCOMPARE(a->Kategorie, 1);
        w->document().SetModified(false);
        QVERIFY(w->close());
    }

    void changeWithNextDeleteAndCutCancelled() {
        auto w = Open(MakeCollection("Aendern.fvd"));
        w->Command("MenuKategorie1")->trigger();
        SelectNumber(*w, "3000");
        // Change "Alpha", go on to the next article of the view, leave that one as it is.
        QStringList captions;
        ModalSteps change({[&](QWidget& d) {
                               captions << d.windowTitle();
                               Type(d, "EingabeNummer", "3500");
                               Click(d, "EingabeNaechster");
                           },
                           [&](QWidget& d) {
                               captions << d.windowTitle();
                               QCOMPARE(
                                   static_cast<QLineEdit*>(d.findChild<QWidget*>("EingabeNummer"))->text(),
                                   QStringLiteral("3300"));
                               Click(d, "EingabeAbbruch");
                           }});
        QTest::keyClick(Grid(*w), Qt::Key_F12);
        QVERIFY(change.Done());
        QCOMPARE(captions, (QStringList{"Change article - Lokomotiven", "Change article - Lokomotiven"}));
        QCOMPARE(Numbers(*w), (QStringList{"3300", "3500", "1000"})); // re-sorted
        QCOMPARE(w->SelectedArticle()->Nummer, std::string("3300"));

        // Delete "Gamma": the confirmation reads "Delete" and the row goes.
        QString okText;
        ModalSteps del({[&](QWidget& d) {
            okText = d.findChild<QPushButton*>("EingabeOk")->text();
            Click(d, "EingabeOk");
        }});
        Activate(*w);
        QTest::keyClick(Grid(*w), Qt::Key_Delete);
        QVERIFY(del.Done());
        QCOMPARE(okText, QStringLiteral("Delete"));
        QCOMPARE(Numbers(*w), (QStringList{"3500", "1000"}));
        QVERIFY(w->SelectedArticle() != nullptr); // the row after it is current now

        // Change to another category: the window comes back for it and the view follows.
        SelectNumber(*w, "3500");
        QStringList switched;
        ModalSteps other({[&](QWidget& d) {
                              auto* wahl = d.findChild<QComboBox*>(QStringLiteral("Kategoriewahl"));
                              wahl->setCurrentIndex(2);
                              emit wahl->activated(2);
                          },
                          [&](QWidget& d) {
                              switched << d.windowTitle();
                              Click(d, "EingabeOk");
                          }});
        w->Command("DatenPopUpAendern")->trigger();
        QVERIFY(other.Done());
        QCOMPARE(switched, QStringList{"Change article - Personenwagen"});
        QCOMPARE(w->document().collection.currentCategory, 3);
        QCOMPARE(Numbers(*w), (QStringList{"3500", "4000"}));
        QCOMPARE(w->SelectedArticle()->Nummer, std::string("3500"));
        w->Command("MenuKategorie1")->trigger();

        // Cut, then cancel the confirmation: the article stays, and it is on the clipboard.
        SelectNumber(*w, "1000");
        QString cutCaption;
        ModalSteps cut({[&](QWidget& d) {
            cutCaption = d.windowTitle();
            Click(d, "EingabeAbbruch");
        }});
        w->Command("SpeedAusschneiden")->trigger();
        QVERIFY(cut.Done());
        QCOMPARE(cutCaption, QStringLiteral("Cut and copy of an article - Lokomotiven"));
        QCOMPARE(Numbers(*w), QStringList{"1000"});
        QVERIFY(Enabled(*w, "MenuBearbeitenEinfuegen"));
        w->Command("MenuKategorieAlleartikel")->trigger();
        QVERIFY(!Enabled(*w, "MenuBearbeitenEinfuegen")); // never in the all-articles view
        QVERIFY(!Enabled(*w, "MenuBearbeitenNeu"));
        w->document().SetModified(false);
        QVERIFY(w->close());
    }

    // Copy from a protected collection, paste into a plain one: the texts stay readable and the
    // pasted article gets the next inventory number of its new collection.
    // An article changed into another category is highlighted there, also where it does not come
    // first in the new view (the first row is where a lost selection would land).
    void categorySwitchHighlightsTheChangedArticle() {
        auto w = Open(MakeCollection("Wechsel.fvd"));
        w->Command("MenuKategorie1")->trigger();
        SelectNumber(*w, "3300");
        ModalSteps steps({[](QWidget& d) {
                              auto* wahl = d.findChild<QComboBox*>(QStringLiteral("Kategoriewahl"));
                              wahl->setCurrentIndex(2); // coaches
                              emit wahl->activated(2);
                          },
                          [](QWidget& d) {
                              Type(d, "EingabeNummer", "9000"); // sorts after the coach 4000
                              Click(d, "EingabeOk");
                          }});
        w->Command("MenuBearbeitenAendern")->trigger();
        QVERIFY(steps.Done());
        QCOMPARE(w->document().collection.currentCategory, 3);
        QCOMPARE(Numbers(*w), (QStringList{"4000", "9000"}));
        QTableView* grid = Grid(*w);
        const QModelIndexList rows = grid->selectionModel()->selectedRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.front().row(), 1);
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(w->SelectedArticle()->Nummer, std::string("9000"));
        w->document().SetModified(false);
        QVERIFY(w->close());
    }

    void copyAndPasteBetweenCollections() {
        dialogs.passwords = {PasswordResult{PasswordAnswer::OK, "Geheim"}};
        auto from = Open(MakeCollection("Quelle.fvd", "Geheim"));
        auto to = Open(MakeCollection("Ziel.fvd"));
        to->Command("MenuKategorie3")->trigger();
        QVERIFY(!Enabled(*to, "MenuBearbeitenEinfuegen"));

        from->Command("MenuKategorie1")->trigger();
        SelectNumber(*from, "3300");
        Activate(*from);
        QTest::keyClick(Grid(*from), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(Enabled(*to, "MenuBearbeitenEinfuegen")); // the clipboard told the other window

        // The article is of category 1, the view shows category 3: asked, Yes puts it here.
        prompter.answers = {Answer::Yes};
        to->Command("SpeedEinfuegen")->trigger();
        QVERIFY(prompter.Saw("The article is not of the displayed category."));
        QCOMPARE(Numbers(*to), (QStringList{"3300", "4000"}));
        ArticleView pasted = to->SelectedArticle();
        QVERIFY(pasted);
        QCOMPARE(pasted->Beschreibung, std::string("Gamma"));
        QCOMPARE(pasted->TextOrEmpty(), std::string("Notiz zu Gamma \xe4"));
        QCOMPARE(pasted->Kategorie, 3);
        QCOMPARE(pasted->Inventarnummer, std::string("8"));
        QVERIFY(to->document().Modified());

        // Pasting again gives the next number.
        prompter.answers = {Answer::Yes};
        to->Command("MenuBearbeitenEinfuegen")->trigger();
        QCOMPARE(to->SelectedArticle()->Inventarnummer, std::string("9"));
        to->document().SetModified(false);
        QVERIFY(to->close());
        QVERIFY(from->close());
    }
};

QTEST_MAIN(TestArticleCommandsWiring)
#include "TestArticleCommands.moc"
