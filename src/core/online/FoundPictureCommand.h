#pragma once
// A picture the online search found and stored in the picture folder, entered into its article
// (EnterFoundPicture) as a command the document runs (Document::Run).
#include <string>

#include "core/document/EditCommand.h"

namespace kv {

class FoundPictureCommand : public EditCommand {
public:
    // `article`: the searched article, found again in the open collection.
    FoundPictureCommand(ArticleId article, std::string localName)
        : article_(article), localName_(std::move(localName)) {}
    void Watch(StepRecorder& step) override;
    void Apply(Collection& c, StepRecorder& step) override;
    std::string Name() const override { return name_; }
    // After Run: whether a picture field took the name (false: both were set, or the article is gone).
    bool Entered() const { return entered_; }

private:
    ArticleId article_;
    std::string localName_;
    std::string name_ = "picture";
    bool entered_ = false;
};

} // namespace kv
