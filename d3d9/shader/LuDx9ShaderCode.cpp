/*
 * Writes one shader stage's data as a flat little container of bytes, reads such a container back,
 * and turns semantic names into a usage and an index. The container has no field tags: Serialize
 * and Deserialize agree only through the order of their calls, so a field added to one needs the
 * same place in the other. Limits are tested on reading alone, before values are narrowed or used
 * as sizes. LuDx9ParseSemantic stands apart from the container and shares no state with it.
 */
#include "LuDx9ShaderCode.h"

#include "LuDx9ByteStream.h"

#include <cctype>
#include <cstdlib>

std::vector<uint8_t> LuDx9ShaderCode::Serialize() const
{
    LuDx9ByteWriter w;
    w.U32(LU_DX9_CONTAINER_MAGIC);
    w.U32(versionToken);
    // The total is known only once everything is written, so its position is kept and the
    // placeholder overwritten at the end.
    const size_t sizeAt = w.Size();
    w.U32(0); // total size, patched below
    w.U32(stage);
    w.Str(target);
    w.Str(glsl);
    w.U32(static_cast<uint32_t>(inputs.size()));
    for (const auto &i : inputs) {
        w.U32(static_cast<uint32_t>(i.usage));
        w.U32(static_cast<uint32_t>(i.usageIndex));
        w.Str(i.glslName);
    }
    w.Str(blockName);
    w.U32(blockSize);
    w.U32(static_cast<uint32_t>(copies.size()));
    for (const auto &c : copies) {
        // One byte each for set, comp and kind: set 2, comp 3, kind 1 gives 0x00010302.
        // Deserialize takes them apart with the same shifts.
        w.U32(c.set | (c.comp << 8) | (c.kind << 16));
        w.U32(c.reg);
        w.U32(c.offset);
    }
    w.U32(static_cast<uint32_t>(ranges.size()));
    for (const auto &r : ranges) {
        w.U32(r.set);
        w.U32(r.reg);
        w.U32(r.count);
        w.U32(r.firstElement);
        w.Str(r.glslName);
    }
    w.U32(static_cast<uint32_t>(defines.size()));
    for (const auto &d : defines) {
        w.U32(d.set);
        w.U32(d.reg);
        for (int k = 0; k < 4; ++k) {
            uint32_t bits;
            // Copies the bit pattern instead of converting the number: 1.0f is written as
            // 0x3F800000, not as 1.
            memcpy(&bits, &d.f[k], 4);
            w.U32(bits);
        }
        for (int k = 0; k < 4; ++k)
            w.U32(static_cast<uint32_t>(d.i[k]));
    }
    w.U32(static_cast<uint32_t>(samplers.size()));
    for (const auto &s : samplers) {
        w.U32(s.reg);
        w.U32(s.count);
        w.U32(static_cast<uint32_t>(s.dimension));
        w.Str(s.glslName);
    }
    w.Bytes(constantTable);
    w.Patch32(sizeAt, static_cast<uint32_t>(w.Size()));
    return w.Take();
}

