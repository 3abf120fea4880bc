/*
 * Shows a QFileDialog for opening or saving a file. It turns the program's options into the
 * dialog's settings: a '|'-separated filter list, a default extension, a proposed file name and
 * the overwrite prompt. It returns the chosen path, or nothing when the dialog is cancelled.
 */
#include "ui/platform/QtFileChooser.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStringList>

#include "ui/platform/QtText.h"

namespace kv {

QString QtFileChooser::QtFilter(const std::string& filter) {
    QStringList parts = ToQt(filter).split(QLatin1Char('|'));
    QStringList out;
    // Parts are taken in description/pattern pairs; an odd part left at the end is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        // "Texte (*.txt)" loses its parentheses, and the patterns are appended again from the
        // pattern part.
        if (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('(')))
            description = description.left(description.lastIndexOf(QLatin1Char('('))).trimmed();
        out << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

std::optional<std::filesystem::path> QtFileChooser::Run(const FileDialogOptions& o, bool save) {
    // Paths go through the local file-name encoding in both directions.
    QString dir = QFile::decodeName(QByteArray::fromStdString(o.initialDir.string()));
    QFileDialog dialog(parent_.data(), ToQt(o.title), dir, QtFilter(o.filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save && !o.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QString ext = ToQt(o.defaultExtension);
    while (ext.startsWith(QLatin1Char('*')) || ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    if (!ext.isEmpty()) dialog.setDefaultSuffix(ext);
    // A name with wildcards only filters the list; a real name is proposed.
    QString name = ToQt(o.fileName);
    if (!name.isEmpty() && !name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?')))
        dialog.selectFile(name);
    // Cancelling, or accepting with nothing selected, gives nullopt; otherwise the first selected
    // file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(QFile::encodeName(dialog.selectedFiles().first()).toStdString());
}

std::optional<std::filesystem::path> QtFileChooser::ChooseOpen(const FileDialogOptions& options) {
    return Run(options, false);
}

std::optional<std::filesystem::path> QtFileChooser::ChooseSave(const FileDialogOptions& options) {
    return Run(options, true);
}

} // namespace kv
