#pragma once
// The dialog of File > Publish as web catalogue: the folder to write and what may be shown.
// Everything private is off until ticked.
#include <QDialog>
#include <filesystem>

#include "core/publish/CatalogueData.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kv {

class TWebkatalog : public QDialog {
    Q_OBJECT
public:
    TWebkatalog(const std::filesystem::path& folder, QWidget* parent = nullptr,
                const QString& languageFile = QString(), const std::string& address = {});

    std::filesystem::path Folder() const;
    CataloguePrivacy Privacy() const;
    // Where the user puts the catalogue on the web (Windows-1252, blanks around it removed).
    std::string Address() const;

private:
    void Browse();

    QLineEdit* folder_;
    QCheckBox* prices_;
    QCheckBox* dealers_;
    QCheckBox* storage_;
    QCheckBox* texts_;
    QLineEdit* address_;
    QPushButton* ok_;
};

} // namespace kv
