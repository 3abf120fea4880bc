#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdlib>

#include "core/article/JpegDecoder.h"
#include "core/article/TPCXBitmap.h"
#include "core/support/PeakMemory.h"

using namespace kv;

namespace {
// A small JPEG of one colour, made with the encoder.
std::string MakeJpeg(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w * h * 3));
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = r;
        rgb[i + 1] = g;
        rgb[i + 2] = b;
    }
    tjhandle t = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(t, rgb.data(), w, 0, h, TJPF_RGB, &out, &size, TJSAMP_444, 95, 0);
    std::string s(reinterpret_cast<char*>(out), size);
    tjFree(out);
    tjDestroy(t);
    return s;
}
} // namespace

TEST(JpegDecoder, DecodesAndRefusesWhatIsNoJpeg) {
    RgbImage img = DecodeJpeg(MakeJpeg(16, 8, 200, 30, 40));
    ASSERT_EQ(img.width, 16);
    ASSERT_EQ(img.height, 8);
    uint32_t p = img.Pixel(5, 5);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 200, 4);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 30, 4);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 40, 4);

    EXPECT_THROW(DecodeJpeg(""), EPictureError);
    EXPECT_THROW(DecodeJpeg("BM this is a bitmap header, not a JPEG"), EPictureError);
    std::string cut = MakeJpeg(64, 64, 1, 2, 3);
    EXPECT_THROW(DecodeJpeg(cut.substr(0, 20)), EPictureError); // the header itself is cut
}

// A small file whose header claims a huge picture is refused before any pixel memory is taken;
// so is a picture beyond the budget of a decoded picture, whatever the file's size.
TEST(JpegDecoder, ALyingHeaderTakesNoMemory) {
    auto claiming = [](int w, int h, std::size_t fileSize) {
        std::string jpeg = MakeJpeg(16, 16, 9, 9, 9);
        const std::size_t sof = jpeg.find("\xFF\xC0");
        EXPECT_NE(sof, std::string::npos);
        jpeg[sof + 5] = static_cast<char>(h >> 8);
        jpeg[sof + 6] = static_cast<char>(h & 0xFF);
        jpeg[sof + 7] = static_cast<char>(w >> 8);
        jpeg[sof + 8] = static_cast<char>(w & 0xFF);
        const std::string end = jpeg.substr(jpeg.size() - 2);
        jpeg.resize(jpeg.size() - 2);
        if (jpeg.size() + 2 < fileSize) jpeg.append(fileSize - jpeg.size() - 2, '\0');
        return jpeg + end;
    };
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"2 KB claiming 8192 x 8192", claiming(8192, 8192, 2048)},
        {"2 KB claiming 2000 x 2000", claiming(2000, 2000, 2048)},
        {"200 KB claiming 8192 x 8192, beyond 128 MB", claiming(8192, 8192, 200 << 10)},
    };
    for (const auto& c : cases) {
        const test::PeakMemory peak = test::PeakMemoryGrowth([&] {
            try {
                DecodeJpeg(c.file);
            } catch (const EPictureError&) {
                return true;
            }
            return false;
        });
        EXPECT_TRUE(peak.ok) << c.what << ": not refused";
        EXPECT_GE(peak.growth, 0) << c.what;
        EXPECT_LT(peak.growth, 16 << 20) << c.what;
    }
    // A plausible claim still decodes: 640 x 480 of one colour from a file of a few kilobytes.
    EXPECT_EQ(DecodeJpeg(MakeJpeg(640, 480, 1, 2, 3)).width, 640);
}

// A small copy is decoded at the smallest of the decoder's scales that keeps the longer side at
// least as long as asked; no scale reaches it: the whole picture. The colours stay.
TEST(JpegDecoder, DecodesAtTheSmallestScaleThatIsLargeEnough) {
    const std::string jpeg = MakeJpeg(1600, 1200, 200, 30, 40);
    struct Case {
        int minSide, width, height;
    };
    const Case cases[] = {{1, 200, 150},      {200, 200, 150},    {201, 400, 300}, {240, 400, 300},
                          {1600, 1600, 1200}, {5000, 1600, 1200}, {0, 200, 150}};
    for (const Case& c : cases) {
        const RgbImage img = DecodeJpegAtLeast(jpeg, c.minSide);
        EXPECT_EQ(img.width, c.width) << c.minSide;
        EXPECT_EQ(img.height, c.height) << c.minSide;
        ASSERT_EQ(img.pixels.size(), static_cast<std::size_t>(img.width * img.height));
        EXPECT_NEAR(static_cast<int>((img.Pixel(img.width / 2, img.height / 2) >> 16) & 0xFF), 200, 4);
    }
    EXPECT_THROW(DecodeJpegAtLeast("no jpeg", 100), EPictureError);
}
