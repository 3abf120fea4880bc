/*
 * Keeps named secrets in the platform keychain through QtKeychain jobs, run to their end in a
 * nested event loop. A memory store for the session is read first and always written, so secrets
 * stay usable during the run. Any keychain error other than a missing entry marks the keychain
 * unavailable, and from then on only the memory store is used.
 */
#include "ui/platform/QtCredentialStore.h"

#include <QEventLoop>
#include <memory>
#include <qt6keychain/keychain.h>

#include "ui/platform/QtText.h"

namespace kv {
namespace {

// Runs a keychain job to its end (the jobs report through a signal).
void RunJob(QKeychain::Job& job) {
    QEventLoop loop;
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    job.start();
    // If `finished` came during start, the loop is not entered, because a quit issued before exec
    // would not end it. User input is held back while the loop waits.
    if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QString KeyOf(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

QtCredentialStore::QtCredentialStore(QString service) : service_(std::move(service)) {}

std::optional<std::string> QtCredentialStore::ReadSecret(std::string_view name) {
    // What this run already holds (or holds because the keychain is missing) comes first.
    if (std::optional<std::string> held = session_.ReadSecret(name)) return held;
    if (!available_) return std::nullopt;
    QKeychain::ReadPasswordJob job(service_);
    job.setAutoDelete(false);
    // With the fallback off, the secret is never written to a plain settings file.
    job.setInsecureFallback(false);
    job.setKey(KeyOf(name));
    RunJob(job);
    if (job.error() == QKeychain::NoError) {
        std::string secret = FromQt(job.textData());
        // Only a non-empty secret is kept in memory, so an empty one is asked of the keychain
        // again.
        if (!secret.empty()) session_.WriteSecret(name, secret);
        return secret;
    }
    // A missing entry is a normal absence and leaves the keychain in use.
    if (job.error() != QKeychain::EntryNotFound) available_ = false;
    return std::nullopt;
}

bool QtCredentialStore::WriteSecret(std::string_view name, std::string_view secret) {
    // Written to memory first, so the secret can be read back during this run even if the keychain
    // write fails.
    session_.WriteSecret(name, secret);
    if (!available_) return false;
    std::unique_ptr<QKeychain::Job> job;
    // An empty secret removes the keychain entry instead of storing an empty one.
    if (secret.empty()) {
        auto del = std::make_unique<QKeychain::DeletePasswordJob>(service_);
        del->setKey(KeyOf(name));
        job = std::move(del);
    } else {
        auto write = std::make_unique<QKeychain::WritePasswordJob>(service_);
        write->setKey(KeyOf(name));
        write->setTextData(ToQt(secret));
        job = std::move(write);
    }
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    RunJob(*job);
    if (job->error() == QKeychain::NoError) return true;
    // Deleting an entry that does not exist counts as success.
    if (secret.empty() && job->error() == QKeychain::EntryNotFound) return true;
    available_ = false;
    return false;
}

} // namespace kv
