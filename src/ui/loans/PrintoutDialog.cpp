/*
 * Shows a dialog with a plain-text line above "Print...", "Save as PDF..." and "Close", and hands
 * the stored layout to a PrintRunner for the first two. The runner is made in the constructor from
 * this dialog, the prompter and the chooser, and lives as long as the dialog. Print and PDF clicks
 * run through Guarded with a callback that yields the dialog's prompter, while Close just rejects.
 */
#include "ui/loans/PrintoutDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/platform/CommandBoundary.h"

namespace kv {

PrintoutDialog::PrintoutDialog(const QString& objectName, const QString& title, const QString& text,
                               PrintLayout layout, Prompter& prompter, FileChooser& chooser, QWidget* parent)
    : QDialog(parent), layout_(std::move(layout)), prompter_(prompter),
      runner_(std::make_unique<PrintRunner>(this, prompter, chooser)) {
    setObjectName(objectName);
    setWindowTitle(title);
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("PrintoutText"));
    // Plain text keeps the line from being read as rich text, so markup-like characters show as
    // typed.
    label->setTextFormat(Qt::PlainText);
    auto* print = new QPushButton(QStringLiteral("&Print..."), this);
    print->setObjectName(QStringLiteral("PrintButton"));
    // As the default button, Print is what Enter triggers.
    print->setDefault(true);
    auto* pdf = new QPushButton(QStringLiteral("Save as &PDF..."), this);
    pdf->setObjectName(QStringLiteral("PdfButton"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(print);
    buttons->addWidget(pdf);
    buttons->addWidget(close);
    auto* v = new QVBoxLayout(this);
    v->addWidget(label);
    v->addLayout(buttons);
    auto prompterOf = [this]() -> Prompter& { return prompter_; };
    connect(print, &QPushButton::clicked, this, Guarded(this, prompterOf, &PrintoutDialog::PrintClick));
    // PdfClick returns the path, so it is wrapped in a lambda that drops the result instead of
    // being passed as a member pointer like PrintClick.
    connect(pdf, &QPushButton::clicked, this, Guarded(this, prompterOf, [this] { PdfClick(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

PrintoutDialog::~PrintoutDialog() = default;

void PrintoutDialog::PrintClick() {
    runner_->PrintWithDialog(layout_);
}

// Returns whatever the runner's export gives back, so a direct call can see the result of the
// export.
std::optional<std::filesystem::path> PrintoutDialog::PdfClick() {
    return runner_->ExportPdf(layout_);
}

} // namespace kv
