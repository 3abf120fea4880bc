/*
 * Rates a new passphrase from its character count, a built-in list of common passwords and how
 * many kinds of characters it mixes. RatePassphrase tests in a fixed order: empty, common, shorter
 * than 8, then length and kinds, so a listed password is rated Common even when it is long.
 * IsCommonPassword searches the list linearly with the lower-cased text, then with ASCII
 * non-letters trimmed from both ends.
 */
#include "core/crypto/PassphraseStrength.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kv {

namespace {

// Among the most used passwords (lists of leaked passwords, in English and German, and the
// obvious words of this program's field), lower case.
constexpr std::string_view kCommonPasswords[] = {
    "123456",     "password",    "12345678",   "qwerty",      "123456789", "12345",         "1234",
    "111111",     "1234567",     "dragon",     "123123",      "baseball",  "abc123",        "football",
    "monkey",     "letmein",     "696969",     "shadow",      "master",    "666666",        "qwertyuiop",
    "123321",     "mustang",     "1234567890", "michael",     "654321",    "superman",      "1qaz2wsx",
    "7777777",    "121212",      "000000",     "qazwsx",      "123qwe",    "killer",        "trustno1",
    "jordan",     "jennifer",    "zxcvbnm",    "asdfgh",      "hunter",    "buster",        "soccer",
    "harley",     "batman",      "andrew",     "tigger",      "sunshine",  "iloveyou",      "2000",
    "charlie",    "robert",      "thomas",     "hockey",      "ranger",    "daniel",        "starwars",
    "klaster",    "112233",      "george",     "computer",    "michelle",  "jessica",       "pepper",
    "1111",       "zxcvbn",      "555555",     "11111111",    "131313",    "freedom",       "777777",
    "pass",       "maggie",      "159753",     "aaaaaa",      "ginger",    "princess",      "joshua",
    "cheese",     "amanda",      "summer",     "love",        "ashley",    "nicole",        "chelsea",
    "biteme",     "matthew",     "access",     "yankees",     "987654321", "dallas",        "austin",
    "thunder",    "taylor",      "matrix",     "mobilemail",  "mom",       "monitor",       "monitoring",
    "montana",    "moon",        "moscow",     "welcome",     "admin",     "administrator", "passw0rd",
    "password1",  "password123", "qwerty123",  "qwertz",      "hallo",     "hallo123",      "passwort",
    "passwort1",  "geheim",      "schatz",     "sommer",      "winter",    "fruehling",     "herbst",
    "fussball",   "schalke04",   "bayern",     "hase",        "blume",     "sonne",         "sonnenschein",
    "123abc",     "abcdef",      "abcd1234",   "a1b2c3",      "changeme",  "default",       "guest",
    "secret",     "root",        "toor",       "login",       "test",      "test123",       "testing",
    "lokomotive", "eisenbahn",   "modellbahn", "maerklin",    "zug",       "dampflok",      "railway",
    "train",      "trains",      "locomotive", "1q2w3e4r",    "1q2w3e",    "1qaz2wsx3edc",  "zaq12wsx",
    "qweasd",     "qweasdzxc",   "asdf",       "asdfasdf",    "asdf1234",  "azerty",        "iloveyou1",
    "loveyou",    "lovely",      "babygirl",   "baby",        "angel",     "angels",        "flower",
    "flowers",    "hello",       "hello123",   "whatever",    "superman1", "letmein1",      "welcome1",
    "welcome123", "monkey1",     "dragon1",    "football1",   "baseball1", "princess1",     "sunshine1",
    "shadow1",    "master1",     "michael1",   "jordan23",    "liverpool", "arsenal",       "chelsea1",
    "manchester", "barcelona",   "juventus",   "pokemon",     "naruto",    "minecraft",     "fortnite",
    "google",     "facebook",    "youtube",    "samsung",     "apple",     "iphone",        "qwer1234",
    "q1w2e3r4",   "q1w2e3r4t5",  "1234qwer",   "12341234",    "123654",    "123654789",     "147258369",
    "159357",     "147258",      "258456",     "987654",      "999999",    "888888",        "222222",
    "333333",     "444444",      "121314",     "101010",      "202020",    "112358",        "7654321",
    "0000",       "00000000",    "summer2024", "winter2024",  "spring",    "autumn",        "january",
    "february",   "march",       "april",      "may",         "june",      "july",          "august",
    "september",  "october",     "november",   "december",    "monday",    "friday",        "weekend",
    "holiday",    "hunter2",     "solo",       "jedi",        "yoda",      "vader",         "matrix1",
    "zelda",      "mario",       "nintendo",   "playstation", "xbox",      "charlie1",      "snoopy",
    "garfield",   "scooby",      "tigger1",    "teddybear",   "bear",      "lion",          "tiger",
    "eagle",      "falcon",      "wolf",       "cookie",      "chocolate", "banana",        "orange",
    "lemon",      "strawberry",  "coffee",     "pizza",       "secret1",   "private",       "access1",
    "security",   "secure",      "password!",  "p@ssword",    "p@ssw0rd",  "pa55word",
};

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "Bär" is 4 bytes but 3
// characters. Malformed sequences are not checked.
std::size_t Characters(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Only ASCII bytes are lowered, so the bytes of multibyte characters pass through unchanged, and
// std::tolower never sees a byte whose meaning depends on the locale.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x80)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsAsciiDigitOrSign(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Any ASCII byte that is not a letter counts, including spaces and control characters, not
    // just digits and punctuation.
    return u < 0x80 && !std::isalpha(u);
}

bool Listed(std::string_view word) {
    // The input is already lowered, so the list's entries must be lower case to match.
    return std::find(std::begin(kCommonPasswords), std::end(kCommonPasswords), word) !=
           std::end(kCommonPasswords);
}

} // namespace

