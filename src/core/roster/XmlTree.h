#pragma once
// A small XML reader and writer for the locomotive lists of layout-control programs.
//
// The reader takes files from outside, so it is strict and bounded: it never loads a DTD or
// anything else named in the file, refuses entity declarations (an internal DTD subset) and every
// entity but the five predefined ones and character references, and stops with an XmlError at the
// first limit it meets (file size, nesting depth, attribute and text length, element count).
// Texts are UTF-8 as in the file; a Latin-1 declaration is converted on the way in.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

struct XmlLimits {
    std::size_t maxBytes = 64u << 20;
    std::size_t maxDepth = 64;
    std::size_t maxAttributeLength = 64u << 10;
    std::size_t maxTextLength = 1u << 20;
    std::size_t maxAttributes = 512;
    std::size_t maxElements = 1'000'000; // about 130 MB of elements at most
};

class XmlError : public std::runtime_error {
public:
    XmlError(const std::string& what, int line) : std::runtime_error(what), line_(line) {}
    int Line() const { return line_; }

private:
    int line_;
};

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;
    std::string text; // the character data directly inside, pieces joined

    const std::string* Attribute(std::string_view key) const;
    std::string AttributeOr(std::string_view key, std::string_view fallback = {}) const;
    const XmlElement* Child(std::string_view childName) const;
    std::vector<const XmlElement*> Children(std::string_view childName) const;
};

// The root element of a whole document.
XmlElement ParseXml(std::string_view bytes, const XmlLimits& limits = {});

// Reads a whole regular file of at most `maxBytes`; throws XmlError (line 0) when it cannot be
// read, is no regular file (a named pipe is refused, not waited for) or is larger. The message
// says why without naming the file ("it is a named pipe, not a file."), for the caller to add it.
std::string ReadXmlFile(const std::string& path, std::size_t maxBytes = XmlLimits{}.maxBytes);

// Writes an indented document: UTF-8, double-quoted attributes, only the five named entities
// (and character references for line breaks and tabs inside attribute values). Characters XML
// cannot carry (control characters) are left out.
class XmlWriter {
public:
    XmlWriter();
    void ProcessingInstruction(std::string_view target, std::string_view data);
    void Comment(std::string_view text);
    void Start(std::string_view name);
    void Attribute(std::string_view name, std::string_view value);
    void Text(std::string_view text);
    void End();
    // An element holding only text: <name>text</name>.
    void TextElement(std::string_view name, std::string_view text);
    const std::string& Result();

private:
    void CloseStartTag();
    void Indent();
    std::string out_;
    std::vector<std::string> open_;
    bool startOpen_ = false;
    bool hasChildren_ = false;
};

// Escapes a text for an attribute value or element content.
std::string XmlEscape(std::string_view text, bool attribute);

} // namespace kv
