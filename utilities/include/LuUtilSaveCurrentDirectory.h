// Keeps the process's current directory: read when the object is made, made current again when
// it is destroyed (nothing is restored when it could not be read).
#pragma once

#include "LuUtilAPI.h"

#include <string>

class LU_UTIL_API LuUtilSaveCurrentDirectory
{
public:
    LuUtilSaveCurrentDirectory();
    ~LuUtilSaveCurrentDirectory();
    LuUtilSaveCurrentDirectory(const LuUtilSaveCurrentDirectory &) = delete;
    LuUtilSaveCurrentDirectory &operator=(const LuUtilSaveCurrentDirectory &) = delete;

    const std::u16string &GetDirectory() const { return m_directory; }

private:
    std::u16string m_directory;
};
