/*
 * Builds the estate pack from a collection. BuildEstateSummary groups the catalogue's articles
 * into recipient and way lists, with counts per category and per place, and the page functions and
 * PackPrinter turn that one summary into HTML pages and a printed copy. WriteEstatePack drives it
 * all: it adds the web catalogue under catalogue/ with each item's estate lines before its text.
 * It builds the summary from the catalogue's article order, so that list links and thumbnails
 * point at the right catalogue entries, then adds the optional PDF and the pages, and commits the
 * folder last. The collection's texts are Windows-1252 and are turned into UTF-8 for the pages.
 */
#include "core/publish/EstatePack.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "core/article/DetailTexts.h"
#include "core/companion/ArticleRows.h"
#include "core/companion/PlaceTree.h"
#include "core/companion/StoragePlaces.h"
#include "core/printing/PrintText.h"
#include "core/publish/CatalogueFolder.h"
#include "core/publish/WebCatalogue.h"
#include "core/subsidiary/TAddress.h"
#include "core/text/Cp1252.h"
#include "core/text/MoneyFormat.h"

namespace kv {

namespace {

std::string Utf8(std::string_view cp1252) {
    return Cp1252ToUtf8(cp1252);
}

// A text of the collection or the user, safe between tags and in attribute values.
std::string Html(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // Escapes the five characters that could end a text or an attribute value. Bytes from 0x80 up
    // pass through, so UTF-8 sequences stay whole, and control characters become spaces, so no tab
    // or line break reaches the markup.
    for (char ch : utf8) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += static_cast<unsigned char>(ch) < 0x20 ? ' ' : ch;
        }
    }
    return out;
}

// Joins only the non-empty parts, so no separator doubles or dangles: "", "a", "", "b" with ", "
// gives "a, b", and parts that are all empty give an empty string.
std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += separator;
        out += p;
    }
    return out;
}

// Formats money in the pack's locale and currency as UTF-8; a range is joined by an en dash, and a
// missing end is shown as "?".
class Money {
public:
    explicit Money(const EstatePackOptions& o) : f_(o.locale, o.currency) {}
    std::string operator()(double v) const { return Utf8(f_.Format(v)); }
    std::string Range(const EstateDetails& d) const {
        // No estimate at all gives an empty cell. Equal ends print one value, so low = high = 40
        // shows just 40 rather than 40 – 40.
        if (!d.low && !d.high) return {};
        if (d.low && d.high && *d.low == *d.high) return (*this)(*d.low);
        return (d.low ? (*this)(*d.low) : std::string("?")) + " \xE2\x80\x93 " +
               (d.high ? (*this)(*d.high) : std::string("?"));
    }
    std::string Range(const ResaleTotal& t) const {
        // A total without any ranged article (withRange 0) shows a dash instead of 0 – 0.
        if (t.withRange == 0) return "-";
        return (*this)(t.low) + " \xE2\x80\x93 " + (*this)(t.high);
    }

private:
    MoneyFormat f_;
};

// Maker, article number and description, joined by spaces with empty ones skipped; an article with
// none of them gets a placeholder, so its link text is never empty.
std::string ItemTitle(const TDaten& a) {
    std::vector<std::string> parts{Utf8(a.Firma.view()), Utf8(ArticleNumberText(a)),
                                   Utf8(a.Beschreibung.view())};
    std::string t = Join(parts, " ");
    return t.empty() ? std::string("(no description)") : t;
}

