/*
 * Lays out and prints an article's data sheet on a PrintCanvas. PrintArticleSheet creates a
 * SheetPrinter, and its Run prints the head, then the label pairs of the fixed line tables in two
 * columns, then the accompanying text and the pictures. The printer keeps a running y position and
 * a page number, and it calls Continue to start a new page with a fresh head whenever the next
 * part would not fit. The free functions build the caption/value map that the printer reads, split
 * long text lines and size pictures for Run.
 */
#include "core/article/ArticlePrintout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/article/PairCaptions.h"
#include "core/printing/PrintText.h"

namespace kv {

namespace {

// The lines of the sheet: left and right value labels ("" for none).
struct SheetLine {
    const char* left;
    const char* right;
};

// Each entry is one printed row: the left label goes in the left half and the right label in the
// right half. The empty left entry puts AHoehe alone on the right.
constexpr SheetLine kMainLines[] = {
    {"AnzNummer", "AnzTendertyp"},
    {"AnzSammlernummer", "AnzAchsfolge"},
    {"AnzBetriebsnr", "AAchsfolgeTender"},
    {"AnzArt", "AnzFarbgebung"},
    {"AnzStueck", "AnzKaufdatum"},
    {"AnzPreis", "AnzWartung"},
    {"AnzGesamtPreis", "AModellart"},
    {"AnzSchaetzwert", "ALieferbar"},
    {"AnzSchaetzwertGes", "AKatalog"},
    {"AnzKaufpreis", "AnzLaenge"},
    {"AnzKaufpreisGes", "AnzGLaenge"},
    {"AnzWertsteigerung", "ABreite"},
    {"", "AHoehe"},
    {"AnzHaendler", "AnzGewicht"},
    {"AnzLagerort", "AnzEpoche"},
    {"AInventarnummer", "AnzZugnummer"},
    {"AnzDigi_NEM", "AnzDigi_Adresse"},
};

constexpr SheetLine kMoreLines[] = {
    {"AnzOVP", "ASignalbegriffe"},
    {"AnzGealtert", "AVorsignalbegriffe"},
    {"AnzIstRauchgenerator", "AModellzustand"},
    {"AnzIstBeleuchtung", "AnzWappen"},
    {"AAnzHaftreifen", "AnzName"},
    {"AKupplungsart", "ABahngesell_Ur"},
    {"AnzSeriennummer", "ABetriebsnummer_Ur"},
    {"AAuflage", "AnzLichtwechsel"},
};

// Zusatz 1 to 6 fill the left column and 7 to 11 the right. Run prints this block only when at
// least one of the eleven is visible.
constexpr SheetLine kExtraLines[] = {
    {"AnzZusatz1", "AnzZusatz7"},  {"AnzZusatz2", "AnzZusatz8"},  {"AnzZusatz3", "AnzZusatz9"},
    {"AnzZusatz4", "AnzZusatz10"}, {"AnzZusatz5", "AnzZusatz11"}, {"AnzZusatz6", ""},
};

constexpr SheetLine kSpareLines[] = {
    {"AnzInnenbeleuchtung", "AnzBodenplatte"},
    {"AnzErsatzbirne", "AnzGewichte"},
    {"AnzSchlussbeleuchtung", "AnzFenstereinsatz"},
    {"AnzErsatzbirneSchluss", "AnzKardanwelle"},
    {"AnzMittelschleifer", "AnzGetriebe"},
    {"AnzErsatzmotor", "AnzSchneckensatz"},
    {"AnzHaftreifen", "AnzRadsatz"},
    {"AnzKohle", "AnzRadsatzHaftreifen"},
    {"AnzKupplung", "AnzDrehgestell"},
    {"AnzDigitaldecoder", "AnzKupplungskammer"},
    {"AnzPlatine", "AnzStromabnehmer"},
    {"AnzGehaeuse", "AnzRauchgenerator"},
    {"AnzFahrgestell", "AnzReedkontakt"},
};

// Holds references to the canvas and the input, so both must outlive it. y_ is the running
// vertical position. page_ starts at 1 and is never reset, so one instance serves a single Run.
class SheetPrinter {
public:
    // The geometry is fixed for the whole job. For example, with a usable width of 2000, M_ is
    // 1000, L_ is (1000/5)*2 = 400, and a fontUnit of 8 gives h_ = 32.
    SheetPrinter(PrintCanvas& canvas, const ArticleSheetInput& in) : c_(canvas), in_(in) {
        const PageGeometry g = UsablePage(canvas);
        W_ = g.width;
        H_ = g.height;
        M_ = W_ / 2;
        L_ = (M_ / 5) * 2;
        // A fontUnit below 3 is raised to 3, so the line height is at least 12.
        h_ = 4 * std::max(3, in.fontUnit);
    }

