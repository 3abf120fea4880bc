/*
 * Connects the article edit window's combo and edit controls to the lists they draw from, and
 * helps with picture fields. A `LookupContext` is built once from the mode, gauge, continent and
 * category. `LookupListNumber` then maps an edit's name to a list index: a fixed index, one per
 * gauge, the railway list for the continent, or the list for the category's kind. `LookupItems`
 * and `LearnLookupValue` read and extend the chosen list. The picture helpers pick the dialog's
 * start folder, the value stored in the field and whether an automatic online search is due.
 * `EditPictureSearch` lets each running search deliver at most one result.
 */
#include "core/article/EditLookups.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "core/records/TKategorie.h"
#include "core/subsidiary/DefaultLists.h"
#include "core/subsidiary/SubsidiaryText.h"
#include "core/subsidiary/TAddressLists.h"
#include "core/subsidiary/THilfsDBLists.h"
#include "core/text/Ascii.h"

namespace kv {

namespace {

// Lists by position without exceptions: none when the set has no such list.
const THilfsDBList* ListAt(const THilfsDBLists& lists, int index) {
    // An index outside the set gives null, and callers treat that as an empty or missing list.
    if (index < 0 || index >= lists.Count()) return nullptr;
    return &lists.Items(index);
}
THilfsDBList* ListAt(THilfsDBLists& lists, int index) {
    if (index < 0 || index >= lists.Count()) return nullptr;
    return &lists.Items(index);
}

// Returns the first entry whose short form matches, compared case-insensitively.
const THilfsDB* EntryByKuerzel(const THilfsDBList& list, std::string_view kuerzel) {
    for (int i = 0; i < list.Count(); ++i)
        if (EqualsIgnoringCase(list.Items(i).Kuerzel, kuerzel)) return &list.Items(i);
    return nullptr;
}

// The order of a sorted lookup list.
bool NameLess(const std::string& a, const std::string& b) {
    return SortsAfterIgnoringCase(b, a);
}

} // namespace

// Europe uses list 1, and every other continent uses list 2.
int RailwayListNumber(Bahnen kontinent) {
    return kontinent == Bahnen::Europa ? 1 : 2;
}

// The first bit found in table order wins, not the lowest bit. For example, a kind carrying both
// the locomotive and the railcar bits gives list 4. A kind with none of the listed bits gives 11.
int KindListNumber(int32_t katArt) {
    static constexpr std::pair<int32_t, int> kOrder[] = {{kKatArtLok, 4},
                                                         {kKatArtTriebwagen, 5},
                                                         {kKatArtPersonenwagen, 6},
                                                         {kKatArtGueterwagen, 7},
                                                         {kKatArtGleis, 9},
                                                         {kKatArtOberleitung, 10},
                                                         {kKatArtElektronik, 12},
                                                         {kKatArtSonderfzg, 8},
                                                         {1024, 15},
                                                         {4096, 13},
                                                         {2048, 14}};
    for (auto [bit, list] : kOrder)
        if (katArt & bit) return list;
    return 11;
}

// Without a category, `katArt` and `pantograph` keep their default values.
LookupContext LookupContextFor(EditMode mode, int gauge, Bahnen kontinent, const TKategorie* category) {
    LookupContext c;
    c.mode = mode;
    c.gauge = gauge;
    c.railwayList = RailwayListNumber(kontinent);
    if (category) {
        c.katArt = category->KatArt;
        c.pantograph = category->Pantographentyp;
    }
    return c;
}

namespace {

struct FixedList {
    std::string_view edit;
    int list;
};
constexpr FixedList kFixed[] = {{"EingabeEpoche", 0},
                                {"EingabeModellart", 3},
                                {"EingabeSignalbegriffe", 16},
                                {"EingabeVorsignalbegriffe", 17},
                                {"EingabeAchsfolge", 18},
                                {"EingabeAchsfolgeTender", 19},
                                {"EingabeFarbe", 22},
                                {"EingabeAufbewahrungsort", 23},
                                {"EingabeKupplungsart", 24},
                                {"EingabeVerbesserung", 25},
                                {"EingabeDigitalschnittstelle", 26},
                                {"EingabeDecoder", 27},
                                {"EingabeLichtwechsel", 28}};
struct GaugeList {
    std::string_view edit;
    GaugeListKind kind;
};
constexpr GaugeList kPerGauge[] = {
    {"EingabeIB", GaugeListKind::InteriourLights},           {"EingabeSB", GaugeListKind::TailLights},
    {"EingabeIBErs", GaugeListKind::SubstituteBulbs},        {"EingabeSBErs", GaugeListKind::SubstituteBulbs},
    {"EingabeMittelschleifer", GaugeListKind::MiddleWipers}, {"EingabeKupplung", GaugeListKind::Couplings}};

} // namespace

// Built once on the first call. The order is the fixed-list edits, then the per-gauge edits, then
// the three edits whose list depends on the context.
const std::vector<std::string_view>& LookupEdits() {
    static const std::vector<std::string_view> edits = [] {
        std::vector<std::string_view> v;
        for (const FixedList& f : kFixed) v.push_back(f.edit);
        for (const GaugeList& g : kPerGauge) v.push_back(g.edit);
        for (std::string_view e : {"EingabeBahngesellschaft_Ur", "EingabeType", "EingabeTendertyp"})
            v.push_back(e);
        return v;
    }();
    return edits;
}

bool IsLookupEdit(std::string_view editName) {
    const auto& e = LookupEdits();
    return std::find(e.begin(), e.end(), editName) != e.end();
}

// The fixed table is checked first, then the per-gauge table, then the context-dependent edits.
// Any name not handled here gives nothing.
std::optional<int> LookupListNumber(std::string_view editName, const LookupContext& c) {
    for (const FixedList& f : kFixed)
        if (f.edit == editName) return f.list;
    for (const GaugeList& g : kPerGauge)
        if (g.edit == editName) {
            // A gauge outside 0..8 has no lists of its own.
            if (c.gauge < 0 || c.gauge >= kGauges) return std::nullopt;
            return GaugeListIndex(c.gauge, g.kind);
        }
    if (editName == "EingabeBahngesellschaft_Ur") return c.railwayList;
    if (editName == "EingabeTendertyp") return c.pantograph ? 21 : 20;
    // Templates have no single kind list for this edit; `LookupItems` merges all the kind lists
    // instead.
    if (editName == "EingabeType") {
        if (IsTemplateMode(c.mode)) return std::nullopt;
        return KindListNumber(c.katArt);
    }
    return std::nullopt;
}

std::vector<std::string> LookupItems(const THilfsDBLists& lists, std::string_view editName,
                                     const LookupContext& context) {
    std::vector<std::string> out;
    // Each kind list is appended as one run. The run is stable-sorted only if it is out of order,
    // then merged with the already-sorted front part, so the whole vector stays sorted after every
    // list. Lists missing from the set are skipped. Names appearing in more than one list are kept
    // once per list.
    if (editName == "EingabeType" && IsTemplateMode(context.mode)) {
        // Each list is normally sorted already: the sorted runs are merged, not sorted again.
        for (int n = kFirstKindList; n <= kLastKindList; ++n)
            if (const THilfsDBList* l = ListAt(lists, n)) {
                const auto start = static_cast<std::ptrdiff_t>(out.size());
                for (int i = 0; i < l->Count(); ++i) out.push_back(l->Items(i).Name);
                if (!std::is_sorted(out.begin() + start, out.end(), NameLess))
                    std::stable_sort(out.begin() + start, out.end(), NameLess);
                std::inplace_merge(out.begin(), out.begin() + start, out.end(), NameLess);
            }
        return out;
    }
    // Every other edit copies one list in its stored order. An unknown edit or a missing list
    // gives an empty result.
    std::optional<int> n = LookupListNumber(editName, context);
    const THilfsDBList* l = n ? ListAt(lists, *n) : nullptr;
    if (!l) return out;
    out.reserve(static_cast<std::size_t>(l->Count()));
    for (int i = 0; i < l->Count(); ++i) out.push_back(l->Items(i).Name);
    return out;
}

bool LearnLookupValue(THilfsDBLists& lists, std::string_view editName, const LookupContext& context,
                      std::string_view text) {
    // Learning is refused for empty text, for template modes and for Confirm mode. It returns true
    // only when a new name was added. The list is re-sorted right after the addition, so later
    // calls to `LookupItems` see it in sorted order.
    if (text.empty() || IsTemplateMode(context.mode) || context.mode == EditMode::Confirm) return false;
    std::optional<int> n = LookupListNumber(editName, context);
    THilfsDBList* l = n ? ListAt(lists, *n) : nullptr;
    if (!l || l->ContainsName(text)) return false;
    l->AddNew().Name = std::string(text);
    l->Sort();
    return true;
}

// Address list 0 supplies manufacturers. `shortTexts` and `longTexts` run in parallel, so equal
// indexes describe the same address. With no address lists both stay empty.
PairedItems ManufacturerItems(const TAddressLists& addresses) {
    PairedItems p;
    if (addresses.Count() < 1) return p;
    const TAddressList& l = addresses.Items(0);
    for (int i = 0; i < l.Count(); ++i) {
        p.shortTexts.push_back(l.Items(i).Kuerzel);
        p.longTexts.push_back(l.Items(i).Anzeigename);
    }
    return p;
}

// Address list 1 supplies dealers, by display name only. With fewer than two address lists the
// result is empty.
std::vector<std::string> DealerItems(const TAddressLists& addresses) {
    std::vector<std::string> out;
    if (addresses.Count() < 2) return out;
    const TAddressList& l = addresses.Items(1);
    for (int i = 0; i < l.Count(); ++i) out.push_back(l.Items(i).Anzeigename);
    return out;
}

// Short forms come from `DisplayKuerzel` and long forms from `Name`, index for index.
PairedItems RailwayItems(const THilfsDBLists& lists, int railwayList) {
    PairedItems p;
    const THilfsDBList* l = ListAt(lists, railwayList);
    if (!l) return p;
    for (int i = 0; i < l->Count(); ++i) {
        p.shortTexts.emplace_back(l->Items(i).DisplayKuerzel());
        p.longTexts.push_back(l->Items(i).Name);
    }
    return p;
}

// The short code is compared case-insensitively, and the first match wins. An empty string means
// there is no match or no manufacturer list.
std::string ManufacturerLongName(const TAddressLists& addresses, std::string_view firma) {
    if (addresses.Count() < 1) return {};
    const TAddressList& l = addresses.Items(0);
    for (int i = 0; i < l.Count(); ++i)
        if (EqualsIgnoringCase(l.Items(i).Kuerzel, firma)) return l.Items(i).Anzeigename;
    return {};
}

// The epoch-specific entry is tried first: bahn "AB" with epoche "IV" looks up "AB;IV", then "AB"
// alone. An empty string means neither entry was found or the list is missing.
std::string RailwayLongName(const THilfsDBLists& lists, int railwayList, std::string_view bahn,
                            std::string_view epoche) {
    const THilfsDBList* l = ListAt(lists, railwayList);
    if (!l) return {};
    std::string withEpoch(bahn);
    withEpoch += ';';
    withEpoch += epoche;
    if (const THilfsDB* e = EntryByKuerzel(*l, withEpoch)) return e->Name;
    if (const THilfsDB* e = EntryByKuerzel(*l, bahn)) return e->Name;
    return {};
}

// `self` is the address being edited. It is skipped by identity so that it does not clash with its
// own short code. An empty short code is never reported as a duplicate. The first "%1" in the
// message template is replaced by the short code.
std::optional<std::string> DuplicateKuerzelMessage(const TAddressList& list, std::string_view kuerzel,
                                                   const void* self) {
    if (kuerzel.empty()) return std::nullopt;
    for (int i = 0; i < list.Count(); ++i) {
        const TAddress& a = list.Items(i);
        if (&a == self) continue;
        if (EqualsIgnoringCase(a.Kuerzel, kuerzel)) {
            std::string m(kMsgDuplicateKuerzel);
            m.replace(m.find("%1"), 2, kuerzel);
            return m;
        }
    }
    return std::nullopt;
}

// With an empty field, the dialog opens in the last folder if that still exists as a directory;
// otherwise it opens in the picture folder. The error code keeps the directory check from
// throwing, and an error counts as "not a directory". An absolute path opens in its own folder
// with its file name preselected. A relative text is taken as a file name inside the picture
// folder.
PictureDialogStart PictureDialogStartFor(std::string_view fieldText,
                                         const std::filesystem::path& pictureFolder,
                                         const std::filesystem::path& lastFolder) {
    PictureDialogStart s;
    s.folder = pictureFolder;
    if (fieldText.empty()) {
        std::error_code ec;
        if (!lastFolder.empty() && std::filesystem::is_directory(lastFolder, ec)) s.folder = lastFolder;
        return s;
    }
    std::filesystem::path p{std::string(fieldText)};
    if (p.is_absolute()) {
        s.folder = p.parent_path();
        s.fileName = p.filename().string();
    } else {
        s.fileName = std::string(fieldText);
    }
    return s;
}

// Both paths are made canonical before they are compared, so that "." and ".." segments cannot
// hide a match. A picture inside the picture folder is stored by file name alone. Anything else,
// including any error or an empty picture folder, is stored as the full path.
std::string PictureFieldValue(const std::filesystem::path& picked,
                              const std::filesystem::path& pictureFolder) {
    if (!pictureFolder.empty()) {
        std::error_code e1, e2;
        std::filesystem::path folder = std::filesystem::weakly_canonical(picked, e1).parent_path();
        std::filesystem::path pics = std::filesystem::weakly_canonical(pictureFolder, e2);
        // "dir/" and "dir" name one folder.
        if (!pics.has_filename()) pics = pics.parent_path();
        if (!e1 && !e2 && folder == pics) return picked.filename().string();
    }
    return picked.string();
}

// Only New and Change modes can want a search, each through its own setting. Either picture field
// beginning with "inet_" stops the search. Otherwise a connection is needed, unless the connection
// test is skipped.
bool AutoPictureSearchDue(const AutoSearchInputs& in) {
    if (in.searchDone) return false;
    const bool modeWants =
        (in.mode == EditMode::New && in.onlineNew) || (in.mode == EditMode::Change && in.onlineChange);
    if (!modeWants) return false;
    for (const std::string* b : {&in.bild1, &in.bild2})
        if (b->starts_with("inet_")) return false;
    return in.skipConnectionTest || in.connected;
}

std::string OnlinePictureSearchQuestion(std::string_view serviceAddress) {
    return "KV Rolvenda can look for a picture of the article on the internet while you enter it.\n\n"
           "For this it sends the manufacturer and the article number to the picture service at\n" +
           std::string(serviceAddress) +
           "\n\nA picture found is stored in the collection's picture folder and shown in the picture "
           "field.\n\nSearch for pictures automatically?\n(You can change this at any time under "
           "Extras > Options > Online.)";
}

// The question is marked as asked whatever the answer. Only "no" changes the switches, turning off
// the search for both new and changed articles.
void TakeOnlinePictureSearchAnswer(Settings& settings, bool yes) {
    settings.OnlinePictureSearchAsked = true;
    if (yes) return;
    settings.OnlineBildsucheNeu = false;
    settings.OnlineBildsucheAendern = false;
}

// Only the first not-found report of a running search yields an empty result. Clearing `running_`
// makes the `Finished` call that follows it return nothing.
std::optional<EditPictureSearch::Result> EditPictureSearch::NotFound() {
    if (!running_ || notFoundSeen_) return std::nullopt;
    notFoundSeen_ = true;
    running_ = false;
    return Result{};
}

// An empty name finishes the search with the empty, not-found result.
std::optional<EditPictureSearch::Result> EditPictureSearch::Finished(const std::string& name) {
    if (!running_) return std::nullopt; // the OnFinished after an OnNotFound, or a stray one
    running_ = false;
    if (name.empty()) return Result{};
    return Result{true, name};
}

// Automatic fills the first empty field, checking picture 1 before picture 2. When both are
// already filled there is no field to fill.
std::optional<int> PictureFieldForResult(PictureSearchTarget target, std::string_view bild1,
                                         std::string_view bild2) {
    switch (target) {
    case PictureSearchTarget::Picture1:
        return 1;
    case PictureSearchTarget::Picture2:
        return 2;
    case PictureSearchTarget::Automatic:
        if (bild1.empty()) return 1;
        if (bild2.empty()) return 2;
        return std::nullopt;
    }
    return std::nullopt;
}

// Removes the online suffix once, and only when the caption ends with it.
std::string CaptionWithoutOnline(std::string_view caption) {
    std::string c(caption);
    if (c.ends_with(kOnlineCaptionSuffix)) c.erase(c.size() - kOnlineCaptionSuffix.size());
    return c;
}

} // namespace kv
