// Writes small .x files for the tests, in the three encodings the reader takes: text, binary
// and compressed (text or binary, deflated in blocks that refer back to the blocks before).
// A file is described as a tree of objects whose members are DWORDs, floats and strings in
// order, followed by nested objects and references.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

// Test files are built in two stages: chained calls fill a tree of objects with values, then Write
// walks the tree once, as text or as binary tokens, puts a template in front and compresses the
// body if asked. The writing functions are static and share no state; the nested objects are
// handled by recursion. Values keep the order of the calls, which has to be the member order of
// the .x type, as nothing here checks it.
struct LuXTestValue
{
    // Tells which of the three fields below counts; the builder leaves the others zero or empty.
    enum Kind { DWORD, FLOAT, STRING } kind;
    uint32_t dword;
    float number;
    std::string text;
};

// All values are written before the first child, whatever the order of the calls, so a nested
// object cannot stand between two values.
struct LuXTestObject
{
    std::string type;
    std::string name;
    std::vector<LuXTestValue> values;
    std::vector<LuXTestObject> children;
    std::vector<std::string> references; // written after the children

    LuXTestObject &D(uint32_t v)
    {
        values.push_back({LuXTestValue::DWORD, v, 0.0f, {}});
        return *this;
    }
    LuXTestObject &F(float v)
    {
        values.push_back({LuXTestValue::FLOAT, 0, v, {}});
        return *this;
    }
    LuXTestObject &S(const std::string &v)
    {
        values.push_back({LuXTestValue::STRING, 0, 0.0f, v});
        return *this;
    }
    // A float stored as its bit pattern, the way DeclData carries vertex data.
    LuXTestObject &Bits(float v)
    {
        // Copies the bits, as a cast would convert the number: Bits(1.0f) adds 0x3F800000, which a
        // text file shows as 1065353216.
        uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        return D(bits);
    }
    LuXTestObject &Add(const LuXTestObject &child)
    {
        // Stores a copy, so a child has to be complete before it is added; later changes to it do
        // not reach the parent.
        children.push_back(child);
        return *this;
    }
};

enum LuXTestEncoding { LU_XTEST_TEXT, LU_XTEST_BINARY, LU_XTEST_TZIP, LU_XTEST_BZIP };

class LuXTestFile
{
public:
    // The whole file: header, one template declaration (to be skipped), then the objects.
    static std::string Write(const std::vector<LuXTestObject> &objects, LuXTestEncoding encoding,
                             size_t blockSize = 64)
    {
        const bool binary = encoding == LU_XTEST_BINARY || encoding == LU_XTEST_BZIP;
        std::string body = binary ? BinaryTemplate() : TextTemplate();
        for (const LuXTestObject &object : objects)
            body += binary ? WriteBinary(object) : WriteText(object, 0);
        // Each header is 16 bytes long; "tzip" and "bzip" fill the place that "txt" and "bin" pad
        // with a space.
        switch (encoding) {
        case LU_XTEST_TEXT:
            return "xof 0303txt 0032" + body;
        case LU_XTEST_BINARY:
            return "xof 0303bin 0032" + body;
        case LU_XTEST_TZIP:
            return "xof 0303tzip0032" + Compress(body, blockSize);
        case LU_XTEST_BZIP:
            return "xof 0303bzip0032" + Compress(body, blockSize);
        }
        return {};
    }

    static std::string WriteText(const LuXTestObject &object, int depth)
    {
        const std::string indent(static_cast<size_t>(depth) * 1, ' ');
        std::string out = "\n" + indent + object.type + (object.name.empty() ? "" : " ") +
                          object.name + " {\n" + indent + " ";
        for (size_t i = 0; i < object.values.size(); ++i) {
            const LuXTestValue &v = object.values[i];
            // Strings go between the quotes unchanged, so they must not contain a quote
            // themselves.
            if (v.kind == LuXTestValue::DWORD)
                out += std::to_string(v.dword);
            else if (v.kind == LuXTestValue::FLOAT)
                out += FloatText(v.number);
            else
                out += "\"" + v.text + "\"";
            // Each value ends with ';', the last one too, and a new line starts after every third.
            out += (i % 3 == 2) ? ";\n" + indent + " " : ";";
        }
        for (const LuXTestObject &child : object.children)
            out += WriteText(child, depth + 1);
        for (const std::string &reference : object.references)
            out += "\n" + indent + " { " + reference + " }";
        return out + "\n" + indent + "}";
    }

