// The printf engine of the system, for UTF-16 and 8-bit text alike. It serves LuString::Format,
// the error log and the output window.
//
// Conventions are those of the wide formatting functions the libraries were written against:
// - in a UTF-16 format, %s, %ls and %ws take const char16_t*; %S and %hs take 8-bit text
//   (const char*), decoded as UTF-8; %c takes a UTF-16 unit, %C and %hc an 8-bit char;
// - in an 8-bit format, %s and %hs take const char*; %S, %ls and %ws take const char16_t*,
//   encoded as UTF-8; %c takes a char, %C and %lc a UTF-16 unit;
// - a null string argument prints "(null)";
// - flags - + space # 0, width and precision (digits or *), length modifiers hh h l ll I64 I32
//   I z j t L, conversions d i u x X o c C s S f F e E g G a A p %;
// - %n is refused: it reads no argument and writes nothing;
// - an unknown conversion is copied to the output as it stands and reads no argument;
// - numbers never depend on the process locale: the decimal point is always '.';
// - %p prints the address as upper-case hexadecimal, zero-padded to the width of a pointer.
#pragma once

#include "LuCoreAPI.h"

#include <cstdarg>

// Formats into buffer. Returns the number of units the complete result needs, without the
// terminator, or -1 when format is null or the result would not fit an int. When buffer is
// non-null and capacity > 0, at most capacity - 1 units are written, followed by a terminator.
// buffer may be null to measure. args is read through a copy: the caller's list is unchanged,
// so the same list may serve a measuring pass and a writing pass.
LU_CORE_API int LuFormatV(char16_t *buffer, int capacity, const char16_t *format, va_list args);
LU_CORE_API int LuFormatV(char *buffer, int capacity, const char *format, va_list args);

// The same with the arguments in line.
LU_CORE_API int LuFormat(char16_t *buffer, int capacity, const char16_t *format, ...);
LU_CORE_API int LuFormat(char *buffer, int capacity, const char *format, ...);
