/*
 * Translates a window from a loaded TLocale. ApplyLocale selects the section named by the window's
 * object name and sets the caption. Walk then visits the child objects depth first, and Translate
 * looks up each object name and its _HINTENTRY key, setting the text, title or tab text that fits
 * the object's kind. TranslateWindow loads a file and turns a locale error into a returned
 * message.
 */
#include "ui/settings/LocaleApplier.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <filesystem>

#include "core/program/ProgramFolder.h"
#include "ui/platform/QtText.h"

namespace kv {
namespace {

// A hint "short|long": the short part is the tooltip, the long part the status-bar text.
struct Hint {
    QString tip;
    std::optional<QString> status;
};

Hint SplitHint(const std::string& text) {
    QString h = ToQt(text);
    // The text is split at the first bar: "Open|Opens a collection" gives the tip "Open" and the
    // status "Opens a collection". A text without a bar is all tip, and the status tip is then
    // left as it was.
    qsizetype bar = h.indexOf(QLatin1Char('|'));
    if (bar < 0) return Hint{h, std::nullopt};
    return Hint{h.left(bar), h.mid(bar + 1)};
}

// Controls whose content is data, not a designed text.
bool IsLeftAlone(const QObject* o) {
    return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractItemView*>(o) ||
           qobject_cast<const QAbstractSpinBox*>(o);
}

void Translate(QObject* o, const TLocale& locale) {
    const QString name = o->objectName();
    // Unnamed objects and Qt's internal children, whose names start with qt_, have no key.
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) return;
    const std::string key = FromQt(name);
    std::optional<std::string> text = locale.Text(key);
    std::optional<std::string> hintText = locale.Text(key + "_HINTENTRY");
    // Objects with neither key in the section are left untouched.
    if (!text && !hintText) return;
    std::optional<Hint> hint;
    if (hintText) hint = SplitHint(*hintText);

    // Actions are handled before the widget cases because a QAction is not a QWidget.
    if (auto* a = qobject_cast<QAction*>(o)) {
        if (text) a->setText(ToQt(*text));
        if (hint) {
            a->setToolTip(hint->tip);
            if (hint->status) a->setStatusTip(*hint->status);
        }
        return;
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (w == nullptr) return;
    bool known = true;
    // A menu's text is its title, and its hint goes to its menuAction, the item that opens it in
    // the parent menu or menu bar.
    if (auto* m = qobject_cast<QMenu*>(w)) {
        if (text) m->setTitle(ToQt(*text));
        if (hint) {
            m->menuAction()->setToolTip(hint->tip);
            if (hint->status) m->menuAction()->setStatusTip(*hint->status);
        }
        return;
    }
    // A tab page: its text and hint are the tab's.
    if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget())) {
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
            int index = tabs->indexOf(w);
            if (index >= 0) {
                if (text) tabs->setTabText(index, ToQt(*text));
                if (hint) tabs->setTabToolTip(index, hint->tip);
                return;
            }
        }
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (text) b->setText(ToQt(*text));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        if (text) l->setText(ToQt(*text));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (text) e->setText(ToQt(*text));
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (text) g->setTitle(ToQt(*text));
    } else if (auto* t = qobject_cast<QToolBar*>(w)) {
        if (text) t->setWindowTitle(ToQt(*text));
    } else if (w->metaObject() == &QFrame::staticMetaObject ||
               w->metaObject() == &QWidget::staticMetaObject) {
        // A panel: it has no text of its own here, only its hint.
    } else {
        known = false;
    }
    if (known && hint) {
        w->setToolTip(hint->tip);
        if (hint->status) w->setStatusTip(*hint->status);
    }
}

void Walk(QObject* parent, const TLocale& locale) {
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Dialogs and other windows parented here translate themselves; menus belong here.
        if (w != nullptr && w->isWindow() && qobject_cast<QMenu*>(w) == nullptr) continue;
        // These controls are skipped together with their children, so nothing inside a combo box,
        // view or spin box is translated.
        if (IsLeftAlone(child)) continue;
        Translate(child, locale);
        Walk(child, locale);
    }
}

} // namespace

void ApplyLocale(TLocale& locale, QWidget& window) {
    // The section is selected first because every Text lookup below, the caption's included, reads
    // the selected section.
    locale.SelectSection(FromQt(window.objectName()));
    if (std::optional<std::string> caption = locale.Text(FromQt(window.objectName())))
        window.setWindowTitle(ToQt(*caption));
    Walk(&window, locale);
}

QString DefaultLanguageFile() {
    // The program folder, installed or in a build tree, found from the executable's place.
    const std::filesystem::path folder =
        FindProgramFolder(std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String()));
    return QString::fromStdU16String((folder / "english.lng").u16string());
}

std::optional<std::string> TranslateWindow(QWidget& window, const QString& languageFile) {
    TLocale locale;
    locale.LocaleFile = std::filesystem::path(languageFile.toStdU16String());
    try {
        locale.Load();
        ApplyLocale(locale, window);
    } catch (const ELocaleException& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

} // namespace kv
