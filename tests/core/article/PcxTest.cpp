#include <gtest/gtest.h>

#include <string>

#include "core/article/TPCXBitmap.h"
#include "core/support/PeakMemory.h"

namespace kv {
namespace {

// A PCX header for a picture of w x h pixels.
std::string Header(int bitsPerPixel, int planes, int w, int h, int bytesPerLine) {
    std::string h128(128, '\0');
    auto word = [&](std::size_t at, int v) {
        h128[at] = static_cast<char>(v & 0xff);
        h128[at + 1] = static_cast<char>((v >> 8) & 0xff);
    };
    h128[0] = 10;
    h128[1] = 5;
    h128[2] = 1;
    h128[3] = static_cast<char>(bitsPerPixel);
    word(4, 3); // Xmin and Ymin not 0: the size is the difference
    word(6, 7);
    word(8, 3 + w - 1);
    word(10, 7 + h - 1);
    h128[65] = static_cast<char>(planes);
    word(66, bytesPerLine);
    return h128;
}

std::string Bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s.push_back(static_cast<char>(b));
    return s;
}

std::string PaletteBlock() {
    std::string p = Bytes({12});
    for (int i = 0; i < 256; ++i) p += Bytes({i, 255 - i, 7});
    return p;
}

TEST(Pcx, Decodes256ColoursWithRunsAcrossLines) {
    // 3 x 2 pixels, 4 bytes per line (one pad byte). Line 1: 1, 2, a run of 200 x3 that ends on
    // line 2's first byte; line 2 goes on with 193 (coded as a run of one), 0 and the pad byte.
    std::string file = Header(8, 1, 3, 2, 4) + Bytes({1, 2, 0xC3, 200, 0xC1, 193, 0, 0}) + PaletteBlock();
    RgbImage img = TPCXBitmap::Decode(file);
    ASSERT_EQ(img.width, 3);
    ASSERT_EQ(img.height, 2);
    EXPECT_EQ(img.Pixel(0, 0), Rgb(1, 254, 7));
    EXPECT_EQ(img.Pixel(1, 0), Rgb(2, 253, 7));
    EXPECT_EQ(img.Pixel(2, 0), Rgb(200, 55, 7));
    EXPECT_EQ(img.Pixel(0, 1), Rgb(200, 55, 7));
    EXPECT_EQ(img.Pixel(1, 1), Rgb(193, 62, 7));
    EXPECT_EQ(img.Pixel(2, 1), Rgb(0, 255, 7));
}

TEST(Pcx, Without256PaletteMarkerGivesGreyScale) {
    std::string palette = PaletteBlock();
    palette[0] = 11;
    RgbImage img = TPCXBitmap::Decode(Header(8, 1, 2, 1, 2) + Bytes({5, 0xC1, 99}) + palette);
    EXPECT_EQ(img.Pixel(0, 0), Rgb(5, 5, 5));
    EXPECT_EQ(img.Pixel(1, 0), Rgb(99, 99, 99));
}

TEST(Pcx, Decodes16ColoursFromFourPlanes) {
    // 10 pixels, 2 bytes per plane line. Colours per pixel: 0..9.
    std::string header = Header(1, 4, 10, 1, 2);
    for (int i = 0; i < 16; ++i) {
        header[16 + 3 * i] = static_cast<char>(i * 16);
        header[17 + 3 * i] = static_cast<char>(i);
        header[18 + 3 * i] = 1;
    }
    // Bit p of colour x, MSB first per byte: plane p, byte x/8, bit 7 - x%8.
    std::string planes;
    for (int p = 0; p < 4; ++p) {
        int b0 = 0, b1 = 0;
        for (int x = 0; x < 10; ++x) {
            if (((x >> p) & 1) == 0) continue;
            if (x < 8)
                b0 |= 0x80 >> x;
            else
                b1 |= 0x80 >> (x - 8);
        }
        // Bytes of 192 and more must be coded as a run of one.
        for (int b : {b0, b1}) planes += b >= 192 ? Bytes({0xC1, b}) : Bytes({b});
    }
    RgbImage img = TPCXBitmap::Decode(header + planes);
    ASSERT_EQ(img.width, 10);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(img.Pixel(x, 0), Rgb(static_cast<uint8_t>(x * 16), static_cast<uint8_t>(x), 1)) << x;
}

TEST(Pcx, RefusesBrokenAndHostileFiles) {
    std::string good = Header(8, 1, 2, 1, 2) + Bytes({1, 2});
    ASSERT_NO_THROW(TPCXBitmap::Decode(good));
    std::string notPcx = good;
    notPcx[0] = 'B';
    std::string mono = Header(1, 1, 2, 1, 2) + Bytes({1, 2});
    std::string hugeSize = Header(8, 1, 0xffff, 0xffff, 0xffff) + std::string(5000, '\xff');
    std::string shortLines = Header(8, 1, 100, 1, 10) + std::string(100, '\x01');
    std::string inverted = Header(8, 1, 2, 1, 2);
    inverted[8] = 0; // Xmax below Xmin
    inverted += Bytes({1, 2});
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"empty", ""},
        {"header cut", good.substr(0, 100)},
        {"no PCX", notPcx},
        {"unsupported depth", mono},
        {"no pixel data", Header(8, 1, 2, 1, 2)},
        {"data cut inside a run", Header(8, 1, 2, 1, 2) + Bytes({0xC2})},
        {"size beyond the limit", hugeSize},
        {"lines shorter than the width", shortLines},
        {"inverted corners", inverted},
        {"claims far more lines than the data hold", Header(8, 1, 8, 60000, 8) + Bytes({0xFF, 1, 0xFF, 1})},
    };
    for (const auto& c : cases) EXPECT_THROW(TPCXBitmap::Decode(c.file), EPictureError) << c.what;
}

// Pictures beyond the budget of a decoded picture (128 MB) are refused before their pixels are
// taken, even when the file's runs could hold them; so are small files with a lying header.
TEST(Pcx, HugePicturesTakeNoMemory) {
    const int w = 8192, h = 8192;
    std::string runs;
    for (int y = 0; y < h; ++y)
        for (int left = w; left > 0; left -= 63) runs += Bytes({0xC0 + (left < 63 ? left : 63), 5});
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"8192 x 8192 in runs", Header(8, 1, w, h, w) + runs + PaletteBlock()},
        {"2 KB claiming 8192 x 8192", Header(8, 1, w, h, w) + std::string(2048 - 128, '\xff')},
        {"2 KB claiming 16 colours of 8192 x 8192",
         Header(1, 4, w, h, w / 8) + std::string(2048 - 128, '\xff')},
    };
    for (const auto& c : cases) {
        const test::PeakMemory peak = test::PeakMemoryGrowth([&] {
            try {
                TPCXBitmap::Decode(c.file);
            } catch (const EPictureError&) {
                return true;
            }
            return false;
        });
        EXPECT_TRUE(peak.ok) << c.what << ": not refused";
        EXPECT_GE(peak.growth, 0) << c.what;
        EXPECT_LT(peak.growth, 16 << 20) << c.what;
    }
}

} // namespace
} // namespace kv
