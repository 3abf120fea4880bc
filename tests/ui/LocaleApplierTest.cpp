// A small language file applied to a small window.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "ui/settings/LocaleApplier.h"

using namespace kv;

namespace {

template <typename T> T* Make(QWidget* parent, const char* name, const QString& text = {}) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    if constexpr (requires { w->setText(text); }) w->setText(text);
    return w;
}

} // namespace

class LocaleApplierTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString WriteLanguageFile(const QByteArray& bytes) {
        QString path = dir_.filePath(QStringLiteral("english.lng"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
        f.write(bytes);
        return path;
    }

private slots:
    void translatesCaptionsAndHintsOfTheListedKinds() {
        // Windows-1252 bytes: 0xE4 is a-umlaut, 0x80 the euro sign.
        QString file = WriteLanguageFile("[Andere]\r\n"
                                         "OkBtn=Wrong section\r\n"
                                         "[optionen]\r\n"
                                         "OPTIONEN=Settings\r\n"
                                         "okbtn=&OK\r\n"
                                         "OkBtn_HINTENTRY=Store the settings|Stores every setting at once\r\n"
                                         "AutoSave=Save automatically every\r\n"
                                         "Bahnen_Europa=European railways\r\n"
                                         "LabelMinuten=\r\n"
                                         "LabelMinuten_HINTENTRY=Minutes between two saves\r\n"
                                         "LabelWaehrung=Currency (\x80, \xe4)\r\n"
                                         "Dateiname=default.fvd\r\n"
                                         "GruppeDatei=File\r\n"
                                         "SeiteAllgemein=General\r\n"
                                         "SeiteAllgemein_HINTENTRY=Everyday settings\r\n"
                                         "Sammlerkatalog=Must stay\r\n"
                                         "Sammlerkatalog_HINTENTRY=Must stay\r\n"
                                         "Liste=Must stay\r\n"
                                         "Unterfenster=Must stay\r\n");
        QVERIFY(!file.isEmpty());

        QDialog window;
        window.setObjectName(QStringLiteral("Optionen"));
        window.setWindowTitle(QStringLiteral("Einstellungen"));
        auto* tabs = Make<QTabWidget>(&window, "Seitenregister");
        auto* page = Make<QWidget>(nullptr, "SeiteAllgemein");
        tabs->addTab(page, QStringLiteral("Allgemein"));
        auto* group = Make<QGroupBox>(page, "GruppeDatei");
        group->setTitle(QStringLiteral("&Datei"));
        auto* autoSave = Make<QCheckBox>(group, "AutoSave", QStringLiteral("Automatisches Speichern alle"));
        auto* minutes = Make<QLabel>(group, "LabelMinuten", QStringLiteral("Minuten"));
        auto* currency = Make<QLabel>(group, "LabelWaehrung", QStringLiteral("W\u00e4hrung"));
        auto* fileName = Make<QLineEdit>(group, "Dateiname", QStringLiteral(""));
        auto* europe =
            Make<QRadioButton>(page, "Bahnen_Europa", QStringLiteral("Europ\u00e4ische Bahngesellschaften"));
        auto* ok = Make<QPushButton>(&window, "OkBtn", QStringLiteral("OK"));
        auto* untouched = Make<QPushButton>(&window, "CancelBtn", QStringLiteral("Abbruch"));
        auto* catalogue = Make<QComboBox>(page, "Sammlerkatalog");
        catalogue->addItem(QStringLiteral("Katalog A"));
        auto* list = Make<QListWidget>(page, "Liste");
        list->addItem(QStringLiteral("Eintrag"));
        auto* child = new QDialog(&window);
        child->setObjectName(QStringLiteral("Unterfenster"));
        child->setWindowTitle(QStringLiteral("Unter"));

        QCOMPARE(TranslateWindow(window, file), std::optional<std::string>());

        QCOMPARE(window.windowTitle(), QStringLiteral("Settings"));
        QCOMPARE(ok->text(), QStringLiteral("&OK"));
        QCOMPARE(ok->toolTip(), QStringLiteral("Store the settings"));
        QCOMPARE(ok->statusTip(), QStringLiteral("Stores every setting at once"));
        QCOMPARE(autoSave->text(), QStringLiteral("Save automatically every"));
        QCOMPARE(europe->text(), QStringLiteral("European railways"));
        // An empty text keeps the designed one; its hint is still taken.
        QCOMPARE(minutes->text(), QStringLiteral("Minuten"));
        QCOMPARE(minutes->toolTip(), QStringLiteral("Minutes between two saves"));
        QCOMPARE(currency->text(), QStringLiteral("Currency (\u20ac, \u00e4)"));
        QCOMPARE(fileName->text(), QStringLiteral("default.fvd"));
        QCOMPARE(group->title(), QStringLiteral("File"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("General"));
        QCOMPARE(tabs->tabToolTip(0), QStringLiteral("Everyday settings"));
        QCOMPARE(untouched->text(), QStringLiteral("Abbruch"));
        QCOMPARE(catalogue->itemText(0), QStringLiteral("Katalog A"));
        QCOMPARE(catalogue->toolTip(), QString());
        QCOMPARE(list->item(0)->text(), QStringLiteral("Eintrag"));
        // Child windows translate themselves from their own section.
        QCOMPARE(child->windowTitle(), QStringLiteral("Unter"));
    }

    void translatesMenusAndToolbars() {
        QString file = WriteLanguageFile("[Hauptfenster]\n"
                                         "MenuDatei=&File\n"
                                         "MenuDateiOeffnen=&Open...\n"
                                         "MenuDateiOeffnen_HINTENTRY=Open|Opens a collection\n"
                                         "SpeedOeffnen_HINTENTRY=Open a collection|Opens a collection file\n"
                                         "Werkzeugleiste=Standard\n");
        QMainWindow window;
        window.setObjectName(QStringLiteral("Hauptfenster"));
        window.setWindowTitle(QStringLiteral("KV Rolvenda"));
        QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&Datei"));
        menu->setObjectName(QStringLiteral("MenuDatei"));
        QAction* open = menu->addAction(QStringLiteral("\u00d6&ffnen..."));
        open->setObjectName(QStringLiteral("MenuDateiOeffnen"));
        QToolBar* bar = window.addToolBar(QStringLiteral("Leiste"));
        bar->setObjectName(QStringLiteral("Werkzeugleiste"));
        QAction* speed = bar->addAction(QStringLiteral("\u00d6ffnen"));
        speed->setObjectName(QStringLiteral("SpeedOeffnen"));
        speed->setParent(&window);

        QCOMPARE(TranslateWindow(window, file), std::optional<std::string>());
        QCOMPARE(window.windowTitle(), QStringLiteral("KV Rolvenda"));
        QCOMPARE(menu->title(), QStringLiteral("&File"));
        QCOMPARE(open->text(), QStringLiteral("&Open..."));
        QCOMPARE(open->toolTip(), QStringLiteral("Open"));
        QCOMPARE(open->statusTip(), QStringLiteral("Opens a collection"));
        QCOMPARE(speed->toolTip(), QStringLiteral("Open a collection"));
        QCOMPARE(speed->statusTip(), QStringLiteral("Opens a collection file"));
        QCOMPARE(bar->windowTitle(), QStringLiteral("Standard"));
    }

    void errorsLeaveTheDesignedTexts() {
        QDialog window;
        window.setObjectName(QStringLiteral("DefKat"));
        window.setWindowTitle(QStringLiteral("Kategorie"));
        QString file = WriteLanguageFile("[Optionen]\nDefKat=Category\n");
        QCOMPARE(TranslateWindow(window, file), std::optional<std::string>("Error: Formular not localized"));
        QCOMPARE(TranslateWindow(window, dir_.filePath(QStringLiteral("none.lng"))),
                 std::optional<std::string>("Language file not found.\r\nSprachdatei nicht gefunden.\r\n"
                                            "N'est pas trouver l'ensemble de langue."));
        QCOMPARE(window.windowTitle(), QStringLiteral("Kategorie"));
    }
};

QTEST_MAIN(LocaleApplierTest)
#include "LocaleApplierTest.moc"
