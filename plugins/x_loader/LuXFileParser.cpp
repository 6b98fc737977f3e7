/*
 * Checks the header of a .x file, expands the body if it is compressed, and builds a tree of data
 * objects by recursive descent. The header picks the text or the binary tokenizer, and from there
 * on the parsing is the same for both. The methods share one current token, which each NextToken
 * call overwrites, so anything needed from it must be copied first. A failure records its message
 * and returns false through all the callers up to Parse, which then empties the result.
 */
#include "LuXFileParser.h"

#include "LuXBinaryTokenizer.h"
#include "LuXDecompressor.h"
#include "LuXTextTokenizer.h"

#include <cstring>
#include <vector>

namespace {

const size_t LU_X_HEADER_SIZE = 16;

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool LuXFileParser::HasSignature(const unsigned char *data, size_t size)
{
    // The size test comes first so that memcmp stays within the data. This check is weaker than
    // that of Parse, which also wants the space after "xof" and a full header.
    return size >= 3 && std::memcmp(data, "xof", 3) == 0;
}

bool LuXFileParser::Parse(const unsigned char *data, size_t size, LuXDataObjectList &objects,
                          std::string &error)
{
    objects.clear();
    // With fewer than 16 bytes the test ends at the size, so the fixed offsets read below, up to
    // byte 15, are within the data.
    if (size < LU_X_HEADER_SIZE || std::memcmp(data, "xof ", 4) != 0) {
        error = "the file does not begin with the header of a DirectX file";
        return false;
    }
    // Accepts versions "0300" to "0399"; the last two digits are not looked at further.
    if (data[4] != '0' || data[5] != '3' || !IsDigit(data[6]) || !IsDigit(data[7])) {
        error = "the file's format version is not supported";
        return false;
    }
    const std::string encoding(reinterpret_cast<const char *>(data + 8), 4);
    const std::string floatText(reinterpret_cast<const char *>(data + 12), 4);
    if (floatText != "0032" && floatText != "0064") {
        error = "the file's float size is not supported";
        return false;
    }
    const int floatSize = floatText == "0064" ? 8 : 4;
    // The two flags are independent: "bzip" sets both, "tzip" only compressed, "bin " only binary.
    // Plain "txt " sets neither, which is why the check below has to name it.
    const bool compressed = encoding == "tzip" || encoding == "bzip";
    const bool binary = encoding == "bin " || encoding == "bzip";
    if (!compressed && !binary && encoding != "txt ") {
        error = "the file's encoding is not supported";
        return false;
    }

    const unsigned char *body = data + LU_X_HEADER_SIZE;
    size_t bodySize = size - LU_X_HEADER_SIZE;
    // Declared outside the branch because the tokenizers read straight from this buffer; it has to
    // live until parsing is finished.
    std::vector<unsigned char> expanded;
    if (compressed) {
        if (!LuXDecompressor::Expand(body, bodySize, expanded, error))
            return false;
        body = expanded.data();
        bodySize = expanded.size();
    }

    LuXTextTokenizer text(body, bodySize);
    LuXBinaryTokenizer bin(body, bodySize, floatSize);
    // Both tokenizers are built over the same bytes, but the parser draws from just one. The cast
    // gives the two branches a common type, the base class reference.
    LuXFileParser parser(binary ? static_cast<LuXTokenizer &>(bin) : text);
    if (!parser.ParseFile(objects)) {
        error = parser.m_error;
        // Objects are added to the list before they are parsed, so a failure can leave half-filled
        // ones behind.
        objects.clear();
        return false;
    }
    return true;
}

LuXFileParser::LuXFileParser(LuXTokenizer &tokenizer)
    : m_tokenizer(tokenizer)
{}

bool LuXFileParser::Fail(const std::string &what)
{
    m_error = what;
    return false;
}

bool LuXFileParser::NextToken()
{
    // Copies the tokenizer's message, so Parse finds errors from both layers in m_error.
    if (!m_tokenizer.Next(m_token))
        return Fail(m_tokenizer.GetError());
    return true;
}

bool LuXFileParser::ParseFile(LuXDataObjectList &objects)
{
    for (;;) {
        if (!NextToken())
            return false;
        switch (m_token.type) {
        case LU_XTOKEN_END:
            return true;
        case LU_XTOKEN_SEPARATOR:
            break;
        case LU_XTOKEN_TEMPLATE:
            if (!SkipTemplate())
                return false;
            break;
        case LU_XTOKEN_NAME: {
            objects.push_back(std::make_unique<LuXDataObject>());
            if (!ParseObject(*objects.back(), 1))
                return false;
            break;
        }
        default:
            return Fail("a data object or template was expected at the top level");
        }
    }
}

// Entered with the template keyword as the current token. Braces are counted and the rest is
// ignored: '{' raises the depth to 1, its '}' brings it back to 0 and ends the declaration.
bool LuXFileParser::SkipTemplate()
{
    int depth = 0;
    for (;;) {
        if (!NextToken())
            return false;
        if (m_token.type == LU_XTOKEN_END)
            return Fail("the file ends inside a template declaration");
        if (m_token.type == LU_XTOKEN_OBRACE) {
            ++depth;
        } else if (m_token.type == LU_XTOKEN_CBRACE) {
            if (--depth <= 0)
                return true;
        }
    }
}

bool LuXFileParser::ParseObject(LuXDataObject &object, int depth)
{
    // Top-level objects have depth 1, so 256 levels are accepted and the 257th is refused.
    if (depth > LU_X_MAX_NESTING)
        return Fail("data objects are nested too deeply");
    object.type = m_token.text;
    if (!NextToken())
        return false;
    // After the type name come an optional object name and an optional GUID, in that order, and
    // then the opening brace.
    if (m_token.type == LU_XTOKEN_NAME) {
        object.name = m_token.text;
        if (!NextToken())
            return false;
    }
    if (m_token.type == LU_XTOKEN_GUID && !NextToken())
        return false;
    if (m_token.type != LU_XTOKEN_OBRACE)
        return Fail("'{' was expected after '" + object.type + "'");

    for (;;) {
        if (!NextToken())
            return false;
        switch (m_token.type) {
        case LU_XTOKEN_END:
            return Fail("the file ends inside the data object '" + object.type + "'");
        case LU_XTOKEN_CBRACE:
            return true;
        case LU_XTOKEN_SEPARATOR:
        case LU_XTOKEN_GUID:
            break;
        case LU_XTOKEN_NUMBERS:
            // Numbers from successive tokens are joined and separators dropped: an integer 3
            // followed by a list 0, 1, 2 is stored as 3, 0, 1, 2. Whoever interprets the object
            // must find the member boundaries from its template.
            object.numbers.insert(object.numbers.end(), m_token.numbers.begin(),
                                  m_token.numbers.end());
            break;
        case LU_XTOKEN_STRING:
            object.strings.push_back(m_token.text);
            break;
        // A brace with no type name before it opens a reference, while a nested object begins with
        // its type name.
        case LU_XTOKEN_OBRACE: {
            LuXChildObject child;
            if (!ParseReference(child))
                return false;
            object.children.push_back(std::move(child));
            break;
        }
        case LU_XTOKEN_NAME: {
            LuXChildObject child;
            child.object = std::make_unique<LuXDataObject>();
            // On return the current token is the nested object's own '}'. The loop reads a new
            // token before testing again, so that brace does not end this object too.
            if (!ParseObject(*child.object, depth + 1))
                return false;
            object.children.push_back(std::move(child));
            break;
        }
        default:
            return Fail("unexpected token inside the data object '" + object.type + "'");
        }
    }
}

bool LuXFileParser::ParseReference(LuXChildObject &child)
{
    if (!NextToken())
        return false;
    if (m_token.type != LU_XTOKEN_NAME)
        return Fail("a reference must name an object");
    // Only the name is recorded; whether such an object exists is not checked here, and it may be
    // defined later in the file.
    child.reference = m_token.text;
    if (!NextToken())
        return false;
    if (m_token.type == LU_XTOKEN_GUID && !NextToken())
        return false;
    if (m_token.type != LU_XTOKEN_CBRACE)
        return Fail("'}' was expected after the reference '" + child.reference + "'");
    return true;
}
