/*
 * Derives the two search texts from an article, remembers what identifies the article while a
 * search runs, and writes a found picture's name into a free picture field. FindSearchedArticle
 * checks a collection against the record that RememberArticle made, and only then is the article
 * it returns meant for EnterFoundPicture.
 */
#include "core/online/PictureSearchTarget.h"

namespace kv {

namespace {
// Only blanks are trimmed, not tabs or line breaks; "  12 " gives "12", and an empty or all-blank
// text gives empty.
std::string Trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const std::size_t last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}
} // namespace

PictureSearchTexts SearchTextsFor(const TDaten& article, const TAddressLists& addresses) {
    PictureSearchTexts t;
    t.id = article.Firma;
    // With no address lists, or no short code that matches, the article's Firma is sent as it is;
    // the first matching maker wins.
    if (addresses.Count() > 0) {
        const TAddressList& makers = addresses.Items(0);
        for (int i = 0; i < makers.Count(); ++i)
            if (makers.Items(i).Kuerzel == article.Firma) {
                t.id = makers.Items(i).Anzeigename;
                break;
            }
    }
    // The parts are joined first and trimmed as a whole, so the blanks between them stay: prefix
    // "A " and number "12" give "A 12".
    t.item = Trimmed(article.NummerPraefix + article.Nummer + article.NummerSuffix);
    return t;
}

SearchedArticle RememberArticle(ArticleView article) {
    SearchedArticle s;
    // A null article leaves the defaults: kNoArticle, 0 and empty texts.
    if (article) {
        s.id = article->id;
        s.created = article->Angelegt;
        s.firma = article->Firma;
        s.nummer = article->Nummer;
    }
    return s;
}

ArticleView FindSearchedArticle(const Collection& c, const SearchedArticle& searched) {
    const ArticleView a = c.articles.FindLinked(searched.id);
    if (!a) return nullptr;
    // A matching id alone is not enough; an article whose number was edited while the search ran
    // gets no picture.
    return a->Angelegt == searched.created && a->Firma == searched.firma && a->Nummer == searched.nummer
               ? a
               : nullptr;
}

bool EnterFoundPicture(TDaten& article, const std::string& localName) {
    if (localName.empty()) return false;
    if (article.Bild1.empty()) {
        article.Bild1 = localName;
        return true;
    }
    if (article.Bild2.empty()) {
        article.Bild2 = localName;
        return true;
    }
    return false;
}

} // namespace kv
