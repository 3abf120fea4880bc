// The hint on a new passphrase: common passwords (also dressed up with digits and signs) first,
// then length in characters (not bytes), then the kinds of characters.
#include <gtest/gtest.h>

#include "core/crypto/PassphraseStrength.h"

using namespace kv;

TEST(PassphraseStrength, RatesByCommonListLengthAndKinds) {
    using S = PassphraseStrength;
    const std::vector<std::pair<std::string, S>> cases = {
        {"", S::Empty},
        {"password", S::Common},
        {"PassWord", S::Common},
        {"Password123!", S::Common},
        {"!!sommer2024", S::Common},
        {"eisenbahn", S::Common},
        {"123456", S::Common},
        {"abc", S::TooShort},
        {"xkfjwqz", S::TooShort},
        {"\xc3\x84\xc3\x96\xc3\x9c\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f", S::TooShort}, // 7 letters, 14 bytes
        {"kfjwqzbt", S::Weak},
        {"passwordx", S::Weak},
        {"kfjwqzbtplmn", S::Weak},
        {"kfjwqzbtpl12", S::Fair},
        {"kfjwqzbtplmnrstv", S::Strong},
        {"correct horse battery staple", S::Strong},
    };
    for (const auto& [passphrase, strength] : cases) {
        const PassphraseHint hint = RatePassphrase(passphrase);
        EXPECT_EQ(hint.strength, strength) << passphrase;
        EXPECT_EQ(hint.text.empty(), strength == S::Empty) << passphrase;
    }
}
