#include "ui/estate/InventoryCommands.h"

#include "core/text/DateTime.h"
#include "ui/printing/InsuranceInventoryDialog.h"

namespace kv {

InventoryCommands::InventoryCommands(Document& doc, Settings& settings, Prompter& prompter,
                                     FileChooser& chooser, QWidget* parent,
                                     std::filesystem::path programFolder, InventoryHost host)
    : doc_(doc), settings_(settings), prompt_(prompter), choose_(chooser), parent_(parent),
      programFolder_(std::move(programFolder)), host_(std::move(host)) {}

QString InventoryCommands::LanguageFile() const {
    return QString::fromStdString((programFolder_ / "english.lng").string());
}

bool InventoryCommands::InsuranceInventory() {
    if (!doc_.Loaded()) return false;
    const Collection& c = doc_.collection;
    if (c.protectionMode == kPasswordProtection &&
        prompt_.Ask(kMsgInventoryProtected, MessageKind::Warning, Buttons::YesNo) != Answer::Yes)
        return false;
    InventoryDialogStart start;
    start.view = host_.viewRows();
    start.selection = host_.selection();
    start.owner = owner_;
    start.locale = host_.locale();
    start.pictureFolder = doc_.PictureFolder();
    start.fileName = doc_.FileName().string();
    start.today = FormatDate(Today(), start.locale.shortDateFormat);
    InsuranceInventoryDialog dialog(c, std::move(start), prompt_, choose_, parent_, LanguageFile());
    dialog.exec();
    owner_ = dialog.Owner();
    return true;
}

} // namespace kv
