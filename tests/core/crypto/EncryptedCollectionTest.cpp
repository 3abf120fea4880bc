// Encrypted collections: the container of the two images, saving and opening through the document
// (Save As, Encrypt, a new passphrase, back to a plain file), refused damage, and that nothing the
// program writes holds the collection's texts in the clear.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <set>

#include "core/companion/Companion.h"
#include "core/crypto/EncryptedCollection.h"
#include "core/document/Document.h"
#include "core/fileformat/SampleCollection.h"
#include "core/history/CollectionStep.h"
#include "core/support/Fakes.h"
#include "core/support/TempDir.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

constexpr KdfParams kCheap{kSealOpsLimitMin, kSealMemLimitMin};
// In an article's description and in a companion caption; no file may hold it in the clear.
constexpr std::string_view kMarker = "MARKER-Zq7-Kesselwagen";

std::string Get(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Every file below `dir` with its bytes.
std::map<fs::path, std::string> Files(const fs::path& dir) {
    std::map<fs::path, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[e.path()] = Get(e.path());
    return out;
}

void AddCaption(Companion& c, std::string_view number, std::string_view caption) {
    CompanionQuery(c.Db(), "INSERT INTO picture(article, position, caption) VALUES (?1, 1, ?2)")
        .Bind(1, number)
        .Bind(2, caption)
        .Run();
}

std::string Caption(const Companion& c, std::string_view number) {
    if (!c.Open()) return {};
    CompanionQuery q(const_cast<Companion&>(c).Db(), "SELECT caption FROM picture WHERE article = ?1");
    q.Bind(1, number);
    return q.Next() ? q.Text(0) : std::string();
}

struct Encrypted : ::testing::Test {
    Encrypted() {
        SetEncryptedCollectionKdfForTesting(kCheap);
        SetCompanionKdfForTesting(kCheap);
    }
    ~Encrypted() override {
        SetEncryptedCollectionKdfForTesting(KdfParams::Moderate());
        SetCompanionKdfForTesting(KdfParams::Moderate());
    }
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    test::ScriptedDialogs dialogs;
    DocumentView view;
    Document doc{prompter, dialogs, view, Options()};

    DocumentOptions Options(bool backup = false) {
        DocumentOptions o;
        o.programFolder = KV_DATA_DIR;
        o.defaultDataFolder = dir.path();
        o.backup = backup;
        return o;
    }
    // A plain collection (numbers 1..n, the marker in the first description) opened in `doc`,
    // with a caption in its companion.
    fs::path OpenPlain(int articles = 5) {
        Collection c;
        c.version = 250;
        c.categories.emplace_back();
        AddSampleArticles(c, articles, 5);
        int n = 0;
        for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
            a->Inventarnummer = std::to_string(++n);
        c.articles.First()->Beschreibung = std::string(kMarker);
        const fs::path file = dir / "plain.fvd";
        SaveCollection(file, c);
        EXPECT_TRUE(doc.OpenFile(file));
        StepRecorder step(doc);
        AddCaption(step.Edit().companion, "2", std::string("caption ") + std::string(kMarker));
        step.Commit("caption");
        return file;
    }
    bool SaveEncrypted(const fs::path& file, const std::string& passphrase) {
        dialogs.passphrases.push_back(passphrase);
        return doc.SaveAsChosen({file, SaveFormat::Encrypted, false});
    }
    // Opens `file` in a fresh document with the passphrase; the document's messages go to `p`.
    std::unique_ptr<Document> OpenWith(const fs::path& file, std::optional<std::string> passphrase,
                                       test::ScriptedPrompter& p, bool* ok = nullptr) {
        dialogs.passphrases.push_back(std::move(passphrase));
        auto d = std::make_unique<Document>(p, dialogs, view, Options());
        const bool opened = d->OpenFile(file);
        if (ok) *ok = opened;
        return d;
    }
};

} // namespace

