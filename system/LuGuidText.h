// Identities of nodes and plug-ins: random GUIDs and their text form. The 16 bytes are kept in
// the Windows field order (Data1 as a little-endian 32-bit number, Data2 and Data3 as
// little-endian 16-bit numbers, Data4 as 8 bytes in order), so stored identities and their text
// agree with files written on Windows.
#pragma once

#include "LuUnicode.h"

#include <string>

// A random (version 4) GUID.
LU_WIN32_API void LuCreateGuid(unsigned char out[16]);

// The 36-character text: lower-case hexadecimal groups of 8, 4, 4, 4 and 12 digits joined by
// '-', no braces ("00112233-4455-6677-8899-aabbccddeeff").
LU_WIN32_API std::u16string LuGuidToString(const unsigned char guid[16]);

// Parses the text form in upper or lower case, with or without surrounding braces. Anything
// else (a null text, wrong length, misplaced '-', non-hexadecimal digits, trailing text, a
// single brace) gives false and leaves out unchanged.
LU_WIN32_API bool LuGuidFromString(const char16_t *text, unsigned char out[16]);
