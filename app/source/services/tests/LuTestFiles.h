// Whole-file reads for tests that compare what was written.
#pragma once

#include <cstdio>
#include <string>

// The file's bytes; empty when it cannot be opened.
inline std::string ReadFile(const std::string &path)
{
    std::string bytes;
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
}
