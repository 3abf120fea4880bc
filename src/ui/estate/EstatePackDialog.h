#pragma once
// File > Estate pack: the folder, the owner named in it, the people the family may ask (ticked
// in the address book) and whether dealers and purchase prices go in.
#include <QDialog>
#include <filesystem>
#include <string>
#include <vector>

#include "core/publish/EstatePack.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace kv {

class TAddressLists;

class EstatePackDialog : public QDialog {
    Q_OBJECT
public:
    EstatePackDialog(const std::filesystem::path& folder, const std::string& owner,
                     const TAddressLists* addresses, QWidget* parent = nullptr,
                     const QString& languageFile = {});

    std::filesystem::path Folder() const;
    std::string Owner() const; // UTF-8
    std::vector<EstateContact> Contacts() const;
    bool Dealers() const;
    bool PurchasePrices() const;

private:
    void Browse();

    std::vector<EstateContact> offered_;
    QLineEdit* folder_;
    QLineEdit* owner_;
    QListWidget* contacts_;
    QCheckBox* dealers_;
    QCheckBox* purchase_;
};

} // namespace kv