TEST(EncryptedContainer, ImagesComeBackAndMalformedContainersAreRefused) {
    for (const auto& [collection, companion] :
         std::vector<std::pair<std::string, std::string>>{{"", ""},
                                                          {"KV-Zugo__300", ""},
                                                          {"KV-Zugo__300", "SQLite format 3"},
                                                          {std::string(70000, 'x'), "c"}}) {
        const CollectionImages images = UnpackCollectionImages(PackCollectionImages(collection, companion));
        EXPECT_EQ(images.Collection(), collection);
        EXPECT_EQ(images.Companion(), companion);
        EXPECT_EQ(images.HasCompanion(), !companion.empty());
    }
    const std::string good = PackCollectionImages("abc", "de");
    std::string longer = good;
    longer[8] = 100; // the companion's length runs past the end
    std::string huge = good;
    huge[15] = '\xff'; // a length near 2^64
    for (const std::string& bad :
         {std::string(), good.substr(0, 8), good.substr(0, 15), "KVRCIMG1" + good.substr(8), longer, huge})
        EXPECT_THROW(UnpackCollectionImages(std::string(bad)), ESealError) << bad.size();
}

// Sealing piece by piece gives what Seal gives, and unsealing chunk by chunk what Unseal gives,
// for lengths around the chunk boundaries and any cut of the pieces.
TEST(EncryptedContainer, StreamsKeepTheWholeFileLayout) {
    const SealKey key = DeriveSealKey("pass", kCheap);
    std::mt19937 rng(7);
    for (const std::size_t length : {std::size_t(0), std::size_t(1), kSealChunkBytes - 1, kSealChunkBytes,
                                     kSealChunkBytes + 1, 2 * kSealChunkBytes, 3 * kSealChunkBytes + 5}) {
        std::string plain(length, '\0');
        for (char& c : plain) c = static_cast<char>(rng());
        std::string streamed;
        {
            SealStream s(key, kEncryptedCollectionMagic, [&](std::string_view b) { streamed += b; });
            for (std::size_t at = 0; at < length;) {
                const std::size_t piece = std::min<std::size_t>(length - at, rng() % 100000);
                s.Write(std::string_view(plain).substr(at, piece));
                at += piece;
            }
            s.Finish();
        }
        EXPECT_EQ(streamed.size(), Seal(plain, key, kEncryptedCollectionMagic).size()) << length;
        EXPECT_TRUE(Unseal(streamed, key, kEncryptedCollectionMagic) == plain) << length;

        const std::string sealed = Seal(plain, key, kEncryptedCollectionMagic);
        UnsealStream u(std::string_view(sealed).substr(0, kSealHeaderBytes), key, kEncryptedCollectionMagic);
        std::string back;
        bool final = false;
        for (std::size_t at = kSealHeaderBytes; at < sealed.size();) {
            const std::size_t piece = std::min(sealed.size() - at, kSealChunkBytes + kSealChunkOverhead);
            EXPECT_FALSE(final) << length;
            final = u.Pull(std::string_view(sealed).substr(at, piece), back);
            at += piece;
        }
        EXPECT_TRUE(final) << length;
        EXPECT_TRUE(back == plain) << length;
    }
}

