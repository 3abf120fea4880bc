// The insurance inventory of 2,000 articles, each with a main picture, written into a PDF file as
// the program writes it (Qt's PDF printer, the pictures read and scaled down by the program's
// picture loader). The pictures are 50 photographs of 1600 x 1200 pixels (JPEG), each used by 40
// articles but read and embedded for every article on its own, as distinct photographs would be.
//   Inventory  time for the whole file; counters: pages, the file's size in MB (the goals: under
//              a minute and under 50 MB)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRandomGenerator>
#include <filesystem>
#include <memory>

#include "core/printing/InsuranceInventory.h"
#include "core/records/Collection.h"
#include "ui/platform/QtPrintCanvas.h"
#include "ui/printing/InsuranceInventoryDialog.h"
#include "ui/publish/QtCataloguePictureReader.h"

namespace fs = std::filesystem;
using namespace kv;

namespace {

constexpr int kArticles = 2000;
constexpr int kPhotos = 50;

fs::path Folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "kv-bench-inventory";
        fs::create_directories(d / "pictures");
        return d;
    }();
    return dir;
}

// Photographs with a photograph's detail: gradients under noise, so JPEG cannot shrink them
// much more than a real one.
void MakePhotos() {
    QRandomGenerator random(7);
    for (int i = 0; i < kPhotos; ++i) {
        const fs::path file = Folder() / "pictures" / ("photo" + std::to_string(i) + ".jpg");
        if (fs::exists(file)) continue;
        QImage img(1600, 1200, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                const int n = static_cast<int>(random.bounded(40));
                row[x] = qRgb((x / 7 + i * 13 + n) % 256, (y / 5 + n) % 256, ((x + y) / 11 + 3 * n) % 256);
            }
        }
        img.save(QString::fromStdString(file.string()), "JPEG", 85);
    }
}

Collection& Sample() {
    static std::unique_ptr<Collection> c;
    if (!c) {
        c = std::make_unique<Collection>();
        c->currency = "EUR";
        for (const char* name : {"Locomotives", "Wagons", "Railcars", "Track", "Buildings"}) {
            TKategorie k;
            k.Name = name;
            c->categories.push_back(k);
        }
        for (int i = 1; i <= kArticles; ++i) {
            ArticleHandle a = c->AppendArticle();
            a->Kategorie = 1 + i % 5;
            a->Inventarnummer = std::to_string(i);
            a->Firma = "Maker " + std::to_string(i % 17);
            a->Nummer = std::to_string(10000 + i);
            a->Beschreibung = "Sample article number " + std::to_string(i) + " with a longer description";
            a->Betriebsnr = "E 10 " + std::to_string(100 + i % 300);
            a->Aufbewahrungsort = "Cellar / Shelf " + std::to_string(i % 12);
            a->Stueck = 1 + i % 3;
            a->Preis = 20.0 + i % 400;
            a->Kaufpreis = 15.0 + i % 300;
            a->Schaetzwert = 18.0 + i % 350;
            a->Zustand = i % 11;
            a->Bild1 = "photo" + std::to_string(i % kPhotos) + ".jpg";
        }
    }
    return *c;
}

void Inventory(benchmark::State& state) {
    MakePhotos();
    const Collection& c = Sample();
    std::vector<ArticleView> rows;
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster) rows.push_back(a);
    const fs::path pdf = Folder() / "inventory.pdf";
    int pages = 0;
    for (auto _ : state) {
        const kv::Inventory inv = BuildInventory(c, rows, InventoryGrouping::Category);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        QtPrintCanvas canvas(printer);
        QtCataloguePictureReader reader;
        InventoryPrintOptions o;
        o.owner = "Sample Owner";
        o.today = "14.12.2026";
        o.currency = c.currency;
        o.reader = &reader;
        o.pictureFolder = Folder() / "pictures";
        o.addPicture = [&canvas](const RgbImage& image) { return canvas.AddPicture(ToQImage(image)); };
        o.dropPicture = [&canvas](int picture) { canvas.DropPicture(picture); };
        pages = PrintInsuranceInventory(canvas, inv, o);
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    state.counters["MB"] = static_cast<double>(fs::file_size(pdf)) / 1e6;
}
BENCHMARK(Inventory)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
