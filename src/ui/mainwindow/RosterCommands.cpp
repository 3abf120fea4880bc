/*
 * Runs the roster export and import for the main window. Export keeps the view's locomotives, asks
 * for a folder and hands them to ExportRoster, with ToPng as the picture converter. Import asks
 * for a file, tells JMRI from Rocrail by the XML root, plans the import and shows
 * RosterImportPreview. On acceptance it runs a RosterImportCommand on the document into the chosen
 * category. XML and roster errors are caught and told through the prompter.
 */
#include "ui/mainwindow/RosterCommands.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/document/PlainOutput.h"
#include "core/roster/JmriRoster.h"
#include "core/roster/RocrailLocos.h"
#include "core/roster/RosterExport.h"
#include "core/roster/RosterImportCommand.h"
#include "core/roster/XmlTree.h"
#include "core/text/Cp1252.h"
#include "core/text/DateTime.h"
#include "ui/article/PictureLoader.h"
#include "ui/platform/QtText.h"

namespace kv {

namespace fs = std::filesystem;

namespace {

// Rocrail's picture: a PNG no larger than its loco dialog shows (about 230 x 80 pixels).
bool ToPng(const fs::path& source, const fs::path& target) {
    // Any exception from loading, scaling or saving becomes false, so a failing picture shows in
    // the return value instead of propagating out of ToPng.
    try {
        QImage image = LoadPicture(Utf8ToCp1252(source.string()), {});
        if (image.isNull()) return false;
        // Only oversized pictures are scaled, fitting inside 230 by 80 with the aspect kept; e.g.
        // 460 by 100 becomes 230 by 50, while 200 by 60 stays as is.
        if (image.width() > 230 || image.height() > 80)
            image = image.scaled(230, 80, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image.save(QString::fromStdString(target.string()), "PNG");
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

RosterCommands::RosterCommands(Document& doc, Prompter& prompter, QWidget* parent, RosterHost host)
    : doc_(doc), prompt_(prompter), parent_(parent), host_(std::move(host)) {}

void RosterCommands::Export(RosterFormat format) {
    if (!doc_.Loaded()) return;
    std::vector<const TDaten*> articles;
    // Only the view's rows that IsLocomotive accepts are exported, in the view's order.
    for (const TDaten* a : host_.viewArticles())
        if (IsLocomotive(doc_.collection, *a)) articles.push_back(a);
    if (articles.empty()) {
        prompt_.Tell("The view shows no locomotives or railcars to export.", MessageKind::Information);
        return;
    }
    // Stops when MayWritePlainOutput returns false, before the file dialog opens.
    if (!MayWritePlainOutput(doc_, prompt_, "the locomotive list")) return;
    FileDialogOptions o;
    const bool jmri = format == RosterFormat::Jmri;
    o.title = jmri ? "Locomotives for JMRI: roster.xml in JMRI's user files folder"
                   : "Locomotives for Rocrail: locos.xml in a folder";
    o.fileName = jmri ? "roster.xml" : kRocrailLocoFile;
    o.filter = jmri ? "JMRI roster (roster.xml)|roster.xml" : "Rocrail loco list (*.xml)|*.xml";
    o.defaultExtension = "xml";
    o.overwritePrompt = false; // a roster of another program is refused, our own replaced
    // The files always get their fixed names; the dialog chooses the folder.
    std::optional<fs::path> dir;
    if (const auto chosen = host_.chooser->ChooseSave(o))
        dir = chosen->parent_path().empty() ? "." : chosen->parent_path();
    if (!dir) return;
    try {
        const ExportSummary s =
            ExportRoster(doc_.collection, articles, doc_.PictureFolder(), *dir, format, Now(), ToPng);
        prompt_.Tell(Utf8ToCp1252(ExportMessage(s)), MessageKind::Information);
    } catch (const RosterError& e) {
        prompt_.Tell(Utf8ToCp1252(e.what()), MessageKind::Error);
    }
}

void RosterCommands::Import() {
    // Import changes the collection, so it needs an open, writable one.
    if (!doc_.Loaded() || !doc_.Writable()) return;
    FileDialogOptions ask;
    ask.title = "Locomotives from JMRI/Rocrail";
    ask.filter = "JMRI roster or Rocrail plan (*.xml)|*.xml|All files (*.*)|*.*";
    const std::optional<fs::path> source = host_.chooser->ChooseOpen(ask);
    if (!source) return;
    RosterImportPlan plan;
    try {
        // The root element tells the two apart: JMRI's roster-config or locomotive-config,
        // Rocrail's plan or modplan.
        const XmlElement root = ParseXml(ReadXmlFile(source->string()));
        // Any root other than JMRI's two, such as plan or modplan, is read as Rocrail.
        const bool jmri = root.name == "roster-config" || root.name == "locomotive-config";
        plan = PlanRosterImport(doc_.collection,
                                ReadRoster(*source, jmri ? RosterFormat::Jmri : RosterFormat::Rocrail));
    } catch (const XmlError& e) {
        prompt_.Tell(Utf8ToCp1252("\"" + source->string() + "\" cannot be read: " + e.what()),
                     MessageKind::Error);
        return;
    } catch (const RosterError& e) {
        prompt_.Tell(Utf8ToCp1252(e.what()), MessageKind::Error);
        return;
    }
    if (plan.lines.empty()) {
        prompt_.Tell("The file holds no locomotives.", MessageKind::Information);
        return;
    }
    // New articles go to the category shown when it is one of locomotives, else to the first.
    const Collection& c = doc_.collection;
    // Category numbers are 1-based; 0 from the host, or no currentCategory function at all, means
    // none is shown.
    int32_t preset = host_.currentCategory ? host_.currentCategory() : 0;
    // The shown category is kept only when its number lies in 1..size and it is a locomotive
    // category. Otherwise the first locomotive category is taken, and category 1 when there is
    // none. E.g. with categories wagons, locos, locos and none shown, the preset becomes 2.
    if (preset < 1 || static_cast<std::size_t>(preset) > c.categories.size() ||
        !IsLocomotiveCategory(c.CategoryAt(preset))) {
        preset = 0;
        // The preset == 0 condition stops the scan at the first match.
        for (std::size_t i = 0; i < c.categories.size() && preset == 0; ++i)
            if (IsLocomotiveCategory(c.categories[i])) preset = static_cast<int32_t>(i + 1);
        if (preset == 0) preset = 1;
    }
    RosterImportPreview dialog(plan, c, preset, parent_);
    if (dialog.exec() != QDialog::Accepted) return;
    const std::optional<int32_t> category = dialog.Category();
    // sortSpin is asked for the sort's key callback only when the host set it; otherwise nullptr
    // is passed.
    RosterImportCommand import(std::move(plan), *category, doc_.PictureFolder(), Now(),
                               host_.sortSpin ? host_.sortSpin() : nullptr);
    doc_.Run(import);
    const RosterImportOutcome& o = import.Outcome();
    // The host gets the added articles, to rebuild the view and select them.
    if (host_.imported) host_.imported(o.addedArticles);
    std::string message = ImportMessage(o);
    // The note about uncopied pictures is added only when there is no picture folder and articles
    // were actually added.
    if (doc_.PictureFolder().empty() && o.added > 0)
        message += "\nThe collection has no file name yet, so no pictures were copied.";
    prompt_.Tell(Utf8ToCp1252(message), MessageKind::Information);
}

RosterImportPreview::RosterImportPreview(const RosterImportPlan& plan, const Collection& c, int32_t preset,
                                         QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("RosterImportPreview"));
    setWindowTitle(QStringLiteral("Locomotives from JMRI/Rocrail"));
    auto* layout = new QVBoxLayout(this);
    // The three figures come from the plan's counts of New, Existing and Skipped lines.
    auto* counts =
        new QLabel(QString::fromStdString(std::to_string(plan.Count(ImportStatus::New)) + " new, " +
                                          std::to_string(plan.Count(ImportStatus::Existing)) +
                                          " already in the collection (only their digital fields are "
                                          "updated), " +
                                          std::to_string(plan.Count(ImportStatus::Skipped)) + " skipped."),
                   this);
    counts->setObjectName(QStringLiteral("RosterImportCounts"));
    layout->addWidget(counts);
    // Seven columns, one row per plan line, read-only and selected by whole rows.
    table_ = new QTableWidget(static_cast<int>(plan.lines.size()), 7, this);
    table_->setObjectName(QStringLiteral("RosterImportTable"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Status"), QStringLiteral("Id"),
                                       QStringLiteral("Manufacturer"), QStringLiteral("Railway"),
                                       QStringLiteral("Operat. no."), QStringLiteral("Address"),
                                       QStringLiteral("Reason / changes")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    for (std::size_t i = 0; i < plan.lines.size(); ++i) {
        const RosterImportLine& l = plan.lines[i];
        // New lines show no reason, and any line with new decoder settings gets a note appended to
        // its last cell.
        const QString cells[] = {QString::fromStdString(StatusText(l.status)),
                                 ToQt(l.entry.id),
                                 ToQt(l.entry.manufacturer),
                                 ToQt(l.entry.roadName),
                                 ToQt(l.entry.roadNumber),
                                 ToQt(DescribeAddress(l.entry.address)),
                                 ToQt(l.status == ImportStatus::New ? std::string() : l.reason) +
                                     (l.newSettings ? QStringLiteral(" (new decoder settings)") : QString())};
        for (int col = 0; col < 7; ++col)
            table_->setItem(static_cast<int>(i), col, new QTableWidgetItem(cells[col]));
    }
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Category of new articles:"), this));
    category_ = new QComboBox(this);
    category_->setObjectName(QStringLiteral("RosterImportCategory"));
    // Combo index i holds category number i + 1, kept in numbers_. The preset is selected when it
    // matches; otherwise the first item stays current.
    for (std::size_t i = 0; i < c.categories.size(); ++i) {
        category_->addItem(ToQt(c.categories[i].Name));
        numbers_.push_back(static_cast<int32_t>(i + 1));
        if (static_cast<int32_t>(i + 1) == preset) category_->setCurrentIndex(static_cast<int>(i));
    }
    // The category only matters for new articles, so the box is disabled when the plan has none.
    category_->setEnabled(plan.Count(ImportStatus::New) > 0);
    row->addWidget(category_, 1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("Import"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ButtonImport"));
    // Import is disabled when every line is skipped, since there would be nothing to do.
    ok->setEnabled(plan.Count(ImportStatus::Skipped) < static_cast<int>(plan.lines.size()));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(860, 420);
}

int32_t RosterImportPreview::Category() const {
    // An index out of range, such as -1 from an empty box, falls back to category 1.
    const int i = category_->currentIndex();
    return i >= 0 && static_cast<std::size_t>(i) < numbers_.size() ? numbers_[static_cast<std::size_t>(i)]
                                                                   : 1;
}

} // namespace kv
