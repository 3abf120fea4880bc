/*
 * Maps a command's objectName to a picture by searching a fixed table. Where the table names a
 * desktop theme icon, that icon is preferred, with the compiled-in SVG under :/icons as the
 * fallback. Every non-null icon handed out is wrapped in an engine that paints the disabled state
 * much fainter than Qt's grey form. StandardPictogram takes a template's relative "ICO\name.ext"
 * path to an SVG under :/icons/categories and gives a null icon for anything else.
 */
#include "ui/mainwindow/CommandIcons.h"

#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace kv {

namespace {

// One row of the table: the command's objectName, an optional theme name and the base name of our
// own file.
struct CommandPicture {
    const char* command;
    const char* themeName; // a freedesktop standard name, or nullptr: ours only
    const char* ours;      // the file under :/icons
};

// Searched front to back by CommandIcon, and the first row whose command matches is used. Several
// commands share one of our files, for example "import", "export" or "all-locomotives".
constexpr CommandPicture kPictures[] = {
    {"MenuDateiNeu", "document-new", "document-new"},
    {"MenuDateiOeffnen", "document-open", "document-open"},
    {"MenuDateiSpeichern", "document-save", "document-save"},
    {"MenuDateiSpeichernunter", "document-save-as", "document-save-as"},
    {"MenuDateiPasswort", "dialog-password", "password"},
    {"MenuDateiImportieren", nullptr, "import"},
    {"MenuDateiExportieren", nullptr, "export"},
    {"MenuDateiImportRoster", nullptr, "import"},
    {"MenuDateiExportJmri", nullptr, "export"},
    {"MenuDateiExportRocrail", nullptr, "export"},
    {"MenuDateiWebkatalog", nullptr, "web"},
    {"MenuDateiDrucken", "document-print", "document-print"},
    {"MenuDateiDruckvorschau", "document-print-preview", "print-preview"},
    {"MenuDateiPdf", nullptr, "export-pdf"},
    {"MenuDateiEtiketten", nullptr, "box-labels"},
    {"MenuDateiEtiketten", nullptr, "box-labels"},
    {"MenuDateiInventar", nullptr, "export-pdf"},
    {"MenuDateiNachlass", nullptr, "export"},
    {"MenuDateiBeenden", "application-exit", "application-exit"},
    {"MenuBearbeitenUndo", "edit-undo", "edit-undo"},
    {"MenuBearbeitenRedo", "edit-redo", "edit-redo"},
    {"MenuBearbeitenNeu", "list-add", "article-new"},
    {"MenuBearbeitenAendern", nullptr, "article-edit"},
    {"MenuBearbeitenPreisaendern", nullptr, "price-change"},
    {"MenuBearbeitenLoeschen", "edit-delete", "article-delete"},
    {"MenuBearbeitenAusschneiden", "edit-cut", "edit-cut"},
    {"MenuBearbeitenKopieren", "edit-copy", "edit-copy"},
    {"MenuBearbeitenEinfuegen", "edit-paste", "edit-paste"},
    {"MenuBearbeitenAllesAuswaehlen", "edit-select-all", "articles-select"},
    {"MenuBearbeitenPreiseAendern", nullptr, "prices-percent"},
    {"MenuBearbeitenAuswahlAendern", nullptr, "articles-edit"},
    {"MenuBearbeitenKategorie", nullptr, "categories"},
    {"MenuBearbeitenLagerort", nullptr, "move-to-place"},
    {"MenuBearbeitenNachlass", nullptr, "articles-edit"},
    {"MenuKategorieAlleartikel", nullptr, "all-articles"},
    {"MenuKategorieAlleLoks", nullptr, "all-locomotives"},
    {"MenuKategorieAlleWagen", nullptr, "all-wagons"},
    {"MenuKategorieAlleFahrzeuge", nullptr, "all-vehicles"},
    {"MenuKategorieAllesZubehoer", nullptr, "all-accessories"},
    {"MenuAnsichtArtikelOeffnen", nullptr, "view-details"},
    {"MenuAnsichtNurWunschmodelle", nullptr, "wish-only"},
    {"MenuAnsichtKeineWunschmodelle", nullptr, "wish-none"},
    {"MenuAnsichtSortierung", "view-sort-ascending", "sort"},
    {"MenuAnsichtFelder", nullptr, "columns"},
    {"MenuAnsichtInformationen", "dialog-information", "dialog-information"},
    {"MenuAnsichtGesamt", nullptr, "statistics"},
    {"MenuExtrasSuchen", "edit-find", "edit-find"},
    {"MenuExtrasWeitersuchen", nullptr, "find-next"},
    {"MenuExtrasFilter", nullptr, "filter"},
    {"MenuExtrasWartung", nullptr, "maintenance"},
    {"MenuExtrasAddressClashes", nullptr, "all-locomotives"},
    {"MenuExtrasLagerorte", nullptr, "storage-places"},
    {"MenuExtrasLagerortAnsicht", nullptr, "place-view"},
    {"MenuExtrasFehlend", nullptr, "missing"},
    {"MenuExtrasDecoderVergleich", nullptr, "all-locomotives"},
    {"MenuExtrasOptionen", "preferences-system", "preferences"},
    {"MenuExtrasHilfsDB", nullptr, "lookup-lists"},
    {"MenuExtrasKategorien", nullptr, "categories"},
    {"MenuExtrasKategorienUebernahme", nullptr, "categories-add"},
    {"MenuExtrasDatenstruktur", nullptr, "structure"},
    {"MenuExtrasTipp", nullptr, "tip"},
    {"OnlineCheckUpdates", "system-software-update", "update"},
    {"MenuOnlineBildsuche", nullptr, "picture-search"},
    {"MenuOnlineFAQ", "help-faq", "help-faq"},
    {"MenuHilfeFaqOnline", "help-faq", "help-faq"},
    {"MenuHilfeInternet", nullptr, "web"},
    {"MenuHilfeEmailFeedback", "mail-message-new", "mail"},
    {"MenuHilfeUeber", "help-about", "about"},
};

// Builds the resource path of our SVG, for example "export-pdf" gives ":/icons/export-pdf.svg";
// the name is read as Latin-1.
QString OurFile(const char* name) {
    return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name));
}

