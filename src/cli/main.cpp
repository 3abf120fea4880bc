// kvrolvenda-cli: the collection file from the command line, for scripts, tests and benchmarks.
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/CollectionJson.h"
#include "cli/CompanionJson.h"
#include "cli/ExchangeCommands.h"
#include "cli/PasswordSource.h"
#include "cli/PublishCommands.h"
#include "cli/RosterCommands.h"
#include "cli/SubsidiaryCommands.h"
#include "core/companion/CompanionFile.h"
#include "core/crypto/EncryptedCollection.h"
#include "core/crypto/PassphraseStrength.h"
#include "core/fileformat/CollectionFile.h"
#include "core/fileformat/OldFormatImport.h"
#include "core/fileformat/SampleCollection.h"
#include "core/fileio/FileErrors.h"
#include "core/fileio/RegularFile.h"
#include "core/program/ProgramFolder.h"
#include "core/sort/CollectionSort.h"
#include "core/text/Cp1252.h"

namespace fs = std::filesystem;
using namespace kv;

namespace {

// Exit codes for the commands dispatched in main: 0 done, 1 not written or a write failure, 2
// usage, 3 read failure, 4 password or passphrase.
constexpr int kExitOk = 0, kExitWrite = 1, kExitUsage = 2, kExitRead = 3, kExitPassword = 4;
// The largest JSON description `build` reads; a larger file is refused before it is read.
constexpr std::size_t kMaxJsonBytes = std::size_t{1} << 30;

// Printed on every usage error, followed by the exchange usage and, except when no command is
// given at all, the publish usage.
const char* const kUsage =
    "usage:\n"
    "  kvrolvenda-cli dump FILE [--password P]\n"
    "  kvrolvenda-cli convert IN OUT [--password P] [--format 250|170] [--set-password Q | "
    "--clear-password]\n"
    "  kvrolvenda-cli generate OUT --articles N [--seed S] [--password P]\n"
    "  kvrolvenda-cli build IN.json OUT [--template] [--category-names NAMES.json]\n"
    "  kvrolvenda-cli sort IN OUT [--password P] [--keys K1,K2,K3]\n"
    "  kvrolvenda-cli encrypt IN OUT.fvdx [--passphrase-file FILE | --passphrase -] [--password P]\n"
    "  kvrolvenda-cli decrypt IN.fvdx OUT [--passphrase-file FILE | --passphrase -]\n"
    "  kvrolvenda-cli subsidiary dump FILE | subsidiary defaults OUT\n"
    "  kvrolvenda-cli roster export|import ... (locomotive lists for JMRI and Rocrail; roster --help)\n"
    "  kvrolvenda-cli --help | --version\n"
    "Old-format files are imported with the template normally.fvv of the program folder\n"
    "(another one with --template-file PATH).\n"
    "Wherever --password P is taken, --password-file FILE (its first line) may stand instead, and\n"
    "--password - reads the password from standard input. Every command that reads a collection\n"
    "reads an encrypted one (.fvdx) with its passphrase: --passphrase-file FILE (its first line),\n"
    "--passphrase - (standard input) or typed when asked, never on the command line itself.\n";

// Printed only for --help, -h or help, ahead of the usages and the program folder.
const char* const kHelp =
    "kvrolvenda-cli: reads, writes and converts KV Rolvenda collection files (.fvd, .fvv) without a window.\n"
    "\n"
    "  dump        prints a collection as JSON\n"
    "  convert     writes a collection again, in format 250 or 170, with another password or none\n"
    "  generate    makes a collection of N made-up articles from the template\n"
    "  build       makes a collection or template from its JSON description (with\n"
    "              --category-names, the categories take the names and short names of that list)\n"
    "  sort        sorts a collection by up to three keys (field ids)\n"
    "  subsidiary  prints a subsidiary database file (.rvh) or writes the default one\n"
    "  export      writes the articles of a collection as a text file (tab, comma, semicolon or CSV)\n"
    "  import      adds the articles of a text file to a collection\n"
    "  roster      writes or reads locomotive lists for JMRI and Rocrail\n"
    "  publish     writes a collection as a web catalogue folder (index.html)\n"
    "  encrypt     writes a collection and its companion as one encrypted collection (.fvdx)\n"
    "  decrypt     writes an encrypted collection as a plain collection file and its companion\n"
    "\n"
    "A collection's password (--password, File > Password in the program) only keeps the collection\n"
    "from being opened with KV Rolvenda without it. It is NOT encryption: the file can be read with\n"
    "other tools. To protect the contents, encrypt the collection (encrypt, or File > Encrypt in the\n"
    "program: Argon2id and XChaCha20-Poly1305 under a passphrase) or keep it on an encrypted disk.\n"
    "Exports, web catalogues and rosters written from an encrypted collection are not encrypted.\n"
    "\n"
    "Passwords: a password given as --password P on the command line can be seen by every user of\n"
    "this machine (in the process list) and may stay in the shell's history. Prefer\n"
    "--password-file FILE (the first line of a file only you can read) or --password - (the first\n"
    "line of standard input). Without either, a protected file asks for its password on the\n"
    "terminal, without showing it, when the tool runs in one.\n"
    "\n";

// Derives from runtime_error, not invalid_argument, so the std::invalid_argument handlers in
// Publish and Exchange never catch it a second time. main maps it to exit 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Has tells whether an option is present (a flag has the value ""). Get returns a copy of the
// value, or nullopt.
struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    bool Has(const std::string& k) const { return options.count(k) != 0; }
    std::optional<std::string> Get(const std::string& k) const {
        auto it = options.find(k);
        return it == options.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
};

// argv[1] is the command, so parsing starts at 2. Every word beginning with "--" is an option:
// those in `valued` take the next word whatever it is, and the rest become flags with value "".
// Unknown options are accepted as flags, so a command simply never looks at them. A repeated
// option keeps its last value, and a lone "-" is positional.
Args Parse(int argc, char** argv, const std::vector<std::string>& valued) {
    Args a;
    for (int i = 2; i < argc; ++i) {
        std::string s = argv[i];
        if (s.rfind("--", 0) == 0) {
            bool needsValue = std::find(valued.begin(), valued.end(), s) != valued.end();
            if (needsValue) {
                if (i + 1 >= argc) throw UsageError(s + " needs a value");
                a.options[s] = argv[++i];
            } else {
                a.options[s] = "";
            }
        } else {
            a.positional.push_back(s);
        }
    }
    return a;
}

// Set at the start of main. The default template, the language file and the help text all use it.
fs::path g_programFolder;
// Where the passphrase of an encrypted collection comes from (never from the command line itself).
cli::PasswordSource g_passphrases;

cli::PasswordSource Passphrases(const Args& a) {
    // Both options together are refused, and so is any --passphrase value but "-", so a passphrase
    // reaches the tool only through a file, standard input or the terminal. The prompt then says
    // "Passphrase", and main copies the result into g_passphrases before any command runs.
    if (a.Has("--passphrase") && a.Has("--passphrase-file"))
        throw UsageError("--passphrase or --passphrase-file, not both");
    if (const std::optional<std::string> p = a.Get("--passphrase"); p && *p != "-")
        throw UsageError(
            "a passphrase is never taken from the command line, where every user of this machine "
            "can see it: use --passphrase-file FILE, --passphrase - (standard input) or type it "
            "when asked");
    cli::PasswordSource s(a.Get("--passphrase"), a.Get("--passphrase-file"));
    s.SetPromptName("Passphrase");
    return s;
}

// The password options of a command: --password P (P "-": standard input) or --password-file FILE.
cli::PasswordSource Passwords(const Args& a) {
    // Checked here as a usage error; otherwise the PasswordSource constructor would throw
    // EPasswordSourceError, which exits 4.
    if (a.Has("--password") && a.Has("--password-file"))
        throw UsageError("--password or --password-file, not both");
    return {a.Get("--password"), a.Get("--password-file")};
}

// What a command does with the companion database beside the collection it reads: only read it
// (a companion that cannot be read is named and left out), or write the collection again (then it
// must be readable and of a schema this program knows, so that nothing of it is lost).
enum class CompanionUse { Read, Rewrite };

// Loads any collection file: versions 250 and 170 with their companion, or an old-format file
// through the template.
LoadResult LoadAny(const fs::path& file, Collection& c, cli::PasswordSource passwords,
                   const std::optional<std::string>& templateFile, CompanionUse use = CompanionUse::Read) {
    // Dispatches on the kind of file: encrypted, current format (250 or 170) with its companion,
    // or old format imported through a template.
    LoadOptions opt;
    // The loader calls this only when a file turns out to need a password; the int16_t argument is
    // not used. `passwords` is this call's own copy, captured by reference and alive until LoadAny
    // returns, and its cache reads a file or standard input once even if asked twice. The
    // collection stores Cp1252 text, hence the conversion.
    opt.askPassword = [&](int16_t) {
        const std::optional<std::string> password = passwords.ForFile(file);
        return password ? std::optional<std::string>(Utf8ToCp1252(*password)) : std::nullopt;
    };
    if (IsEncryptedCollectionFile(file)) {
        // The passphrase comes only from g_passphrases, never from `passwords`. Without one the
        // command stops before the file is opened.
        const std::optional<std::string> passphrase = g_passphrases.ForFile(file);
        if (!passphrase)
            throw cli::EPasswordSourceError(
                file.string() + " is an encrypted collection: give its passphrase with "
                                "--passphrase-file FILE or --passphrase -, or type it when asked.");
        SealKey key;
        std::string companion;
        // The same LoadOptions go in, so the password callback is there for the collection inside
        // the sealed file too.
        LoadResult r = LoadEncryptedCollection(file, *passphrase, key, c, companion, opt);
        // An empty companion image leaves c.companion as it was.
        if (!companion.empty()) c.companion = Companion::FromImage(companion);
        return r;
    }
    if (ReadFileSignature(file) != FileSignature::OldFormat) {
        LoadResult r = LoadCollection(file, c, opt);
        // A template is returned without looking for a companion file.
        if (r.isTemplate) return r;
        CompanionLoad companion = LoadCompanionFile(file, c.password);
        // With Rewrite, an unreadable companion stops the command as EReadError (exit 3) before
        // anything is written, so a rewritten pair never loses it. With Read it is only a warning,
        // and c.companion takes whatever LoadCompanionFile returned.
        if (!companion.message.empty()) {
            if (use == CompanionUse::Rewrite) throw EReadError(companion.message + " Nothing was written.");
            std::cerr << "warning: " << companion.message << "\n";
        }
        c.companion = std::move(companion.companion);
        return r;
    }

    // The template supplies everything but the articles. Its articles are removed and
    // highestItemNumber is reset to 0 before ImportOldFormat adds the file's own. The template is
    // loaded with empty LoadOptions, so it gets no password callback.
    fs::path tmpl = templateFile ? fs::path(*templateFile) : g_programFolder / "normally.fvv";
    LoadCollection(tmpl, c, {});
    c.articles.Clear();
    c.highestItemNumber = 0;
    OldImportResult r = ImportOldFormat(file, c, opt);
    // The LoadResult is filled by hand from the import result; its other fields keep their
    // defaults.
    LoadResult lr;
    lr.signature = FileSignature::OldFormat;
    lr.articlesRead = r.articlesRead;
    lr.damaged = r.damaged;
    if (r.damaged) lr.damageMessage = "The data file ends early; the last item may be incomplete.";
    return lr;
}

// Used by dump's JSON: the text of a known signature or, for an old-format file, what
// RegularFileHead returns for its first 10 bytes.
std::string SignatureOf(const fs::path& file, FileSignature s) {
    if (s != FileSignature::OldFormat) return std::string(SignatureText(s));
    return RegularFileHead(file, 10);
}

int Dump(const Args& a) {
    if (a.positional.size() != 1) throw UsageError("dump takes one file");
    fs::path file = a.positional[0];
    Collection c;
    LoadResult r = LoadAny(file, c, Passwords(a), a.Get("--template-file"));
    // Warnings go to standard error, so standard output holds only the JSON. A companion that
    // converts to JSON null is passed on as nullptr.
    if (r.damaged) std::cerr << "warning: " << Cp1252ToUtf8(r.damageMessage) << "\n";
    if (r.categoriesRepaired > 0)
        std::cerr << "warning: " << Cp1252ToUtf8(CategoriesRepairedMessage(r.categoriesRepaired)) << "\n";
    const nlohmann::ordered_json companion = cli::CompanionToJson(c);
    cli::WriteCollectionJson(std::cout, c, SignatureOf(file, r.signature), r.isTemplate, r.categoriesRepaired,
                             r.damaged, companion.is_null() ? nullptr : &companion);
    std::cout << "\n";
    return kExitOk;
}

void ApplyPasswordOptions(const Args& a, Collection& c) {
    // An empty --set-password is refused because an empty password is what --clear-password sets.
    // The options run after loading, so they replace any password the input had.
    if (a.Has("--set-password") && a.Has("--clear-password"))
        throw UsageError("--set-password or --clear-password, not both");
    if (auto q = a.Get("--set-password")) {
        if (q->empty()) throw UsageError("--set-password needs a non-empty password");
        c.SetPassword(Utf8ToCp1252(*q));
    }
    if (a.Has("--clear-password")) c.SetPassword("");
}

// Whether both names reach one existing file.
bool SameFile(const fs::path& x, const fs::path& y) {
    // fs::equivalent reports false or an error when either path does not exist, so an OUT not yet
    // created is never the same file, and any error counts as different.
    std::error_code ec;
    return fs::equivalent(x, y, ec) && !ec;
}

// Only what could be read would be written back: a damaged input is never written over, only
// into another file.
bool WouldOverwriteDamaged(const Args& a, const LoadResult& r) {
    if (!r.damaged || !SameFile(a.positional[0], a.positional[1])) return false;
    std::cerr << "The file could not be read completely, so the result is not written over it. "
                 "Write it to another file.\n";
    return true;
}

int Convert(const Args& a) {
    // The steps run in order: load with a strict companion, refuse to overwrite a damaged input,
    // then set the format and password and save. --format is checked only after loading, so a
    // wrong value still reads the input first. An undamaged input may be rewritten in place, and a
    // template stays a template.
    if (a.positional.size() != 2) throw UsageError("convert takes IN and OUT");
    Collection c;
    LoadResult r = LoadAny(a.positional[0], c, Passwords(a), a.Get("--template-file"), CompanionUse::Rewrite);
    if (r.damaged) std::cerr << "warning: " << Cp1252ToUtf8(r.damageMessage) << "\n";
    if (WouldOverwriteDamaged(a, r)) return kExitWrite;
    std::string format = a.Get("--format").value_or("250");
    if (format != "250" && format != "170") throw UsageError("--format is 250 or 170");
    c.version = format == "170" ? kVersion170 : kVersion250;
    ApplyPasswordOptions(a, c);
    // Only a warning: converting an encrypted input gives a plain file.
    if (IsEncryptedCollectionFile(a.positional[0]))
        std::cerr << "warning: " << a.positional[1] << " is a plain collection file: it is not encrypted.\n";
    SaveOptions so;
    so.asTemplate = r.isTemplate;
    SaveCollectionAndCompanion(a.positional[1], c, so);
    return kExitOk;
}

int Encrypt(const Args& a) {
    // Every name check runs before loading or asking, so a wrong call never prompts.
    if (a.positional.size() != 2) throw UsageError("encrypt takes IN and OUT");
    const fs::path in = a.positional[0], out = a.positional[1];
    if (IsEncryptedCollectionFile(in)) throw UsageError(in.string() + " is encrypted already");
    if (SameFile(in, out))
        throw UsageError(
            "write the encrypted collection to another file (then delete the plain one yourself)");
    if (!HasEncryptedCollectionExtension(out))
        throw UsageError("the encrypted collection's name ends in .fvdx");
    Collection c;
    LoadResult r = LoadAny(in, c, Passwords(a), a.Get("--template-file"), CompanionUse::Rewrite);
    // Refused only after loading, since until then it is not known whether the file is a template.
    if (r.isTemplate) throw UsageError("a template is not encrypted");
    if (r.damaged) std::cerr << "warning: " << Cp1252ToUtf8(r.damageMessage) << "\n";
    // The prompt names OUT, the file being written. An empty passphrase is refused like a missing
    // one.
    std::optional<std::string> passphrase = g_passphrases.ForFile(out);
    if (!passphrase || passphrase->empty())
        throw cli::EPasswordSourceError(
            "encrypt needs a passphrase: --passphrase-file FILE, --passphrase - or "
            "typed when asked.");
    // The check runs only when no passphrase option was given. A second Ctrl+D gives nullopt,
    // which differs from the first answer and so also stops the command.
    if (!a.Has("--passphrase") && !a.Has("--passphrase-file")) {
        // Typed on the terminal: once more, so that a typing mistake does not lock the file.
        std::cerr << "(again) ";
        if (g_passphrases.ForFile(out) != passphrase)
            throw cli::EPasswordSourceError("The two passphrases are not the same; nothing was written.");
    }
    // A weak passphrase only draws a warning; the file is still written.
    if (const PassphraseHint hint = RatePassphrase(*passphrase); hint.strength < PassphraseStrength::Fair)
        std::cerr << "warning: " << hint.text << "\n";
    SaveOptions so;
    // PrepareSave runs once before sealing. The lambda then streams the prepared collection into
    // the encrypted writer, with the companion image beside it, or an empty string when the
    // companion holds no values.
    PrepareSave(c, so);
    const std::string companion = c.companion.HasValues() ? c.companion.Image() : std::string();
    const SealKey key = NewEncryptionKey(*passphrase);
    WriteEncryptedCollection(
        out, companion, [&c, &so](const ByteSink& sink) { StreamPreparedCollection(c, so, sink); }, key,
        false);
    std::cerr << "Encrypted. The pictures of the collection are not encrypted; the plain file " << in.string()
              << " is still there.\n";
    return kExitOk;
}

int Decrypt(const Args& a) {
    if (a.positional.size() != 2) throw UsageError("decrypt takes IN and OUT");
    const fs::path in = a.positional[0], out = a.positional[1];
    // OUT must differ from IN and must not carry the encrypted extension, so a plain file never
    // gets an encrypted name.
    if (!IsEncryptedCollectionFile(in)) throw UsageError(in.string() + " is no encrypted collection");
    if (SameFile(in, out) || HasEncryptedCollectionExtension(out))
        throw UsageError("decrypt writes a plain collection: give it another name, ending in .fvd");
    Collection c;
    LoadAny(in, c, Passwords(a), a.Get("--template-file"), CompanionUse::Rewrite);
    // Writes the collection and its companion with default save options.
    SaveCollectionAndCompanion(out, c, SaveOptions{});
    return kExitOk;
}

int Generate(const Args& a) {
    if (a.positional.size() != 1) throw UsageError("generate takes OUT");
    auto n = a.Get("--articles");
    if (!n) throw UsageError("generate needs --articles N");
    long count = std::strtol(n->c_str(), nullptr, 10);
    // The range is 0 to 10,000,000 articles, and the seed is 1 when --seed is absent.
    if (count < 0 || count > 10'000'000) throw UsageError("--articles is 0 .. 10000000");
    auto seed = static_cast<uint32_t>(std::strtoul(a.Get("--seed").value_or("1").c_str(), nullptr, 10));
    Collection c;
    fs::path tmpl = a.Get("--template-file").value_or((g_programFolder / "normally.fvv").string());
    // Without a template file the collection keeps its defaults. Gauge and currency get their
    // fallbacks only when they are still empty, and gaugeIndex then follows whichever gauge is
    // set.
    if (fs::exists(tmpl)) LoadCollection(tmpl, c, {});
    c.version = kVersion250;
    if (c.gauge.empty()) c.gauge = "H0";
    c.gaugeIndex = GaugeIndexOf(c.gauge);
    if (c.currency.empty()) c.currency = "\x80";
    AddSampleArticles(c, static_cast<int>(count), seed);
    SortCollection(c); // stored in the collection's own order, as the program always leaves it
    // Given() never prompts, so with no password option the file is saved unprotected.
    if (auto p = Passwords(a).Given()) c.SetPassword(Utf8ToCp1252(*p));
    // Only the collection file is written, with no companion.
    SaveCollection(a.positional[0], c);
    return kExitOk;
}

// The template of another language is the same template with other category names: `file` holds
// a JSON array with one {"Name", "Kurz"} object per category, in the categories' order.
void RenameCategories(const std::string& file, Collection& c) {
    // Read through the same size-limited regular-file reader as the JSON description.
    const std::string text = ReadRegularFile(file, kMaxJsonBytes);
    nlohmann::json names;
    try {
        names = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw EReadError(file + ": " + e.what());
    }
    // The list must have exactly one entry per category. Each entry needs a non-empty Name and a
    // string Kurz, which may be empty. Entries are checked and applied one at a time, so a bad
    // entry 3 leaves entries 1 and 2 renamed in memory, but the exception stops Build before
    // anything is saved.
    if (!names.is_array() || names.size() != c.categories.size())
        throw EReadError(file + ": a list of " + std::to_string(c.categories.size()) +
                         " category names was expected");
    for (std::size_t i = 0; i < names.size(); ++i) {
        const nlohmann::json& n = names[i];
        if (!n.is_object() || !n.contains("Name") || !n["Name"].is_string() || !n.contains("Kurz") ||
            !n["Kurz"].is_string() || n["Name"].get<std::string>().empty())
            throw EReadError(file + ": entry " + std::to_string(i + 1) +
                             " needs a \"Name\" and a \"Kurz\" text");
        c.categories[i].Name = Utf8ToCp1252(n["Name"].get<std::string>());
        c.categories[i].Kurz = Utf8ToCp1252(n["Kurz"].get<std::string>());
    }
}

int Build(const Args& a) {
    // Every parse or content error becomes an EReadError naming the input, so it exits 3, not as a
    // usage error. Notes returned by CollectionFromJson are only warnings.
    if (a.positional.size() != 2) throw UsageError("build takes IN.json and OUT");
    // Only a regular file, and only so much of it (a named pipe or a device would never end).
    const std::string text = ReadRegularFile(a.positional[0], kMaxJsonBytes);
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw EReadError(a.positional[0] + ": " + e.what());
    }
    Collection c;
    std::vector<std::string> notes;
    try {
        notes = cli::CollectionFromJson(j, c);
    } catch (const std::exception& e) {
        throw EReadError(a.positional[0] + ": " + e.what());
    }
    for (const std::string& n : notes) std::cerr << "warning: " << n << ".\n";
    try {
        // A companion is read only from an object that has a "companion" key.
        if (j.is_object() && j.contains("companion")) cli::CompanionFromJson(j["companion"], c);
    } catch (const std::exception& e) {
        throw EReadError(a.positional[0] + ": " + e.what());
    }
    // Applied after the collection is built, so the count check uses the built categories.
    if (std::optional<std::string> names = a.Get("--category-names")) RenameCategories(*names, c);
    SaveOptions so;
    // With --template, OUT is saved as a template rather than a collection.
    so.asTemplate = a.Has("--template");
    SaveCollectionAndCompanion(a.positional[1], c, so);
    return kExitOk;
}

