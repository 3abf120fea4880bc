/*
 * Builds an insurance inventory from a list of articles and prints it. BuildInventory keeps each
 * article with at least one piece and values it by its newest valuation when it alone holds its
 * inventory number, otherwise by the record's estimate. It drops lines below a minimum current
 * value and groups the rest by category or storage place, with subtotals and totals. Plan turns
 * the groups and a closing part into items with a page and a y position, counting from page 2
 * after the cover. InventoryPrinter draws the cover, then each item, adding a page head whenever
 * it turns a page; InventoryPageCount runs the same plan without drawing.
 */
#include "core/printing/InsuranceInventory.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "core/article/JpegDecoder.h"
#include "core/article/TPCXBitmap.h"
#include "core/companion/ArticlePictures.h"
#include "core/companion/NewestValuations.h"
#include "core/companion/PlaceTree.h"
#include "core/printing/PrintText.h"
#include "core/publish/CataloguePictures.h"
#include "core/records/PictureNames.h"
#include "core/text/Ascii.h"
#include "core/text/Cp1252.h"
#include "core/text/DateTime.h"
#include "core/text/MoneyFormat.h"
#include "core/view/CellFormatter.h"

namespace kv {

// Price times quantity, 0 without an article: 3 pieces at 12.50 give 37.50.
double InventoryLine::Replacement() const {
    return article ? article->Stueck * article->Preis : 0;
}

// Uses `value`, which BuildInventory sets to the newest valuation or to the record's estimate, so
// the current value can differ from Replacement even for the same article.
double InventoryLine::Current() const {
    return article ? article->Stueck * value : 0;
}

// Counts one article per line whatever its quantity; `quantity` sums the pieces, so 2 lines of 3
// pieces each give articles 2 and quantity 6.
void InventorySums::Add(const InventoryLine& line) {
    ++articles;
    quantity += line.article ? line.article->Stueck : 0;
    replacement += line.Replacement();
    current += line.Current();
}

std::string IsoDateText(const std::string& iso, const std::string& shortDateFormat) {
    // Only a text of exactly 10 characters that parses as yyyy-mm-dd is reformatted; any other
    // text, an empty one included, is returned unchanged.
    if (const std::optional<double> d = ParseDate(iso, "yyyy-mm-dd"); d && iso.size() == 10)
        return FormatDate(*d, shortDateFormat);
    return iso;
}

namespace {

constexpr const char* kNoCategory = "(no category)";
constexpr const char* kNoStoragePlace = "(no storage place)";

// The number each article holds, and how many articles hold it: only the one holder of a number
// owns its valuations.
std::unordered_map<std::string, int> NumberHolders(const Collection& c) {
    std::unordered_map<std::string, int> holders;
    // Walks the whole linked list from First, not just the printed view, so a number shared with
    // an article outside the view still counts as held twice. Numbers are keyed by their raw
    // Windows-1252 bytes, and empty numbers are skipped.
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
        if (!a->Inventarnummer.view().empty()) ++holders[std::string(a->Inventarnummer.view())];
    return holders;
}

} // namespace

Inventory BuildInventory(const Collection& c, std::span<const ArticleView> articles,
                         InventoryGrouping grouping, double minimumValue) {
    Inventory inv;
    // The valuations are looked up below by the UTF-8 form of the inventory number, while the
    // holder counts use the raw bytes.
    const auto valuations = ReadNewestValuations(c.companion);
    const auto holders = NumberHolders(c);
    const PictureIndex pictures(c);

    // Groups by key: the category number, or the storage-place text.
    std::map<int64_t, std::size_t> categoryGroup;
    std::unordered_map<std::string, std::size_t> placeGroup;
    std::vector<InventoryGroup> groups;
    // The maps store indices into `groups` rather than references, because push_back may
    // reallocate the vector. Each group is created the first time an article of it is seen.
    auto groupOf = [&](const TDaten& a) -> InventoryGroup& {
        if (grouping == InventoryGrouping::Category) {
            // Kategorie is a 1-based index into c.categories. A value of 0 or one past the end
            // gets key INT64_MAX, so those articles share one "(no category)" group that sorts
            // last in the ordered map. With 2 categories, Kategorie 3 lands there.
            const bool known =
                a.Kategorie >= 1 && static_cast<std::size_t>(a.Kategorie) <= c.categories.size();
            const int64_t key = known ? a.Kategorie : INT64_MAX;
            auto [it, added] = categoryGroup.try_emplace(key, groups.size());
            if (added)
                groups.push_back(
                    {known ? c.categories[static_cast<std::size_t>(a.Kategorie) - 1].Name : kNoCategory,
                     {},
                     {}});
            return groups[it->second];
        }
        // Storage places group by their exact text, so texts that differ only in case form
        // separate groups. The empty text forms a group that is renamed after sorting.
        const std::string text(a.Aufbewahrungsort.view());
        auto [it, added] = placeGroup.try_emplace(text, groups.size());
        if (added) groups.push_back({text, {}, {}});
        return groups[it->second];
    };

    for (ArticleView a : articles) {
        // Null views and articles with a quantity of 0 or less are left out entirely, from the
        // totals too.
        if (!a || a->Stueck <= 0) continue;
        InventoryLine line;
        line.article = a;
        line.value = a->Schaetzwert;
        const std::string key = Cp1252ToUtf8(a->Inventarnummer.view());
        // A valuation is used only when exactly one article holds the number; when two articles
        // share it, both keep the record's estimate.
        if (auto h = holders.find(std::string(a->Inventarnummer.view()));
            h != holders.end() && h->second == 1) {
            if (auto v = valuations.find(key); v != valuations.end()) {
                line.value = v->second.value;
                line.valued = true;
                line.valuedOn = v->second.date;
                line.source = v->second.source;
            }
        }
        // Written as a negated >= so that a NaN current value is dropped too. With a minimum of
        // 100, 2 pieces valued at 40 each give 80 and the line is skipped.
        if (!(line.Current() >= minimumValue)) continue;
        const PictureList own = pictures.Of(*a);
        // Only the article's first picture is printed.
        if (!own.empty()) line.picture = own.front().file;
        if (line.valued) {
            // Compares the date texts; for yyyy-mm-dd texts that order is the calendar order.
            if (inv.oldestValuation.empty() || line.valuedOn < inv.oldestValuation)
                inv.oldestValuation = line.valuedOn;
        } else {
            ++inv.fromRecord;
        }
        // The group is taken only after the filters, so a group with no printed lines never
        // appears.
        InventoryGroup& g = groupOf(*a);
        g.sums.Add(line);
        inv.totals.Add(line);
        g.lines.push_back(std::move(line));
    }

    const PlaceTree tree = PlaceTree::Read(c.companion);
    if (grouping == InventoryGrouping::Category) {
        // categoryGroup is ordered by number, the unknown category last.
        for (const auto& [key, index] : categoryGroup) inv.groups.push_back(std::move(groups[index]));
    } else {
        // Maps a place's record text to its position in the tree. try_emplace keeps the first
        // position when two places share a text.
        std::unordered_map<std::string, std::size_t> treeOrder;
        for (std::size_t i = 0; i < tree.Places().size(); ++i)
            treeOrder.try_emplace(tree.RecordText(tree.Places()[i].id), i);
        // Ranks groups: places found in the tree come first, in tree order; then unknown texts;
        // then the empty text last.
        auto rank = [&](const InventoryGroup& g) {
            if (g.title.empty()) return std::pair<int, std::size_t>{2, 0};
            auto it = treeOrder.find(g.title);
            return it != treeOrder.end() ? std::pair<int, std::size_t>{0, it->second}
                                         : std::pair<int, std::size_t>{1, 0};
        };
        std::stable_sort(groups.begin(), groups.end(), [&](const InventoryGroup& x, const InventoryGroup& y) {
            const auto rx = rank(x), ry = rank(y);
            if (rx != ry) return rx < ry;
            // Among unknown texts the order is case-insensitive by title. Equal ranks in the tree
            // tier mean the same position and compare as not less, and stable_sort keeps the
            // first-seen order for ties.
            return rx.first == 1 && CompareIgnoringCase(x.title, y.title) < 0;
        });
        for (InventoryGroup& g : groups) {
            // Renamed only after sorting, so "(no storage place)" stays last instead of being
            // sorted among the real names.
            if (g.title.empty()) g.title = kNoStoragePlace;
            inv.groups.push_back(std::move(g));
        }
    }
    // Lists every place of the tree with its last check, whether or not any printed article lies
    // there.
    for (const Place& p : tree.Places()) inv.places.push_back({tree.RecordText(p.id), p.checked});
    return inv;
}

namespace {

// Heights in 0.1 mm.
constexpr int kHeadFont = 30;
constexpr int kBodyTop = 80;   // below the page head and its rule
constexpr int kGroupHead = 90; // a group's title with its rule
constexpr int kPictureWidth = 300;
constexpr int kPictureHeight = 225;
constexpr int kLineFont = 30;
constexpr int kLineStep = 42;
constexpr int kArticleBlock = 300; // six lines of text (or the picture box) and a gap
constexpr int kSubtotal = 110;
constexpr int kClosingTitle = 140;
constexpr int kClosingRow = 50;
constexpr int kSignature = 400;

// One printable block; Plan gives each item a page and a y position, and Draw renders it there.
enum class ItemKind { GroupHead, Article, Subtotal, ClosingTitle, ClosingRow, ClosingTotal, Signature };

struct Item {
    ItemKind kind;
    std::size_t group = 0;
    std::size_t line = 0;
    int page = 0; // 2 the first page after the cover
    int y = 0;
};

// The vertical space a kind takes. Plan advances y by exactly this amount, so Draw must stay
// within it.
int HeightOf(ItemKind k) {
    switch (k) {
    case ItemKind::GroupHead:
        return kGroupHead;
    case ItemKind::Article:
        return kArticleBlock;
    case ItemKind::Subtotal:
        return kSubtotal;
    case ItemKind::ClosingTitle:
        return kClosingTitle;
    case ItemKind::ClosingRow:
    case ItemKind::ClosingTotal:
        return kClosingRow;
    case ItemKind::Signature:
        return kSignature;
    }
    return 0;
}

// Every item with its page and place: a group's title never stands alone at a page's foot, and
// the closing part starts on a page of its own.
std::vector<Item> Plan(const Inventory& inv, int pageHeight, int& pages) {
    // Items run in this order: for each group its head, its articles and its subtotal; then the
    // closing title, one row per group, the total and the signature.
    std::vector<Item> items;
    for (std::size_t g = 0; g < inv.groups.size(); ++g) {
        items.push_back({ItemKind::GroupHead, g});
        for (std::size_t l = 0; l < inv.groups[g].lines.size(); ++l)
            items.push_back({ItemKind::Article, g, l});
        items.push_back({ItemKind::Subtotal, g});
    }
    const std::size_t closing = items.size();
    items.push_back({ItemKind::ClosingTitle});
    for (std::size_t g = 0; g < inv.groups.size(); ++g) items.push_back({ItemKind::ClosingRow, g});
    items.push_back({ItemKind::ClosingTotal});
    items.push_back({ItemKind::Signature});

    // A very short page is raised to 80 + 90 + 300 + 1 = 471, so a group head and one article
    // block fit together on an empty page.
    const int bottom = std::max(pageHeight, kBodyTop + kGroupHead + kArticleBlock + 1);
    int page = 2;
    int y = kBodyTop;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Item& it = items[i];
        int need = HeightOf(it.kind);
        // A group head also needs the next item's height: its first article, or the subtotal for
        // an empty group. At y 2700 with a bottom of 2800, 90 + 300 will not fit, so the head
        // moves to the next page.
        if (it.kind == ItemKind::GroupHead && i + 1 < items.size()) need += HeightOf(items[i + 1].kind);
        // The closing title starts a new page unless y already stands at the top of a fresh page.
        const bool fresh = i == closing && y > kBodyTop;
        if (fresh || y + need > bottom) {
            // The page number advances only when the current page already holds something; an item
            // too tall even for an empty page stays where it is.
            if (y > kBodyTop || fresh) ++page;
            y = kBodyTop;
        }
        it.page = page;
        it.y = y;
        y += HeightOf(it.kind);
    }
    // The cover is page 1 and the closing part always exists, so the count is at least 2, even
    // with no groups.
    pages = page;
    return items;
}

// Control characters, such as a pasted line break, are printed as spaces.
std::string Printable(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
    return out;
}

// Prefix, number and suffix are joined without separators.
std::string ArticleNumber(const TDaten& a) {
    std::string n = std::string(a.NummerPraefix.view()) + std::string(a.Nummer.view());
    if (!a.NummerSuffix.view().empty()) n += std::string(a.NummerSuffix.view());
    return n;
}

// Only exactly 1 takes the singular; 0 reads "0 pieces".
std::string Count(int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

class InventoryPrinter {
public:
    // Plans in the constructor, so the page total is known before the first head prints "Page n of
    // m".
    InventoryPrinter(PrintCanvas& canvas, const Inventory& inv, const InventoryPrintOptions& o)
        : c_(canvas), inv_(inv), o_(o), money_(o.locale, o.currency) {
        const PageGeometry g = UsablePage(canvas);
        W_ = g.width;
        H_ = g.height;
        items_ = Plan(inv, H_, pages_);
    }

    int Pages() const { return pages_; }

    // Draws the cover as page 1, then turns pages as each item's planned page requires. Progress
    // advances once per item. When the canvas is aborted, the progress text is cleared and the
    // result is 0.
    int Run(ProgressSink* progress) {
        BeginJob(c_, kInventoryJobTitle);
        if (progress) {
            progress->Start("Printing... Done:");
            progress->Total(static_cast<long long>(items_.size()));
        }
        Cover();
        int page = 1;
        long long done = 0;
        for (const Item& it : items_) {
            if (c_.Aborted()) {
                if (progress) progress->Start("");
                return 0;
            }
            ThrowIfCancelled(progress);
            // The first item is on page 2, so the first pass turns from the cover and prints a
            // head.
            while (page < it.page) {
                NextPage(c_);
                ++page;
                Head(page);
            }
            Draw(it);
            if (progress) progress->Position(++done);
        }
        if (progress) progress->Start("");
        EndJob(c_);
        return pages_;
    }

private:
    void Font(int height, bool bold = false, bool italic = false) {
        UseFont(c_, "Arial", height, bold, italic);
    }
    std::string Money(double v) const { return money_.Format(v); }
    std::string Date(const std::string& iso) const { return IsoDateText(iso, o_.locale.shortDateFormat); }

    void Text(int x, int y, std::string_view text, int width) {
        const std::string t = FitWithEllipsis(c_, Printable(text), width);
        if (!t.empty()) c_.Text(x, y, t);
    }

    // The left title is cut to leave room for the right-aligned page count plus a gap of 40; the
    // rule lies 15 below the head font.
    void Head(int page) {
        Font(kHeadFont, true);
        std::string left = "Insurance inventory";
        if (!o_.owner.empty()) left += " - " + o_.owner;
        const std::string right = "Page " + std::to_string(page) + " of " + std::to_string(pages_);
        const int rightWidth = c_.TextWidth(right);
        Text(0, 0, left, W_ - rightWidth - 40);
        RightText(c_, W_, 0, right);
        c_.Line(0, kHeadFont + 15, W_, kHeadFont + 15, 2);
    }

    void Cover() {
        Head(1);
        int y = 250;
        Font(80, true);
        Text(0, y, "Insurance inventory", W_);
        y += 160;
        Font(36);
        // Label in bold at the left, value from x 800 on; each row moves y down by 56.
        auto row = [&](const std::string& label, const std::string& value) {
            Font(36, true);
            Text(0, y, label, 780);
            Font(36);
            Text(800, y, value, W_ - 800);
            y += 56;
        };
        row("Owner:", o_.owner.empty() ? "-" : o_.owner);
        row("Date:", o_.today);
        row("Articles:", std::to_string(inv_.totals.articles) + " (" +
                             Count(inv_.totals.quantity, "piece", "pieces") + ")");
        row("Total replacement value:", Money(inv_.totals.replacement));
        row("Total estimated value:", Money(inv_.totals.current));
        row("Oldest valuation used:", inv_.oldestValuation.empty() ? "none" : Date(inv_.oldestValuation));
        row("Valued by the record:", Count(static_cast<int64_t>(inv_.fromRecord), "article", "articles"));
        y += 30;
        Font(30, false, true);
        Text(0, y, "Replacement value: catalogue price x quantity. Estimated value: the newest valuation,",
             W_);
        y += 42;
        Text(0, y, "or the estimated value the record holds when an article has none.", W_);
        y += 90;
        if (inv_.places.empty()) return;
        Font(36, true);
        Text(0, y, "Last stocktake of the storage places", W_);
        y += 60;
        Font(30);
        const int bottom = H_ - 60;
        for (std::size_t i = 0; i < inv_.places.size(); ++i) {
            // Stops when two more lines would pass the bottom and more places remain, keeping room
            // for the notice. With 10 places and the room used up at index 6, it prints "... and 4
            // more places". The last place is always printed.
            if (y + 2 * kLineStep > bottom && i + 1 < inv_.places.size()) {
                Text(0, y, "... and " + std::to_string(inv_.places.size() - i) + " more places", W_);
                break;
            }
            const InventoryPlaceCheck& p = inv_.places[i];
            Text(0, y, p.path, W_ - 420);
            RightText(c_, W_, y, p.checked.empty() ? "never" : Date(p.checked));
            y += kLineStep;
        }
    }

    void Draw(const Item& it) {
        switch (it.kind) {
        case ItemKind::GroupHead: {
            Font(40, true);
            Text(0, it.y, inv_.groups[it.group].title, W_);
            c_.Line(0, it.y + 52, W_, it.y + 52, 3);
            break;
        }
        case ItemKind::Article:
            Article(inv_.groups[it.group].lines[it.line], it.y);
            break;
        case ItemKind::Subtotal: {
            const InventoryGroup& g = inv_.groups[it.group];
            c_.Line(0, it.y, W_, it.y, 1);
            Font(32, true);
            Text(0, it.y + 15, "Subtotal " + g.title + ": " + Count(g.sums.articles, "article", "articles"),
                 W_ / 2);
            // Draws the sums right-aligned at three quarters and at the full width, the same
            // columns as the closing rows.
            SumsAt(it.y + 15, g.sums);
            break;
        }
        case ItemKind::ClosingTitle:
            Font(60, true);
            Text(0, it.y, "Totals", W_);
            Font(30, true);
            RightText(c_, W_ * 3 / 4, it.y + 95, "Replacement value");
            RightText(c_, W_, it.y + 95, "Estimated value");
            break;
        case ItemKind::ClosingRow: {
            const InventoryGroup& g = inv_.groups[it.group];
            Font(32);
            Text(0, it.y, g.title + " (" + Count(g.sums.articles, "article", "articles") + ")", W_ / 2 - 20);
            RightText(c_, W_ * 3 / 4, it.y, Money(g.sums.replacement));
            RightText(c_, W_, it.y, Money(g.sums.current));
            break;
        }
        case ItemKind::ClosingTotal:
            c_.Line(0, it.y, W_, it.y, 2);
            Font(32, true);
            Text(0, it.y + 10, "Total: " + Count(inv_.totals.articles, "article", "articles"), W_ / 2 - 20);
            RightText(c_, W_ * 3 / 4, it.y + 10, Money(inv_.totals.replacement));
            RightText(c_, W_, it.y + 10, Money(inv_.totals.current));
            break;
        case ItemKind::Signature: {
            Font(30);
            const int y = it.y + 120;
            if (!o_.fileName.empty()) Text(0, it.y + 30, "Collection file: " + o_.fileName, W_);
            const int line = y + 160;
            c_.Line(0, line, W_ * 2 / 5, line, 2);
            c_.Line(W_ / 2, line, W_, line, 2);
            Text(0, line + 15, "Place, date", W_ * 2 / 5);
            Text(W_ / 2, line + 15, "Signature" + (o_.owner.empty() ? std::string() : " (" + o_.owner + ")"),
                 W_ / 2);
            Font(30, false, true);
            Text(0, y, "I confirm that the articles listed above are in my possession.", W_);
            break;
        }
        }
    }

    void SumsAt(int y, const InventorySums& s) {
        RightText(c_, W_ * 3 / 4, y, "Replacement " + Money(s.replacement));
        RightText(c_, W_, y, "Estimated " + Money(s.current));
    }

    // Draws a rule 22 above the block's bottom, the picture box at the left, and six text lines in
    // a column starting 330 from the left edge.
    void Article(const InventoryLine& line, int y) {
        const TDaten& a = *line.article;
        c_.Line(0, y + kArticleBlock - 22, W_, y + kArticleBlock - 22, 1);
        PictureAt(line.picture, 0, y);
        const int x = kPictureWidth + 30;
        const int w = W_ - x;
        int ty = y;
        Font(kLineFont, true);
        std::string title = std::string(a.Firma.view());
        const std::string number = ArticleNumber(a);
        // Joins the firm, the number with a space, and the description with " - ", each only when
        // present; a title left empty prints "(no description)".
        if (!number.empty()) title += (title.empty() ? "" : " ") + number;
        if (!a.Beschreibung.view().empty())
            title += (title.empty() ? "" : " - ") + std::string(a.Beschreibung.view());
        Text(x, ty, title.empty() ? std::string("(no description)") : title, w);
        ty += kLineStep;
        Font(kLineFont);
        std::string ids =
            "Inventory no. " +
            (a.Inventarnummer.view().empty() ? std::string("-") : std::string(a.Inventarnummer.view()));
        if (!a.Betriebsnr.view().empty()) ids += "   Running number " + std::string(a.Betriebsnr.view());
        ids += "   Quantity " + std::to_string(a.Stueck);
        Text(x, ty, ids, w);
        ty += kLineStep;
        std::string state = "Condition: ";
        const std::string_view condition = ConditionName(a.Zustand);
        state += condition.empty() ? std::string("-") : std::string(condition);
        state += std::string("   Original box: ") + (a.Originalverpackung ? "yes" : "no");
        Text(x, ty, state, w);
        ty += kLineStep;
        std::string bought = "Bought: ";
        bought += a.Kaufdatum > 0 ? FormatDate(a.Kaufdatum, o_.locale.shortDateFormat) : std::string("-");
        bought += " for " + Money(a.Kaufpreis);
        bought += "   Catalogue price " + Money(a.Preis);
        Text(x, ty, bought, w);
        ty += kLineStep;
        std::string value = "Current value: " + Money(line.value);
        if (line.valued) {
            value += " (valued " + Date(line.valuedOn);
            // The source is UTF-8 and is turned into Windows-1252 like the other printed texts.
            if (!line.source.empty()) value += ", " + Utf8ToCp1252(line.source);
            value += ")";
        } else {
            value += " (estimated value of the record)";
        }
        // Limited to three fifths of the column so it does not run into the bold current value
        // (quantity × value) at the right.
        Text(x, ty, value, w * 3 / 5);
        Font(kLineFont, true);
        RightText(c_, W_, ty, Money(line.Current()));
        Font(kLineFont);
        ty += kLineStep;
        const std::string place =
            a.Aufbewahrungsort.view().empty() ? std::string("-") : std::string(a.Aufbewahrungsort.view());
        Text(x, ty, "Storage place: " + place, w);
    }

    void PictureAt(const std::string& file, int x, int y) {
        // Prints nothing without a file name, a reader or a way to register the picture.
        if (file.empty() || !o_.reader || !o_.addPicture) return;
        RgbImage img;
        try {
            const std::filesystem::path path = ResolvePicture(file, o_.pictureFolder);
            const std::string extension = AsciiLowerCase(path.extension().string());
            if (extension == ".jpg" || extension == ".jpeg") {
                // Decoded straight at a small scale, and turned upright as the camera recorded it.
                const std::string bytes = ReadPictureFile(path);
                // JPEG files are decoded at a reduced scale and turned upright from their
                // orientation tag; other formats go through the reader. Both are then scaled to
                // kInventoryPictureSide.
                img = Upright(DecodeJpegAtLeast(bytes, kInventoryPictureSide), JpegOrientation(bytes));
            } else {
                img = o_.reader->Read(path);
            }
            img = ScaledToFit(img, kInventoryPictureSide);
        } catch (const EPictureError&) {
            Font(24, false, true);
            Text(x, y, "(picture not readable)", kPictureWidth);
            return;
        }
        if (img.IsEmpty()) return;
        // Fitted into the box, the shape kept.
        int w = kPictureWidth;
        // Fits the box with the shape kept. A 400×300 image gives 300×225. A 300×400 image would
        // give a height of 400, so it becomes 225 high and 169 wide, and is centred (300 − 169) /
        // 2 = 65 in from the left.
        int h = static_cast<int>(std::lround(static_cast<double>(img.height) * w / img.width));
        if (h > kPictureHeight) {
            h = kPictureHeight;
            w = std::max(1, static_cast<int>(std::lround(static_cast<double>(img.width) * h / img.height)));
        }
        // An id of 0 or less means the picture was not registered, so nothing is drawn. The
        // picture is dropped again after drawing.
        const int id = o_.addPicture(img);
        if (id <= 0) return;
        c_.Picture(id, x + (kPictureWidth - w) / 2, y, w, std::max(1, h));
        if (o_.dropPicture) o_.dropPicture(id);
    }

    PrintCanvas& c_;
    const Inventory& inv_;
    const InventoryPrintOptions& o_;
    MoneyFormat money_;
    int W_ = 0, H_ = 0;
    int pages_ = 1;
    std::vector<Item> items_;
};

} // namespace

// Uses the same page height and plan as the printer, so this count matches the totals printed in
// the page heads.
int InventoryPageCount(PrintCanvas& canvas, const Inventory& inv) {
    int pages = 1;
    (void)Plan(inv, UsablePage(canvas).height, pages);
    return pages;
}

// Returns the printer's page count, or 0 when the canvas was aborted.
int PrintInsuranceInventory(PrintCanvas& canvas, const Inventory& inv, const InventoryPrintOptions& options,
                            ProgressSink* progress) {
    InventoryPrinter printer(canvas, inv, options);
    return printer.Run(progress);
}

} // namespace kv
