// The tokens that the text and the binary tokenizer of .x files both produce, so that one
// parser serves every encoding.
#pragma once

#include <string>
#include <vector>

enum LuXTokenType {
    LU_XTOKEN_END = 0,   // no more input
    LU_XTOKEN_NAME,      // identifier: template name, object name, reference
    LU_XTOKEN_STRING,    // quoted text
    LU_XTOKEN_NUMBERS,   // one or more numbers (text: one; binary: a whole integer or float list)
    LU_XTOKEN_OBRACE,    // {
    LU_XTOKEN_CBRACE,    // }
    LU_XTOKEN_SEPARATOR, // , or ;
    LU_XTOKEN_GUID,      // <...> in text, the 16-byte GUID token in binary
    LU_XTOKEN_TEMPLATE,  // the keyword that starts a template declaration
    LU_XTOKEN_OTHER      // punctuation and keywords that only occur inside template declarations
};

struct LuXToken
{
    LuXTokenType type = LU_XTOKEN_END;
    std::string text;            // NAME and STRING
    std::vector<double> numbers; // NUMBERS; reused between calls so lists cost no reallocation
};

// Reads tokens one after the other. After Next returns false, GetError says why; the end of
// the input is not an error (Next returns true with LU_XTOKEN_END).
class LuXTokenizer
{
public:
    virtual ~LuXTokenizer() = default;
    virtual bool Next(LuXToken &token) = 0;
    const std::string &GetError() const { return m_error; }

protected:
    bool Fail(const std::string &error)
    {
        m_error = error;
        return false;
    }

private:
    std::string m_error;
};
