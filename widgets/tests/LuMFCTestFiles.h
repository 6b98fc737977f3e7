// Paths of the shipped data files for the control library's tests.
#pragma once

#include <string>

inline std::u16string LuMFCTestDataFile(const char *relative)
{
    std::string path = std::string(LU_TEST_SOURCE_ROOT) + "/" + relative;
    return std::u16string(path.begin(), path.end());
}
