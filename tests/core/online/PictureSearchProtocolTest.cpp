// The picture search's form encoding, request body and reply lines, and the names of the
// downloaded pictures.
#include <gtest/gtest.h>

#include <fstream>

#include "core/online/OnlinePictureNames.h"
#include "core/online/PictureSearchProtocol.h"
#include "core/support/TempDir.h"

using namespace kv;

// Checks the pure helpers of the online picture search: form encoding and the request body,
// splitting reply text into a status and addresses, and turning an id and a picture address into a
// file name. Each table row goes through one helper, and its input is streamed into the failure
// message so a failing row can be told apart.
TEST(FormEncode, CopiesSafeBytesAndEncodesTheRest) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"BR 123", "BR+%31%32%33"},
        {"4000", "%34%30%30%30"},
        {"*-.@_AZaz", "*-.@_AZaz"},
        {"a/b?c=d&e", "a%2Fb%3Fc%3Dd%26e"},
        {"M\xE4rklin~", "M%E4rklin%7E"},
        {std::string("\x00\xFF+%", 4), "%00%FF%2B%25"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FormEncode(c.in), c.out) << c.in;
}

// The fields come in the order id, item, version, program, each value form-encoded and each
// followed by an ampersand; version and program are not among the arguments.
TEST(FormEncode, BodyHasTheFieldsInOrderEachFollowedByAmpersand) {
    EXPECT_EQ(PictureSearchBody("M\xE4rklin", "BR 123"),
              "id=M%E4rklin&item=BR+%31%32%33&version=%34%30%30%30&program=RV&");
}

// The first line is the status and later non-blank lines are addresses, each without a trailing
// carriage return. Only empty text sets empty, so a lone newline gives a non-empty reply with an
// empty status.
TEST(PictureSearchReply, SplitsLinesWithOrWithoutCarriageReturn) {
    const struct {
        std::string text;
        bool cut;
        bool empty;
        std::string status;
        std::vector<std::string> addresses;
    } cases[] = {
        {"OK\r\nhttp://a/1.jpg\r\nhttp://a/2.jpg\r\n",
         false,
         false,
         "OK",
         {"http://a/1.jpg", "http://a/2.jpg"}},
        {"OK\nhttp://a/1.jpg\nhttp://a/2.jpg", false, false, "OK", {"http://a/1.jpg", "http://a/2.jpg"}},
        {"", false, true, "", {}},
        {"OK", false, false, "OK", {}},
        {"\n", false, false, "", {}},
        {"LIMIT\r\n\r\nhttp://a/1.jpg\r", false, false, "LIMIT", {"http://a/1.jpg"}},
        // Cut at the size limit: the unfinished last line is not an address.
        {"OK\nhttp://a/1.jpg\nhttp://a/2.j", true, false, "OK", {"http://a/1.jpg"}},
    };
    for (const auto& c : cases) {
        const PictureSearchReply r = ParsePictureSearchReply(c.text, c.cut);
        EXPECT_EQ(r.empty, c.empty) << c.text;
        EXPECT_EQ(r.status, c.status) << c.text;
        EXPECT_EQ(r.addresses, c.addresses) << c.text;
    }
}

// The name is inet_, the cleaned id, an underscore and the last path segment: query and fragment
// go, backslashes split segments, a leading dot goes, unsafe characters become underscores, and an
// empty or .. segment becomes picture.
TEST(OnlinePictureNames, NamesAreSafeAndBounded) {
    const struct {
        std::string id, address, name;
    } cases[] = {
        {"M\xE4rklin", "https://pics.example/a/b/3000.jpg", "inet_Maerklin_3000.jpg"},
        {"Roco", "https://pics.example/x.jpg?size=2#top", "inet_Roco_x.jpg"},
        {"Roco", "https://pics.example/dir/", "inet_Roco_picture"},
        {"Roco", "https://pics.example/..", "inet_Roco_picture"},
        {"Roco", "https://pics.example/a\\..\\..\\evil.jpg", "inet_Roco_evil.jpg"},
        {"Roco", "https://pics.example/.hidden.png", "inet_Roco_hidden.png"},
        {"../../etc", "https://pics.example/a b:c*.gif", "inet__.._etc_a_b_c_.gif"},
        {"", "https://pics.example/1.jpg", "inet__1.jpg"},
    };
    for (const auto& c : cases) EXPECT_EQ(OnlinePictureName(c.id, c.address), c.name) << c.address;

    // Very long parts are cut, the extension of the address kept.
    const std::string name =
        OnlinePictureName(std::string(500, 'M'), "https://p.example/" + std::string(5000, 'x') + ".jpeg");
    // The 500-character id and 5000-character segment are cut so the name stays within 200
    // characters, with .jpeg still at the end.
    EXPECT_LE(name.size(), 200u);
    EXPECT_EQ(name.substr(name.size() - 5), ".jpeg");
    EXPECT_EQ(name.find('/'), std::string::npos);
}

TEST(OnlinePictureNames, ContentDecidesTheExtension) {
    EXPECT_EQ(SniffPictureExtension("\xFF\xD8\xFF\xE0rest"), ".jpg");
    EXPECT_EQ(SniffPictureExtension("\x89PNG\r\n\x1A\nrest"), ".png");
    EXPECT_EQ(SniffPictureExtension("GIF89a..."), ".gif");
    EXPECT_EQ(SniffPictureExtension("<html>not a picture</html>"), "");
    EXPECT_EQ(SniffPictureExtension(""), "");

    // A name whose extension already means the sniffed type, such as .JPEG for .jpg, is kept;
    // otherwise the sniffed extension is appended, not swapped in.
    const struct {
        std::string name, ext, out;
    } cases[] = {
        {"inet_R_a.jpg", ".jpg", "inet_R_a.jpg"},
        {"inet_R_a.JPEG", ".jpg", "inet_R_a.JPEG"},
        {"inet_R_a.gif", ".jpg", "inet_R_a.gif.jpg"},
        {"inet_R_getpic.php", ".png", "inet_R_getpic.php.png"},
        {"inet_R_picture", ".png", "inet_R_picture.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithPictureExtension(c.name, c.ext), c.out) << c.name;
}

TEST(OnlinePictureNames, AnExistingPictureGetsACounterInstead) {
    test::TempDir dir;
    EXPECT_EQ(FreePictureName(dir.path(), "inet_R_a.jpg"), "inet_R_a.jpg");
    std::ofstream(dir / "inet_R_a.jpg") << "x";
    std::ofstream(dir / "inet_R_a_1.jpg") << "x";
    // With a.jpg and a_1.jpg taken, the counter goes before the extension and moves on to 2.
    EXPECT_EQ(FreePictureName(dir.path(), "inet_R_a.jpg"), "inet_R_a_2.jpg");
    std::ofstream(dir / "inet_R_picture") << "x";
    // A name without an extension gets the counter at its end.
    EXPECT_EQ(FreePictureName(dir.path(), "inet_R_picture"), "inet_R_picture_1");
}