    static std::string WriteBinary(const LuXTestObject &object)
    {
        std::string out = Name(object.type);
        if (!object.name.empty())
            out += Name(object.name);
        out += Word(10);
        size_t i = 0;
        while (i < object.values.size()) {
            const LuXTestValue::Kind kind = object.values[i].kind;
            // A string is a token of its own with a closing ';' token, whereas numbers are
            // gathered into lists without separators.
            if (kind == LuXTestValue::STRING) {
                out += Word(2) + DWord(static_cast<uint32_t>(object.values[i].text.size())) +
                       object.values[i].text + Word(20);
                ++i;
                continue;
            }
            // Neighbouring numbers of one kind share a list, even across member borders. A
            // triangle mesh gives a list of 1 integer, one of 9 floats and one of 5 integers, the
            // last holding the face count, the corner count and the three corners.
            size_t end = i;
            while (end < object.values.size() && object.values[end].kind == kind)
                ++end;
            out +=
                Word(kind == LuXTestValue::DWORD ? 6 : 7) + DWord(static_cast<uint32_t>(end - i));
            for (; i < end; ++i) {
                if (kind == LuXTestValue::DWORD) {
                    out += DWord(object.values[i].dword);
                } else {
                    char bytes[4];
                    // Takes the bytes in memory order, which matches DWord on a little-endian
                    // machine.
                    std::memcpy(bytes, &object.values[i].number, 4);
                    out.append(bytes, 4);
                }
            }
        }
        for (const LuXTestObject &child : object.children)
            out += WriteBinary(child);
        // A reference is a name in braces with no type in front, which sets it apart from a nested
        // object.
        for (const std::string &reference : object.references)
            out += Word(10) + Name(reference) + Word(11);
        return out + Word(11);
    }

    // The compressed body: the expanded size (counting the 16-byte header), then blocks of at
    // most blockSize bytes, each a raw deflate stream primed with what came before.
    static std::string Compress(const std::string &body, size_t blockSize)
    {
        std::string out = DWord(static_cast<uint32_t>(body.size() + 16));
        // A body of 150 bytes with blockSize 64 gives blocks of 64, 64 and 22. blockSize must be
        // above zero for the loop to advance and has to fit the 16-bit size field.
        for (size_t start = 0; start < body.size(); start += blockSize) {
            const size_t size = std::min(blockSize, body.size() - start);
            z_stream stream{};
            // Negative window bits leave out the zlib header and checksum.
            deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
            // Deflate can look back 32768 bytes at most. The dictionary has to be set after the
            // init and before the first deflate call; the first block has none.
            const size_t history = std::min<size_t>(start, 32768);
            if (history > 0)
                deflateSetDictionary(&stream,
                                     reinterpret_cast<const Bytef *>(body.data() + start - history),
                                     static_cast<uInt>(history));
            // Room for the worst case, so that one call with Z_FINISH can end the stream.
            std::vector<unsigned char> packed(deflateBound(&stream, size) + 16);
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.data() + start));
            stream.avail_in = static_cast<uInt>(size);
            stream.next_out = packed.data();
            stream.avail_out = static_cast<uInt>(packed.size());
            deflate(&stream, Z_FINISH);
            const size_t packedSize = packed.size() - stream.avail_out;
            deflateEnd(&stream);
            // The stored packed size counts the two letters "CK" as well, hence the + 2.
            out += Word(static_cast<uint16_t>(size)) + Word(static_cast<uint16_t>(packedSize + 2)) +
                   "CK" + std::string(reinterpret_cast<char *>(packed.data()), packedSize);
        }
        return out;
    }

    // Low byte first. The braces build the string from a list of characters, so zero bytes are
    // kept.
    static std::string Word(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
    static std::string DWord(uint32_t v)
    {
        return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF),
                           char(v >> 24)};
    }
    // The length counts the characters only and no zero follows them: Name("x") takes 2 + 4 + 1 =
    // 7 bytes.
    static std::string Name(const std::string &name)
    {
        return Word(1) + DWord(static_cast<uint32_t>(name.size())) + name;
    }

private:
    static std::string FloatText(float v)
    {
        char text[64];
        // Nine significant digits bring a float back exactly. Whole numbers come out without a
        // point, so 1.0f is written as "1".
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
        return text;
    }
    static std::string TextTemplate()
    {
        // Gives the reader a comment, a template with members and an open one to pass over.
        return "\n// a comment\ntemplate Vector {\n <3D82AB5E-62DA-11cf-AB39-0020AF71E433>\n"
               " FLOAT x;\n FLOAT y;\n FLOAT z;\n}\n"
               "template Open {\n <11111111-2222-3333-4444-555555555555>\n [...]\n}\n";
    }
    static std::string BinaryTemplate()
    {
        // Raw data stands among the tokens, 16 bytes after Word(5) and a DWORD after Word(3); a
        // reader that took it for tokens would lose its place.
        return Word(31) + Name("Vector") + Word(10) + Word(5) + std::string(16, '\x11') + Word(42) +
               Name("x") + Word(20) + Word(52) + Word(41) + Name("v") + Word(14) + Word(3) +
               DWord(3) + Word(15) + Word(20) + Word(14) + Word(18) + Word(18) + Word(18) +
               Word(15) + Word(11);
    }
};
