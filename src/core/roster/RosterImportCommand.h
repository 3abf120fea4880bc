#pragma once
// A roster import the user confirmed in its preview, as a command the document runs
// (Document::Run): new locomotives added, existing ones given their digital fields, the articles
// sorted again.
#include <filesystem>
#include <functional>
#include <string>

#include "core/document/EditCommand.h"
#include "core/roster/RosterImport.h"

namespace kv {

class RosterImportCommand : public EditCommand {
public:
    RosterImportCommand(RosterImportPlan plan, int32_t category, std::filesystem::path pictureFolder,
                        double now, std::function<void()> onKey = {})
        : plan_(std::move(plan)), category_(category), pictureFolder_(std::move(pictureFolder)), now_(now),
          onKey_(std::move(onKey)) {}
    void Watch(StepRecorder& step) override;
    void Apply(Collection& c, StepRecorder& step) override;
    std::string Name() const override;
    // After Run: what was added and updated.
    const RosterImportOutcome& Outcome() const { return outcome_; }

private:
    RosterImportPlan plan_;
    int32_t category_;
    std::filesystem::path pictureFolder_;
    double now_;
    std::function<void()> onKey_;
    RosterImportOutcome outcome_;
};

} // namespace kv
