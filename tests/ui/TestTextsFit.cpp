// Windows show their texts whole: the column headers of a new collection.
#include <QHeaderView>
#include <QSettings>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "core/support/Fakes.h"
#include "ui/MainWindowDriving.h"
#include "ui/mainwindow/THauptfenster.h"

using namespace kv;

class TestTextsFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        static QTemporaryDir config;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    }

    void newCollectionShowsEveryColumnHeaderWhole() {
        QTemporaryDir dir;
        test::ScriptedPrompter prompter;
        test::ScriptedDialogs dialogs;
        test::NoFiles noFiles;
        THauptfenster w(
            test::TestStart({}, std::filesystem::path(dir.path().toStdString()), prompter, dialogs, noFiles));
        w.show();
        QVERIFY(QTest::qWaitFor([&] { return w.StartupDone(); }));
        w.Command("MenuDateiNeu")->trigger();
        auto* grid = w.findChild<QTableView*>(QStringLiteral("Datenbereich"));
        QHeaderView* header = grid->horizontalHeader();
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int categories = static_cast<int>(w.document().collection.categories.size());
        QVERIFY(categories > 0);
        QStringList cut;
        for (int view = 0; view <= categories; ++view) {
            w.SelectView(view == 0 ? kAllCategories : view);
            for (int s = 0; s < header->count(); ++s) {
                const QString text = grid->model()->headerData(s, Qt::Horizontal).toString();
                const int needs = header->fontMetrics().horizontalAdvance(text) + margin;
                if (needs > header->sectionSize(s))
                    cut << QStringLiteral("%1 in view %2 (%3/%4)")
                               .arg(text)
                               .arg(view)
                               .arg(needs)
                               .arg(header->sectionSize(s));
            }
        }
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        w.document().SetModified(false);
    }
};

QTEST_MAIN(TestTextsFit)
#include "TestTextsFit.moc"
