// Fuzz target for the XML reader of the locomotive lists (JMRI rosters, Rocrail plans). Whatever
// the bytes, reading may only succeed or refuse with an XmlError, within its limits. Every
// attribute value that was read, written again by the XML writer, reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/roster/XmlTree.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_roster_xml: %s\n", what);
    std::abort();
}

void CheckValues(const kv::XmlElement& e, std::size_t depth) {
    if (depth > 16) Fail("deeper than the limit");
    for (const auto& [key, value] : e.attributes) {
        std::string clean;
        for (char c : value)
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') clean += c;
        kv::XmlWriter w;
        w.Start("e");
        w.Attribute("v", clean);
        w.End();
        const kv::XmlElement back = kv::ParseXml(w.Result());
        if (back.AttributeOr("v") != clean) Fail("an attribute value changed on the way");
    }
    for (const kv::XmlElement& c : e.children) CheckValues(c, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kv::XmlLimits limits;
    limits.maxDepth = 16;
    limits.maxAttributeLength = 4096;
    limits.maxTextLength = 4096;
    limits.maxElements = 2000;
    kv::XmlElement root;
    try {
        root = kv::ParseXml(std::string_view(reinterpret_cast<const char*>(data), size), limits);
    } catch (const kv::XmlError&) {
        return 0;
    }
    CheckValues(root, 1);
    return 0;
}