    int Run() {
        BeginJob(c_, ArticleSheetJobTitle(in_));
        Head(in_.fontName);
        // The gap below the head is a rounded 1.25 lines; with h_ = 32 it is 40.
        y_ += RoundHalfEven(1.25 * h_);
        // Named pictures decide only whether the picture part runs; pictures without a usable size
        // are dropped later by Pictures.
        const bool pictures =
            in_.withPictures && (in_.pictures[0].named || in_.pictures[1].named || !in_.morePictures.empty());
        if (pictures && in_.picturesOnTop) Pictures();

        Font(false, false);
        // The railway name takes a line of its own, cut to W_ - L_. It advances y_ whenever it is
        // visible and non-empty, even if nothing of it fits.
        if (Visible("AnzBahngesellschaft") && !Pair("AnzBahngesellschaft").value.empty()) {
            const std::string t = FitToColumn(c_, Pair("AnzBahngesellschaft").value, W_ - L_);
            if (!t.empty()) c_.Text(0, y_, t);
            y_ += h_;
        }
        DataLine({"AnzFirma", ""}, false);
        for (const SheetLine& l : kMainLines) DataLine(l, true);
        y_ += h_;
        for (const SheetLine& l : kMoreLines) DataLine(l, true);
        DataLine({"AVerbesserungen", ""}, false);
        bool anyExtra = false;
        for (int i = 1; i <= 11; ++i) anyExtra = anyExtra || Visible("AnzZusatz" + std::to_string(i));
        if (anyExtra) {
            y_ += h_;
            for (const SheetLine& l : kExtraLines) DataLine(l, true);
        }
        y_ += h_;
        for (const SheetLine& l : kSpareLines) DataLine(l, true);
        y_ += h_;
        DataLine({"AAngelegt", "AGeaendert"}, false);
        y_ += 2 * h_;

        // A cancelled job returns 0 at once, before the pictures below the text and before EndJob.
        if (!Text()) return 0;
        if (pictures && !in_.picturesOnTop) Pictures();
        EndJob(c_);
        return page_;
    }

private:
    // For a label missing from the map, a shared empty, invisible pair stands in, so Visible is
    // false and the caption and value are empty.
    const SheetPair& Pair(const std::string& label) const {
        static const SheetPair kNone;
        auto it = in_.pairs.find(label);
        return it == in_.pairs.end() ? kNone : it->second;
    }
    bool Visible(const std::string& label) const { return !label.empty() && Pair(label).visible; }

    // Without a name, the sheet's own font is used; the size is always the line height h_.
    void Font(bool bold, bool italic, const std::string* name = nullptr) {
        UseFont(c_, name ? *name : in_.fontName, h_, bold, italic);
    }

