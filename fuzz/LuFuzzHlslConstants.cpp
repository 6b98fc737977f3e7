// Feeds arbitrary text to the HLSL declaration scanner and builds the constant table of what it
// found, for every register set size from tiny to the full file, then reads the table back: every
// constant's description, its lookup by name, the defaults written to a register sink and a
// round trip through the serialized form. Only the project's code runs (no compiler library).
#include "LuDx9ConstantTable.h"
#include "LuDx9HlslDeclarations.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Takes every write and checks it stays inside the register files.
class BoundedSink : public ILuDx9ConstantSink
{
public:
    bool SetFloatRegisters(unsigned start, const float *data, unsigned count) override
    {
        return Check(start, count, LU_DX9_FLOAT_REGISTERS, data);
    }
    bool SetIntRegisters(unsigned start, const int *data, unsigned count) override
    {
        return Check(start, count, LU_DX9_INT_REGISTERS, data);
    }
    bool SetBoolRegisters(unsigned start, const int *data, unsigned count) override
    {
        return Check(start, count, LU_DX9_BOOL_REGISTERS, data);
    }

private:
    template <typename T> bool Check(unsigned start, unsigned count, unsigned size, const T *data)
    {
        if (!data || count == 0 || static_cast<uint64_t>(start) + count > size)
            __builtin_trap();
        return true;
    }
};

void ReadBack(const LuDx9ConstantTable &table)
{
    LuDx9ConstantTableDesc desc;
    table.GetDesc(&desc);
    BoundedSink sink;
    table.SetDefaults(&sink);
    for (unsigned i = 0; i < desc.Constants; ++i) {
        LuDx9ConstantHandle h = table.GetConstant(nullptr, i);
        LuDx9ConstantDesc d;
        unsigned count = 1;
        if (!table.GetConstantDesc(h, &d, &count) || !d.Name)
            __builtin_trap();
        if (table.GetConstantByName(nullptr, d.Name) == nullptr)
            __builtin_trap();
        const float values[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        table.SetMatrix(&sink, h, values);
        table.SetVector(&sink, h, values);
        table.SetFloatArray(&sink, h, values, 16);
        table.GetConstantElement(h, 1);
        table.GetConstant(h, 0);
    }
    const std::vector<uint8_t> bytes = table.Serialize();
    std::unique_ptr<LuDx9ConstantTable> again =
        LuDx9ConstantTable::Deserialize(bytes.data(), bytes.size());
    if (again)
        again->SetDefaults(&sink);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool rowMajor = (data[0] & 1) != 0;
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    const LuDx9HlslScan scan = LuDx9ScanHlsl(text, rowMajor, "main");
    for (unsigned floats : {8u, 32u, 224u, 256u}) {
        LuDx9ConstantTable::Limits limits;
        limits.floatRegisters = floats;
        limits.samplers = floats < 16 ? 4 : 16;
        std::string error;
        std::unique_ptr<LuDx9ConstantTable> table =
            LuDx9ConstantTable::Build(scan.globals, nullptr, 0xFFFF0300u, limits, &error);
        if (table)
            ReadBack(*table);
        else if (error.empty())
            __builtin_trap(); // a refusal always says why
    }
    return 0;
}
