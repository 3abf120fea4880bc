// The real message box and file dialogs behind the Prompter and FileChooser ports, on the
// offscreen platform, each answered by a timer as a user would answer it.
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ui/platform/QtFileChooser.h"
#include "ui/platform/QtPrompter.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

// Runs `answer` on the first modal window that shows, once.
class Answerer {
public:
    // The timer starts at construction and keeps firing inside the modal dialog's own event loop.
    // That is how the answer runs while Ask or ChooseOpen is still blocked.
    explicit Answerer(std::function<void(QWidget&)> answer) : answer_(std::move(answer)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            // Ticks that come before a visible modal widget exists, or after the one answer, do
            // nothing.
            if (!w || !w->isVisible() || done_) return;
            // done_ is set before answer_ runs. A widget the answer ignores therefore also uses up
            // the single turn, and the answer is never repeated.
            done_ = true;
            answer_(*w);
        });
        timer_.start(10);
    }
    bool Done() const { return done_; }

private:
    std::function<void(QWidget&)> answer_;
    // The timer is a member, so it stops and its connection ends when the Answerer goes out of
    // scope.
    QTimer timer_;
    bool done_ = false;
};

} // namespace

class TestPlatformAdapters : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    fs::path Dir() const { return fs::path(tmp.path().toStdString()); }

private slots:
    void messageBoxShowsTheKindAndGivesTheButtonPressed() {
        struct Case {
            MessageKind kind;
            Buttons buttons;
            QMessageBox::Icon icon;
            QMessageBox::StandardButton press;
            Answer answer;
            // A default button is expected only where a choice between Yes and No is offered.
            QMessageBox::StandardButton defaultButton; // NoButton: none asked for
        } cases[] = {
            {MessageKind::Error, Buttons::OK, QMessageBox::Critical, QMessageBox::Ok, Answer::OK,
             QMessageBox::NoButton},
            {MessageKind::Question, Buttons::YesNo, QMessageBox::Question, QMessageBox::No, Answer::No,
             QMessageBox::Yes},
            {MessageKind::Warning, Buttons::YesNoCancel, QMessageBox::Warning, QMessageBox::Cancel,
             Answer::Cancel, QMessageBox::Yes},
            {MessageKind::Information, Buttons::AbortRetryIgnore, QMessageBox::Information,
             QMessageBox::Ignore, Answer::Ignore, QMessageBox::NoButton},
            {MessageKind::Plain, Buttons::RetryCancel, QMessageBox::NoIcon, QMessageBox::Retry, Answer::Retry,
             QMessageBox::NoButton},
        };
        QtPrompter prompter;
        for (const Case& c : cases) {
            QString text, title;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            QAbstractButton* defaultButton = nullptr;
            QAbstractButton* expectedDefault = nullptr;
            QAbstractButton* wanted = nullptr;
            // A new Answerer is made for each case before Ask blocks. It records what the box
            // shows and then clicks the button for this case.
            Answerer answerer([&](QWidget& w) {
                auto* box = qobject_cast<QMessageBox*>(&w);
                if (!box) return;
                text = box->text();
                title = box->windowTitle();
                icon = box->icon();
                defaultButton = box->defaultButton();
                // The expected default is looked up on the box itself, because the box creates the
                // buttons it shows.
                if (c.defaultButton != QMessageBox::NoButton) expectedDefault = box->button(c.defaultButton);
                wanted = box->button(c.press);
                if (wanted) wanted->click();
            });
            // The text is Windows-1252, as every text of core.
            const Answer got = prompter.Ask("St\xFC"
                                            "ckzahl",
                                            c.kind, c.buttons);
            QVERIFY(answerer.Done());
            // The byte 0xFC arrives as U+00FC, which shows that the prompter converts the text
            // rather than passing the bytes through.
            QCOMPARE(text, QStringLiteral("St\u00fcckzahl"));
            // Every kind of message shows the same window title.
            QCOMPARE(title, QStringLiteral("KV Rolvenda"));
            QCOMPARE(icon, c.icon);
            QVERIFY(wanted);
            QCOMPARE(got, c.answer);
            // Cases without a default button are not checked for one.
            if (c.defaultButton != QMessageBox::NoButton) {
                QVERIFY(expectedDefault);
                QCOMPARE(defaultButton, expectedDefault);
            }
        }
    }

    void saveDialogProposesTheNameAndAddsTheExtension() {
        QtFileChooser chooser;
        FileDialogOptions o;
        o.title = "Export";
        o.fileName = "liste.txt";
        // The filter is given as pairs of description and pattern split by '|'. The dialog
        // receives only the descriptions, as the check below shows.
        o.filter = "Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*";
        o.initialDir = Dir();
        o.defaultExtension = "txt";
        QString title, proposed, folder;
        QStringList filters;
        Answerer answerer([&](QWidget& w) {
            auto* d = qobject_cast<QFileDialog*>(&w);
            if (!d) return;
            title = d->windowTitle();
            filters = d->nameFilters();
            folder = d->directory().absolutePath();
            // The name field is found by its object name in Qt's own dialog. The proposed name is
            // read, then replaced by a name without an extension.
            if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                proposed = name->text();
                name->setText(QStringLiteral("bestand"));
            }
            static_cast<QDialog*>(d)->accept(); // QFileDialog keeps accept() protected
        });
        const std::optional<fs::path> got = chooser.ChooseSave(o);
        QVERIFY(answerer.Done());
        QCOMPARE(title, QStringLiteral("Export"));
        QCOMPARE(filters,
                 (QStringList{QStringLiteral("Textdateien (*.txt)"), QStringLiteral("Alle Dateien (*.*)")}));
        QCOMPARE(folder, QDir(tmp.path()).absolutePath());
        // The proposed name is fileName as given, and the extension is added only to the typed
        // name "bestand".
        QCOMPARE(proposed, QStringLiteral("liste.txt"));
        QVERIFY(got);
        // Both sides go through weakly_canonical, so different spellings of the temporary folder
        // still compare equal.
        QCOMPARE(fs::weakly_canonical(*got), fs::weakly_canonical(Dir() / "bestand.txt"));
    }

    void openDialogGivesTheChosenFileOrNothing() {
        // The file must exist so the open dialog can select and accept it.
        std::ofstream(Dir() / "Samml.fvd") << "x";
        QtFileChooser chooser;
        FileDialogOptions o;
        o.title = "Open";
        o.fileName = "*.fvd"; // a pattern filters the list and is not proposed as a name
        o.filter = "KV Rolvenda (*.fvd)|*.fvd";
        o.initialDir = Dir();
        {
            Answerer answerer([&](QWidget& w) {
                auto* d = qobject_cast<QFileDialog*>(&w);
                if (!d) return;
                d->selectFile(QString::fromStdString((Dir() / "Samml.fvd").string()));
                static_cast<QDialog*>(d)->accept(); // QFileDialog keeps accept() protected
            });
            const std::optional<fs::path> got = chooser.ChooseOpen(o);
            QVERIFY(answerer.Done());
            QVERIFY(got);
            QCOMPARE(fs::weakly_canonical(*got), fs::weakly_canonical(Dir() / "Samml.fvd"));
        }
        {
            // A second Answerer in its own scope rejects the dialog, and a cancelled open dialog
            // must give no path.
            Answerer answerer([](QWidget& w) {
                if (auto* d = qobject_cast<QFileDialog*>(&w)) d->reject();
            });
            QVERIFY(!chooser.ChooseOpen(o));
            QVERIFY(answerer.Done());
        }
    }
};

QTEST_MAIN(TestPlatformAdapters)
#include "TestPlatformAdapters.moc"