    // Steps 2 and 3 of the head and the line under it.
    void Head(const std::string& fontName) {
        // The head always starts at the top of the page. It leaves y_ on its second line, so
        // callers add their own gap below.
        y_ = 0;
        Font(true, false, &fontName);
        c_.Text(0, y_, in_.caption);
        y_ += h_;
        Font(false, true, &fontName);
        c_.Text(0, y_, in_.categoryName);
        c_.Text(M_, y_, "Page:  " + std::to_string(page_));
        RightText(c_, W_, y_, in_.today);
        c_.Line(0, y_ + h_, W_, y_ + h_, 3);
    }

    // The continuation note is printed right-aligned at the current y_ on the old page before
    // NextPage. Later heads use Arial, and the normal font is restored because Head leaves italic
    // set.
    void Continue() {
        ++page_;
        Font(true, true);
        RightText(c_, W_, y_, "Fortsetzung auf Seite " + std::to_string(page_));
        NextPage(c_);
        static const std::string kArial = "Arial";
        Head(kArial);
        y_ += h_ + 2;
        Font(false, false);
    }

    // y_ moves on only when at least one side was printed. The page test runs after that advance
    // and asks for four lines of room; rows passed with breakTest false never start a new page.
    void DataLine(const SheetLine& l, bool breakTest) {
        bool any = false;
        if (Visible(l.left)) {
            const SheetPair& p = Pair(l.left);
            Put(0, L_, p.caption);
            // With W_ = 2000 the left value starts at 410 and is 580 wide, ending 10 short of the
            // middle. The right caption starts at 1000, and the right value starts at 1410 and is
            // 590 wide.
            Put(L_ + 10, M_ - L_ - 20, p.value);
            any = true;
        }
        if (Visible(l.right)) {
            const SheetPair& p = Pair(l.right);
            Put(M_, L_, p.caption);
            Put(M_ + L_ + 10, W_ - M_ - L_ - 10, p.value);
            any = true;
        }
        if (any) y_ += h_;
        if (breakTest && y_ + 4 * h_ > H_) Continue();
    }

    // When nothing of the text fits the width, nothing is printed, and y_ is left to the caller.
    void Put(int x, int width, const std::string& text) {
        const std::string t = FitToColumn(c_, text, width);
        if (!t.empty()) c_.Text(x, y_, t);
    }

    // The accompanying text; false when the job was cancelled.
    bool Text() {
        // The text is read through a view into in_.text, without copying it.
        std::string_view rest(in_.text);
        Font(false, false);
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            // A last line without a newline takes the rest, so a final CR LF adds no extra empty
            // line.
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            std::string pending(line);
            // The loop runs at least once, so an empty line still takes one line height. Each pass
            // prints one piece of a wrapped line.
            do {
                // The cancel check comes before every printed piece, so a long text stops within
                // one line.
                if (c_.Aborted()) return false;
                if (y_ + 4 * h_ >= H_) Continue();
                std::string next;
                const std::string printed = SplitSheetLine(c_, pending, W_, next);
                if (!printed.empty()) c_.Text(0, y_, printed);
                y_ += h_;
                pending = std::move(next);
            } while (!pending.empty());
        }
        return true;
    }

    void Pictures() {
        // The pictures start a new page unless ten lines of room are left.
        if (y_ + 10 * h_ > H_) Continue();
        y_ += h_;
        // Each row is {x, width}; with W_ = 2000 the columns are {0, 1000} and {1000, 1000}.
        const int columns[2][2] = {{0, M_}, {M_, W_ - M_}};
        int tallest = 0;
        bool captions = false;
        bool printed[2] = {false, false};
        for (std::size_t i = 0; i < 2; ++i) {
            const SheetPicture& p = in_.pictures[i];
            if (!p.named || p.width <= 0 || p.height <= 0) continue;
            const int x = columns[i][0], width = columns[i][1];
            const SheetPictureSize s =
                SheetPictureSizeFor(p.width, p.height, width, H_ - y_, in_.maxPictureHeight);
            if (s.width <= 0 || s.height <= 0) continue;
            // The picture is centred across its column, one unit below y_.
            c_.Picture(p.id, x + (width - s.width) / 2, y_ + 1, s.width, s.height);
            tallest = std::max(tallest, s.height);
            printed[i] = true;
            captions = captions || !p.caption.empty();
        }
        // When neither picture printed, tallest stays 0 and y_ moves on by one line only.
        y_ += tallest + h_;
        if (captions) {
            Font(false, false);
            for (std::size_t i = 0; i < 2; ++i)
                if (printed[i]) Centred(columns[i][0], columns[i][1], in_.pictures[i].caption);
            // Captions are printed only under pictures that were printed; Centred skips empty
            // ones.
            y_ += 2 * h_;
        }
        // The small pictures follow even when neither of the first two printed.
        MorePictures();
    }

