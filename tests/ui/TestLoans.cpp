// Loans and service in the real main window: three selected articles lent through the dialog,
// the lists of the articles lent out and overdue with the counts in the status bar, one returned
// and taken back with undo, the overdue loans named once when the collection opens again; a
// category's service rule set in its dialog, and a service entry taking an article out of the
// list of those due for service.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "core/companion/LoanServiceViews.h"
#include "core/companion/ServiceLog.h"
#include "ui/MainWindowDriving.h"
#include "ui/article/LoanServicePage.h"

using namespace kv;
using namespace kv::test;
namespace fs = std::filesystem;

class TestLoans : public QObject, protected MainWindowFixture {
    Q_OBJECT

    // Five articles of the first category numbered 1 to 5.
    fs::path MakeCollection(const std::string& name) {
        Collection c = FromTemplate();
        for (int n = 1; n <= 5; ++n) {
            ArticleHandle a = c.AppendArticle();
            a->Kategorie = 1;
            a->Firma = "M";
            a->Nummer = std::to_string(n * 100);
            a->Beschreibung = "Lok " + std::to_string(n);
            a->Inventarnummer = std::to_string(n);
            a->Stueck = 1;
        }
        return SaveInDir(c, name);
    }
    ArticleHandle ByNumber(const char* number) {
        for (ArticleHandle a : w->document().collection.articles.InStoredOrder())
            if (a->Nummer == number) return a;
        return nullptr;
    }
    void Trigger(const char* name) { w->Command(QString::fromLatin1(name))->trigger(); }
    QString UndoText() { return w->Command(QStringLiteral("MenuBearbeitenUndo"))->text(); }
    QString LoanStatus() {
        auto* label = w->findChild<QLabel*>(QStringLiteral("StatusLoans"));
        return label && label->isVisible() ? label->text() : QString();
    }
    void ClickRow(int row, Qt::KeyboardModifiers mods) {
        const QRect r = Grid()->visualRect(Grid()->model()->index(row, 0));
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, mods, r.center());
    }

