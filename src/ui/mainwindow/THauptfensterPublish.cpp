// THauptfenster: File > Publish as web catalogue.
#include "ui/mainwindow/THauptfenster.h"
#include "ui/publish/PublishCommand.h"

namespace kv {

void THauptfenster::BuildPublishCommand() {
    publish_ = std::make_unique<PublishCommand>(
        *doc_, settings_, *prompt_, this, start_.programFolder, [this] { return locale_; }, progress_.get(),
        work_.get());
}

} // namespace kv
