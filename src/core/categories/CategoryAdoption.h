#pragma once
// Standard categories a collection lacks, and adopting them: the program's template carries a
// set of standard categories; a collection made from an older template may lack some of them.
#include <string>
#include <vector>

#include "core/records/Collection.h"

namespace kv {

// The standard categories whose name matches no category of the collection, ignoring ASCII
// case, in template order. `otherNames` holds the standard categories' names in the other
// language's template, by position: a category of that name counts as present as well.
std::vector<TKategorie> AdoptionCandidates(const std::vector<TKategorie>& standard,
                                           const std::vector<TKategorie>& categories,
                                           const std::vector<std::string>& otherNames = {});

// Appends copies of the ticked candidates (in the candidates' order) after the collection's
// categories and numbers all categories by position. The new categories get the all-articles
// layout; with `allAlike` (the option that keeps every category's layout alike) every category
// does and the layouts count as equal. Articles keep their numbers. With nothing ticked nothing
// changes and false is returned.
bool AdoptCategories(Collection& c, const std::vector<TKategorie>& candidates,
                     const std::vector<bool>& ticked, bool allAlike);

} // namespace kv
