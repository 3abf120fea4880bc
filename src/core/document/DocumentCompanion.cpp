// The document's side of the companion database: what opening found, and what each save does
// with the companion file beside the collection.
#include <system_error>

#include "core/document/Document.h"
#include "core/text/Cp1252.h"

namespace kv {

namespace fs = std::filesystem;

void Document::CompanionOpened(const fs::path& file, const CompanionLoad& load) {
    if (load.damaged) damagedCompanion_ = CompanionPathFor(file);
    // A companion of a newer schema is never written; one upgraded in memory is written with its
    // next changed row (until then the older file holds the same rows and this program reads it).
    if (load.found && !load.damaged && data_.companion.SchemaVersion() == kCompanionSchema) {
        companionOnDisk_ = CompanionPathFor(file);
        companionOnDiskChanges_ = data_.companion.Changes();
        companionOnDiskPassword_ = data_.password;
    }
}

CompanionSave Document::PlanCompanionSave(const fs::path& file, bool backup) {
    CompanionSave plan;
    plan.file = CompanionPathFor(file);
    std::error_code ec;
    const bool exists = fs::exists(fs::symlink_status(plan.file, ec));
    Companion& companion = data_.companion;
    // Without values nothing is written, unless a companion file of our own is already beside
    // the target: no stale companion may pair with the new collection. A companion file that
    // could not be read stays as it is until there are values to write.
    bool values = true;
    try {
        values = companion.HasValues();
    } catch (const ECompanionError&) {
        // A damaged page: what is there is kept (Verify below tells).
    }
    if (!values && !(exists && plan.file != damagedCompanion_)) return plan;
    // Unchanged, and sealed for the same password (a new password seals it again).
    if (exists && plan.file == companionOnDisk_ && companion.Changes() == companionOnDiskChanges_ &&
        data_.password == companionOnDiskPassword_) {
        plan.action = CompanionSave::Action::KeepBackup;
        plan.changes = companionOnDiskChanges_;
        return plan;
    }
    plan.action = CompanionSave::Action::Write;
    if (!damagedCompanion_.empty() &&
        (damagedCompanion_ == plan.file || (backup && damagedCompanion_ == BackupNameFor(plan.file))))
        plan.aside.push_back(damagedCompanion_);
    // The pages of a companion that was read are checked before it is first written back: a
    // damaged file is kept aside, and what could be read takes its place.
    plan.damage = companion.Verify();
    if (!plan.damage.empty() && exists && plan.file == companionOnDisk_) plan.aside.push_back(plan.file);
    plan.image = companion.Image();
    plan.changes = companion.Changes();
    if (!companion.Keys()) companion.Keys() = std::make_shared<CompanionKeys>();
    plan.keys = companion.Keys();
    plan.password = data_.password;
    return plan;
}

void Document::CompanionSaved(const CompanionSave& plan) {
    if (plan.action == CompanionSave::Action::None) return;
    companionOnDisk_ = plan.file;
    companionOnDiskChanges_ = plan.changes;
    if (plan.action == CompanionSave::Action::Write) companionOnDiskPassword_ = plan.password;
    for (const fs::path& aside : plan.aside)
        if (aside == damagedCompanion_) damagedCompanion_.clear();
    if (!plan.damage.empty()) {
        data_.companion.AcceptAsItIs();
        prompter_.Tell(Utf8ToCp1252("The companion file \"" + plan.file.string() +
                                    "\" (more pictures, storage " + "places) is damaged: " + plan.damage +
                                    ". What could be read was saved; the file as it was is kept beside it, "
                                    "its name ending in \".damaged\"."),
                       MessageKind::Warning);
    }
}

} // namespace kv
