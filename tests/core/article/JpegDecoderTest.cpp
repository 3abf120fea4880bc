#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdlib>

#include "core/article/JpegDecoder.h"
#include "core/article/TPCXBitmap.h"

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
