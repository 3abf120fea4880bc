#pragma once
// The pictures of a web catalogue read as the program's windows read them: every format the
// picture dialog offers, decoded by the program's own picture loader.
#include "core/publish/CataloguePictures.h"

namespace kv {

class QtCataloguePictureReader : public CataloguePictureReader {
public:
    RgbImage Read(const std::filesystem::path& file) override;
};

} // namespace kv
