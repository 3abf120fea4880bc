// THauptfenster: loans and the service log. The selected articles lent and returned, the lists of
// the articles lent out, overdue or due for service, the service rules of the categories, the
// loan slip and the service history as printouts. Each change is one call into core
// (core/companion/Loans.h, core/companion/ServiceLog.h).
#include <QDate>
#include <QImage>

#include "core/companion/LoanServiceViews.h"
#include "core/companion/Loans.h"
#include "core/companion/ServiceLog.h"
#include "core/companion/StoragePlaces.h"
#include "core/history/CollectionStep.h"
#include "core/printing/LoanSlip.h"
#include "core/printing/ServiceHistory.h"
#include "core/records/PictureNames.h"
#include "ui/loans/LendDialog.h"
#include "ui/loans/PrintoutDialog.h"
#include "ui/loans/ServiceIntervalsDialog.h"
#include "ui/mainwindow/THauptfenster.h"
#include "ui/platform/QtPrintCanvas.h"
#include "ui/platform/QtText.h"

namespace kv {

namespace {

// Count words for the messages: 1 gives "1 article", 3 gives "3 articles" and 0 gives "0
// articles".
std::string Articles(std::size_t n) {
    return n == 1 ? "1 article" : std::to_string(n) + " articles";
}

// One id per article, in the same order as the views.
std::vector<ArticleId> IdsOf(const std::vector<ArticleView>& articles) {
    std::vector<ArticleId> ids;
    ids.reserve(articles.size());
    for (ArticleView a : articles) ids.push_back(a->id);
    return ids;
}

} // namespace

// The grid's selection, or the single selected article when the grid has none; the result is empty
// only when neither exists.
std::vector<ArticleView> THauptfenster::ChosenArticles() const {
    std::vector<ArticleView> articles = articleGrid_->Selection().SelectedArticles();
    if (articles.empty())
        if (ArticleView a = SelectedArticle()) articles.push_back(a);
    return articles;
}

// Lends the chosen articles: LendDialog asks for the loan fields, a question offers numbers to
// articles without their own, then one Lend call changes the collection and the view is rebuilt.
void THauptfenster::MenuBearbeitenVerleihenClick() {
    // Lending writes to the collection, so an unloaded or read-only document ends the command
    // silently.
    if (!doc_->Loaded() || !doc_->Writable()) return;
    const std::vector<ArticleView> articles = ChosenArticles();
    if (articles.empty()) return;
    const Collection& c = doc_->collection;
    // The names offered: the address book's and those lent to before.
    QStringList names;
    // The address book has lists of items; every item of every list offers its display name.
    for (int l = 0; l < addresses_.Count(); ++l)
        for (int i = 0; i < addresses_.Items(l).Count(); ++i)
            names << ToQt(addresses_.Items(l).Items(i).Anzeigename);
    for (const std::string& name : KnownBorrowers(c)) names << QString::fromStdString(name);
    // A name found in both sources is offered once, and the sort ignores case, so "anna" comes
    // before "Bob".
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    // One article is named by its label, several by their count, such as "4 articles".
    const QString what = articles.size() == 1 ? ToQt(ArticleLabel(*articles.front()))
                                              : QString::fromStdString(Articles(articles.size()));
    LendDialog dialog(names, what, QDate::currentDate(), this);
    if (dialog.exec() != QDialog::Accepted) return;

    const std::vector<ArticleId> ids = IdsOf(articles);
    bool numbers = false;
    // The number question is asked only when some chosen article lacks an inventory number of its
    // own.
    const std::vector<ArticleId> without = WithoutOwnNumber(c, ids);
    if (!without.empty()) {
        // With 2 of 5 chosen articles lacking numbers the text begins "2 articles have"; "The
        // article has" is used only when a single article is chosen.
        const Answer a = prompt_->Ask(
            (without.size() == 1 && articles.size() == 1
                 ? std::string("The article has")
                 : Articles(without.size()) + (without.size() == 1 ? " has" : " have")) +
                " no inventory number of its own (it is empty, or another article has it too) and cannot be "
                "lent "
                "without one. Give " +
                (without.size() == 1 ? "it the next free number?" : "them the next free numbers?"),
            MessageKind::Question, Buttons::YesNoCancel);
        // Cancel ends the command before anything is lent; No still lends, with numbers false
        // passed to Lend.
        if (a == Answer::Cancel) return;
        numbers = a == Answer::Yes;
    }
    try {
        // Articles already lent come back in alreadyLent and are left as they were; a failure
        // raises ELoanError, whose message is shown as a warning.
        const LendResult r = Lend(*doc_, ids, dialog.Fields(), numbers);
        if (!r.alreadyLent.empty())
            prompt_->Tell(Articles(r.alreadyLent.size()) + (r.alreadyLent.size() == 1 ? " is" : " are") +
                              " lent already and stayed as " +
                              (r.alreadyLent.size() == 1 ? "it was." : "they were."),
                          MessageKind::Information);
    } catch (const ELoanError& e) {
        prompt_->Tell(e.what(), MessageKind::Warning);
    }
    // The rebuild runs after a successful lend and after a caught error alike.
    SelectView(kRefreshView);
    UpdateCommands();
}

void THauptfenster::MenuBearbeitenZurueckClick() {
    if (!doc_->Loaded() || !doc_->Writable()) return;
    const std::vector<ArticleView> articles = ChosenArticles();
    if (articles.empty()) return;
    // MarkReturned gets today's date and returns how many loans it ended; zero means no chosen
    // article was lent, so only a note is shown and the view is not rebuilt.
    const std::size_t ended = MarkReturned(*doc_, IdsOf(articles), TodayIso());
    if (ended == 0) {
        prompt_->Tell(articles.size() == 1 ? "The article is not lent." : "None of the articles is lent.",
                      MessageKind::Information);
        return;
    }
    SelectView(kRefreshView);
    UpdateCommands();
}

// Shared by the three list views: with the tag's view on, the filter is cleared; otherwise a
// filter is set whose predicate calls pick with the date of the moment it runs, not of the click.
void THauptfenster::ToggleListView(std::string_view tag, std::string_view label,
                                   std::unique_ptr<ViewFilter> (*pick)(const Collection&,
                                                                       const std::string&)) {
    if (!doc_->Loaded()) return;
    // Choosing the same menu item again turns its list off.
    if (filter_.ListViewOn(tag)) {
        filter_.Clear();
        SelectView(kRefreshView);
    } else {
        filter_.SetListView(std::string(tag), std::string(label),
                            [pick](const Collection& c) { return pick(c, TodayIso()); });
        // The articles of every category: the list is the all-articles view.
        SelectAllArticles();
    }
    UpdateCommands();
}

// The three list commands differ only in tag, label and filter maker.
void THauptfenster::MenuExtrasVerliehenClick() {
    ToggleListView(kLentOutView, kLentOutLabel, &MakeLentFilter);
}

void THauptfenster::MenuExtrasUeberfaelligClick() {
    ToggleListView(kOverdueView, kOverdueLabel, &MakeOverdueFilter);
}

void THauptfenster::MenuExtrasWartungFaelligClick() {
    ToggleListView(kServiceDueView, kServiceDueLabel, &MakeServiceDueFilter);
}

// The dialog edits the document itself; its result is not checked, so the view is rebuilt however
// it closed.
void THauptfenster::MenuExtrasWartungsintervalleClick() {
    if (!doc_->Loaded() || !doc_->Writable()) return;
    ServiceIntervalsDialog dialog(*doc_, *prompt_, this);
    dialog.exec();
    SelectView(kRefreshView);
    UpdateCommands();
}

void THauptfenster::MenuDateiLeihscheinClick() {
    if (!doc_->Loaded()) return;
    const std::vector<ArticleView> articles = ChosenArticles();
    const MoneyFormat money(locale_, doc_->collection.currency);
    // The slips sit in a shared_ptr so the draw callback in the layout shares them instead of
    // copying the vector.
    auto slips = std::make_shared<std::vector<LoanSlip>>(
        MakeLoanSlips(doc_->collection, articles, money, locale_.shortDateFormat));
    // No chosen article lent, or nothing chosen, gives no slips; with nothing chosen the text is
    // "None of the articles is lent." because the size is 0, not 1.
    if (slips->empty()) {
        prompt_->Tell(articles.size() == 1 ? "The article is not lent." : "None of the articles is lent.",
                      MessageKind::Information);
        return;
    }
    const std::filesystem::path pictures = PictureFolderFor(doc_->FileName());
    PrintLayout layout;
    layout.draw = [slips, pictures](QtPrintCanvas& canvas) {
        // Each draw works on a copy, so picture handles from one canvas never stay in the shared
        // slips and the next draw gets its own.
        std::vector<LoanSlip> drawn = *slips;
        for (LoanSlip& s : drawn)
            for (LoanSlipItem& item : s.items) {
                if (item.pictureFile.empty()) continue;
                const QImage image(
                    QString::fromStdString(ResolvePicture(item.pictureFile, pictures).string()));
                // A picture file that cannot be read is skipped, and that item prints without a
                // picture.
                if (!image.isNull()) item.picture = canvas.AddPicture(image);
            }
        return PrintLoanSlips(canvas, drawn);
    };
    layout.pdfName = "loan-slip.pdf";
    // The text counts the slips, not the articles: "1 loan slip" or, for three, "3 loan slips".
    PrintoutDialog dialog(QStringLiteral("LoanSlipDialog"), QStringLiteral("Loan slip"),
                          QString::fromStdString(slips->size() == 1
                                                     ? std::string("1 loan slip")
                                                     : std::to_string(slips->size()) + " loan slips") +
                              QStringLiteral(" for the articles chosen."),
                          std::move(layout), *prompt_, *choose_, this);
    dialog.exec();
}

void THauptfenster::MenuDateiWartungsheftClick() {
    if (!doc_->Loaded()) return;
    const std::vector<ArticleView> articles = ChosenArticles();
    // Unlike the loan slip, an empty choice ends the service history without a message.
    if (articles.empty()) return;
    const MoneyFormat money(locale_, doc_->collection.currency);
    auto histories = std::make_shared<std::vector<ServiceHistory>>(
        MakeServiceHistories(doc_->collection, articles, money, locale_));
    PrintLayout layout;
    // The histories are built once, before the dialog; drawing only prints them.
    layout.draw = [histories](QtPrintCanvas& canvas) { return PrintServiceHistories(canvas, *histories); };
    layout.pdfName = "service-history.pdf";
    PrintoutDialog dialog(QStringLiteral("ServiceHistoryDialog"), QStringLiteral("Service history"),
                          QStringLiteral("The service history of %1.")
                              .arg(QString::fromStdString(articles.size() == 1 ? std::string("the article")
                                                                               : Articles(articles.size()))),
                          std::move(layout), *prompt_, *choose_, this);
    dialog.exec();
}

} // namespace kv
