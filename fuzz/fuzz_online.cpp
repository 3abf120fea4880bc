// The readers of the online services' replies: the picture search's reply lines, the update
// check's JSON, the names made from a reply's addresses and the version comparison.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/online/OnlinePictureNames.h"
#include "core/online/PictureSearchProtocol.h"
#include "core/online/UpdateCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (bool cut : {false, true}) {
        const kv::PictureSearchReply r = kv::ParsePictureSearchReply(bytes, cut);
        for (const std::string& address : r.addresses) {
            const std::string name = kv::OnlinePictureName(r.status, address);
            if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
                name.size() > 200)
                __builtin_trap();
        }
    }
    if (auto v = kv::ParseRecentVersion(bytes)) {
        (void)kv::NewerVersion(*v, true);
        (void)kv::CompareVersions(v->Version, v->BetaVersion);
    }
    (void)kv::SniffPictureExtension(bytes);
    (void)kv::CompareVersions(bytes.substr(0, size / 2), bytes.substr(size / 2));
    return 0;
}
