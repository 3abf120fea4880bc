#include "ui/platform/QtClipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kv {

namespace {

QString ArticleMimeType() {
#ifdef Q_OS_WIN
    return QStringLiteral("application/x-qt-windows-mime;value=\"KV Rolvenda\"");
#else
    return QStringLiteral("application/x-kv-rolvenda-article");
#endif
}

} // namespace

void QtClipboard::PutArticleBlock(const std::string& bytes) {
    auto* data = new QMimeData;
    data->setData(ArticleMimeType(), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    QGuiApplication::clipboard()->setMimeData(data);
}

bool QtClipboard::HasArticle() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(ArticleMimeType());
}

std::optional<std::string> QtClipboard::ArticleBlock() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(ArticleMimeType())) return std::nullopt;
    const QByteArray b = data->data(ArticleMimeType());
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

} // namespace kv
