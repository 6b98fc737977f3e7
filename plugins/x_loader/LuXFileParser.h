// Reads the bytes of a .x file into its top-level data objects: checks the 16-byte header
// ("xof ", version "03xx", encoding "txt ", "bin ", "tzip" or "bzip", float size "0032" or
// "0064"), expands compressed files, skips template declarations and builds the object tree.
#pragma once

#include "LuXDataObject.h"
#include "LuXToken.h"

#include <cstddef>
#include <string>

// Deepest nesting of objects accepted; deeper files are refused rather than risking the stack.
const int LU_X_MAX_NESTING = 256;

class LuXFileParser
{
public:
    // False with a message in error when the header is not that of a .x file, compressed data
    // are damaged, or the objects are malformed or end early. objects is emptied first.
    static bool Parse(const unsigned char *data, size_t size, LuXDataObjectList &objects,
                      std::string &error);

    // True when the first three bytes are "xof" (the test of CanLoadFile).
    static bool HasSignature(const unsigned char *data, size_t size);

private:
    explicit LuXFileParser(LuXTokenizer &tokenizer);

    bool ParseFile(LuXDataObjectList &objects);
    bool SkipTemplate();
    // Parses the object whose template name is in m_token; the next token is read first.
    bool ParseObject(LuXDataObject &object, int depth);
    bool ParseReference(LuXChildObject &child);
    bool NextToken();
    bool Fail(const std::string &what);

    LuXTokenizer &m_tokenizer;
    LuXToken m_token;
    std::string m_error;
};
