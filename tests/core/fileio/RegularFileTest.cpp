// Only regular files are read: a named pipe, a device or a folder handed to any of the program's
// file readers is refused at once, with a message that says what it is; and the size bound holds.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "core/exchange/ImportChecks.h"
#include "core/exchange/TextImport.h"
#include "core/fileformat/CollectionFile.h"
#include "core/fileio/FileIo.h"
#include "core/fileio/RegularFile.h"
#include "core/platform/ImportDialogs.h"
#include "core/roster/JmriRoster.h"
#include "core/roster/RocrailLocos.h"
#include "core/roster/XmlTree.h"
#include "core/support/Fakes.h"
#include "core/support/Fifo.h"
#include "core/support/TempDir.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

// Runs `read` and returns the message it failed with ("" when it did not fail).
std::string FailureOf(const std::function<void()>& read) {
    // Only std::exception and its subclasses are caught; any other thrown type would leave the
    // test.
    try {
        read();
    } catch (const std::exception& e) {
        // The message is returned instead of being rethrown, so every reader can be checked the
        // same way.
        return e.what();
    }
    // A read that returns normally gives "", which contains none of the expected phrases, so the
    // check fails for it.
    return {};
}

} // namespace

// Each of the four names is handed to each of the eight readers, and every message must contain
// the phrase for that name's kind.
TEST(FifoReaders, EveryFileReaderRefusesPipesDevicesAndFoldersAtOnce) {
    test::TempDir dir;
    // Whether any reader blocked opening this pipe is read from fifo.Released() at the end.
    test::Fifo fifo(dir / "pipe.xml");
    // A link to the pipe must be reported as a named pipe too, so the kind comes from what the
    // link leads to.
    fs::create_symlink(fifo.path(), dir / "link.xml");
    fs::create_directories(dir / "folder.xml");
    const struct Name {
        fs::path path;
        const char* kind;
    } names[] = {{fifo.path(), "it is a named pipe, not a file"},
                 {dir / "link.xml", "it is a named pipe, not a file"},
                 {"/dev/zero", "it is a device, not a file"},
                 {dir / "folder.xml", "it is a folder, not a file"}};

    // Each reader gives back the text of its failure; anything else it returns contains no kind
    // phrase and fails the check.
    const struct Reader {
        const char* name;
        std::function<std::string(const fs::path&)> failure;
    } readers[] = {
        {"ReadWholeFile", [](const fs::path& p) { return FailureOf([&] { ReadWholeFile(p); }); }},
        {"LoadCollection",
         [](const fs::path& p) {
             Collection c;
             return FailureOf([&] { LoadCollection(p, c); });
         }},
        {"ReadImportFile", [](const fs::path& p) { return FailureOf([&] { ReadImportFile(p, 1u << 20); }); }},
        {"ReadXmlFile", [](const fs::path& p) { return FailureOf([&] { ReadXmlFile(p.string()); }); }},
        {"ReadJmriRoster", [](const fs::path& p) { return FailureOf([&] { ReadJmriRoster(p); }); }},
        {"ReadRocrailLocos", [](const fs::path& p) { return FailureOf([&] { ReadRocrailLocos(p); }); }},
        {"CopyFileInBlocks",
         [&dir](const fs::path& p) {
             // A refused copy must not create the destination; only a SourceUnreadable result
             // counts, and any other outcome gives "copied", which matches no kind.
             const FileCopyResult r = CopyFileInBlocks(p, dir / "copy");
             EXPECT_FALSE(fs::exists(dir / "copy"));
             return r.error == FileCopyError::SourceUnreadable ? r.message : "copied";
         }},
        {"RunTextImport",
         [](const fs::path& p) {
             // RunTextImport reports its failure through the prompter instead of throwing, so its
             // message is taken from what the prompter showed last.
             Collection c;
             c.categories.resize(1);
             test::ScriptedPrompter prompt;
             prompt.answers = {Answer::Yes};
             UnattendedImportDialogs dialogs;
             // The import must answer false for each of these names.
             EXPECT_FALSE(RunTextImport(c, true, p, prompt, dialogs, {}));
             // If nothing was shown, "" is returned, which matches no kind.
             return prompt.shown.empty() ? std::string() : prompt.shown.back();
         }},
    };
    for (const Name& n : names)
        for (const Reader& r : readers) {
            SCOPED_TRACE(std::string(r.name) + " " + n.path.string());
            // The failure is run a second time only to print its message when the check fails.
            EXPECT_NE(r.failure(n.path).find(n.kind), std::string::npos) << r.failure(n.path);
        }
    // The signature check only says "not ours".
    EXPECT_EQ(ReadFileSignature(fifo.path()), FileSignature::Unknown);
    // RegularFileHead gives "" for a file that is not regular.
    EXPECT_EQ(RegularFileHead(fifo.path(), 12), "");
    // If the pipe was released, some reader opened it and waited on it.
    EXPECT_FALSE(fifo.Released()) << "a reader waited on the named pipe";
}

// The bound includes its limit: a ten-byte file reads with a bound of 10 and throws EFileTooLarge
// with 9. RegularFileHead takes at most what the file has, so 4 gives "0123" and 40 gives all ten
// bytes.
TEST(RegularFileReading, ReadsUpToItsBoundAndNoFurther) {
    test::TempDir dir;
    std::ofstream(dir / "ten", std::ios::binary) << "0123456789";
    EXPECT_EQ(ReadRegularFile(dir / "ten", 10), "0123456789");
    EXPECT_THROW(ReadRegularFile(dir / "ten", 9), EFileTooLarge);
    EXPECT_EQ(RegularFileHead(dir / "ten", 4), "0123");
    EXPECT_EQ(RegularFileHead(dir / "ten", 40), "0123456789");
    // A large file is refused by its size, before anything is read or reserved.
    std::ofstream(dir / "sparse").close();
    // A sparse file of 1 << 32 = 4294967296 bytes uses almost no disk, so against a bound of
    // 1048576 the refusal must come from its size alone.
    fs::resize_file(dir / "sparse", std::uintmax_t{1} << 32);
    EXPECT_THROW(ReadRegularFile(dir / "sparse", 1u << 20), EFileTooLarge);
    const std::string missing = FailureOf([&] { ReadWholeFile(dir / "missing"); });
    // A missing file's message carries the system's reason text.
    EXPECT_NE(missing.find("No such file or directory"), std::string::npos) << missing;
}