    // The pictures after the first two: four to a row, each in a box a quarter of the page wide
    // and three quarters of that high, its caption below; a row that does not fit goes on to the
    // next page.
    void MorePictures() {
        constexpr int kPerRow = 4;
        const int gap = h_ / 2;
        // With W_ = 2000 and h_ = 32: gap = 16, cell = (2000 - 48) / 4 = 488, box = 366. On a page
        // too narrow for a cell nothing is printed.
        const int cell = (W_ - (kPerRow - 1) * gap) / kPerRow;
        const int box = cell * 3 / 4;
        if (cell <= 0 || box <= 0) return;
        std::vector<std::pair<const SheetPicture*, SheetPictureSize>> shown;
        for (const SheetPicture& p : in_.morePictures) {
            if (!p.named || p.width <= 0 || p.height <= 0) continue;
            const SheetPictureSize s =
                SheetPictureSizeFor(p.width, p.height, cell, box, in_.maxPictureHeight);
            if (s.width > 0 && s.height > 0) shown.emplace_back(&p, s);
        }
        if (!shown.empty()) Font(false, false);
        for (std::size_t first = 0; first < shown.size(); first += kPerRow) {
            const std::size_t end = std::min(shown.size(), first + kPerRow);
            int tallest = 0;
            for (std::size_t i = first; i < end; ++i) tallest = std::max(tallest, shown[i].second.height);
            // A row needs its tallest picture plus three lines for the gap and caption; otherwise
            // it goes to a new page.
            if (y_ + tallest + 3 * h_ > H_) Continue();
            for (std::size_t i = first; i < end; ++i) {
                const int x = static_cast<int>(i - first) * (cell + gap);
                const SheetPictureSize& s = shown[i].second;
                c_.Picture(shown[i].first->id, x + (cell - s.width) / 2, y_ + 1, s.width, s.height);
            }
            y_ += tallest + h_ / 2;
            for (std::size_t i = first; i < end; ++i)
                Centred(static_cast<int>(i - first) * (cell + gap), cell, shown[i].first->caption);
            y_ += 2 * h_;
        }
    }

    // A line of text centred in a column, cut to fit.
    void Centred(int x, int width, const std::string& text) {
        const std::string t = FitToColumn(c_, text, width);
        if (t.empty()) return;
        // A text wider than the column starts at its left edge rather than left of it.
        c_.Text(x + std::max(0, (width - c_.TextWidth(t)) / 2), y_, t);
    }

    PrintCanvas& c_;
    const ArticleSheetInput& in_;
    int W_ = 0, H_ = 0, M_ = 0, L_ = 0, h_ = 32;
    int y_ = 0;
    int page_ = 1;
};

} // namespace

std::string SheetCaption(std::string_view label) {
    // Labels without a designed caption get an empty string.
    return std::string(PairCaption(label).value_or(""));
}

