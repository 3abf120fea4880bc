#pragma once
// Writing fields to many articles at once ("Change selected articles..."): the edit window in a
// bulk mode gives a BulkEdit (every field the user filled, with its value; an empty box or a grey
// check box is not in it and stays as it is in every article), which is planned, confirmed and
// applied to the selected articles.
//
// Undo. The work is split so that an undo step can wrap it:
//   PlanBulkEdit     reads only: which articles differ from the new values (only they change);
//   ApplyBulkEdit    writes the plan and returns a BulkEditUndo holding, for the changed articles
//                    only, the old values of exactly the fields it wrote, their old changed stamp
//                    and, when the category was written, their old category;
//   RestoreBulkEdit  puts those values back, so every record holds its values from before.
// Applying the same plan again gives the same records (the plan carries its time stamp), which
// is the redo. Both expect the articles of the plan to be alive: the undo history replays its
// steps in order, so an article deleted later is back before an earlier step is undone.
//
// Rules of a change, as for one article changed in the edit window: a changed article gets the
// plan's time as its changed stamp; its creation stamp and inventory number stay (an inventory
// number names one article, so it is never written in bulk); a new category must be one of the
// collection's. The articles keep their place in the chains; the collection's sortPending is set,
// since a written field may be a sort key, so the next rebuild of the list sorts.
// A picture name is written as given: the caller applies the picture-folder rule to the value
// once, before planning (one question, one copy, for all the articles).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/article/ArticleForm.h"
#include "core/history/History.h"
#include "core/records/Collection.h"
#include "core/records/FieldTable.h"

namespace kv {

// A value for a text (std::string), whole-number (int32_t), yes/no (bool), real or date (double)
// field; the kind must match the field's type.
using BulkValue = std::variant<std::string, int32_t, bool, double>;

struct BulkFieldValue {
    const ArticleField* field = nullptr;
    BulkValue value;
};

struct BulkEdit {
    std::vector<BulkFieldValue> fields; // at most one value per field, in the order given
    // The edit window's tender box: it writes `Pantographentyp` for an article whose category
    // asks for the pantograph type, `Tendertyp` otherwise.
    std::optional<std::string> tenderBox;
    std::optional<int32_t> category; // moves the articles to this category (1-based)

    // Sets (or replaces) the value of a field named as in TDaten. False, and nothing set, when
    // the name is no field, the field is not written in bulk (`Kategorie`: use `category`;
    // `Inventarnummer`, `Angelegt`, `Geaendert`) or the value's kind does not fit the field.
    bool Set(std::string_view fieldName, BulkValue value);
    bool Empty() const { return fields.empty() && !tenderBox && !category; }
};

// Whether a field may be written to many articles at once.
bool IsBulkField(const ArticleField& f);

// The bulk form of the edit window read into an edit: `form` as the window reports it after OK in
// bulk mode (boxes start empty, the seven yes/no boxes grey, the condition at -1 "ignore"),
// `options` with its locale (the mode is taken as a filter template, whose neutral values mark
// the boxes left empty); `chosenCategory` the position (0-based) chosen in the category box, or
// -1 when it was left as it is. Boxes of fields that are not written in bulk are passed over.
BulkEdit BulkEditFromForm(const ArticleForm& form, const ArticleFormOptions& options, int chosenCategory);

struct BulkEditPlan {
    BulkEdit edit;
    double now = 0;                      // the changed stamp the changed articles get
    std::size_t asked = 0;               // articles the edit was asked for
    std::vector<ArticleHandle> articles; // those that differ from the new values
};

// The plan, or an error text (nothing to write; a category that is not one of the collection's).
struct BulkEditPlanResult {
    std::optional<BulkEditPlan> plan;
    std::string error;
};
BulkEditPlanResult PlanBulkEdit(const Collection& c, std::span<const ArticleView> articles, BulkEdit edit,
                                double now);

// The one question before writing: names the number of articles asked for and the fields, e.g.
// "Change 3 articles? Every one of them gets the new value of: Dealer, Quantity, Category."
std::string BulkEditConfirmation(const BulkEditPlan& plan, const LocaleFormats& loc);
// A field's name in that text.
std::string BulkFieldCaption(const ArticleField& f);

// The old value of one written field of one changed article.
using BulkOldValue = std::variant<CompactString, int32_t, bool, double>;

struct BulkEditUndo {
    std::vector<const ArticleField*> fields; // the fields written (both tender fields for the box)
    bool category = false;                   // categories were written
    std::vector<ArticleHandle> articles;     // the changed articles
    std::vector<double> changed;             // their old changed stamps
    std::vector<int32_t> categories;         // their old categories (when `category`)
    std::vector<BulkOldValue> values;        // article by article, `fields.size()` each
    bool Empty() const { return articles.empty(); }
};

BulkEditUndo ApplyBulkEdit(Collection& c, const BulkEditPlan& plan);
void RestoreBulkEdit(Collection& c, const BulkEditUndo& undo);

// A bulk change as part of an undo step (StepRecorder::Include), made after ApplyBulkEdit with its
// plan and what it returned: Apply restores the old values, the next Apply writes the plan again,
// and so on. It holds the old values of the fields written, not whole articles.
class BulkEditStep : public HistoryStep {
public:
    BulkEditStep(BulkEditPlan plan, BulkEditUndo undo) : plan_(std::move(plan)), undo_(std::move(undo)) {}
    void Apply(Collection& c) override;
    void Release(Collection&) override {}
    std::size_t Bytes() const override;

private:
    BulkEditPlan plan_;
    BulkEditUndo undo_;
    bool done_ = true;
};

} // namespace kv
