/*
 * Reads XML into a tree of XmlElement values and writes XML text. Parser walks a string_view once
 * with a single cursor. Document skips the prolog, parses the root through the recursive Element,
 * and after the root accepts only comments, processing instructions and white space. Every error
 * is thrown as an XmlError carrying the cursor's line. XmlLimits bound the size, depth, element
 * count, attribute count and text lengths, and internal document type subsets and unknown entities
 * are refused. XmlWriter appends to one string, keeping a stack of open element names and flags
 * for a start tag still waiting for its ">" and for children.
 */
#include "core/roster/XmlTree.h"

#include <cstdint>

#include "core/fileio/RegularFile.h"
#include "core/text/Ascii.h"

namespace kv {

// Linear search. The parser refuses duplicate keys, so the first hit is the only one.
const std::string* XmlElement::Attribute(std::string_view key) const {
    for (const auto& [k, v] : attributes)
        if (k == key) return &v;
    return nullptr;
}

std::string XmlElement::AttributeOr(std::string_view key, std::string_view fallback) const {
    const std::string* v = Attribute(key);
    return v ? *v : std::string(fallback);
}

// Returns the first child of that name in document order, or null when there is none.
const XmlElement* XmlElement::Child(std::string_view childName) const {
    for (const XmlElement& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

std::vector<const XmlElement*> XmlElement::Children(std::string_view childName) const {
    std::vector<const XmlElement*> r;
    for (const XmlElement& c : children)
        if (c.name == childName) r.push_back(&c);
    return r;
}

namespace {

// UTF-8 encoding: one byte below 0x80, two below 0x800, three below 0x10000, four above. Example:
// 0xE9 gives 0xC3 0xA9.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The four characters XML counts as white space.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

class Parser {
public:
    Parser(std::string_view s, const XmlLimits& l) : s_(s), l_(l) {}

    XmlElement Document() {
        // The size limit is checked before any parsing.
        if (s_.size() > l_.maxBytes) Fail("The file is too large.");
        // A UTF-8 byte order mark is skipped. The UTF-16 marks are refused, because the parser
        // works on bytes.
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        if (s_.substr(0, 2) == "\xFF\xFE" || s_.substr(0, 2) == "\xFE\xFF")
            Fail("The file is not UTF-8 (UTF-16 is not read).");
        Misc(true);
        if (!Peek('<')) Fail("The file holds no XML element.");
        // The root element is at depth 1.
        XmlElement root = Element(1);
        Misc(false);
        if (pos_ < s_.size()) Fail("Text after the end of the document.");
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        int line = 1;
        for (std::size_t i = 0; i < pos_ && i < s_.size(); ++i)
            if (s_[i] == '\n') ++line;
        throw XmlError(what + " (line " + std::to_string(line) + ")", line);
    }
    bool Peek(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
    // substr clamps at the end of the input, so near the end the shorter piece simply compares
    // unequal.
    bool Starts(std::string_view t) const { return s_.substr(pos_, t.size()) == t; }
    void SkipSpace() {
        while (pos_ < s_.size() && IsSpace(s_[pos_])) ++pos_;
    }
    void Expect(std::string_view t) {
        if (!Starts(t)) Fail("Expected \"" + std::string(t) + "\".");
        pos_ += t.size();
    }
    // Everything up to `end`, which is skipped.
    std::string_view Until(std::string_view end, const char* what) {
        // The cursor moves past `end`. The returned view points into the input.
        const std::size_t e = s_.find(end, pos_);
        if (e == std::string_view::npos) Fail(std::string("Unfinished ") + what + ".");
        std::string_view r = s_.substr(pos_, e - pos_);
        pos_ = e + end.size();
        return r;
    }

    // Comments, processing instructions, white space; in the prolog also the declaration and a
    // document type declaration without an internal subset.
    void Misc(bool prolog) {
        for (;;) {
            SkipSpace();
            if (Starts("<!--")) {
                pos_ += 4;
                Until("-->", "comment");
            } else if (Starts("<?")) {
                ProcessingInstruction(prolog);
            } else if (prolog && Starts("<!DOCTYPE")) {
                // Past "<!DOCTYPE", the loop skips the rest of the declaration up to its ">".
                pos_ += 9;
                // The external DTD is never loaded; declarations inside the file are refused,
                // as they are how entity expansion attacks come in.
                while (pos_ < s_.size() && s_[pos_] != '>') {
                    const char c = s_[pos_];
                    if (c == '[')
                        Fail("The file declares its own entities (a document type subset), which are not "
                             "read.");
                    // Quoted identifiers are skipped whole, so a "[" or ">" inside them does not
                    // count.
                    if (c == '"' || c == '\'') {
                        ++pos_;
                        Until(std::string_view(&c, 1), "document type");
                        continue;
                    }
                    ++pos_;
                }
                Expect(">");
            } else {
                return;
            }
        }
    }

    void ProcessingInstruction(bool prolog) {
        pos_ += 2;
        std::string_view body = Until("?>", "processing instruction");
        // Only a target of exactly "xml" is the declaration. Targets such as "xml-stylesheet" are
        // skipped unread.
        if (body.substr(0, 3) == "xml" && (body.size() == 3 || IsSpace(body[3]))) {
            // The declaration is allowed once, and only before the root.
            if (!prolog || declarationSeen_) Fail("A misplaced XML declaration.");
            declarationSeen_ = true;
            const std::size_t e = body.find("encoding");
            if (e != std::string_view::npos) {
                // The value is taken from the first quote after "encoding" to the next quote of
                // the same kind.
                std::size_t q = body.find_first_of("\"'", e);
                std::size_t q2 = q == std::string_view::npos ? q : body.find(body[q], q + 1);
                if (q2 == std::string_view::npos) Fail("A damaged XML declaration.");
                const std::string enc = AsciiLowerCase(body.substr(q + 1, q2 - q - 1));
                // The Latin-1 family turns on byte-wise conversion in Decode, where each byte from
                // 0x80 up becomes the code point of the same number. The ASCII and UTF-8 names
                // need no change.
                if (enc == "iso-8859-1" || enc == "latin1" || enc == "iso-8859-15" || enc == "windows-1252")
                    latin1_ = true;
                else if (enc != "utf-8" && enc != "utf8" && enc != "us-ascii" && enc != "ascii")
                    Fail("The file's encoding \"" + enc + "\" is not read (only UTF-8 and Latin-1).");
            }
        }
    }

    std::string Name() {
        const std::size_t start = pos_;
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (IsSpace(c) || c == '/' || c == '>' || c == '=' || c == '<' || c == '"' || c == '\'' ||
                c == '&')
                break;
            ++pos_;
        }
        // Names end at white space or a markup character. An empty name fails, and so does one
        // longer than 256 bytes.
        if (pos_ == start) Fail("A name is missing.");
        if (pos_ - start > 256) Fail("A name is too long.");
        return Decode(s_.substr(start, pos_ - start), false, 256);
    }

    // Replaces references and, inside attribute values, white space characters by spaces.
    std::string Decode(std::string_view raw, bool attribute, std::size_t limit) {
        std::string out;
        // The reservation is capped at `limit`, so a huge raw value cannot reserve huge memory
        // before the length check.
        out.reserve(std::min(raw.size(), limit));
        for (std::size_t i = 0; i < raw.size(); ++i) {
            const char c = raw[i];
            if (c == '&') {
                const std::size_t semi = raw.find(';', i);
                // A reference must end in ";" within 12 characters, which bounds the lookahead.
                if (semi == std::string_view::npos || semi - i > 12) Fail("A damaged entity reference.");
                const std::string_view ref = raw.substr(i + 1, semi - i - 1);
                i = semi;
                if (ref == "lt")
                    out += '<';
                else if (ref == "gt")
                    out += '>';
                else if (ref == "amp")
                    out += '&';
                else if (ref == "quot")
                    out += '"';
                else if (ref == "apos")
                    out += '\'';
                else if (!ref.empty() && ref[0] == '#') {
                    // Only a lower-case "x" marks hexadecimal. "&#233;" and "&#xE9;" both give
                    // code point 233.
                    const bool hex = ref.size() > 1 && (ref[1] == 'x');
                    std::string_view digits = ref.substr(hex ? 2 : 1);
                    if (digits.empty()) Fail("A damaged character reference.");
                    uint32_t cp = 0;
                    for (char d : digits) {
                        int v = d >= '0' && d <= '9'          ? d - '0'
                                : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                                : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                              : -1;
                        if (v < 0) Fail("A damaged character reference.");
                        cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(v);
                        // Checked after every digit, so a long digit string stops before cp can
                        // overflow 32 bits.
                        if (cp > 0x10FFFF) Fail("A character reference out of range.");
                    }
                    // NUL, surrogate halves and control characters other than tab, line feed and
                    // carriage return are refused.
                    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) ||
                        (cp < 0x20 && cp != 9 && cp != 10 && cp != 13))
                        Fail("A character reference to a character XML does not allow.");
                    AppendUtf8(out, cp);
                } else {
                    Fail("The entity \"&" + std::string(ref) +
                         ";\" is not known (only the five XML entities are read).");
                }
            } else if (attribute && IsSpace(c)) {
                // A CR LF pair is one line end.
                if (!(c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) out += ' ';
            } else if (c == '<' && attribute) {
                Fail("\"<\" inside an attribute value.");
            } else if (latin1_ && static_cast<unsigned char>(c) >= 0x80) {
                AppendUtf8(out, static_cast<unsigned char>(c));
            } else {
                out += c;
            }
            // Checked after every character, so the output never grows far beyond the limit.
            if (out.size() > limit)
                Fail(attribute ? "An attribute value is too long." : "A text is too long.");
        }
        return out;
    }

    XmlElement Element(std::size_t depth) {
        // Depth and element count are checked on entry, before anything of the element is read.
        if (depth > l_.maxDepth) Fail("The elements are nested too deeply.");
        if (++elements_ > l_.maxElements) Fail("The file holds too many elements.");
        Expect("<");
        XmlElement e;
        e.name = Name();
        for (;;) {
            const std::size_t before = pos_;
            SkipSpace();
            if (Starts("/>")) {
                pos_ += 2;
                return e;
            }
            if (Peek('>')) {
                ++pos_;
                break;
            }
            // `before` shows whether white space preceded the next attribute. Without it,
            // a="1"b="2" fails.
            if (pos_ == before) Fail("White space is missing between attributes.");
            std::string key = Name();
            SkipSpace();
            Expect("=");
            SkipSpace();
            if (!Peek('"') && !Peek('\'')) Fail("An attribute value without quotes.");
            const char q = s_[pos_++];
            const std::size_t end = s_.find(q, pos_);
            if (end == std::string_view::npos) Fail("An unfinished attribute value.");
            // A raw value longer than four times the decoded limit is refused before decoding,
            // which bounds the work Decode does.
            if (end - pos_ > l_.maxAttributeLength * 4) Fail("An attribute value is too long.");
            // The value runs to the next quote of the same kind, so a quote of the other kind may
            // stand inside it.
            std::string value = Decode(s_.substr(pos_, end - pos_), true, l_.maxAttributeLength);
            pos_ = end + 1;
            // Duplicate names are refused, and Attribute relies on that.
            if (e.Attribute(key)) Fail("The attribute \"" + key + "\" appears twice.");
            if (e.attributes.size() >= l_.maxAttributes) Fail("An element has too many attributes.");
            e.attributes.emplace_back(std::move(key), std::move(value));
        }
        // Content.
        for (;;) {
            // Text up to the next "<" is decoded and appended. All text around the child elements
            // joins into the one `text` string.
            const std::size_t lt = s_.find('<', pos_);
            if (lt == std::string_view::npos) Fail("The element \"" + e.name + "\" is not closed.");
            if (lt > pos_) {
                if (lt - pos_ > l_.maxTextLength * 4) Fail("A text is too long.");
                e.text += Decode(s_.substr(pos_, lt - pos_), false, l_.maxTextLength);
                if (e.text.size() > l_.maxTextLength) Fail("A text is too long.");
                pos_ = lt;
            }
            if (Starts("</")) {
                pos_ += 2;
                // The closing tag's name must equal the start tag's. White space may stand before
                // the ">".
                const std::string closing = Name();
                if (closing != e.name)
                    Fail("The element \"" + e.name + "\" is closed as \"" + closing + "\".");
                SkipSpace();
                Expect(">");
                return e;
            }
            if (Starts("<!--")) {
                pos_ += 4;
                Until("-->", "comment");
            } else if (Starts("<![CDATA[")) {
                pos_ += 9;
                // CDATA is taken as raw bytes: no references are replaced and no Latin-1
                // conversion applies.
                e.text += Until("]]>", "CDATA section");
                if (e.text.size() > l_.maxTextLength) Fail("A text is too long.");
            } else if (Starts("<?")) {
                pos_ += 2;
                Until("?>", "processing instruction");
            } else if (Starts("<!")) {
                Fail("A declaration inside an element.");
            } else {
                // Any other "<" starts a child one level deeper.
                e.children.push_back(Element(depth + 1));
            }
        }
    }

    std::string_view s_;
    const XmlLimits& l_;
    std::size_t pos_ = 0;
    std::size_t elements_ = 0;
    bool declarationSeen_ = false;
    bool latin1_ = false;
};

} // namespace

// The parser keeps a view into `bytes` and a reference to `limits`, and both live for the whole
// call.
XmlElement ParseXml(std::string_view bytes, const XmlLimits& limits) {
    return Parser(bytes, limits).Document();
}

std::string ReadXmlFile(const std::string& path, std::size_t maxBytes) {
    try {
        return ReadRegularFile(path, maxBytes);
    } catch (const EFileTooLarge&) {
        // Whole mebibytes are named as such: 8388608 gives "8 MiB.", while 1000000 gives "1000000
        // bytes.".
        const bool mib = maxBytes >= (1u << 20) && maxBytes % (1u << 20) == 0;
        throw XmlError("the file is larger than " + (mib ? std::to_string(maxBytes >> 20) + " MiB."
                                                         : std::to_string(maxBytes) + " bytes."),
                       0);
    } catch (const EUnreadableFile& e) {
        throw XmlError(e.Reason() + ".", 0);
    } catch (const EReadError& e) {
        throw XmlError(e.what(), 0);
    }
}

std::string XmlEscape(std::string_view text, bool attribute) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // ">" is escaped everywhere. A double quote is escaped only in attributes, which this
        // writer always delimits with double quotes, so apostrophes need no escape.
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        case '\n':
            // In attributes, line ends and tabs are written as character references, because a
            // reader turns literal ones into spaces. Decode keeps referenced ones as they are.
            out += attribute ? "&#10;" : "\n";
            break;
        case '\r':
            out += attribute ? "&#13;" : "\r";
            break;
        case '\t':
            out += attribute ? "&#9;" : "\t";
            break;
        default:
            // Bytes from 0x80 up pass through unchanged, so UTF-8 text stays as it is.
            if (u >= 0x20) out += c; // control characters cannot be carried
        }
    }
    return out;
}

