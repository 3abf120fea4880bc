#pragma once
// The sort dialog: the standard order, or up to three keys chosen from the sortable fields, each
// ascending or descending. It works on a copy of the collection's three keys; Keys() gives the
// keys the controls show, which the caller stores when the dialog was closed with OK.
#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <string>

#include "ui/settings/LocaleApplier.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kv {

class TSortFenster : public QDialog {
    Q_OBJECT
public:
    // The key boxes' entries after the empty one: caption and field id. The captions of the extra
    // fields (ids 101..111) come from the collection.
    struct Entry {
        const char* caption;
        int id;
    };
    static const std::array<Entry, 89> kFixedEntries;

    // `keys`: the collection's three keys; `standard`: the standard order is in use;
    // `extraCaptions`: captions (Windows-1252) of extra fields 1..11.
    TSortFenster(const std::array<int32_t, 3>& keys, bool standard,
                 const std::array<std::string, 11>& extraCaptions, QWidget* parent = nullptr,
                 const QString& languageFile = DefaultLanguageFile());

    // 65535 for a box on its empty entry, else the entry's field id, negative for "Absteigend".
    std::array<int32_t, 3> Keys() const;

private:
    void StandardsortClick();
    void FreieSortClick();

    struct KeyGroup {
        QGroupBox* group = nullptr;
        QComboBox* box = nullptr;
        QRadioButton* auf = nullptr;
        QRadioButton* ab = nullptr;
    };
    std::array<KeyGroup, 3> groups_;
    QRadioButton* standardsort_ = nullptr;
    QRadioButton* freieSort_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* abbruch_ = nullptr;
};

} // namespace kv
