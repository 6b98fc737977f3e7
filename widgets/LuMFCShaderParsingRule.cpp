/*
 * Reads a parsing rule from XML and keeps it only if the whole text is valid. Load fetches the
 * file under a size limit and passes it to LoadFromText, which streams through the elements, takes
 * the language and separator from the root and adds one BlockRule per Block element. The first
 * problem found stops the reading, empties the rule and becomes the one-line reason in m_error. A
 * failed load therefore leaves an empty rule, not a partial one.
 */
#include "LuMFCShaderParsingRule.h"

#include "LuPath.h"
#include "LuUnicode.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <cstdio>

namespace {

// Makes a copy, because the attribute views point into data owned by the attribute list, which is
// gone after its element.
std::u16string ToU16(const QStringView &text)
{
    return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()),
                          static_cast<size_t>(text.size()));
}

// A missing attribute arrives as an empty view and fails the size test, which makes a colour
// mandatory. "#A31515" gives 0xA31515.
bool ParseColor(const QStringView &text, unsigned int &color)
{
    if (text.size() != 7 || text[0] != u'#')
        return false;
    bool ok = false;
    unsigned int value = text.mid(1).toUInt(&ok, 16);
    if (ok)
        color = value;
    return ok;
}

// A missing attribute counts as false. Other spellings, such as "yes" or "TRUE", return false from
// the function and so make the block invalid.
bool ParseBool(const QStringView &text, bool &value)
{
    if (text.isEmpty() || text == u"false" || text == u"0") {
        value = false;
        return true;
    }
    if (text == u"true" || text == u"1") {
        value = true;
        return true;
    }
    return false;
}

} // namespace

LuMFCShaderParsingRule::LuMFCShaderParsingRule()
    : m_modifierSeparator(0)
{}

LuMFCShaderParsingRule::~LuMFCShaderParsingRule() = default;

// Leaves m_error alone, so that a reason can outlive the emptied rule; both loaders reset it
// themselves.
void LuMFCShaderParsingRule::Clear()
{
    m_language.clear();
    m_blocks.clear();
    m_modifierSeparator = 0;
}

bool LuMFCShaderParsingRule::Load(const std::u16string &file)
{
    Clear();
    m_error.clear();
    std::string content;
    FILE *f = file.empty() ? nullptr : LuPathOpenFile(file, "rb");
    if (!f) {
        m_error =
            u"Parsing rule file '" + file + u"' could not be read; the code stays uncoloured.";
        return false;
    }
    char buffer[16384];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        if (content.size() + n > static_cast<size_t>(kMaxFileSize)) {
            m_error = u"Parsing rule file '" + file +
                      u"' is larger than 1 MB and was not read; the code stays uncoloured.";
            ok = false;
            break;
        }
        content.append(buffer, n);
    }
    // Tested only while ok, so the message about the size is not replaced by this one.
    if (ok && std::ferror(f)) {
        m_error =
            u"Parsing rule file '" + file + u"' could not be read; the code stays uncoloured.";
        ok = false;
    }
    std::fclose(f);
    // LoadFromText resets m_error, so it must not run after a failed read or the reason would be
    // lost.
    return ok && LoadFromText(content, file);
}

bool LuMFCShaderParsingRule::LoadFromText(const std::string &utf8, const std::u16string &name)
{
    Clear();
    m_error.clear();
    // fromRawData does not copy the bytes; utf8 has to stay unchanged while the reader is in use.
    QXmlStreamReader xml(QByteArray::fromRawData(utf8.data(), static_cast<int>(utf8.size())));
    std::u16string problem;
    bool sawRoot = false;
    // atEnd is also true after an XML error, so malformed text ends the loop; the error is picked
    // up below.
    while (!xml.atEnd() && problem.empty()) {
        QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD) {
            // Rule files have no use for a document type; refusing it keeps entity
            // declarations out of the reader.
            problem = u"a document type declaration is not allowed";
        } else if (token == QXmlStreamReader::StartElement) {
            QXmlStreamAttributes attributes = xml.attributes();
            // The first element must be the root. After it, Block elements count at any depth and
            // elements with other names are ignored.
            if (!sawRoot) {
                if (xml.name() != u"ParsingRules") {
                    problem = u"the root element is not ParsingRules";
                    break;
                }
                sawRoot = true;
                m_language = ToU16(attributes.value(QStringLiteral("language")));
                QStringView separator = attributes.value(QStringLiteral("modifierSeparator"));
                // The size is in UTF-16 units, so a character that needs a surrogate pair is
                // refused too. With no attribute the separator stays 0, which turns the second
                // lookup off.
                if (separator.size() > 1)
                    problem = u"modifierSeparator must be one character";
                else if (separator.size() == 1)
                    m_modifierSeparator = separator[0].unicode();
            } else if (xml.name() == u"Block") {
                BlockRule block;
                block.name = ToU16(attributes.value(QStringLiteral("name")));
                block.open = ToU16(attributes.value(QStringLiteral("open")));
                block.close = ToU16(attributes.value(QStringLiteral("close")));
                QStringView escape = attributes.value(QStringLiteral("escape"));
                // The open text must not be empty: the scanner relies on it to move forward at
                // each block. A close text is required unless the block runs to the end of the
                // line.
                bool good =
                    !block.open.empty() &&
                    ParseColor(attributes.value(QStringLiteral("color")), block.color) &&
                    ParseBool(attributes.value(QStringLiteral("toEndOfLine")), block.toEndOfLine) &&
                    ParseBool(attributes.value(QStringLiteral("multiLine")), block.multiLine) &&
                    escape.size() <= 1 && (block.toEndOfLine || !block.close.empty());
                if (!good) {
                    problem = u"Block '" + block.name + u"' needs open, color and close (or " +
                              u"toEndOfLine) attributes";
                    break;
                }
                if (escape.size() == 1)
                    block.escape = escape[0].unicode();
                // Blocks past the limit are dropped without an error, but they were checked above,
                // so an invalid one still fails the file.
                if (static_cast<int>(m_blocks.size()) < kMaxBlocks)
                    m_blocks.push_back(block);
            }
        }
    }
    // A problem found by the rule checks takes precedence over the reader's own error.
    if (problem.empty() && xml.hasError())
        problem = ToU16(xml.errorString());
    if (problem.empty() && !sawRoot)
        problem = u"the file holds no ParsingRules element";
    if (!problem.empty()) {
        // Discards the language, separator and blocks gathered before the problem was met.
        Clear();
        m_error = u"Parsing rule file '" + name + u"' is not valid (" + problem + u", line " +
                  LuUtf8ToUtf16(std::to_string(xml.lineNumber())) +
                  u"); the code stays uncoloured.";
        return false;
    }
    return true;
}