bool IsCommonPassword(std::string_view passphrase) {
    const std::string lower = Lower(passphrase);
    if (Listed(lower)) return true;
    // "Password123!", "!sommer": the word with digits or signs around it.
    std::string_view core(lower);
    while (!core.empty() && IsAsciiDigitOrSign(core.back())) core.remove_suffix(1);
    while (!core.empty() && IsAsciiDigitOrSign(core.front())) core.remove_prefix(1);
    // The trimmed form is tried only when trimming removed something. Example: "Password123!"
    // lowers to "password123!", which is not listed; trimming gives "password", which is.
    // "pass123word" stays unmatched, because only the ends are trimmed.
    return !core.empty() && core.size() != lower.size() && Listed(core);
}

PassphraseHint RatePassphrase(std::string_view passphrase) {
    // Measured in characters, so the thresholds below do not penalize multibyte text.
    const std::size_t length = Characters(passphrase);
    if (length == 0) return {PassphraseStrength::Empty, ""};
    if (IsCommonPassword(passphrase))
        return {
            PassphraseStrength::Common,
            "Very weak: this is one of the most common passwords, tried first by anyone who has the file."};
    if (length < 8)
        return {PassphraseStrength::TooShort,
                "Too short: with fewer than 8 characters it can be guessed. Use 12 or more, for example "
                "four unrelated words."};
    bool lower = false, upper = false, digit = false, other = false;
    for (char c : passphrase) {
        const auto u = static_cast<unsigned char>(c);
        // Any byte of 0x80 or above counts as "other", so a single non-ASCII letter adds that
        // kind.
        if (u >= 0x80 || !std::isalnum(u))
            other = true;
        else if (std::isdigit(u))
            digit = true;
        else if (std::isupper(u))
            upper = true;
        else
            lower = true;
    }
    const int kinds = int(lower) + int(upper) + int(digit) + int(other);
    // Examples: 13 lowercase letters are Weak (one kind, under 16); 13 characters of letters and
    // digits are Fair; 20 lowercase letters are Strong, whatever the kinds.
    if (length < 12 || (length < 16 && kinds < 2))
        return {PassphraseStrength::Weak, "Weak: longer is better; 12 or more characters, for example four "
                                          "unrelated words."};
    if (length < 16) return {PassphraseStrength::Fair, "Fair: 16 or more characters make it strong."};
    return {PassphraseStrength::Strong, "Strong, as long as it is not a known phrase or quotation."};
}

} // namespace kv
