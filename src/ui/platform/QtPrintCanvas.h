#pragma once
// The print canvas on a QPainter over a QPrinter: the painter is scaled so that one logical unit
// is 0.1 mm and moved so that (0, 0) lies 15 mm inside the printable area on every page; fonts
// get pixel sizes in those units.
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <functional>
#include <vector>

#include "core/platform/PrintCanvas.h"

class QPrinter;

namespace kv {

class QtPrintCanvas : public PrintCanvas {
public:
    explicit QtPrintCanvas(QPrinter& printer);
    ~QtPrintCanvas() override;

    // A picture the layouts may draw under the returned number.
    int AddPicture(const QImage& image);
    // The picture is not drawn again: its memory goes (a long printout draws each picture once).
    void DropPicture(int picture);
    // Asked by Aborted(): true cancels the job.
    void SetCancelled(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }

    bool Begin(const std::string& title) override;
    bool NewPage() override;
    bool End() override;
    bool Aborted() override;
    int PageWidth() const override;
    int PageHeight() const override;
    void SetFont(const PrintFont& font) override;
    int TextWidth(std::string_view text) override;
    void Text(int x, int y, std::string_view text) override;
    void Line(int x1, int y1, int x2, int y2, int penWidth) override;
    void FillRect(int x, int y, int width, int height) override;
    void Picture(int picture, int x, int y, int width, int height) override;

private:
    void SetUpPage();
    // The pixel size that gives a font of family `name` the cell height `height`.
    int PixelSizeFor(const QString& name, int height);

    QPrinter& printer_;
    QPainter painter_;
    QFont font_;
    double ascent_ = 0;
    QHash<QString, double> cellPerPixel_; // family -> cell height of a one-pixel font
    std::vector<QImage> pictures_;
    std::function<bool()> cancelled_;
    bool aborted_ = false;
};

} // namespace kv