// "K1,K2,K3": field ids, negative for descending, 65535 for none.
std::array<int32_t, 3> ParseSortKeys(const std::string& text) {
    // Exactly three keys are taken: the first two parts must end in a comma and the third must
    // not. "5,-3,65535" gives "5" (comma at 1), "-3" (start 2, comma at 4) and "65535" (start 5,
    // no comma), so {5,-3,65535}. "1,2" fails at the third key, and "1,2,3,4" fails because the
    // third part ends in a comma.
    std::array<int32_t, 3> keys{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        std::size_t end = text.find(',', start);
        if ((i < 2) != (end != std::string::npos)) throw UsageError("--keys takes three keys: K1,K2,K3");
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        char* stop = nullptr;
        errno = 0;
        long v = std::strtol(part.c_str(), &stop, 10);
        // The whole part must convert with no trailing characters and no range error. Allowed are
        // 1 to 111, -111 to -1, or exactly 65535; 0 is refused.
        if (part.empty() || *stop != '\0' || errno != 0 || (v != 65535 && (v < -111 || v > 111 || v == 0)))
            throw UsageError("--keys: \"" + part +
                             "\" is not a field id (1..111, negative for descending, 65535 for none)");
        keys[i] = static_cast<int32_t>(v);
        // After the third key end is npos, so start wraps to 0; it is not used again.
        start = end + 1;
    }
    return keys;
}