// The first failed read or value out of range returns null, and the unique_ptr frees what was
// filled so far, so a caller gets a complete object or none. A recorded total below size is
// accepted, so bytes may follow the container.
std::unique_ptr<LuDx9ShaderCode> LuDx9ShaderCode::Deserialize(const uint8_t *data, size_t size)
{
    LuDx9ByteReader r(data, size);
    std::unique_ptr<LuDx9ShaderCode> c(new LuDx9ShaderCode());
    uint32_t magic, total, stage, n;
    if (!r.U32(magic) || magic != LU_DX9_CONTAINER_MAGIC || !r.U32(c->versionToken) ||
        !r.U32(total) || total > size || !r.U32(stage) || stage > LU_DX9_STAGE_TEXTURE ||
        !r.Str(c->target) || !r.Str(c->glsl))
        return nullptr;
    c->stage = static_cast<LuDx9ShaderStageType>(stage);
    // Counts are tested before each resize, so a corrupt count cannot demand a huge allocation
    // before its items are read.
    const uint32_t kMaxItems = 1u << 20;
    if (!r.U32(n) || n > 64)
        return nullptr;
    c->inputs.resize(n);
    for (auto &i : c->inputs) {
        uint32_t u, x;
        if (!r.U32(u) || !r.U32(x) || !r.Str(i.glslName) || u > LU_DX9_USAGE_SAMPLE || x > 15)
            return nullptr;
        i.usage = static_cast<int>(u);
        i.usageIndex = static_cast<int>(x);
    }
    if (!r.Str(c->blockName) || !r.U32(c->blockSize) || c->blockSize > 65536 || !r.U32(n) ||
        n > kMaxItems)
        return nullptr;
    c->copies.resize(n);
    for (auto &cp : c->copies) {
        uint32_t packed, reg, off;
        if (!r.U32(packed) || !r.U32(reg) || !r.U32(off))
            return nullptr;
        cp.set = static_cast<uint8_t>(packed & 0xFF);
        cp.comp = static_cast<uint8_t>((packed >> 8) & 0xFF);
        cp.kind = static_cast<uint8_t>((packed >> 16) & 0xFF);
        // The sum is made in 64 bits because an offset of 0xFFFFFFFF plus 4 would wrap to 3 and
        // pass. With a block size of 0 no copy can pass.
        if (cp.set > LU_DX9_RS_FLOAT4 || cp.comp > 3 || cp.kind > LuDx9UniformCopy::LU_COPY_UINT ||
            reg > 65535 || static_cast<uint64_t>(off) + 4 > c->blockSize)
            return nullptr;
        cp.reg = static_cast<uint16_t>(reg);
        cp.offset = off;
    }
    if (!r.U32(n) || n > kMaxItems)
        return nullptr;
    c->ranges.resize(n);
    for (auto &rg : c->ranges) {
        uint32_t set, reg, count, first;
        // These tests come before the casts below, which would otherwise cut 65536 to 0. The set
        // must stay in range because the program's upload indexes a three-entry table with it.
        if (!r.U32(set) || !r.U32(reg) || !r.U32(count) || !r.U32(first) || !r.Str(rg.glslName) ||
            set > LU_DX9_RS_FLOAT4 || reg > 65535 || count > 65535 || first > 65535)
            return nullptr;
        rg.set = static_cast<uint8_t>(set);
        rg.reg = static_cast<uint16_t>(reg);
        rg.count = static_cast<uint16_t>(count);
        rg.firstElement = static_cast<uint16_t>(first);
    }
    if (!r.U32(n) || n > kMaxItems)
        return nullptr;
    c->defines.resize(n);
    for (auto &d : c->defines) {
        uint32_t set, reg, bits;
        if (!r.U32(set) || !r.U32(reg) || set > LU_DX9_RS_FLOAT4 || reg > 65535)
            return nullptr;
        d.set = static_cast<uint8_t>(set);
        d.reg = static_cast<uint16_t>(reg);
        for (int k = 0; k < 4; ++k) {
            if (!r.U32(bits))
                return nullptr;
            memcpy(&d.f[k], &bits, 4);
        }
        for (int k = 0; k < 4; ++k) {
            if (!r.U32(bits))
                return nullptr;
            d.i[k] = static_cast<int>(bits);
        }
    }
    if (!r.U32(n) || n > 64)
        return nullptr;
    c->samplers.resize(n);
    for (auto &s : c->samplers) {
        uint32_t dim;
        // Sampler registers s0..s15: the texture units they name must exist.
        if (!r.U32(s.reg) || !r.U32(s.count) || !r.U32(dim) || !r.Str(s.glslName) || s.count < 1 ||
            static_cast<uint64_t>(s.reg) + s.count > LU_DX9_SAMPLER_REGISTERS)
            return nullptr;
        s.dimension = static_cast<int>(dim);
    }
    if (!r.Bytes(c->constantTable))
        return nullptr;
    return c;
}

// Case does not matter, and either output may be null. An unknown name returns false and leaves
// the outputs alone; a known name with an index above 15 returns false after writing them, as
// "TEXCOORD16" does with 16.
bool LuDx9ParseSemantic(const std::string &semantic, int *usage, int *index)
{
    static const struct
    {
        const char *name;
        int usage;
    } names[] = {{"POSITIONT", LU_DX9_USAGE_POSITIONT},
                 {"POSITION", LU_DX9_USAGE_POSITION},
                 {"BLENDWEIGHT", LU_DX9_USAGE_BLENDWEIGHT},
                 {"BLENDINDICES", LU_DX9_USAGE_BLENDINDICES},
                 {"NORMAL", LU_DX9_USAGE_NORMAL},
                 {"PSIZE", LU_DX9_USAGE_PSIZE},
                 {"TEXCOORD", LU_DX9_USAGE_TEXCOORD},
                 {"TANGENT", LU_DX9_USAGE_TANGENT},
                 {"BINORMAL", LU_DX9_USAGE_BINORMAL},
                 {"TESSFACTOR", LU_DX9_USAGE_TESSFACTOR},
                 {"COLOR", LU_DX9_USAGE_COLOR},
                 {"FOG", LU_DX9_USAGE_FOG},
                 {"DEPTH", LU_DX9_USAGE_DEPTH},
                 {"SAMPLE", LU_DX9_USAGE_SAMPLE}};
    std::string s;
    for (char ch : semantic)
        s += static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    // "SV_Position" becomes "POSITION" and "SV_Target1" becomes "COLOR1"; without the prefix,
    // "TARGET" is not renamed and matches no entry.
    if (s.compare(0, 3, "SV_") == 0) {
        s = s.substr(3);
        if (s == "TARGET")
            s = "COLOR";
        else if (s.compare(0, 6, "TARGET") == 0)
            s = "COLOR" + s.substr(6);
    }
    // Walks back over the trailing digits: "TEXCOORD3" splits into "TEXCOORD" and 3, while "COLOR"
    // has none and gets index 0.
    size_t digits = s.size();
    while (digits > 0 && isdigit(static_cast<unsigned char>(s[digits - 1])))
        --digits;
    const std::string base = s.substr(0, digits);
    const int idx = digits < s.size() ? atoi(s.c_str() + digits) : 0;
    // The whole base must match, so "POSITION" and "POSITIONT" cannot be confused, whatever their
    // order in the table.
    for (const auto &n : names) {
        if (base == n.name) {
            if (usage)
                *usage = n.usage;
            if (index)
                *index = idx;
            return idx < 16;
        }
    }
    return false;
}