// A picture whose disabled form is the usual grey one, faded much further: many command pictures
// are dark grey lines, whose plain grey form looks just as available as the picture itself.
class FadedWhenDisabled : public QIconEngine {
public:
    // Keeps its own QIcon. Sizes, the null state and every mode except Disabled are passed
    // straight to it.
    explicit FadedWhenDisabled(QIcon icon) : icon_(std::move(icon)) {}

    // A plain pixmap request is a scaled one at ratio 1.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // `size` is in device pixels. A scale of zero or below counts as 1, so the division never
        // divides by zero; for example 40×40 at 2.0 gives a 20×20 logical size.
        const qreal ratio = scale > 0 ? scale : 1.0;
        const QSize logical = size / ratio;
        // Normal, Active and Selected come unchanged from the wrapped icon at that logical size
        // and ratio.
        if (mode != QIcon::Disabled) return icon_.pixmap(logical, ratio, mode, state);
        const QPixmap grey = icon_.pixmap(logical, ratio, QIcon::Disabled, state);
        // Disabled: Qt's grey form is redrawn onto a transparent pixmap of the same size at
        // kDisabledOpacity, so a fully opaque grey line ends at 40% alpha.
        QPixmap faded(grey.size());
        // The same device pixel ratio gives the result the same logical size as the grey pixmap it
        // was drawn from.
        faded.setDevicePixelRatio(grey.devicePixelRatio());
        // A new QPixmap's contents are undefined, so it is cleared before the translucent draw.
        faded.fill(Qt::transparent);
        QPainter p(&faded);
        p.setOpacity(kDisabledOpacity);
        p.drawPixmap(0, 0, grey);
        return faded;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // The device's ratio, or 1 without a device. The pixmap is asked for in device pixels and
        // drawn into the logical rect, so it stays sharp on high-density screens.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon_.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon_.availableSizes(mode, state);
    }
    bool isNull() override { return icon_.isNull(); }
    QString key() const override { return QStringLiteral("FadedWhenDisabled"); }
    // QIcon needs a clone when it detaches; the copy wraps the same icon.
    QIconEngine* clone() const override { return new FadedWhenDisabled(icon_); }

private:
    static constexpr qreal kDisabledOpacity = 0.4;
    QIcon icon_;
};

// A null icon stays null, so callers can still test isNull() for a command without a picture.
QIcon Faded(const QIcon& icon) {
    return icon.isNull() ? icon : QIcon(new FadedWhenDisabled(icon));
}

} // namespace

// On a match, our own icon is built first so that it can serve as the theme lookup's fallback. A
// row without a theme name uses ours directly. A name that is in no row gives a null icon.
QIcon CommandIcon(const QString& command) {
    for (const CommandPicture& p : kPictures) {
        if (command != QLatin1String(p.command)) continue;
        QIcon ours(OurFile(p.ours));
        return Faded(p.themeName ? QIcon::fromTheme(QLatin1String(p.themeName), ours) : ours);
    }
    return {};
}

// Worked through: "ICO\Lok.BMP" becomes "ICO/Lok.BMP", whose path is "ICO" and whose
// completeBaseName is "Lok", which leads to ":/icons/categories/lok.svg".
QIcon StandardPictogram(const QString& pictogram) {
    // Only a name relative to the program folder is ours; the template writes it the Windows way.
    QString name = pictogram;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(name);
    // Refuses an empty name, absolute and rooted paths, and any colon, which excludes drive
    // letters and URL schemes.
    if (name.isEmpty() || info.isAbsolute() || name.startsWith(QLatin1Char('/')) ||
        name.contains(QLatin1Char(':')))
        return {};
    // Accepts only files directly in a folder named ICO, in any letter case; "ICO/sub/x.bmp" has
    // the path "ICO/sub" and is refused.
    if (info.path().compare(QLatin1String("ICO"), Qt::CaseInsensitive) != 0) return {};
    // completeBaseName drops only the last suffix, and lowercasing makes "Lok.BMP" and "lok.bmp"
    // find the same file.
    const QString file = QStringLiteral(":/icons/categories/%1.svg").arg(info.completeBaseName().toLower());
    // A pictogram for which no drawing is compiled in gives a null icon, so the caller can use the
    // template's own picture.
    if (!QFileInfo::exists(file)) return {};
    return Faded(QIcon(file));
}

} // namespace kv
