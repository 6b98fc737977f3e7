// Locale-free character classes for node names, from the Unicode character database: the same
// answer whatever locale the process (or Qt) has set.
#pragma once

#include "LuCoreAPI.h"

#include <cstdint>

// Letters of every script (general category L*).
LU_CORE_API bool LuIsUnicodeLetter(uint32_t codePoint);
// Letters, combining marks (M*) and decimal digits (Nd) of every script.
LU_CORE_API bool LuIsUnicodeWordCharacter(uint32_t codePoint);
// The code point at index of a UTF-16 text of the given length; a surrogate pair is combined,
// a lone surrogate is returned as it is. units (may be null) receives 1 or 2.
LU_CORE_API uint32_t LuDecodeUtf16(const LuWChar *text, int length, int index, int *units);