private slots:
    void initTestCase() { UseOwnSettings(); }
    void init() {
        prompter.shown.clear();
        prompter.answers.clear();
    }
    void cleanup() {
        if (w) Close();
    }

    void threeSelectedArticlesAreLentAndTheListsShowThem() {
        const fs::path file = MakeCollection("Loans.fvd");
        QVERIFY(Open({file.string()}, QSize(1000, 600)));
        Trigger("MenuKategorie1");
        QCOMPARE(Numbers().size(), 5);
        QCOMPARE(LoanStatus(), QString());
        ClickRow(0, Qt::NoModifier);
        ClickRow(2, Qt::ControlModifier);
        ClickRow(3, Qt::ControlModifier);
        bool suggested = false;
        ModalSteps lend({[&](QWidget& d) {
            const auto close = qScopeGuard([&d] {
                if (d.isVisible()) static_cast<QDialog&>(d).reject();
            });
            QCOMPARE(d.objectName(), QStringLiteral("LendDialog"));
            QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("LendOk"))->isEnabled()); // no borrower yet
            Type(d, "Borrower", QStringLiteral("Anna Berg"));
            d.findChild<QDateEdit*>(QStringLiteral("DateOut"))->setDate(QDate(2020, 1, 1));
            d.findChild<QDateEdit*>(QStringLiteral("Due"))->setDate(QDate(2020, 1, 15));
            suggested = true;
            Click(d, "LendOk");
        }});
        Trigger("MenuBearbeitenVerleihen");
        QVERIFY(lend.Done());
        QVERIFY(suggested);
        QCOMPARE(UndoText(), QStringLiteral("Undo lending (3 articles)"));
        QCOMPARE(LoanStatus(), QStringLiteral("3 lent, 3 overdue"));

        // The list of the articles lent out, then of those overdue (the caption says which).
        Trigger("MenuExtrasVerliehen");
        QVERIFY(w->Command(QStringLiteral("MenuExtrasVerliehen"))->isChecked());
        QCOMPARE(Numbers(), QStringList({"100", "300", "400"}));
        QVERIFY(w->windowTitle().contains(QString::fromLatin1(kLentOutLabel.data())));
        Trigger("MenuExtrasUeberfaellig");
        QVERIFY(!w->Command(QStringLiteral("MenuExtrasVerliehen"))->isChecked());
        QVERIFY(w->windowTitle().contains(QString::fromLatin1(kOverdueLabel.data())));
        QCOMPARE(Numbers(), QStringList({"100", "300", "400"}));

        // One comes back: it leaves the list; undo brings the loan back.
        ClickRow(1, Qt::NoModifier);
        Trigger("MenuBearbeitenZurueck");
        QCOMPARE(Numbers(), QStringList({"100", "400"}));
        QCOMPARE(LoanStatus(), QStringLiteral("2 lent, 2 overdue"));
        QVERIFY(UndoText().startsWith(QStringLiteral("Undo return of ")));
        Trigger("MenuBearbeitenUndo");
        QCOMPARE(LoanStatus(), QStringLiteral("3 lent, 3 overdue"));
        QCOMPARE(Numbers(), QStringList({"100", "300", "400"}));
        Trigger("MenuExtrasUeberfaellig");
        QCOMPARE(Numbers().size(), 5);
        QVERIFY(!w->windowTitle().contains(QString::fromLatin1(kOverdueLabel.data())));

        // Saved and opened again: the overdue loans are named once in the status bar.
        QVERIFY(w->document().Save());
        Close();
        QVERIFY(Open({file.string()}, QSize(1000, 600)));
        const QString notice = w->statusBar()->currentMessage();
        QVERIFY2(notice.startsWith(QStringLiteral("Overdue loans: ")), qPrintable(notice));
        QVERIFY2(notice.endsWith(QStringLiteral("(Anna Berg, due 2020-01-15) and 2 more")),
                 qPrintable(notice));
        QCOMPARE(LoanStatus(), QStringLiteral("3 lent, 3 overdue"));
        QVERIFY(prompter.shown.empty()); // no message box
    }

    void aServiceEntryTakesAnArticleOutOfTheDueList() {
        QVERIFY(Open({MakeCollection("Service.fvd").string()}, QSize(1000, 600)));
        Document& doc = w->document();
        const std::string category = doc.collection.categories[0].Name;
        // "oiled" every 20 running hours for the first category, set in the dialog.
        ModalSteps rules({[&](QWidget& d) {
            const auto close = qScopeGuard([&d] {
                if (d.isVisible()) static_cast<QDialog&>(d).reject();
            });
            QCOMPARE(d.objectName(), QStringLiteral("ServiceIntervalsDialog"));
            auto* table = d.findChild<QTableWidget*>(QStringLiteral("IntervalTable"));
            QVERIFY(table->rowCount() > 1);
            QCOMPARE(table->item(0, 0)->text(), QStringLiteral("oiled"));
            table->item(0, 1)->setText(QStringLiteral("20"));
            Click(d, "IntervalsOk");
        }});
        Trigger("MenuExtrasWartungsintervalle");
        QVERIFY(rules.Done());
        const std::vector<ServiceRule> set = CategoryRules(doc.collection, category);
        QCOMPARE(set.size(), std::size_t(1));
        QCOMPARE(*set[0].hours, 20.0);

        // Four articles never oiled are due; two readings 30 hours apart make the first due too.
        ServiceEntry oiled;
        oiled.date = "2026-01-01";
        oiled.kind = "oiled";
        oiled.hours = 100;
        for (const char* n : {"200", "300", "400", "500"}) AddServiceEntry(doc, ByNumber(n)->id, oiled);
        AddServiceEntry(doc, ByNumber("100")->id, oiled);
        ServiceEntry cleaned = oiled;
        cleaned.date = "2026-02-01";
        cleaned.kind = "cleaned";
        cleaned.hours = 130;
        cleaned.cost = 12.5;
        AddServiceEntry(doc, ByNumber("100")->id, cleaned);
        // The statistics window sums the costs of the log.
        QString costs;
        ModalSteps statistics({[&](QWidget& d) {
            if (auto* label = d.findChild<QLabel*>(QStringLiteral("LabelServiceCosts")))
                costs = label->text();
            static_cast<QDialog&>(d).reject();
        }});
        Trigger("MenuAnsichtGesamt");
        QVERIFY(statistics.Done());
        QVERIFY2(costs.startsWith(QStringLiteral("Service costs: 12")), qPrintable(costs));
        Trigger("MenuExtrasWartungFaellig");
        QVERIFY(w->windowTitle().contains(QString::fromLatin1(kServiceDueLabel.data())));
        QCOMPARE(Numbers(), QStringList({"100"}));
        // Oiled at 130 hours, entered on the edit window's page: no longer due; the record's last
        // maintenance is the entry's date, in the same step as the article's change.
        ClickRow(0, Qt::NoModifier);
        QString logBefore;
        ModalSteps edit({[&](QWidget& d) {
            const auto close = qScopeGuard([&d] {
                if (d.isVisible()) static_cast<QDialog&>(d).reject();
            });
            auto* page = d.findChild<LoanServicePage*>(QStringLiteral("LoanServicePage"));
            QVERIFY(page && page->isEnabled());
            d.findChild<QTabWidget*>(QStringLiteral("Seiten"))->setCurrentWidget(page);
            auto* log = page->findChild<QTableWidget*>(QStringLiteral("ServiceLog"));
            logBefore = QString::number(log->rowCount());
            page->findChild<QDateEdit*>(QStringLiteral("ServiceDate"))->setDate(QDate(2026, 2, 2));
            page->findChild<QComboBox*>(QStringLiteral("ServiceKind"))
                ->setCurrentText(QStringLiteral("oiled"));
            Type(*page, "ServiceHours", QStringLiteral("130"));
            Click(*page, "ServiceAdd");
            QCOMPARE(log->rowCount(), 3);
            QCOMPARE(log->item(0, 0)->text(), QStringLiteral("2026-02-02"));
            Click(d, "EingabeOk");
        }});
        Trigger("MenuBearbeitenAendern");
        QVERIFY(edit.Done());
        QCOMPARE(logBefore, QStringLiteral("2"));
        QCOMPARE(Numbers(), QStringList());
        QCOMPARE(DateToIso(ByNumber("100")->Wartung), std::string("2026-02-02"));
        QVERIFY2(UndoText().startsWith(QStringLiteral("Undo change of ")), qPrintable(UndoText()));
        QCOMPARE(ServiceEntriesOf(doc.collection, *ByNumber("100")).size(), std::size_t(3));
        Trigger("MenuBearbeitenUndo");
        QCOMPARE(ServiceEntriesOf(doc.collection, *ByNumber("100")).size(), std::size_t(2));
        QCOMPARE(Numbers(), QStringList({"100"}));
    }
};

QTEST_MAIN(TestLoans)
#include "TestLoans.moc"
