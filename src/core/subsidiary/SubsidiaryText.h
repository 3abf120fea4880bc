#pragma once
// Text rules shared by the lookup lists and the address book: the sort order that ignores case,
// and texts in the subsidiary database file (a 32-bit length, then the bytes).
#include <string>
#include <string_view>

namespace kv {

class ByteReader;
class ByteWriter;

// True when `a` sorts after `b`: both lower-cased by ASCII rules only (umlauts stay as they are),
// then compared as unsigned bytes. So "Ä" (0xC4) sorts after "z" (0x7A).
bool SortsAfterIgnoringCase(std::string_view a, std::string_view b);

void WriteSubsidiaryText(ByteWriter& w, std::string_view text);
std::string ReadSubsidiaryText(ByteReader& r);

} // namespace kv
