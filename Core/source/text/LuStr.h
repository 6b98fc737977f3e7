// C-style functions on zero-terminated 8-bit (char, names ending in A) and UTF-16 (LuWChar,
// names ending in W) character arrays. WtoA, AtoW, WtoW and AtoA in a name say from which width
// to which the function copies.
//
// Lengths and limits count characters, never bytes, and never include the terminator. A limit of
// -1 means the whole text. No function accepts a null text (except the release functions) and no
// function learns the destination's size: the caller passes a limit that fits.
//
// Width conversion uses no code page: 16 -> 8 bits keeps the low byte of each unit; 8 -> 16 bits
// widens each byte as a signed value, so bytes 0x80..0xFF become the units 0xFF80..0xFFFF and
// 8 -> 16 -> 8 restores every byte. Text meant for the file system or libraries goes through the
// UTF-8 conversions of LuUnicode.h instead.
#pragma once

#include "LuCoreAPI.h"

// --- Terminating copies and conversions ------------------------------------------------------
// n = -1 copies the whole source. n > 0 copies until the source's terminator or until n
// characters, then writes a terminator after them (dest must hold n + 1 characters). n = 0 or
// any other negative value writes only a terminator at dest[0].
LU_CORE_API void LuStrWtoA(char *dest, const LuWChar *src, int n);
LU_CORE_API void LuStrAtoW(LuWChar *dest, const char *src, int n);
LU_CORE_API void LuStrWtoW(LuWChar *dest, const LuWChar *src, int n);
LU_CORE_API void LuStrAtoA(char *dest, const char *src, int n);

// --- Run-time style copies and appends --------------------------------------------------------
// Copy: n = -1 copies the whole text with its terminator. n >= 0 is the run-time's bounded copy:
// at most n characters, the rest of the n zero-filled when the source is shorter, and NO
// terminator when the source has n or more characters. Callers must terminate such a buffer
// themselves; never rely on a bounded copy being terminated. n = 0 (or below -1) leaves dest
// untouched.
LU_CORE_API void LuStrCopyA(char *dest, const char *src, int n);
LU_CORE_API void LuStrCopyW(LuWChar *dest, const LuWChar *src, int n);
// Append: n = -1 appends the whole source, n >= 0 at most n characters of it; the result is
// always terminated, so dest needs room for its length + n + 1 characters. n below -1 appends
// nothing.
LU_CORE_API void LuStrCatA(char *dest, const char *src, int n);
LU_CORE_API void LuStrCatW(LuWChar *dest, const LuWChar *src, int n);

// --- Comparisons -------------------------------------------------------------------------------
// Compare by unsigned character codes: negative when a sorts before b, 0 when equal, positive
// after; the result is always exactly -1, 0 or 1. n = -1 (or any negative n) compares the whole
// texts, otherwise at most the first n characters (n = 0 gives 0).
LU_CORE_API int LuStrCmpA(const char *a, const char *b, int n);
LU_CORE_API int LuStrCmpW(const LuWChar *a, const LuWChar *b, int n);
// The same without regard to case. Only the ASCII letters are folded, whatever the process
// locale, and they are folded to upper case before comparing: so '_' (0x5F) sorts after the
// letters, as in LuString's case-insensitive comparison.
LU_CORE_API int LuStrICmpA(const char *a, const char *b, int n);
LU_CORE_API int LuStrICmpW(const LuWChar *a, const LuWChar *b, int n);

// --- Lengths and searches ------------------------------------------------------------------------
LU_CORE_API int LuStrLenA(const char *text);
LU_CORE_API int LuStrLenW(const LuWChar *text);
// First / last occurrence of c, or null. Searching for the terminator finds the terminator.
LU_CORE_API const char *LuStrChrA(const char *text, char c);
LU_CORE_API const LuWChar *LuStrChrW(const LuWChar *text, LuWChar c);
LU_CORE_API const char *LuStrRChrA(const char *text, char c);
LU_CORE_API const LuWChar *LuStrRChrW(const LuWChar *text, LuWChar c);
// First occurrence of pattern, or null; an empty pattern is found at the start.
LU_CORE_API const char *LuStrStrA(const char *text, const char *pattern);
LU_CORE_API const LuWChar *LuStrStrW(const LuWChar *text, const LuWChar *pattern);

