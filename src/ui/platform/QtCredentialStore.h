#pragma once
// The credential store on the platform's keychain (Secret Service, Keychain, Credential
// Manager). Without one, secrets are kept in memory for the running program only and never
// written anywhere.
#include <QString>

#include "core/settings/MemoryCredentialStore.h"

namespace kv {

class QtCredentialStore : public CredentialStore {
public:
    // Entries are filed under `service`.
    explicit QtCredentialStore(QString service = QStringLiteral("KV Rolvenda 4.0"));

    std::optional<std::string> ReadSecret(std::string_view name) override;
    bool WriteSecret(std::string_view name, std::string_view secret) override;

    // False once the keychain failed; from then on secrets live in memory only.
    bool KeychainAvailable() const { return available_; }

private:
    QString service_;
    bool available_ = true;
    MemoryCredentialStore session_;
};

} // namespace kv
