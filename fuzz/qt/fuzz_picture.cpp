// Fuzz target for LoadPicture, the loader of the article pictures: the first byte picks the file
// name's extension (and with it the readers tried), the rest is the file. Whatever the bytes, the
// result is a picture with a size or EPictureError; anything else (a crash, another exception, a
// sanitizer report) is a finding. Qt's readers run in the process on the offscreen platform.
#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/article/TPCXBitmap.h"
#include "ui/article/PictureLoader.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kExtensions[] = {".jpg", ".jpeg", ".bmp",  ".ico", ".pcx", ".wmf", ".gif", ".png",
                                       ".tga", ".tif",  ".webp", ".dib", ".rle", ".jif", "",     ".xyz"};

fs::path& Folder() {
    static fs::path folder;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_picture";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    // The readers' complaints about broken files would only slow the run down.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    Folder() = base / ("kv-fuzz-picture-" + std::to_string(getpid()));
    fs::create_directories(Folder());
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(Folder(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string name = std::string("p") + kExtensions[data[0] & 15];
    {
        std::ofstream out(Folder() / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    try {
        QImage image = kv::LoadPicture(name, Folder());
        if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
            std::fprintf(stderr, "fuzz_picture: a picture without a size\n");
            std::abort();
        }
    } catch (const kv::EPictureError&) {
    }
    return 0;
}