int Sort(const Args& a) {
    // Keys are parsed before loading, so a bad --keys fails without reading anything. Given keys
    // replace the collection's stored keys and are saved with it; without --keys the stored keys
    // decide the order.
    if (a.positional.size() != 2) throw UsageError("sort takes IN and OUT");
    std::optional<std::array<int32_t, 3>> keys;
    if (auto k = a.Get("--keys")) keys = ParseSortKeys(*k);
    Collection c;
    LoadResult r = LoadAny(a.positional[0], c, Passwords(a), a.Get("--template-file"), CompanionUse::Rewrite);
    if (r.damaged) std::cerr << "warning: " << Cp1252ToUtf8(r.damageMessage) << "\n";
    if (WouldOverwriteDamaged(a, r)) return kExitWrite;
    if (keys) c.sortKeys = *keys;
    SortCollection(c);
    SaveOptions so;
    so.asTemplate = r.isTemplate;
    SaveCollectionAndCompanion(a.positional[1], c, so);
    return kExitOk;
}

int Publish(const Args& a) {
    // passwordGiven is true for either password option. The loader builds a new PasswordSource on
    // each call.
    cli::PublishArgs p{a.positional,
                       a.Has("--with-prices"),
                       a.Has("--with-dealers"),
                       a.Has("--with-storage"),
                       a.Has("--with-texts"),
                       a.Has("--password") || a.Has("--password-file"),
                       g_programFolder};
    try {
        return cli::PublishCommand(p, [&](const fs::path& file, Collection& c) {
            return LoadAny(file, c, Passwords(a), a.Get("--template-file"));
        });
    } catch (const std::invalid_argument& u) {
        throw UsageError(u.what());
    }
}

