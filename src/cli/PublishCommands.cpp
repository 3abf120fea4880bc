/*
 * Runs the publish command. It loads one collection through the caller's loader, recomputes its
 * marks and extra captions, and hands it to PublishCatalogue with the privacy choices, a title,
 * fixed number and date formats and, when it loads, the English caption file. Warnings and the
 * final summary go to standard error. A publishing failure gives exit code 1; a wrong argument
 * count throws std::invalid_argument for the caller to report.
 */
#include "cli/PublishCommands.h"

#include <iostream>
#include <stdexcept>

#include "core/publish/CatalogueFolder.h"
#include "core/publish/WebCatalogue.h"
#include "core/records/PictureNames.h"
#include "core/settings/TLocale.h"
#include "core/text/Cp1252.h"
#include "core/text/DateTime.h"

namespace kv::cli {

const char* const kPublishUsage =
    "  kvrolvenda-cli publish COLLECTION DIR [--with-prices] [--with-dealers] [--with-storage] "
    "[--with-texts]\n"
    "                 [--password P]\n"
    "DIR becomes a web catalogue (index.html); prices, dealers, storage places and texts are left out "
    "unless\n"
    "asked for. Pictures: JPEG and PCX (the program publishes every picture format it shows).\n";

int PublishCommand(const PublishArgs& a,
                   const std::function<LoadResult(const std::filesystem::path&, Collection&)>& load) {
    if (a.positional.size() != 2) throw std::invalid_argument("publish takes COLLECTION and DIR");
    const std::filesystem::path file = a.positional[0];
    Collection c;
    const LoadResult r = load(file, c);
    if (r.damaged) std::cerr << "warning: " << Cp1252ToUtf8(r.damageMessage) << "\n";
    // Only a note: publishing goes on, and the catalogue is written without any protection.
    if (c.protectionMode == kPasswordProtection)
        std::cerr
            << "Note: the collection is protected by a password; the web catalogue is not. Anyone who can "
               "open its folder can read it.\n";
    // Both recomputations run on the loaded data before PublishCatalogue reads the collection.
    c.RecomputeMarks();
    c.RecomputeExtraCaptions();

    PublishOptions o;
    o.privacy = {a.withPrices, a.withDealers, a.withStorage, a.withTexts};
    o.title = Utf8ToCp1252(file.stem().string());
    // Fixed formats, whatever the machine's locale: month-first dates with '/', '.' as the decimal
    // separator and ',' for grouping. publishedAt uses the same date format.
    LocaleFormats loc;
    loc.shortDateFormat = "mm/dd/yyyy";
    loc.dateSeparator = '/';
    loc.decimalSeparator = '.';
    loc.thousandSeparator = ',';
    o.publishedAt = FormatDate(Today(), loc.shortDateFormat);
    // o.language keeps the address of this local, which lives until PublishCatalogue returns. Any
    // failure to load the file or select the section leaves o.language unset, and the captions
    // stay the default ones.
    TLocale language;
    language.LocaleFile = a.programFolder / "english.lng";
    try {
        language.Load();
        language.SelectSection("Ansicht");
        o.language = &language;
    } catch (const std::exception&) {
        std::cerr << "warning: no english.lng in " << a.programFolder.string()
                  << ": the captions stay German\n";
    }
    Settings settings;
    CorePictureReader pictures;
    NullProgress progress;
    PublishResult res;
    // Only EPublishError is handled here, as exit 1; every other exception passes to the caller.
    try {
        res = PublishCatalogue(c, PictureFolderFor(file), a.positional[1], settings, loc, o, pictures,
                               progress);
    } catch (const EPublishError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    for (const std::string& m : res.messages) std::cerr << m << "\n";
    std::cerr << "Published " << res.articles << " items and " << res.pictures << " pictures to "
              << res.folder.string() << "/index.html\n";
    return 0;
}

} // namespace kv::cli
