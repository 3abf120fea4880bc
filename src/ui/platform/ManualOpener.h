#pragma once
// Opens the HTML manual in the desktop's browser and says so when that did not work: with no
// browser (or no opener) at all nothing would appear, so the user is told where the manual is.
#include <QObject>
#include <QString>

namespace kv {

class Prompter;

// Starts the desktop's opener for `file` (at `fragment`, may be empty). When the opener cannot
// be started or ends with an error, `prompter` tells the user that no browser could be started
// and where the manual lies. The opener's end is awaited without blocking; `owner` keeps it.
void OpenManual(QObject* owner, Prompter& prompter, const QString& file, const QString& fragment = {});

} // namespace kv
