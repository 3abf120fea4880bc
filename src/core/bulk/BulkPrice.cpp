/*
 * Computes and writes a change of one price field over many articles, in two stages that an undo
 * step can wrap. PriceOf picks the amount a change touches, and ChangedPrice derives a new amount
 * from it. PlanPriceChange only reads the given rows to collect the articles, the count that
 * change, the totals and the preview. ApplyPriceChange recomputes every price on the collection's
 * own articles and records the old amounts, which RestorePrices writes back. Applying the same
 * plan again redoes the change.
 */
#include "core/bulk/BulkPrice.h"

#include <cmath>

#include "core/records/MoneyRounding.h"

namespace kv {

// Catalogue, and any value not listed in the switch, resolves to Preis.
double& PriceOf(TDatenFelder& a, PriceField f) {
    switch (f) {
    case PriceField::Purchase:
        return a.Kaufpreis;
    case PriceField::Estimate:
        return a.Schaetzwert;
    case PriceField::Catalogue:
        break;
    }
    return a.Preis;
}

// The mutable reference is only read here and returned by value, so the const article is not
// written.
double PriceOf(const TDatenFelder& a, PriceField f) {
    return PriceOf(const_cast<TDatenFelder&>(a), f);
}

const char* PriceFieldCaption(PriceField f) {
    switch (f) {
    case PriceField::Purchase:
        return "Purchase price";
    case PriceField::Estimate:
        return "Estimated value";
    case PriceField::Catalogue:
        break;
    }
    return "Catalogue price";
}

double ChangedPrice(double old, const PriceChangeSpec& spec) {
    const double v =
        spec.step == PriceStep::Percent ? PercentToCents(old, spec.value) : AddToCents(old, spec.value);
    // Any result not above zero becomes 0, a NaN as well, since NaN > 0 is false.
    return v > 0 ? v : 0.0; // also turns -0 into 0
}

PricePlanResult PlanPriceChange(std::span<const ArticleView> articles, const PriceChangeSpec& spec,
                                std::size_t previewRows) {
    PricePlanResult r;
    // Checked before the percentage bound, because a NaN would pass the `< -100` test.
    if (!std::isfinite(spec.value)) {
        r.error = "The change could not be read. Please type a number.";
        return r;
    }
    // Exactly -100 % is allowed and turns every price into 0.
    if (spec.step == PriceStep::Percent && spec.value < -100.0) {
        r.error = "A price cannot be lowered by more than 100 %.";
        return r;
    }
    PricePlan p;
    p.spec = spec;
    p.articles.reserve(articles.size());
    for (ArticleView a : articles) {
        // Null rows are skipped; they count neither in `articles` nor in the totals.
        if (!a) continue;
        p.articles.push_back(a);
        const double before = PriceOf(*a, spec.field);
        const double after = ChangedPrice(before, spec);
        // An article whose rounded result equals its price, for example 0 raised by any
        // percentage, is listed but not counted in `changing`.
        if (after != before) ++p.changing;
        // The totals cover all listed articles, changed or not, each weighted by its quantity.
        p.totalBefore += a->Stueck * before;
        p.totalAfter += a->Stueck * after;
        // The preview holds the first `previewRows` non-null rows, and none when it is 0.
        if (p.preview.size() < previewRows) p.preview.push_back({a, before, after});
    }
    r.plan = std::move(p);
    return r;
}

PriceUndo ApplyPriceChange(Collection& c, const PricePlan& plan) {
    PriceUndo u;
    u.field = plan.spec.field;
    u.entries.reserve(plan.changing);
    for (ArticleView v : plan.articles) {
        // The plan was made from the window's rows: the article written is the collection's own.
        const ArticleHandle a = c.articles.FindLinked(v->id);
        // An article whose id the collection no longer links is passed over.
        if (!a) continue;
        double& price = PriceOf(*a, plan.spec.field);
        // The price is recomputed from the article's current amount, not taken from the plan's
        // preview, so a redo writes the same result.
        const double after = ChangedPrice(price, plan.spec);
        // Unchanged articles are not recorded, so the undo holds only the changed ones.
        if (after == price) continue;
        u.entries.push_back({a, price});
        price = after;
    }
    if (!u.Empty()) c.sortPending = true;
    return u;
}

void RestorePrices(Collection& c, const PriceUndo& u) {
    // Backwards, so that an article listed twice ends with the price it had first.
    for (std::size_t i = u.entries.size(); i-- > 0;)
        PriceOf(*u.entries[i].article, u.field) = u.entries[i].before;
    // A restore may also move sort keys, so the next rebuild sorts again.
    if (!u.Empty()) c.sortPending = true;
}

} // namespace kv
