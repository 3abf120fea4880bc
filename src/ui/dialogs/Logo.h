#pragma once
// The program's logo, drawn here at any size: a track running towards the horizon under an
// evening sky, with the letters "KV" above it.
#include <QPixmap>

namespace kv {

QPixmap ProgramLogo(int size);

} // namespace kv
