// Number conversion shared by the lexer and the tokenizer: independent of the process locale
// and safe for arbitrarily long digit runs.
#pragma once

#include "LuCoreAPI.h"

// Decimal digits to a 32-bit integer; values beyond the range saturate at INT_MAX.
int LuUtilDecimalToInt(const LuWChar *digits, int count);

// Decimal text with one optional '.' ("1.", "1.25", ".5") to a double, always with a point
// as the decimal separator; values beyond the range of a double give infinity (or 0 when too small).
double LuUtilDecimalToDouble(const LuWChar *text, int count);