XmlWriter::XmlWriter() {
    // Every output starts with this declaration, so all text written later must be UTF-8.
    out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
}

// A start tag stays open after Start so that Attribute can append to it. The first content, child
// or End closes it.
void XmlWriter::CloseStartTag() {
    if (startOpen_) {
        out_ += ">";
        startOpen_ = false;
    }
}

void XmlWriter::Indent() {
    // Starts a new line if needed, then indents by two spaces per open element.
    if (!out_.empty() && out_.back() != '\n') out_ += "\n";
    out_.append(open_.size() * 2, ' ');
}

void XmlWriter::ProcessingInstruction(std::string_view target, std::string_view data) {
    CloseStartTag();
    if (!open_.empty()) Indent();
    out_ += "<?" + std::string(target) + " " + std::string(data) + "?>";
    // At the top level, each instruction or comment gets its own line.
    if (open_.empty()) out_ += "\n";
    hasChildren_ = true;
}

void XmlWriter::Comment(std::string_view text) {
    CloseStartTag();
    if (!open_.empty()) Indent();
    std::string t(text);
    // "--" may not appear inside a comment. The repeated search turns "---" into "- --" and then
    // into "- - -".
    for (std::size_t p; (p = t.find("--")) != std::string::npos;) t.replace(p, 2, "- -");
    out_ += "<!--" + t + "-->";
    if (open_.empty()) out_ += "\n";
    hasChildren_ = true;
}