int Exchange(const std::string& cmd, const Args& a) {
    cli::ExchangeArgs e{a.positional,           a.Get("--separator"), a.Get("--out"),
                        a.Get("--date-format"), a.Get("--decimal"),   a.Get("--thousands")};
    // Loads through LoadAny with the read-only companion use, so an unreadable companion is only a
    // warning.
    auto load = [&](const fs::path& file, Collection& c) {
        return LoadAny(file, c, Passwords(a), a.Get("--template-file"));
    };
    try {
        return cmd == "export" ? cli::ExportCommand(e, load) : cli::ImportCommand(e, load);
    } catch (const cli::ExchangeUsageError& u) {
        throw UsageError(u.what());
    }
}

} // namespace

int main(int argc, char** argv) {
    // Found before anything else, since the loaders, Generate, Publish and the help text all use
    // it.
    g_programFolder = FindProgramFolder(ExecutableFolder(argv[0]));
    if (argc < 2) {
        std::cerr << kUsage << cli::kExchangeUsage;
        return kExitUsage;
    }
    std::string cmd = argv[1];
    // subsidiary and roster parse their own arguments and have their own exit codes, so they run
    // before Parse and before g_passphrases is set. A roster load of an encrypted collection can
    // therefore only get its passphrase typed on the terminal.
    if (cmd == "subsidiary") return RunSubsidiary(argc, argv);
    if (cmd == "roster")
        return RunRoster(argc, argv,
                         [](const fs::path& f, Collection& c, const std::optional<std::string>& pw,
                            const std::optional<std::string>& pwFile) {
                             // Here no template file is given, so old-format files use the program
                             // folder's default template.
                             return LoadAny(f, c, cli::PasswordSource(pw, pwFile), std::nullopt);
                         });
    // Options that take a value; every other word beginning with "--" is a flag.
    const std::vector<std::string> valued = {
        "--password",       "--password-file", "--format",    "--set-password",   "--articles",
        "--seed",           "--template-file", "--keys",      "--separator",      "--out",
        "--date-format",    "--decimal",       "--thousands", "--category-names", "--passphrase",
        "--passphrase-file"};
    try {
        Args a = Parse(argc, argv, valued);
        // Set before dispatch, so LoadAny, Encrypt and Decrypt all see the passphrase options, and
        // a bad combination is a usage error for every command.
        g_passphrases = Passphrases(a);
        if (cmd == "encrypt") return Encrypt(a);
        if (cmd == "decrypt") return Decrypt(a);
        if (cmd == "dump") return Dump(a);
        if (cmd == "convert") return Convert(a);
        if (cmd == "generate") return Generate(a);
        if (cmd == "build") return Build(a);
        if (cmd == "sort") return Sort(a);
        if (cmd == "export" || cmd == "import") return Exchange(cmd, a);
        if (cmd == "publish") return Publish(a);
        if (cmd == "--help" || cmd == "-h" || cmd == "help") {
            std::cout << kHelp << kUsage << cli::kExchangeUsage << cli::kPublishUsage
                      << "Program folder: " << g_programFolder.string() << "\n";
            return kExitOk;
        }
        if (cmd == "--version") {
            std::cout << "kvrolvenda-cli " << KV_VERSION << "\n";
            return kExitOk;
        }
        throw UsageError("unknown command \"" + cmd + "\"");
    } catch (const UsageError& e) {
        std::cerr << "kvrolvenda-cli: " << e.what() << "\n"
                  << kUsage << cli::kExchangeUsage << cli::kPublishUsage;
        return kExitUsage;
    } catch (const cli::EPasswordSourceError& e) {
        std::cerr << e.what() << "\n";
        return kExitPassword;
    } catch (const EWrongPassword& e) {
        std::cerr << e.what() << "\n";
        return kExitPassword;
    } catch (const EWrongSealPassword&) {
        // A wrong passphrase prints this fixed message instead of the exception's text.
        std::cerr << kMsgWrongPassphrase << "\n";
        return kExitPassword;
    } catch (const EWriteError& e) {
        // The detail is added in parentheses unless it is empty or repeats the message.
        const std::string what = e.what();
        std::cerr << Cp1252ToUtf8(what)
                  << (e.detail().empty() || e.detail() == what ? "" : " (" + Cp1252ToUtf8(e.detail()) + ")")
                  << "\n";
        return kExitWrite;
    } catch (const std::exception& e) {
        std::cerr << Cp1252ToUtf8(e.what()) << "\n";
        return kExitRead;
    }
}
