#pragma once
// Secrets (the proxy password) are kept apart from the plain settings, in the platform's
// credential store. An implementation without one keeps them for the running program only.
// Texts are Windows-1252 bytes like every text of core.
#include <optional>
#include <string>
#include <string_view>

namespace kv {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // Nothing when no secret is stored under `name`.
    virtual std::optional<std::string> ReadSecret(std::string_view name) = 0;
    // Stores the secret; an empty secret removes it. True when it was stored durably, false when
    // it is only kept for the running program.
    virtual bool WriteSecret(std::string_view name, std::string_view secret) = 0;
};

} // namespace kv
