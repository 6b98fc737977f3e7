// A scratch folder for tests that read or write files; removed with its contents afterwards.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class LuTestTempDir
{
public:
    LuTestTempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lutest-XXXXXX").string();
        if (mkdtemp(&pattern[0]))
            m_path = pattern;
    }
    ~LuTestTempDir()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    LuTestTempDir(const LuTestTempDir &) = delete;
    LuTestTempDir &operator=(const LuTestTempDir &) = delete;

    bool IsValid() const { return !m_path.empty(); }
    std::string Path(const std::string &name) const { return m_path + "/" + name; }

    // Writes the bytes as they are (zero bytes included) and returns the file's path.
    std::string Write(const std::string &name, const std::string &bytes) const
    {
        const std::string path = Path(name);
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static std::string Read(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
};
