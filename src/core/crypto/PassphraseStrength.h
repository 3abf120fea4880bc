#pragma once
// A hint on how strong a new passphrase is, from its length, the kinds of characters in it and a
// list of the most common passwords compiled into the program (nothing goes over the network).
// Only a hint: an attacker who has the file can try passphrases as fast as Argon2id lets them, so
// length counts most; a common password (also with digits or signs added) is weak at any length.
#include <string>
#include <string_view>

namespace kv {

enum class PassphraseStrength { Empty, TooShort, Common, Weak, Fair, Strong };

struct PassphraseHint {
    PassphraseStrength strength = PassphraseStrength::Empty;
    std::string text; // one sentence for the dialog or the terminal (English, UTF-8)
};

// `passphrase` is UTF-8; its length counts characters, not bytes.
PassphraseHint RatePassphrase(std::string_view passphrase);

// The passphrase (without letter case, digits and signs at its ends) is one of the common
// passwords.
bool IsCommonPassword(std::string_view passphrase);

} // namespace kv
