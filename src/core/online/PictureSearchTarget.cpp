#include "core/online/PictureSearchTarget.h"

namespace kv {

namespace {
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
    if (addresses.Count() > 0) {
        const TAddressList& makers = addresses.Items(0);
        for (int i = 0; i < makers.Count(); ++i)
            if (makers.Items(i).Kuerzel == article.Firma) {
                t.id = makers.Items(i).Anzeigename;
                break;
            }
    }
    t.item = Trimmed(article.NummerPraefix + article.Nummer + article.NummerSuffix);
    return t;
}

SearchedArticle RememberArticle(ArticleHandle article) {
    SearchedArticle s;
    s.handle = article;
    if (article) {
        s.created = article->Angelegt;
        s.firma = article->Firma;
        s.nummer = article->Nummer;
    }
    return s;
}

ArticleHandle FindSearchedArticle(const Collection& c, const SearchedArticle& searched) {
    if (!searched.handle) return nullptr;
    for (ArticleHandle a = c.articles.First(); a; a = a->Naechster)
        if (a == searched.handle)
            return a->Angelegt == searched.created && a->Firma == searched.firma &&
                           a->Nummer == searched.nummer
                       ? a
                       : nullptr;
    return nullptr;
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
