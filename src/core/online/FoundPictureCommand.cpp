/*
 * Enters a picture the online search stored into its article, which is looked up again by id in
 * Watch and in Apply.
 */
#include "core/online/FoundPictureCommand.h"

#include "core/history/CollectionStep.h"
#include "core/online/PictureSearchTarget.h"

namespace kv {

void FoundPictureCommand::Watch(StepRecorder& step) {
    step.WatchArticle(step.Edit().articles.FindLinked(article_));
}

void FoundPictureCommand::Apply(Collection& c, StepRecorder&) {
    ArticleHandle a = c.articles.FindLinked(article_);
    // When the article cannot be found, nothing is entered and the name stays "picture".
    entered_ = a && EnterFoundPicture(*a, localName_);
    if (a) name_ = "picture of " + ArticleLabel(*a);
}

} // namespace kv
