/*
 * Stores and reads article blocks on the system clipboard under two private MIME types, one for a
 * single article and one for several. On Windows each type uses Qt's windows-mime naming, so the
 * bytes travel under a clipboard format registered by name. Reading returns nothing when the
 * clipboard lacks that format.
 */
#include "ui/platform/QtClipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "core/articlecommands/ClipboardArticles.h"

namespace kv {

namespace {

QString ArticleMimeType() {
#ifdef Q_OS_WIN
    // The quoted value is the clipboard format name that Qt registers on Windows.
    return QStringLiteral("application/x-qt-windows-mime;value=\"KV Rolvenda\"");
#else
    return QStringLiteral("application/x-kv-rolvenda-article");
#endif
}

QString ArticlesMimeType() {
#ifdef Q_OS_WIN
    return QStringLiteral("application/x-qt-windows-mime;value=\"") +
           QString::fromUtf8(kClipboardArticlesFormat) + QStringLiteral("\"");
#else
    return QStringLiteral("application/x-kv-rolvenda-articles");
#endif
}

void Put(const QString& type, const std::string& bytes) {
    // The clipboard takes ownership of the QMimeData. Each Put replaces the whole clipboard
    // content with this one format.
    auto* data = new QMimeData;
    data->setData(type, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<std::string> Block(const QString& type) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A missing clipboard or missing format gives nullopt; a present but empty block gives an
    // empty string.
    if (!data || !data->hasFormat(type)) return std::nullopt;
    const QByteArray b = data->data(type);
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

} // namespace

void QtClipboard::PutArticlesBlock(const std::string& bytes) {
    Put(ArticlesMimeType(), bytes);
}

std::optional<std::string> QtClipboard::ArticlesBlock() {
    return Block(ArticlesMimeType());
}

void QtClipboard::PutArticleBlock(const std::string& bytes) {
    Put(ArticleMimeType(), bytes);
}

bool QtClipboard::HasArticle() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasFormat(ArticleMimeType()) || data->hasFormat(ArticlesMimeType()));
}

std::optional<std::string> QtClipboard::ArticleBlock() {
    return Block(ArticleMimeType());
}

} // namespace kv
