#pragma once
// The controls of the article edit window and where they sit: the four pages, the buttons below
// them, the one-pixel page-turning button and the hidden lookup combo. Every control carries its
// objectName; labels are named after their control followed by "Text". The window gives them
// their behaviour.
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <initializer_list>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace kv {

class EditWindowControls {
public:
    // The pages, in tab order.
    enum Page { kDaten = 0, kWeitere = 1, kErsatzteile = 2, kSuchoptionen = 3 };

    // Builds everything as children of `dialog`; the caller places `tabs` and `buttonRow`.
    explicit EditWindowControls(QDialog& dialog);

    QWidget* Control(const QString& name) const { return controls_.value(name); }
    // The page of a field that takes input, or -1.
    int PageOf(const QString& name) const { return pageOf_.value(name, -1); }
    // Every field that takes input with its page.
    const QHash<QString, int>& Fields() const { return pageOf_; }
    // The fields of a page in tab order.
    const QList<QWidget*>& PageFields(int page) const { return pageFocus_[page]; }
    int PageIndex(const QWidget* page) const;

    // The text of an edit, combo box, label or button.
    QString ControlText(const QString& name) const;
    void SetControlText(const QString& name, const QString& text);

    QTabWidget* tabs = nullptr;
    std::array<QWidget*, 4> pages{};
    QWidget* buttonRow = nullptr;
    QComboBox* kategoriewahl = nullptr;
    QLineEdit* nummer = nullptr;
    QLineEdit* stueck = nullptr;
    QWidget* upDown = nullptr;
    QToolButton* stueckUp = nullptr;
    QToolButton* stueckDown = nullptr;
    QCheckBox* wunschmodell = nullptr;
    QCheckBox* lieferbar = nullptr;
    QButtonGroup* zustand = nullptr;
    QRadioButton* zustIgnorieren = nullptr;
    QPushButton* nextTab = nullptr;
    QPushButton* hilfe = nullptr;
    QPushButton* textButton = nullptr;
    QPushButton* naechster = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* abbruch = nullptr;

private:
    void BuildPageDaten(QWidget* page);
    void BuildPageWeitere(QWidget* page);
    void BuildPageErsatzteile(QWidget* page);
    void BuildPageSuchoptionen(QWidget* page);
    void BuildButtons();
    void Register(QWidget* w, const QString& name, int page);
    QLabel* Label(QWidget* parent, const QString& name, const QString& text);
    QLineEdit* Edit(QWidget* parent, const QString& name, int page);
    QComboBox* Combo(QWidget* parent, const QString& name, int page);
    QCheckBox* Check(QWidget* parent, const QString& name, const QString& text, int page);
    QToolButton* SmallButton(QWidget* parent, const QString& name, const QString& text, const QString& hint);
    // A labelled row of a grid: the label in `column`, the fields side by side in the next one.
    void AddRow(QGridLayout* grid, int row, int column, QLabel* label,
                std::initializer_list<QWidget*> fields);

    QDialog& dialog_;
    QHash<QString, QWidget*> controls_;
    QHash<QString, int> pageOf_;
    std::array<QList<QWidget*>, 4> pageFocus_;
};

} // namespace kv
