// Export and basic type definitions shared by every header of the core library.
#pragma once

#include <cstdint>

// The core library is a shared library with default visibility: every library and plug-in uses
// the one copy of its statics and type information.
#define LU_CORE_API __attribute__((visibility("default")))

// One UTF-16 code unit. User text is always UTF-16, never the platform's 32-bit wchar_t.
typedef char16_t LuWChar;