// The header names the parameters the key was derived with; the reader derives with them and
// refuses a header outside the bounds before it derives anything.
TEST(EncryptedContainer, KdfParametersAreReadFromTheHeader) {
    struct Case {
        KdfParams params;
        bool sane;
    };
    const std::vector<Case> cases = {
        {{1, 8 * 1024}, true},          {{2, 64 * 1024}, true},  {{10, 8 * 1024}, true},
        {{0, 8 * 1024}, false},         {{11, 8 * 1024}, false}, {{1, 4 * 1024}, false},
        {{1, (1ull << 30) + 1}, false},
    };
    const SealKey cheap = DeriveSealKey("pass", kCheap);
    const std::string sealed = SealCollectionImages("KV-Zugo__300", "", cheap);
    for (const Case& c : cases) {
        std::string bytes = sealed;
        for (int i = 0; i < 4; ++i) bytes[12 + i] = static_cast<char>((c.params.opsLimit >> (8 * i)) & 0xFF);
        for (int i = 0; i < 8; ++i) bytes[16 + i] = static_cast<char>((c.params.memLimit >> (8 * i)) & 0xFF);
        if (!c.sane) {
            EXPECT_THROW(ReadSealHeader(bytes, kEncryptedCollectionMagic), ESealError);
            SealKey key;
            EXPECT_THROW(OpenCollectionImages(bytes, "pass", key), ESealError);
            continue;
        }
        EXPECT_EQ(ReadSealHeader(bytes, kEncryptedCollectionMagic).params, c.params);
        if (c.params.memLimit > 64 * 1024) continue;
        // Sealed with those parameters, the file opens with them (and a key derived once is kept).
        const SealKey key = DeriveSealKey("pass", c.params);
        const std::string real = SealCollectionImages("KV-Zugo__300", "x", key);
        SealKey kept;
        EXPECT_EQ(OpenCollectionImages(real, "pass", kept).Companion(), "x");
        EXPECT_EQ(kept.Params(), c.params);
        EXPECT_THROW(OpenCollectionImages(real, "Pass", kept), EWrongSealPassword);
    }
}