void XmlWriter::Start(std::string_view name) {
    CloseStartTag();
    Indent();
    out_ += "<" + std::string(name);
    open_.emplace_back(name);
    startOpen_ = true;
    // A new element has no children yet. End uses this to choose between inline text and a closing
    // tag on its own line.
    hasChildren_ = false;
}

// Valid only directly after Start, while the start tag is still open.
void XmlWriter::Attribute(std::string_view name, std::string_view value) {
    out_ += " " + std::string(name) + "=\"" + XmlEscape(value, true) + "\"";
}

void XmlWriter::Text(std::string_view text) {
    CloseStartTag();
    out_ += XmlEscape(text, false);
}

void XmlWriter::End() {
    std::string name = std::move(open_.back());
    open_.pop_back();
    // An element without content is written as <name/>, an element with text only as
    // <name>text</name> on one line, and an element with children gets its closing tag indented on
    // its own line. Each End must match an earlier Start.
    if (startOpen_) {
        out_ += "/>";
        startOpen_ = false;
    } else {
        if (hasChildren_) Indent();
        out_ += "</" + name + ">";
    }
    // The parent now has a child, so its own closing tag goes on a separate line.
    hasChildren_ = true;
    if (open_.empty()) out_ += "\n";
}

void XmlWriter::TextElement(std::string_view name, std::string_view text) {
    Start(name);
    Text(text);
    End();
    hasChildren_ = true;
}

// Holds everything written so far. Elements that are still open are not closed.
const std::string& XmlWriter::Result() {
    return out_;
}

} // namespace kv
