/*
 * Helpers shared by the roster tests. kFormats is the test data folder, taken from the
 * KV_ROSTER_FORMATS build definition. AddRosterCategories must run before AddLoco so that
 * AddLoco's default category 1 points at the locomotive category. AddLoco appends one article,
 * converts its UTF-8 texts to Windows-1252 and raises the collection's highest item number, which
 * the import tests read back. ValidateJmri checks a file against a JMRI schema with xmllint,
 * without touching the network.
 */
#pragma once
// A small collection of locomotives for the roster tests, and offline schema validation.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/records/Collection.h"
#include "core/text/Cp1252.h"
#include "core/text/DateTime.h"

namespace kv::test {

// KV_ROSTER_FORMATS has to be defined when the tests are built; it holds the folder with the jmri
// and rocrail samples and the schemas.
inline const std::filesystem::path kFormats = KV_ROSTER_FORMATS;

// Texts are given in UTF-8 and stored as the collection keeps them.
// Categories: 1 locomotives, 2 railcars, 3 coaches.
inline void AddRosterCategories(Collection& c) {
    // Category numbers are one-based, so category 1 is categories[0], 2 is railcars and 3 is
    // coaches; the roster tests use 3 as the category that is never matched.
    c.categories.resize(3);
    c.categories[0].Name = "Locomotives";
    c.categories[0].KatArt = kKatArtLok;
    c.categories[1].Name = "Railcars";
    c.categories[1].KatArt = kKatArtTriebwagen;
    c.categories[2].Name = "Coaches";
    c.categories[2].KatArt = kKatArtPersonenwagen;
    c.currency = "EUR";
}

// The fields follow the order used in the tests' brace lists: item, maker, catalogue number,
// railway, running number and address, then optional decoder, epoch and category (default 1).
struct LocoSpec {
    const char* item;
    const char* maker;
    const char* number;
    const char* railway;
    const char* running;
    const char* address;
    const char* decoder = "";
    const char* epoch = "";
    int32_t category = 1;
};

inline TDaten& AddLoco(Collection& c, const LocoSpec& s) {
    TDaten& a = *c.AppendArticle();
    a.Kategorie = s.category;
    a.Inventarnummer = s.item;
    a.Firma = Utf8ToCp1252(s.maker);
    a.Nummer = Utf8ToCp1252(s.number);
    a.Bahngesell = Utf8ToCp1252(s.railway);
    a.Betriebsnr = Utf8ToCp1252(s.running);
    a.Digitaladresse = Utf8ToCp1252(s.address);
    a.Decoder = Utf8ToCp1252(s.decoder);
    a.Epoche = Utf8ToCp1252(s.epoch);
    // Every article gets kNoDate as its purchase date, so tests never depend on a date.
    a.Kaufdatum = kNoDate;
    // std::atoi gives 0 for a non-numeric item, and std::max then leaves the counter unchanged.
    // Items "10" to "15" leave it at 15, so the next imported article gets number 16.
    c.highestItemNumber = std::max(c.highestItemNumber, std::atoi(s.item));
    return a;
}

// Validates `file` against a JMRI schema with xmllint, offline: an XML catalog points the schemas'
// http://jmri.org/ addresses at the copies in the test data. Returns xmllint's output, "" when valid.
inline std::string ValidateJmri(const std::filesystem::path& file, const std::string& schema,
                                const std::filesystem::path& work) {
    const std::filesystem::path schemas = kFormats / "jmri" / "schema";
    // The catalog goes into the work folder, so the test data stays untouched; the inner block
    // closes the stream, which flushes the file before xmllint reads it.
    const std::filesystem::path catalog = work / "jmri-catalog.xml";
    {
        std::ofstream out(catalog);
        out << "<?xml version=\"1.0\"?>\n<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n"
            << "  <uri name=\"http://jmri.org/xml/schema/docbook/xml.xsd\" uri=\"file://" << schemas.string()
            << "/docbook/xml.xsd.docbook5-substitute\"/>\n"
            << "  <system systemId=\"http://jmri.org/xml/schema/docbook/xml.xsd\" uri=\"file://"
            << schemas.string() << "/docbook/xml.xsd.docbook5-substitute\"/>\n"
            << "  <rewriteURI uriStartString=\"http://jmri.org/xml/schema/\" rewritePrefix=\"file://"
            << schemas.string() << "/\"/>\n"
            << "  <rewriteSystem systemIdStartString=\"http://jmri.org/xml/schema/\" rewritePrefix=\"file://"
            << schemas.string() << "/\"/>\n</catalog>\n";
    }
    const std::filesystem::path log = work / "xmllint.log";
    const std::string cmd = "XML_CATALOG_FILES=" + catalog.string() + " xmllint --nonet --noout --schema " +
                            (schemas / schema).string() + " '" + file.string() + "' >" + log.string() +
                            " 2>&1";
    // Any non-zero status from std::system counts as a failure, including the case where xmllint
    // cannot be started; the log text is then returned with the file name in front.
    const int status = std::system(cmd.c_str());
    if (status == 0) return {};
    std::ifstream in(log);
    return "xmllint failed for " + file.string() + ":\n" +
           std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace kv::test
