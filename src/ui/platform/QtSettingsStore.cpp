/*
 * Keeps the program's named values in QSettings under one fixed group. Key turns a name into a
 * key, and texts convert between Windows-1252 and Qt strings. Reads tolerate hand-edited values:
 * lists are joined back into text, and integers are also read from numeric strings and the words
 * true and false. A write returns once QSettings holds the value. Flush syncs and reports the
 * status, and WriteToolbarLayout calls Flush itself.
 */
#include "ui/platform/QtSettingsStore.h"

#include <QStringList>

#include "ui/platform/QtText.h"

namespace kv {
namespace {

const QString kGroup = QStringLiteral("4.0");

// Hand-edited INI files may hold "a, b" without quotes, which QSettings reads as a list.
QString AsText(const QVariant& v) {
    // Example: an unquoted "a, b" comes back as the list a and b, and is joined into "a, b" again.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

} // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QStringLiteral("Kovantis"), QStringLiteral("Rolvenda"))) {}

QtSettingsStore::~QtSettingsStore() = default;

QString QtSettingsStore::Key(std::string_view name) const {
    // Value names are ASCII; a '/' would open a group of its own.
    QString n = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    // Example: "Tools/Path" becomes the key "4.0/Tools_Path".
    n.replace(QLatin1Char('/'), QLatin1Char('_'));
    return kGroup + QLatin1Char('/') + n;
}

bool QtSettingsStore::Open() {
    // Reports only the status QSettings already has; nothing is opened here.
    return settings_->status() == QSettings::NoError;
}

std::optional<std::string> QtSettingsStore::ReadString(std::string_view name) {
    QString key = Key(name);
    // A key that is not there gives nothing, which differs from an empty string.
    if (!settings_->contains(key)) return std::nullopt;
    return FromQt(AsText(settings_->value(key)));
}

std::optional<int> QtSettingsStore::ReadInteger(std::string_view name) {
    QString key = Key(name);
    if (!settings_->contains(key)) return std::nullopt;
    QVariant v = settings_->value(key);
    bool ok = false;
    int i = 0;
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::LongLong ||
        v.typeId() == QMetaType::ULongLong) {
        i = v.toInt(&ok);
    } else if (v.typeId() == QMetaType::QString) {
        QString t = v.toString();
        // Values stored as text, such as "12", are parsed here.
        i = t.toInt(&ok);
        // Yes/no values written by hand (or by another tool) as words.
        if (!ok && t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            i = 1;
            ok = true;
        } else if (!ok && t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            i = 0;
            ok = true;
        }
    } else if (v.typeId() == QMetaType::Bool) {
        i = v.toBool() ? 1 : 0;
        ok = true;
    }
    // Any other type, and text that is neither a number nor true or false (such as "abc"), reads
    // as nothing.
    if (!ok) return std::nullopt;
    return i;
}

bool QtSettingsStore::WriteString(std::string_view name, std::string_view value) {
    // Checked first, so a read-only store reports failure instead of keeping the value only in
    // memory.
    if (!settings_->isWritable()) return false;
    settings_->setValue(Key(name), ToQt(value));
    return true;
}

bool QtSettingsStore::WriteInteger(std::string_view name, int value) {
    if (!settings_->isWritable()) return false;
    settings_->setValue(Key(name), value);
    return true;
}

std::vector<std::pair<std::string, std::string>> QtSettingsStore::ReadGroupValues(std::string_view group) {
    std::vector<std::pair<std::string, std::string>> out;
    // Two nested groups, the fixed one and then `group`; both are closed again so that later keys
    // are not read relative to them.
    settings_->beginGroup(kGroup);
    settings_->beginGroup(QString::fromLatin1(group.data(), static_cast<qsizetype>(group.size())));
    const QStringList keys = settings_->childKeys();
    // childKeys lists only the values directly in the group, not those of deeper groups; each key
    // is relative to the group.
    for (const QString& k : keys) out.emplace_back(FromQt(k), FromQt(AsText(settings_->value(k))));
    settings_->endGroup();
    settings_->endGroup();
    return out;
}

bool QtSettingsStore::Flush() {
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

QByteArray QtSettingsStore::ReadToolbarLayout() {
    // An entry that is not there gives an empty array.
    return settings_->value(kGroup + QStringLiteral("/Bars/State")).toByteArray();
}

bool QtSettingsStore::WriteToolbarLayout(const QByteArray& state) {
    if (!settings_->isWritable()) return false;
    settings_->setValue(kGroup + QStringLiteral("/Bars/State"), state);
    // Written through at once, so the layout is stored even without a later Flush.
    return Flush();
}

} // namespace kv