constexpr const char* kStyle = R"(<style>
body{font-family:sans-serif;margin:1.5em auto;max-width:60em;padding:0 1em;color:#222;line-height:1.4}
h1{font-size:1.6em}h2{font-size:1.25em;margin-top:1.6em;border-bottom:1px solid #999}
table{border-collapse:collapse;width:100%}th,td{border-bottom:1px solid #ccc;padding:.3em .4em;text-align:left;vertical-align:top}
td.m,th.m{text-align:right;white-space:nowrap}img{max-width:80px;max-height:60px}
.note{color:#555;font-size:.9em}nav a{margin-right:1em}
@media print{nav{display:none}}
</style>)";

// Wraps a body in a complete page with the shared style. When `back` is given, a nav bar links to
// it and to the catalogue beside it: "../start-here.html" is cut after its last slash to "../",
// which gives "../catalogue/index.html". The start page passes "" and gets no nav bar, and print
// hides the nav bar in any case.
std::string Page(const std::string& title, const std::string& body, const std::string& back) {
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                      "<meta name=\"generator\" content=\"KV Rolvenda\">\n<title>" +
                      Html(title) + "</title>\n" + kStyle + "\n</head>\n<body>\n";
    if (!back.empty())
        out += "<nav><a href=\"" + back + "\">Start here</a><a href=\"" +
               back.substr(0, back.rfind('/') + 1) + "catalogue/index.html\">The whole catalogue</a></nav>\n";
    out += body + "</body>\n</html>\n";
    return out;
}

// A file name for a list: its number, so that no name of a person reaches the file system.
std::string ListFile(const char* folder, std::size_t n) {
    // Numbered from 1, so list 0 of the recipients becomes "recipients/1.html".
    return std::string(folder) + "/" + std::to_string(n + 1) + ".html";
}

} // namespace

// Prefers the display name over the name and adds the contact person in parentheses. The phone
// numbers and address parts are joined with Join, so empty fields leave no stray separators, and
// the address reads "street number, postcode town, country". The record's Windows-1252 fields are
// converted after joining.
EstateContact ContactOf(const TAddress& a) {
    EstateContact c;
    c.name = Utf8(a.Anzeigename.empty() ? a.Name : a.Anzeigename);
    if (!a.Ansprechpartner.empty()) c.name += " (" + Utf8(a.Ansprechpartner) + ")";
    c.phone = Utf8(Join({a.Telefon, a.Mobilfunk}, ", "));
    c.email = Utf8(a.Email());
    c.address = Utf8(Join({Join({a.Strasse, a.Hausnummer}, " "), Join({a.PLZ, a.Ort}, " "), a.Land}, ", "));
    return c;
}

// Produces Windows-1252 text for the item's sheet. The UTF-8 recipient and way name are converted
// back, and the money values come straight from MoneyFormat with a plain hyphen between the ends.
// A detail with neither end leaves out the resale line, and the final empty line separates these
// lines from the text that follows.
std::string EstateSheetLines(const EstateDetails& d, const TDaten& a, const std::string& currency,
                             const LocaleFormats& loc) {
    const MoneyFormat money(loc, currency);
    std::string out;
    if (!d.recipient.empty()) out += "Recipient: " + Utf8ToCp1252(d.recipient) + "\n";
    if (!d.way.empty()) out += "Intended way: " + Utf8ToCp1252(EstateWayName(d.way)) + "\n";
    if (d.low || d.high) {
        out += "Realistic resale: ";
        out += d.low ? money.Format(*d.low) : std::string("?");
        out += " - ";
        out += d.high ? money.Format(*d.high) : std::string("?");
        out += "\n";
    }
    out += std::string("Box and papers complete: ") + (BoxAndPapersComplete(d, a) ? "yes" : "no") + "\n\n";
    return out;
}

EstateSummary BuildEstateSummary(const Collection& c, const std::vector<const TDaten*>& articles,
                                 const EstatePackOptions& o) {
    EstateSummary s;
    s.contacts = o.contacts;
    s.articles = articles.size();
    // Category numbers are 1-based. An article whose category is 0 or lies beyond the collection's
    // list is counted nowhere, and categories left at zero are not listed.
    std::vector<std::size_t> perCategory(c.categories.size(), 0);
    for (const TDaten* a : articles)
        if (a->Kategorie >= 1 && static_cast<std::size_t>(a->Kategorie) <= c.categories.size())
            ++perCategory[static_cast<std::size_t>(a->Kategorie) - 1];
    for (std::size_t k = 0; k < c.categories.size(); ++k)
        if (perCategory[k] > 0) s.categories.emplace_back(Utf8(c.categories[k].Name), perCategory[k]);
    // Every place of the tree is listed in tree order, with 0 when no article lies right in it; a
    // collection without places leaves the list empty.
    const PlaceTree tree = PlaceTree::Read(c.companion);
    if (!tree.Empty()) {
        const PlacedArticles placed(c);
        const auto counts = placed.Counts();
        for (const Place& p : tree.Places()) {
            const auto n = counts.find(p.id);
            s.places.emplace_back(tree.Path(p.id), n == counts.end() ? 0 : n->second);
        }
    }

    const ResaleTotals totals = SumResale(c, articles);
    s.all = totals.all;
    const auto details = ReadEstate(c);
    // Counts how many articles of the whole collection carry each inventory number. Estate details
    // are used only where a number belongs to exactly one article, so an article with an empty or
    // shared number is left out of every list.
    std::unordered_map<std::string, int> holders;
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
        if (!a->Inventarnummer.view().empty()) ++holders[std::string(a->Inventarnummer.view())];
    // Lower-cases ASCII only, so the recipients "Club" and "club" land in one list; letters beyond
    // A-Z are compared as they are.
    auto fold = [](std::string t) {
        for (char& ch : t)
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        return t;
    };
    // Maps a list key to its index in s.recipients or s.ways. Recipients are looked up by their
    // folded key and ways by their exact key; when two recipient totals fold alike, both names
    // lead to the later index.
    std::map<std::string, std::size_t> recipientList, wayList;
    for (std::size_t i = 0; i < totals.byRecipient.size(); ++i) {
        const ResaleTotal& t = totals.byRecipient[i];
        recipientList[fold(t.key)] = i;
        // The list keeps the total that SumResale computed for its key; its items are filled in by
        // the loop further down.
        s.recipients.push_back({t.key,
                                t.key.empty() ? std::string("No recipient named yet") : t.key,
                                ListFile("recipients", i),
                                {},
                                t});
    }
    for (std::size_t i = 0; i < totals.byWay.size(); ++i) {
        const ResaleTotal& t = totals.byWay[i];
        wayList[t.key] = i;
        s.ways.push_back({t.key,
                          t.key.empty() ? std::string("No way chosen yet") : EstateWayName(t.key),
                          ListFile("ways", i),
                          {},
                          t});
    }
    // Puts each article, by its index in `articles`, into its recipient list and its way list, so
    // one article can appear in both. A recipient or way with no total of that key adds the
    // article to no list.
    for (std::size_t i = 0; i < articles.size(); ++i) {
        const TDaten& a = *articles[i];
        const auto h = holders.find(std::string(a.Inventarnummer.view()));
        if (h == holders.end() || h->second != 1) continue;
        const auto d = details.find(CompanionKey(a));
        if (d == details.end()) continue;
        const EstateItem item{&a, i, d->second, BoxAndPapersComplete(d->second, a)};
        if (auto r = recipientList.find(fold(d->second.recipient)); r != recipientList.end())
            s.recipients[r->second].items.push_back(item);
        if (auto w = wayList.find(d->second.way); w != wayList.end()) s.ways[w->second].items.push_back(item);
    }
    return s;
}

// Links the catalogue, the PDF only when withPdf is set, and every recipient and way list by its
// file. Contacts, categories and places come straight from the summary. A recipient's resale is
// shown only when at least one of its articles has a range.
std::string EstateStartPage(const EstateSummary& s, const EstatePackOptions& o, bool withPdf) {
    const Money money(o);
    std::string b;
    b += "<h1>Start here</h1>\n<p>This folder describes the model railway collection <b>" + Html(o.title) +
         "</b>";
    if (!o.owner.empty()) b += " of " + Html(o.owner);
    b += ", as of " + Html(o.today) + ": " + std::to_string(s.articles) + " articles.</p>\n";
    b += "<p>Open <a href=\"catalogue/index.html\">the whole catalogue</a> to see every article with its "
         "pictures";
    if (withPdf) b += ", or <a href=\"" + std::string(kEstatePdf) + "\">the printable copy (PDF)</a>";
    b += ".</p>\n";

    b += "<h2>Whom to ask</h2>\n";
    if (s.contacts.empty())
        b += "<p class=\"note\">No contacts were chosen.</p>\n";
    else {
        b += "<ul>\n";
        for (const EstateContact& c : s.contacts) {
            b += "<li><b>" + Html(c.name) + "</b>";
            if (!c.phone.empty()) b += ", phone " + Html(c.phone);
            if (!c.email.empty()) b += ", " + Html(c.email);
            if (!c.address.empty()) b += "<br>" + Html(c.address);
            b += "</li>\n";
        }
        b += "</ul>\n";
    }

    b += "<h2>How the collection is organised</h2>\n<ul>\n";
    for (const auto& [name, count] : s.categories)
        b += "<li>" + Html(name) + ": " + std::to_string(count) + " articles</li>\n";
    b += "</ul>\n";
    b += "<h2>Where the articles are</h2>\n";
    if (s.places.empty())
        b += "<p class=\"note\">No storage places were recorded.</p>\n";
    else {
        b += "<ul>\n";
        for (const auto& [path, count] : s.places)
            b += "<li>" + Html(path) + " (" + std::to_string(count) + ")</li>\n";
        b += "</ul>\n";
    }

    b += "<h2>Who gets what</h2>\n<ul id=\"recipients\">\n";
    for (const EstateList& l : s.recipients)
        b += "<li><a href=\"" + l.file + "\">" + Html(l.title) + "</a>: " + std::to_string(l.items.size()) +
             " articles" +
             (l.total.withRange ? ", realistic resale " + money.Range(l.total) : std::string()) + "</li>\n";
    b += "</ul>\n<h2>How the articles are meant to go</h2>\n<table>\n<tr><th>Way</th><th "
         "class=\"m\">Articles</th>"
         "<th class=\"m\">Realistic resale</th></tr>\n";
    for (const EstateList& l : s.ways)
        b += "<tr><td><a href=\"" + l.file + "\">" + Html(l.title) + "</a></td><td class=\"m\">" +
             std::to_string(l.items.size()) + "</td><td class=\"m\">" + money.Range(l.total) + "</td></tr>\n";
    // The total row shows the summary's overall total rather than a sum of the way rows above.
    b += "<tr><th>Total</th><th class=\"m\">" + std::to_string(s.all.articles) + "</th><th class=\"m\">" +
         money.Range(s.all) + "</th></tr>\n</table>\n";
    return Page("Estate pack - " + o.title, b, "");
}

// `shown` holds the catalogue's picture bits per article index: bit 1 means picture 1 was written,
// so its thumbnail can be shown, and other items get an empty cell. Links and image paths go up
// one level, because list pages live in recipients/ or ways/. `byWay` chooses the fourth column: a
// way list shows each item's recipient, a recipient list its way.
std::string EstateListPage(const EstateList& list, const EstatePackOptions& o,
                           const std::vector<uint8_t>& shown, bool byWay) {
    const Money money(o);
    std::string b = "<h1>" + Html(list.title) + "</h1>\n<p>" + std::to_string(list.items.size()) +
                    " articles; realistic resale " + money.Range(list.total) +
                    ".</p>\n<table>\n<tr><th></th>"
                    "<th>Article</th><th>No.</th><th>" +
                    std::string(byWay ? "Recipient" : "Way") +
                    "</th><th class=\"m\">Resale</th><th>Box and papers</th><th>Storage place</th>";
    if (o.purchasePrices) b += "<th class=\"m\">Bought for</th>";
    if (o.dealers) b += "<th>Dealer</th>";
    b += "</tr>\n";
    for (const EstateItem& item : list.items) {
        const TDaten& a = *item.article;
        b += "<tr><td>";
        if (item.index < shown.size() && (shown[item.index] & 1))
            b += "<img src=\"../catalogue/" + CataloguePictureName(item.index, 1, true) + "\" alt=\"\">";
        // &amp; is the escaped & inside the attribute, so the browser opens #v=0&a=INDEX, which
        // points at the item by its catalogue index.
        b += "</td><td><a href=\"../catalogue/index.html#v=0&amp;a=" + std::to_string(item.index) + "\">" +
             Html(ItemTitle(a)) + "</a></td><td>" + Html(Utf8(a.Inventarnummer.view())) + "</td><td>" +
             Html(byWay ? item.details.recipient : EstateWayName(item.details.way)) +
             "</td><td class=\"m\">" + money.Range(item.details) + "</td><td>" +
             (item.complete ? "complete" : "not complete") + "</td><td>" +
             Html(Utf8(a.Aufbewahrungsort.view())) + "</td>";
        // Purchase price times quantity, so 3 pieces bought at 12.50 show 37.50.
        if (o.purchasePrices) b += "<td class=\"m\">" + money(a.Kaufpreis * a.Stueck) + "</td>";
        if (o.dealers) b += "<td>" + Html(Utf8(a.Haendler.view())) + "</td>";
        b += "</tr>\n";
    }
    b += "</table>\n<p><b>Total realistic resale: " + money.Range(list.total) + "</b></p>\n";
    // Passing "../start-here.html" gives the page a nav bar back to the start page and to
    // ../catalogue/index.html.
    return Page(list.title, b, "../" + std::string(kEstateStartPage));
}

// --- the paper copy ------------------------------------------------------------------------------

namespace {

// Lays text out top to bottom on a print canvas and tracks the vertical position y_ and the page
// number. Every output call first asks Room for its height, and a new page starts when that height
// would reach the bottom margin.
class PackPrinter {
public:
    PackPrinter(PrintCanvas& c, const EstatePackOptions& o) : c_(c), money_(o) {
        const PageGeometry g = UsablePage(c);
        W_ = g.width;
        H_ = g.height;
    }

    // Reserves three times the font size, so that a heading is not stranded at the foot of a page:
    // size 40 reserves 120, adds 20 above and 53 below.
    void Heading(const std::string& utf8, int size) {
        Room(size * 3);
        y_ += size / 2;
        UseFont(c_, "Arial", size, true, false);
        Line(0, utf8, W_);
        y_ += size + size / 3;
    }
    void Para(const std::string& utf8, bool bold = false) {
        Room(42);
        UseFont(c_, "Arial", 30, bold, false);
        Line(0, utf8, W_);
        y_ += 42;
    }
    // Columns: from x, of width; the last cell of a row may be right-aligned.
    void Row(const std::vector<std::pair<int, std::string>>& cells, bool bold = false,
             bool lastRight = true) {
        Room(42);
        UseFont(c_, "Arial", 28, bold, false);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const int x = cells[i].first;
            const int end = i + 1 < cells.size() ? cells[i + 1].first - 20 : W_;
            if (i + 1 == cells.size() && lastRight) {
                const std::string t = FitWithEllipsis(c_, Utf8ToCp1252(cells[i].second), end - x);
                if (!t.empty()) RightText(c_, W_, y_, t);
            } else {
                Line(x, cells[i].second, end - x);
            }
        }
        y_ += 40;
    }
    void NewPage() {
        // Nothing has been written on this page yet, so no empty page is emitted; a list that
        // follows a page break does not add a blank page.
        if (y_ == 0) return;
        kv::NextPage(c_);
        ++page_;
        // Each page started here gets its footer at once; the footer of page 1 is drawn by the
        // caller.
        Footer();
        y_ = 0;
    }
    void Footer() {
        UseFont(c_, "Arial", 24, false, true);
        RightText(c_, W_, H_ - 30, "Estate pack - page " + std::to_string(page_));
    }
    int Page() const { return page_; }
    const Money& M() const { return money_; }
    int W() const { return W_; }

private:
    void Room(int h) {
        // Keeps 60 units free at the foot of the page for the footer, which is drawn at H_ - 30.
        if (y_ + h > H_ - 60) NewPage();
    }
    void Line(int x, const std::string& utf8, int width) {
        // Canvas text is Windows-1252; control characters become spaces, so a line break in a name
        // cannot spill into the next row.
        std::string t = Utf8ToCp1252(utf8);
        for (char& ch : t)
            if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
        t = FitWithEllipsis(c_, t, width);
        if (!t.empty()) c_.Text(x, y_, t);
    }

    PrintCanvas& c_;
    Money money_;
    int W_ = 0, H_ = 0, y_ = 0, page_ = 1;
};

} // namespace

// Prints the start page's content, then each recipient list and each way list from a fresh page.
// Returns the number of pages printed, or 0 when the canvas was aborted between lists; EndJob is
// not called in that case.
int PrintEstatePack(PrintCanvas& canvas, const EstateSummary& s, const EstatePackOptions& o) {
    BeginJob(canvas, kEstatePackJobTitle);
    PackPrinter p(canvas, o);
    // The first page gets its footer here, because NewPage draws footers only for the pages it
    // starts.
    p.Footer();
    p.Heading("Estate pack: " + o.title, 60);
    p.Para((o.owner.empty() ? std::string() : o.owner + ", ") + "as of " + o.today + ": " +
           std::to_string(s.articles) + " articles.");
    p.Heading("Whom to ask", 40);
    if (s.contacts.empty()) p.Para("No contacts were chosen.");
    for (const EstateContact& c : s.contacts) {
        p.Para(c.name, true);
        const std::string line = Join({c.phone, c.email, c.address}, "; ");
        if (!line.empty()) p.Para("    " + line);
    }
    p.Heading("How the collection is organised", 40);
    // The count's cell begins at W-400 and is right-aligned against the page edge.
    for (const auto& [name, count] : s.categories) p.Row({{0, name}, {p.W() - 400, std::to_string(count)}});
    if (!s.places.empty()) {
        p.Heading("Where the articles are", 40);
        for (const auto& [path, count] : s.places) p.Row({{0, path}, {p.W() - 400, std::to_string(count)}});
    }
    p.Heading("How the articles are meant to go", 40);
    for (const EstateList& l : s.ways)
        p.Row({{0, l.title},
               {p.W() / 2, std::to_string(l.items.size()) + " articles"},
               {p.W() * 3 / 4, p.M().Range(l.total)}});
    p.Row({{0, "Total"},
           {p.W() / 2, std::to_string(s.all.articles) + " articles"},
           {p.W() * 3 / 4, p.M().Range(s.all)}},
          true);
    // Prints each list from a fresh page: a heading, one row per item and a bold total. It checks
    // for an abort before each list and returns false to stop the whole print.
    auto lists = [&](const std::vector<EstateList>& all, const char* what, bool byWay) {
        for (const EstateList& l : all) {
            if (canvas.Aborted()) return false;
            p.NewPage();
            p.Heading(std::string(what) + l.title, 50);
            for (const EstateItem& item : l.items) {
                const TDaten& a = *item.article;
                p.Row({{0, Utf8(a.Inventarnummer.view())},
                       {180, ItemTitle(a)},
                       {p.W() / 2 + 100, byWay ? item.details.recipient : EstateWayName(item.details.way)},
                       {p.W() * 3 / 4 + 50, p.M().Range(item.details)}});
            }
            p.Row({{0, "Total"}, {p.W() * 3 / 4 - 200, p.M().Range(l.total)}}, true);
        }
        return true;
    };
    // The || stops early, so an abort during the recipient lists skips the way lists.
    if (!lists(s.recipients, "For: ", false) || !lists(s.ways, "Way: ", true)) return 0;
    EndJob(canvas);
    return p.Page();
}

// --- the folder ----------------------------------------------------------------------------------

EstatePackResult WriteEstatePack(const Collection& c, const std::filesystem::path& pictureFolder,
                                 const std::filesystem::path& target, const Settings& s,
                                 const EstatePackOptions& o, CataloguePictureReader& pictures,
                                 ProgressSink& progress,
                                 const std::function<std::string(const EstateSummary&)>& pdf) {
    CatalogueFolder folder(target);
    EstatePackResult result;
    result.folder = folder.Target();

    // Applies the same rule of a unique inventory number as BuildEstateSummary, so a sheet shows
    // estate details only for articles that the lists could include.
    const auto details = ReadEstate(c);
    std::unordered_map<std::string, int> holders;
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
        if (!a->Inventarnummer.view().empty()) ++holders[std::string(a->Inventarnummer.view())];
    // The pack shows prices, storage places and texts whatever the collection's publish settings
    // are; purchase prices and dealers follow the options.
    PublishOptions po;
    po.privacy.prices = true;
    po.privacy.purchase = o.purchasePrices;
    po.privacy.dealers = o.dealers;
    po.privacy.storage = true;
    po.privacy.texts = true;
    po.title = Utf8ToCp1252(o.title);
    po.publishedAt = Utf8ToCp1252(o.today);
    po.language = o.language;
    // Called by the catalogue for each article, to put the estate lines before the item's text.
    // Articles with an empty or shared number, or without details, get nothing.
    po.textBefore = [&](const TDaten& a) {
        const auto h = holders.find(std::string(a.Inventarnummer.view()));
        if (h == holders.end() || h->second != 1) return std::string();
        const auto d = details.find(CompanionKey(a));
        return d == details.end() ? std::string() : EstateSheetLines(d->second, a, o.currency, o.locale);
    };
    // Writes the catalogue under catalogue/, which is why the list pages link to ../catalogue/.
    const CatalogueContents catalogue =
        AddCatalogue(folder, "catalogue/", c, pictureFolder, s, o.locale, po, pictures, progress);
    result.articles = catalogue.articles.size();
    result.pictures = catalogue.pictures;
    result.messages = catalogue.messages;

    // Built from the catalogue's own article order, so that each item's index matches its
    // catalogue entry and its picture files.
    const EstateSummary summary = BuildEstateSummary(c, catalogue.articles, o);
    std::string pdfBytes;
    if (pdf) pdfBytes = pdf(summary);
    // A cancel asked for while the PDF was being made is noticed here, before any page is added.
    ThrowIfCancelled(&progress);
    // An empty result leaves the PDF out, and the start page then has no link to it.
    if (!pdfBytes.empty()) folder.Add(kEstatePdf, pdfBytes);
    folder.Add(kEstateStartPage, EstateStartPage(summary, o, !pdfBytes.empty()));
    for (const EstateList& l : summary.recipients)
        folder.Add(l.file, EstateListPage(l, o, catalogue.shown, false));
    for (const EstateList& l : summary.ways) folder.Add(l.file, EstateListPage(l, o, catalogue.shown, true));
    result.recipients = summary.recipients.size();
    result.ways = summary.ways.size();
    // The last chance to cancel: Commit swaps the new folder in.
    ThrowIfCancelled(&progress);
    folder.Commit();
    // The notes from committing the folder follow the catalogue's messages.
    for (const std::string& note : folder.Notes()) result.messages.push_back(note);
    return result;
}

} // namespace kv
