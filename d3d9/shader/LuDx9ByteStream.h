// Little-endian writer and bounds-checked reader for the compiled-shader containers.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Compiled-shader data is written to a growing buffer and read back in the same order, since no
// field carries a tag. Integers go low byte first, and strings and byte blocks follow a 32-bit
// length.
class LuDx9ByteWriter
{
public:
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_data.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Str(const std::string &s)
    {
        U32(static_cast<uint32_t>(s.size()));
        m_data.insert(m_data.end(), s.begin(), s.end());
    }
    void Bytes(const std::vector<uint8_t> &b)
    {
        U32(static_cast<uint32_t>(b.size()));
        m_data.insert(m_data.end(), b.begin(), b.end());
    }
    size_t Size() const { return m_data.size(); }
    // Overwrites four bytes already written, such as a size known only later; at + 4 must not
    // exceed Size().
    void Patch32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_data[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    }
    std::vector<uint8_t> Take() { return std::move(m_data); }

private:
    std::vector<uint8_t> m_data;
};

class LuDx9ByteReader
{
public:
    // The bytes are borrowed and must outlive the reader; null data counts as empty.
    LuDx9ByteReader(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(data ? size : 0)
    {}
    bool U32(uint32_t &v)
    {
        // m_pos never passes m_size, so this subtraction cannot wrap.
        if (m_size - m_pos < 4)
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(m_data[m_pos + static_cast<size_t>(i)]) << (8 * i);
        m_pos += 4;
        return true;
    }
    bool Str(std::string &s)
    {
        uint32_t n;
        // With 10 bytes left and a length of 7, only 6 remain after the prefix, so this fails with
        // the prefix consumed.
        if (!U32(n) || n > m_size - m_pos)
            return false;
        s.assign(reinterpret_cast<const char *>(m_data + m_pos), n);
        m_pos += n;
        return true;
    }
    bool Bytes(std::vector<uint8_t> &b)
    {
        uint32_t n;
        if (!U32(n) || n > m_size - m_pos)
            return false;
        b.assign(m_data + m_pos, m_data + m_pos + n);
        m_pos += n;
        return true;
    }
    size_t Remaining() const { return m_size - m_pos; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};