// One map entry per DetailPair, keyed by label; a later pair with the same label replaces an
// earlier one. A given captionOf supplies every caption, and the category-dependent captions are
// used only without it.
std::unordered_map<std::string, SheetPair>
ArticleSheetPairs(const std::vector<DetailPair>& pairs, const DetailCaptions& captions,
                  const std::function<std::string(std::string_view)>& captionOf) {
    std::unordered_map<std::string, SheetPair> out;
    for (const DetailPair& p : pairs) {
        SheetPair s;
        s.value = p.text;
        s.visible = p.visible;
        if (captionOf) {
            s.caption = captionOf(p.label);
        } else if (p.label == "AnzTendertyp") {
            s.caption = captions.tender;
        } else if (p.label == "AnzSammlernummer") {
            s.caption = captions.collector;
        } else if (p.label.starts_with("AnzZusatz")) {
            // The offset 9 skips "AnzZusatz", so "AnzZusatz10" gives n = 10 and extras[9]. A
            // number outside the extras leaves the caption empty.
            const int n = std::atoi(p.label.c_str() + 9);
            if (n >= 1 && n <= static_cast<int>(captions.extras.size()))
                s.caption = captions.extras[static_cast<std::size_t>(n - 1)];
        } else {
            s.caption = SheetCaption(p.label);
        }
        out[p.label] = std::move(s);
    }
    return out;
}

std::string ArticleSheetJobTitle(const ArticleSheetInput& in) {
    return "KV Rolvenda - " + in.caption + "." + in.number;
}

std::string SplitSheetLine(PrintCanvas& canvas, std::string_view line, int width, std::string& rest) {
    rest.clear();
    // A line that already fits is returned whole, and rest stays empty.
    if (canvas.TextWidth(line) <= width) return std::string(line);
    std::size_t keep = FitToWidth(canvas, line, width).size();
    if (keep == 0) keep = 1; // always get on, however narrow the page
    // Back to the last blank, as long as at least 20 characters stay on the line; without such
    // a blank the line is cut where it fits.
    for (std::size_t k = keep; k >= 20; --k)
        if (line[k - 1] == ' ') {
            keep = k;
            break;
        }
    rest = std::string(line.substr(keep));
    return std::string(line.substr(0, keep));
}

SheetPictureSize SheetPictureSizeFor(int pixelWidth, int pixelHeight, int columnWidth, int spaceLeft,
                                     int maxHeight) {
    // Any non-positive size or room gives the 0 by 0 result, which callers treat as "do not
    // print".
    if (pixelWidth <= 0 || pixelHeight <= 0 || columnWidth <= 0 || spaceLeft <= 0) return {};
    const double r = static_cast<double>(pixelHeight) / pixelWidth;
    // A picture shorter than half the room left may grow to one and a half times its pixel height;
    // otherwise the whole room is its allowance.
    const int allowance = pixelHeight < spaceLeft / 2 ? static_cast<int>(pixelHeight * 1.5) : spaceLeft;
    SheetPictureSize s;
    // Only very tall pictures (height over three times width) are sized from the allowance; all
    // others start at the full column width. For example, 100 by 400 pixels with 2000 left gives
    // allowance 600 and a 150 by 600 result.
    s.width = r > 3 ? RoundHalfEven(allowance / r) : columnWidth;
    s.height = RoundHalfEven(r * s.width);
    // For example, 800 by 600 pixels in a 1000 column with maxHeight 700 first gives 1000 by 750,
    // then 933 by 700 after this cap.
    if (maxHeight > 0 && s.height > maxHeight) {
        s.height = maxHeight;
        s.width = RoundHalfEven(maxHeight / r);
    }
    // Never off the page: no taller than what is left, no wider than the column.
    if (s.height > spaceLeft) {
        s.height = spaceLeft;
        s.width = RoundHalfEven(spaceLeft / r);
    }
    if (s.width > columnWidth) {
        s.width = columnWidth;
        s.height = RoundHalfEven(r * columnWidth);
    }
    return s;
}

int PrintArticleSheet(PrintCanvas& canvas, const ArticleSheetInput& in) {
    SheetPrinter p(canvas, in);
    return p.Run();
}

} // namespace kv
