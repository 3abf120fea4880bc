#pragma once
// "Labels for storage places": the sheet of labels and the first free label of a partly used
// sheet are chosen here, a small picture of the sheet shows where the labels go, and the labels
// are printed (through the print dialog) or saved as a PDF file. The caller hands over the
// labels; the dialog prints on a printer of its own, so the list printouts keep their paper.
#include <QDialog>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "core/printing/BoxLabels.h"
#include "ui/printing/PrintRunner.h"

class QComboBox;
class QPushButton;
class QSpinBox;

namespace kv {

class FileChooser;
class Prompter;

// The first sheet in miniature: used labels crossed out, the labels to print filled, the rest
// empty. A click on a label makes it the start position.
class LabelSheetPreview : public QWidget {
    Q_OBJECT
public:
    explicit LabelSheetPreview(QWidget* parent = nullptr);
    void SetSheet(const LabelLayout& layout, int startPosition, std::size_t labels);
    QSize sizeHint() const override;

signals:
    void PositionClicked(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRectF Paper() const;
    QRectF Cell(int position) const; // 1-based, in widget pixels
    LabelLayout layout_;
    int start_ = 1;
    std::size_t labels_ = 0;
};

class BoxLabelsDialog : public QDialog {
    Q_OBJECT
public:
    BoxLabelsDialog(std::vector<BoxLabel> labels, Prompter& prompter, FileChooser& chooser,
                    QWidget* parent = nullptr, const QString& languageFile = {});
    ~BoxLabelsDialog() override;

    const LabelLayout& Layout() const;
    int StartPosition() const;
    // The printout with the layout and start position chosen now.
    PrintLayout Printout() const;

    // The print dialog, then the printer.
    void PrintClick();
    // Asks for a PDF file and writes the labels into it; returns the file written.
    std::optional<std::filesystem::path> PdfClick();
    PrintRunner& Runner() { return *runner_; }

private:
    void LayoutChosen();
    void UpdatePreview();

    std::shared_ptr<const std::vector<BoxLabel>> labels_;
    Prompter& prompter_;
    std::unique_ptr<PrintRunner> runner_;
    QComboBox* layoutChoice_;
    QSpinBox* start_;
    LabelSheetPreview* preview_;
    QPushButton* print_;
    QPushButton* pdf_;
};

} // namespace kv