// Writable-text forms of the searches, for callers that edit what they found.
inline char *LuStrChrA(char *text, char c)
{
    return const_cast<char *>(LuStrChrA(static_cast<const char *>(text), c));
}
inline LuWChar *LuStrChrW(LuWChar *text, LuWChar c)
{
    return const_cast<LuWChar *>(LuStrChrW(static_cast<const LuWChar *>(text), c));
}
inline char *LuStrRChrA(char *text, char c)
{
    return const_cast<char *>(LuStrRChrA(static_cast<const char *>(text), c));
}
inline LuWChar *LuStrRChrW(LuWChar *text, LuWChar c)
{
    return const_cast<LuWChar *>(LuStrRChrW(static_cast<const LuWChar *>(text), c));
}
inline char *LuStrStrA(char *text, const char *pattern)
{
    return const_cast<char *>(LuStrStrA(static_cast<const char *>(text), pattern));
}
inline LuWChar *LuStrStrW(LuWChar *text, const LuWChar *pattern)
{
    return const_cast<LuWChar *>(LuStrStrW(static_cast<const LuWChar *>(text), pattern));
}

// --- Number parsing ------------------------------------------------------------------------------
// The run-time's conventions, independent of the process locale: leading white space (space,
// \t \n \v \f \r) skipped, an optional sign, base 0 meaning decimal, octal with a leading 0 or
// hexadecimal with a leading 0x (the 0x prefix is also accepted with base 16), bases 2 to 36.
// *end (when end is not null) receives the first character not parsed; when nothing could be
// parsed the result is 0 and *end is text itself.
//
// The integer results keep the 32-bit range of the files and peers they come from, whatever the
// width of long on this platform: LuStrToLong gives 2147483647 / -2147483648 on overflow;
// LuStrToULong gives 4294967295 on overflow and negates a '-' value modulo 2^32 ("-1" gives
// 4294967295).
LU_CORE_API long LuStrToLongA(const char *text, char **end, int base);
LU_CORE_API long LuStrToLongW(const LuWChar *text, LuWChar **end, int base);
LU_CORE_API unsigned long LuStrToULongA(const char *text, char **end, int base);
LU_CORE_API unsigned long LuStrToULongW(const LuWChar *text, LuWChar **end, int base);
// Decimal and exponent forms ("1.5", "-2e-3", ".5"), also "inf", "infinity" and "nan" in any
// case, and the C library's hexadecimal form ("0x1p4"); always with '.' as the decimal point.
// Overflow gives +-HUGE_VAL.
LU_CORE_API double LuStrToDoubleA(const char *text, char **end);
LU_CORE_API double LuStrToDoubleW(const LuWChar *text, LuWChar **end);

// --- Allocating functions ------------------------------------------------------------------------
// Each returns a new terminated array (array new of the element type, on the shared heap) that
// the caller releases with LuStrFreeA / LuStrFreeW. They never return null: exhaustion throws the
// run-time's std::bad_alloc, as the shared allocator does.
LU_CORE_API char *LuStrAllocWtoA(const LuWChar *text);
LU_CORE_API LuWChar *LuStrAllocAtoW(const char *text);
LU_CORE_API char *LuStrAllocAtoA(const char *text);
LU_CORE_API LuWChar *LuStrAllocWtoW(const LuWChar *text);
LU_CORE_API char *LuStrDupA(const char *text);       // same as LuStrAllocAtoA
LU_CORE_API LuWChar *LuStrDupW(const LuWChar *text); // same as LuStrAllocWtoW
// Release an array from the functions above; null is accepted.
LU_CORE_API void LuStrFreeA(char *text);
LU_CORE_API void LuStrFreeW(LuWChar *text);
