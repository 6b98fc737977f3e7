// Conversions between the system's UTF-16 text and the UTF-8 that the file system, libxml2 and
// most libraries speak, and integers as UTF-16 digits. Invalid sequences become U+FFFD; nothing
// is ever cut to its low byte.
#pragma once

#include <string>

#define LU_WIN32_API __attribute__((visibility("default")))

// UTF-16 (with surrogate pairs) to UTF-8. A null text gives an empty string; count < 0 means
// up to the terminator.
LU_WIN32_API std::string LuUtf16ToUtf8(const char16_t *text, long count = -1);
LU_WIN32_API std::string LuUtf16ToUtf8(const std::u16string &text);

// Appends one code point as UTF-8 (1 to 4 bytes). The caller decides what a surrogate code point
// becomes; this writes whatever it is given.
LU_WIN32_API void LuAppendUtf8(std::string &out, char32_t codePoint);

// UTF-8 to UTF-16. Malformed or overlong sequences and encoded surrogates become U+FFFD.
LU_WIN32_API std::u16string LuUtf8ToUtf16(const char *text, long count = -1);
LU_WIN32_API std::u16string LuUtf8ToUtf16(const std::string &text);
// True when every byte of text belongs to a well-formed sequence: no overlong form, no encoded
// surrogate, nothing above U+10FFFF (the bytes LuUtf8ToUtf16 takes without a U+FFFD).
LU_WIN32_API bool LuIsValidUtf8(const std::string &text);

// The decimal digits of value, with '-' before a negative one, independent of the process
// locale: appended to out without a temporary string, or as a string of their own.
LU_WIN32_API void LuAppendIntUtf16(std::u16string &out, long long value);
LU_WIN32_API std::u16string LuIntToUtf16(long long value);
