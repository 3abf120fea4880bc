#pragma once
// Secrets held in memory only: what a program without a credential store keeps for its run.
#include <map>
#include <string>

#include "core/platform/CredentialStore.h"

namespace kv {

class MemoryCredentialStore : public CredentialStore {
public:
    std::optional<std::string> ReadSecret(std::string_view name) override {
        auto it = secrets.find(name);
        if (it == secrets.end()) return std::nullopt;
        return it->second;
    }
    // Returns `durable`: whether a caller may take the secret as stored for later runs.
    bool WriteSecret(std::string_view name, std::string_view secret) override {
        if (secret.empty())
            secrets.erase(std::string(name));
        else
            secrets.insert_or_assign(std::string(name), std::string(secret));
        return durable;
    }

    bool durable = false;
    std::map<std::string, std::string, std::less<>> secrets;
};

} // namespace kv
