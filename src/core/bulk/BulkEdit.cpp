/*
 * Plans, applies and undoes one change of the same fields on many articles. A BulkEdit holds field
 * and value pairs, an optional tender text and an optional category. It is built from the filter
 * form by comparing it with a blank form. PlanBulkEdit checks the edit and keeps the handles of
 * the articles it would change. ApplyBulkEdit writes them and returns their old values, which
 * RestoreBulkEdit puts back; BulkEditStep alternates the two for undo and redo. The tender text
 * lands in one of two fields, chosen by the target category's Pantographentyp flag.
 */
#include "core/bulk/BulkEdit.h"

#include <cmath>

#include "core/text/Ascii.h"
#include "core/text/NumberFormat.h"

namespace kv {

namespace {

constexpr std::string_view kTenderBox = "EingabeTendertyp";
constexpr std::string_view kBoxPrefix = "Eingabe";

// The variant alternative must match the field type, with ranges on top: Stueck at least 0,
// Zustand 0 to 10, reals and dates finite. Zustand 11 is refused, so Set returns false.
bool Fits(const ArticleField& f, const BulkValue& v) {
    switch (f.type) {
    case FieldType::Text:
        return std::holds_alternative<std::string>(v);
    case FieldType::Int: {
        const int32_t* i = std::get_if<int32_t>(&v);
        if (!i) return false;
        if (f.name == "Stueck") return *i >= 0;
        if (f.name == "Zustand") return *i >= 0 && *i <= 10;
        return true;
    }
    case FieldType::Bool:
        return std::holds_alternative<bool>(v);
    case FieldType::Real:
    case FieldType::Date: {
        const double* d = std::get_if<double>(&v);
        return d && std::isfinite(*d);
    }
    }
    return false;
}

// Expects a value that passed Fits: std::get throws on any other alternative.
bool Differs(const ArticleField& f, const TDatenFelder& d, const BulkValue& v) {
    switch (f.type) {
    case FieldType::Text:
        return f.Text(d).view() != std::get<std::string>(v);
    case FieldType::Int:
        return f.Int(d) != std::get<int32_t>(v);
    case FieldType::Bool:
        return f.Bool(d) != std::get<bool>(v);
    case FieldType::Real:
    case FieldType::Date:
        return f.Real(d) != std::get<double>(v);
    }
    return false;
}

void Write(const ArticleField& f, TDatenFelder& d, const BulkValue& v) {
    switch (f.type) {
    case FieldType::Text:
        f.Text(d) = std::get<std::string>(v);
        break;
    case FieldType::Int:
        f.Int(d) = std::get<int32_t>(v);
        break;
    case FieldType::Bool:
        f.Bool(d) = std::get<bool>(v);
        break;
    case FieldType::Real:
    case FieldType::Date:
        f.Real(d) = std::get<double>(v);
        break;
    }
}

// Real and Date fall through to the comparison after the switch.
bool SameValue(const ArticleField& f, const TDatenFelder& a, const TDatenFelder& b) {
    switch (f.type) {
    case FieldType::Text:
        return f.Text(a).view() == f.Text(b).view();
    case FieldType::Int:
        return f.Int(a) == f.Int(b);
    case FieldType::Bool:
        return f.Bool(a) == f.Bool(b);
    case FieldType::Real:
    case FieldType::Date:
        break;
    }
    return f.Real(a) == f.Real(b);
}

BulkOldValue Read(const ArticleField& f, const TDatenFelder& d) {
    switch (f.type) {
    case FieldType::Text:
        return f.Text(d);
    case FieldType::Int:
        return f.Int(d);
    case FieldType::Bool:
        return f.Bool(d);
    case FieldType::Real:
    case FieldType::Date:
        break;
    }
    return f.Real(d);
}

// Expects the alternative that Read produced for the same field.
void Put(const ArticleField& f, TDatenFelder& d, const BulkOldValue& v) {
    switch (f.type) {
    case FieldType::Text:
        f.Text(d) = std::get<CompactString>(v);
        break;
    case FieldType::Int:
        f.Int(d) = std::get<int32_t>(v);
        break;
    case FieldType::Bool:
        f.Bool(d) = std::get<bool>(v);
        break;
    case FieldType::Real:
    case FieldType::Date:
        f.Real(d) = std::get<double>(v);
        break;
    }
}

// The field the tender box writes for an article that lies (or will lie) in `category`.
const ArticleField& TenderField(const Collection& c, int32_t category) {
    // Both lookups run once, on the first call, and are kept for later calls.
    static const ArticleField* tender = FindArticleField("Tendertyp");
    static const ArticleField* pantograph = FindArticleField("Pantographentyp");
    // A category flagged Pantographentyp takes the text into Pantographentyp; every other category
    // takes it into Tendertyp.
    return c.CategoryAt(category).Pantographentyp ? *pantograph : *tender;
}

int32_t NewCategory(const BulkEdit& e, const TDaten& a) {
    return e.category ? *e.category : a.Kategorie;
}

// The tender field is picked by the category the article will have, so a move and a tender text
// together are compared against the field that will be written.
bool ArticleDiffers(const Collection& c, const BulkEdit& e, const TDaten& a) {
    if (e.category && a.Kategorie != *e.category) return true;
    for (const BulkFieldValue& fv : e.fields)
        if (Differs(*fv.field, a, fv.value)) return true;
    return e.tenderBox && Differs(TenderField(c, NewCategory(e, a)), a, *e.tenderBox);
}

} // namespace

// These four are never written by a bulk edit: the category goes through BulkEdit::category, and
// ApplyBulkEdit sets Geaendert itself.
bool IsBulkField(const ArticleField& f) {
    for (std::string_view n : {"Kategorie", "Inventarnummer", "Angelegt", "Geaendert"})
        if (f.name == n) return false;
    return true;
}

// A field already set gets its value replaced, so each field appears at most once in `fields`. An
// unknown field, an excluded field or an unfitting value returns false and changes nothing.
bool BulkEdit::Set(std::string_view fieldName, BulkValue value) {
    const ArticleField* f = FindArticleField(fieldName);
    if (!f || !IsBulkField(*f) || !Fits(*f, value)) return false;
    for (BulkFieldValue& fv : fields)
        if (fv.field == f) {
            fv.value = std::move(value);
            return true;
        }
    fields.push_back({f, std::move(value)});
    return true;
}

BulkEdit BulkEditFromForm(const ArticleForm& form, const ArticleFormOptions& options, int chosenCategory) {
    ArticleFormOptions o = options;
    o.mode = EditMode::Filter;
    o.category = nullptr;
    // The form read once as it is and once with every box empty: a field whose value differs was
    // filled in. Without a category the tender box reads into `Tendertyp`; it is taken apart.
    TDaten filled, blank;
    filled.Kategorie = blank.Kategorie = 0;
    ArticleForm empty;
    // Zustand is taken from form.zustand further down, not by comparison.
    empty.zustand = kZustandIgnorieren;
    ReadArticleForm(form, o, -1, filled);
    ReadArticleForm(empty, o, -1, blank);

    BulkEdit e;
    for (const ArticleField& f : ArticleFields()) {
        // Bool fields come from the yes/no boxes, Zustand from its own control, and both tender
        // fields from the tender box, so they are skipped here.
        if (!IsBulkField(f) || f.type == FieldType::Bool || f.name == "Zustand" || f.name == "Tendertyp" ||
            f.name == "Pantographentyp")
            continue;
        if (SameValue(f, filled, blank)) continue;
        switch (f.type) {
        case FieldType::Text: {
            const std::string text = f.Text(filled).str();
            // A text of spaces only is not written, so a bulk edit cannot blank a text field.
            if (!Trim(text).empty()) e.Set(f.name, text);
            break;
        }
        case FieldType::Int:
            e.Set(f.name, f.Int(filled));
            break;
        // Real and Date fields.
        default:
            e.Set(f.name, f.Real(filled));
            break;
        }
    }
    // A grey box, or a missing one, leaves the field alone. A checked box writes true and an
    // unchecked one false, into the field named by the box name without its prefix.
    for (std::string_view box : YesNoBoxes()) {
        auto it = form.checks.find(box);
        if (it == form.checks.end() || it->second == CheckState::Grey) continue;
        e.Set(box.substr(kBoxPrefix.size()), it->second == CheckState::Checked);
    }
    if (form.zustand != kZustandIgnorieren) e.Set("Zustand", form.zustand);
    const std::string& tender = form.Text(kTenderBox);
    if (!Trim(tender).empty()) e.tenderBox = tender;
    // chosenCategory counts from 0 and a negative value means no move: 2 selects category 3.
    if (chosenCategory >= 0) e.category = chosenCategory + 1;
    return e;
}

BulkEditPlanResult PlanBulkEdit(const Collection& c, std::span<const ArticleView> articles, BulkEdit edit,
                                double now) {
    BulkEditPlanResult r;
    if (edit.Empty()) {
        r.error = "No field was filled in, so the articles stay as they are.";
        return r;
    }
    // Categories are numbered from 1 to categories.size().
    if (edit.category &&
        (*edit.category < 1 || static_cast<std::size_t>(*edit.category) > c.categories.size())) {
        r.error = "The chosen category does not exist in this collection.";
        return r;
    }
    BulkEditPlan p;
    p.asked = articles.size();
    p.now = now;
    // The plan keeps the collection's own handles: applying it writes them.
    for (ArticleView a : articles)
        if (a && ArticleDiffers(c, edit, *a))
            if (const ArticleHandle h = c.articles.FindLinked(a->id)) p.articles.push_back(h);
    p.edit = std::move(edit);
    r.plan = std::move(p);
    return r;
}

std::string BulkFieldCaption(const ArticleField& f) {
    // extra counts from 0: extra 0 is shown as "Extra field 1".
    if (f.extra >= 0) return "Extra field " + std::to_string(f.extra + 1);
    if (f.name == "Kinematik") return "Kinematics";
    if (f.name == "Baureihe") return "Class"; // of the prototype (the export's column says "Type")
    return std::string(f.label);
}

std::string BulkEditConfirmation(const BulkEditPlan& plan, const LocaleFormats& loc) {
    std::string names;
    auto add = [&](std::string_view n) {
        if (!names.empty()) names += ", ";
        names += n;
    };
    for (const BulkFieldValue& fv : plan.edit.fields) add(BulkFieldCaption(*fv.field));
    if (plan.edit.tenderBox) add("Tender/Collector type");
    if (plan.edit.category) add("Category");
    // The count is the selection's size, which may be more than the number of articles that really
    // change.
    const std::string count = FormatNumber(static_cast<double>(plan.asked), 0, loc);
    return "Change " + count + (plan.asked == 1 ? " article" : " articles") +
           "? Every one of them gets the new value of: " + names + ".";
}

BulkEditUndo ApplyBulkEdit(Collection& c, const BulkEditPlan& plan) {
    const BulkEdit& e = plan.edit;
    BulkEditUndo u;
    // The saved fields, in a fixed order: the edited fields, then both tender fields, since which
    // of the two is written depends on each article's category.
    for (const BulkFieldValue& fv : e.fields) u.fields.push_back(fv.field);
    if (e.tenderBox) {
        u.fields.push_back(FindArticleField("Tendertyp"));
        u.fields.push_back(FindArticleField("Pantographentyp"));
    }
    u.category = e.category.has_value();
    const std::size_t n = plan.articles.size();
    u.articles.reserve(n);
    u.changed.reserve(n);
    // values is a table with one row per changed article, holding one entry per saved field in
    // that order.
    u.values.reserve(n * u.fields.size());
    if (u.category) u.categories.reserve(n);
    for (ArticleHandle a : plan.articles) {
        if (!ArticleDiffers(c, e, *a)) continue; // written already (the same article twice)
        u.articles.push_back(a);
        u.changed.push_back(a->Geaendert);
        if (u.category) u.categories.push_back(a->Kategorie);
        for (const ArticleField* f : u.fields) u.values.push_back(Read(*f, *a));
        // The category is set before the tender text is written, so TenderField picks the field by
        // the new category.
        a->Kategorie = NewCategory(e, *a);
        for (const BulkFieldValue& fv : e.fields) Write(*fv.field, *a, fv.value);
        if (e.tenderBox) Write(TenderField(c, a->Kategorie), *a, *e.tenderBox);
        // Only articles that really changed get the new change time.
        a->Geaendert = plan.now;
    }
    if (!u.Empty()) c.sortPending = true;
    return u;
}

void RestoreBulkEdit(Collection& c, const BulkEditUndo& u) {
    const std::size_t width = u.fields.size();
    // Backwards, so that an article listed twice ends with its first old values.
    for (std::size_t i = u.articles.size(); i-- > 0;) {
        TDaten& a = *u.articles[i];
        // Row i of values holds the old values of article i, in the order of u.fields.
        for (std::size_t k = 0; k < width; ++k) Put(*u.fields[k], a, u.values[i * width + k]);
        if (u.category) a.Kategorie = u.categories[i];
        a.Geaendert = u.changed[i];
    }
    if (!u.Empty()) c.sortPending = true;
}

// The first call applies the plan and keeps its undo, the next call restores it, and the one after
// applies again, computing a fresh undo from the collection as it then is.
void BulkEditStep::Apply(Collection& c) {
    if (done_)
        RestoreBulkEdit(c, undo_);
    else
        undo_ = ApplyBulkEdit(c, plan_);
    done_ = !done_;
}

// An estimate of the step's memory: container capacities, plus the characters of saved old texts
// and of written text values.
std::size_t BulkEditStep::Bytes() const {
    std::size_t n = sizeof(*this) + name.capacity();
    n += (plan_.articles.capacity() + undo_.articles.capacity()) * sizeof(ArticleHandle);
    n += undo_.fields.capacity() * sizeof(const ArticleField*) + undo_.changed.capacity() * sizeof(double) +
         undo_.categories.capacity() * sizeof(int32_t) + undo_.values.capacity() * sizeof(BulkOldValue);
    for (const BulkOldValue& v : undo_.values)
        if (const auto* text = std::get_if<CompactString>(&v)) n += text->size();
    for (const BulkFieldValue& f : plan_.edit.fields)
        if (const auto* text = std::get_if<std::string>(&f.value)) n += text->capacity();
    return n;
}

} // namespace kv