// Save As encrypted holds exactly the bytes a plain save writes, and the companion inside; no
// companion file beside it. It opens with the passphrase alone.
TEST_F(Encrypted, RoundTripKeepsTheCollectionBytesAndTheCompanion) {
    OpenPlain();
    ASSERT_TRUE(doc.SaveAsChosen({dir / "copy.fvd", SaveFormat::Current, false}));
    const std::string plainBytes = Get(dir / "copy.fvd");
    ASSERT_NE(plainBytes.find(kMarker), std::string::npos) << "the marker must be readable in a plain file";

    // A name without the extension gets it.
    ASSERT_TRUE(SaveEncrypted(dir / "secret", "correct horse"));
    const fs::path file = dir / "secret.fvdx";
    EXPECT_EQ(doc.FileName(), file);
    EXPECT_TRUE(doc.Encrypted());
    EXPECT_FALSE(doc.Modified());
    EXPECT_FALSE(fs::exists(dir / "secret.fvdc"));
    const std::string sealed = Get(file);
    EXPECT_TRUE(IsEncryptedCollection(sealed));
    SealKey key;
    const CollectionImages images = OpenCollectionImages(sealed, "correct horse", key);
    EXPECT_TRUE(images.Collection() == plainBytes);
    EXPECT_TRUE(images.HasCompanion());

    test::ScriptedPrompter p;
    bool ok = false;
    auto other = OpenWith(file, "correct horse", p, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(other->Encrypted());
    EXPECT_EQ(other->collection.ArticleCount(), 5u);
    EXPECT_EQ(Caption(other->collection.companion, "2"), "caption " + std::string(kMarker));
    EXPECT_TRUE(p.shown.empty());
    EXPECT_EQ(dialogs.passphraseAsked.back(), PassphraseUse::Opening);

    // Saved again after a change, it stays encrypted and opens with the same passphrase.
    {
        StepRecorder step(*other);
        AddCaption(step.Edit().companion, "3", "later");
        step.Commit("caption");
    }
    ASSERT_TRUE(other->Save());
    EXPECT_TRUE(IsEncryptedCollection(Get(file)));
    EXPECT_FALSE(fs::exists(dir / "secret.fvdc"));
    auto third = OpenWith(file, "correct horse", p, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Caption(third->collection.companion, "3"), "later");
}

// A wrong passphrase, a cancelled question and every kind of damage are refused with a message;
// the open collection stays and nothing is written.
TEST_F(Encrypted, WrongPassphraseAndDamageAreRefusedWithoutWriting) {
    OpenPlain();
    const fs::path file = dir / "s.fvdx";
    ASSERT_TRUE(SaveEncrypted(file, "right"));
    const std::string good = Get(file);
    const fs::path bad = dir / "bad.fvdx";
    struct Case {
        std::string name;
        std::string bytes;
        std::optional<std::string> passphrase;
        std::string message; // a part of the message; empty: none (cancelled)
    };
    auto flip = [&good](std::size_t at) {
        std::string b = good;
        b[at] ^= 0x20;
        return b;
    };
    const std::vector<Case> cases = {
        {"wrong passphrase", good, "wrong", kMsgWrongPassphrase},
        {"cancelled", good, std::nullopt, ""},
        {"cut in the header", good.substr(0, 40), "right", kMsgEncryptedDamaged},
        {"cut after the header", good.substr(0, 64), "right", kMsgEncryptedDamaged},
        {"last byte missing", good.substr(0, good.size() - 1), "right", kMsgEncryptedDamaged},
        {"byte appended", good + "x", "right", kMsgEncryptedDamaged},
        {"flipped in the salt", flip(30), "right", kMsgWrongPassphrase},
        {"flipped in the stream header", flip(50), "right", kMsgWrongPassphrase},
        {"flipped in the middle", flip(good.size() / 2), "right", "damaged"},
        {"flipped at the end", flip(good.size() - 2), "right", "damaged"},
        {"flipped in the version", flip(8), "right", kMsgEncryptedDamaged},
    };
    for (const Case& c : cases) {
        Put(bad, c.bytes);
        const auto before = Files(dir.path());
        prompter.shown.clear();
        dialogs.passphrases.push_back(c.passphrase);
        EXPECT_FALSE(doc.OpenFile(bad)) << c.name;
        EXPECT_EQ(doc.FileName(), file) << c.name << ": the open collection stays";
        EXPECT_EQ(doc.collection.ArticleCount(), 5u) << c.name;
        if (c.message.empty())
            EXPECT_TRUE(prompter.shown.empty()) << c.name;
        else
            EXPECT_TRUE(prompter.Saw(c.message))
                << c.name << ": " << ::testing::PrintToString(prompter.shown);
        EXPECT_EQ(Files(dir.path()), before) << c.name << ": nothing may be written";
    }
}

// A new passphrase seals the file again; the old one opens it no more. Save As a plain file asks
// first and writes nothing when the answer is no.
TEST_F(Encrypted, NewPassphraseAndTheWayBackToAPlainFile) {
    OpenPlain();
    dialogs.saves.push_back(SaveChoice{dir / "e.fvdx", SaveFormat::Current, false});
    dialogs.passphrases.push_back("first");
    doc.EncryptCommand();
    EXPECT_EQ(dialogs.presetFormat, SaveFormat::Encrypted);
    const fs::path file = dir / "e.fvdx";
    ASSERT_TRUE(doc.Encrypted());
    EXPECT_TRUE(prompter.Saw("not:")) << "the pictures stay unencrypted, and it says so";
    EXPECT_TRUE(prompter.Saw("still there"));

    dialogs.passphrases.push_back("second");
    doc.EncryptCommand();
    EXPECT_TRUE(prompter.Saw("The passphrase is changed"));
    EXPECT_FALSE(doc.Modified());
    test::ScriptedPrompter p;
    bool ok = true;
    OpenWith(file, "first", p, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(p.Saw(kMsgWrongPassphrase));
    OpenWith(file, "second", p, &ok);
    EXPECT_TRUE(ok);

    prompter.answers.push_back(Answer::No);
    EXPECT_FALSE(doc.SaveAsChosen({dir / "open.fvd", SaveFormat::Current, false}));
    EXPECT_TRUE(prompter.Saw("NOT encrypted"));
    EXPECT_FALSE(fs::exists(dir / "open.fvd"));
    EXPECT_TRUE(doc.Encrypted());
    prompter.answers.push_back(Answer::Yes);
    ASSERT_TRUE(doc.SaveAsChosen({dir / "open.fvd", SaveFormat::Current, false}));
    EXPECT_FALSE(doc.Encrypted());
    EXPECT_NE(Get(dir / "open.fvd").find(kMarker), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "open.fvdc")) << "a plain collection's companion is beside it again";
}

// Saving, the autosave and the backup copy of an encrypted collection write no byte of its texts
// in the clear, and opening the backup copy recovers it with the passphrase.
TEST_F(Encrypted, NoFileHoldsTheTextsInTheClear) {
    doc.options.backup = true;
    OpenPlain();
    // The plain starting point is elsewhere: only what the encrypted collection writes is looked at.
    const fs::path folder = dir / "vault";
    fs::create_directories(folder);
    ASSERT_TRUE(SaveEncrypted(folder / "v.fvdx", "pass"));
    for (int round = 0; round < 3; ++round) {
        StepRecorder step(doc);
        ArticleHandle a = step.Edit().articles.First();
        step.WatchArticle(a);
        a->Beschreibung = std::string(kMarker) + " " + std::to_string(round);
        step.Commit("description");
        if (round == 1)
            doc.AutosaveTick();
        else
            ASSERT_TRUE(doc.Save());
    }
    const auto files = Files(folder);
    EXPECT_TRUE(files.count(folder / "v.fvdx"));
    EXPECT_TRUE(files.count(BackupNameFor(folder / "v.fvdx")));
    for (const auto& [path, bytes] : files) {
        EXPECT_EQ(bytes.find(kMarker), std::string::npos) << path;
        EXPECT_EQ(bytes.find("SQLite format"), std::string::npos) << path;
    }
    // The backup copy is the save before: it opens (as the collection itself) with the passphrase.
    test::ScriptedPrompter p;
    p.answers.push_back(Answer::Yes);
    bool ok = false;
    auto recovered = OpenWith(BackupNameFor(folder / "v.fvdx"), "pass", p, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(recovered->FileName(), folder / "v.fvdx");
    EXPECT_TRUE(recovered->Encrypted());
    EXPECT_EQ(recovered->collection.articles.First()->Beschreibung.view(), std::string(kMarker) + " 1");
}

// A save killed at any moment leaves the previous encrypted file or the new one, each opening with
// the passphrase; whatever the killed save left behind (its temporary file) holds no plaintext.
TEST_F(Encrypted, AKilledSaveLeavesAFileThatOpens) {
    OpenPlain(2000);
    const fs::path folder = dir / "vault";
    fs::create_directories(folder);
    const fs::path file = folder / "k.fvdx";
    ASSERT_TRUE(SaveEncrypted(file, "pass"));
    std::mt19937 rng(41);
    for (int trial = 0; trial < 10; ++trial) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int round = 0;; ++round) {
                StepRecorder step(doc);
                ArticleHandle a = step.Edit().articles.First();
                step.WatchArticle(a);
                a->Beschreibung = std::string(kMarker) + " " + std::to_string(round);
                step.Commit("description");
                doc.Save();
            }
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 150000)(rng));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        for (const auto& [path, bytes] : Files(folder))
            ASSERT_EQ(bytes.find(kMarker), std::string::npos) << trial << ": " << path;
        test::ScriptedPrompter p;
        bool ok = false;
        auto d = OpenWith(file, "pass", p, &ok);
        ASSERT_TRUE(ok) << trial << ": " << ::testing::PrintToString(p.shown);
        EXPECT_EQ(d->collection.ArticleCount(), 2000u);
        EXPECT_EQ(Caption(d->collection.companion, "2"), "caption " + std::string(kMarker));
    }
}

// The format's own password inside an encrypted collection is asked after the passphrase.
TEST_F(Encrypted, TheFormatPasswordInsideIsAskedAfterThePassphrase) {
    OpenPlain();
    doc.SetPassword("old");
    ASSERT_TRUE(SaveEncrypted(dir / "p.fvdx", "pass"));
    for (const auto& [typed, opens] :
         std::vector<std::pair<std::string, bool>>{{"wrong", false}, {"old", true}}) {
        dialogs.passwords.push_back({PasswordAnswer::OK, typed});
        test::ScriptedPrompter p;
        bool ok = !opens;
        auto d = OpenWith(dir / "p.fvdx", "pass", p, &ok);
        EXPECT_EQ(ok, opens) << typed;
        EXPECT_TRUE(dialogs.passwords.empty()) << typed;
    }
}
