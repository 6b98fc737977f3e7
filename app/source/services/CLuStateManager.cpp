/*
 * Keeps lists of render, texture and sampler states for two APIs, turns raw 32-bit state values
 * into readable text, and reads and writes the lists as text files. LoadStateTables passes each
 * shipped file to ParseStateFile, which appends entries to the table GetTable picks; AddState
 * appends single entries. The per-kind methods come from one macro and forward to shared helpers,
 * which look entries up by id or by position. Pointers handed out lead into the tables or into the
 * shared textBuffer, so clearing the tables or formatting another value can invalidate them.
 */
#include "CLuStateManager.h"

#include "LuFormat.h"
#include "LuParser.h"
#include "LuPath.h"
#include "LuStr.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The position of a word is its LuStateValueType: ParseStateFile casts the index to the type and
// WriteStateFile indexes with the type, so the order here must follow the enum.
const LuWChar *const kTypeWords[8] = {u"ENUM",  u"BOOL",  u"MASK", u"INT",
                                      u"FLOAT", u"COLOR", u"FLAG", u"ENUM_WITH_FLAG"};

// Exact, case-sensitive match; GetTable sends every other name, null included, to the D3D tables.
bool IsOpenGL(const LuWChar *api)
{
    return api && std::u16string(api) == u"OpenGL";
}

void CopyName(LuWChar (&dest)[LU_STATE_NAME_SIZE], const LuWChar *src)
{
    LuStrWtoW(dest, src ? src : u"", LU_STATE_NAME_SIZE - 1);
}

// A whole unsigned 32-bit decimal number; false for anything else (signs, points, overflow).
bool ParseUnsigned(const LuWChar *token, uint32_t &out)
{
    if (!token || !*token)
        return false;
    uint64_t value = 0;
    for (const LuWChar *c = token; *c; ++c) {
        if (*c < u'0' || *c > u'9')
            return false;
        value = value * 10 + static_cast<uint64_t>(*c - u'0');
        // Checked after each digit, so the 64-bit sum cannot wrap: 4294967295 passes, 4294967296
        // is refused at its last digit, and out is left untouched.
        if (value > 0xFFFFFFFFull)
            return false;
    }
    out = static_cast<uint32_t>(value);
    return true;
}

int TypeFromWord(const LuWChar *word)
{
    for (int i = 0; i < 8; ++i) {
        if (std::u16string(word) == kTypeWords[i])
            return i;
    }
    return -1;
}

std::string ToUtf8(const std::u16string &text)
{
    return LuPathToNative(text);
}

// Joins a name to the text built so far with " | ".
void AppendName(std::u16string &text, const LuWChar *name)
{
    if (!text.empty())
        text += u" | ";
    text += name;
}

} // namespace

// Keeps values in ascending order without duplicates. Adding 2 to 1 and 4 gives 1, 2, 4; adding 4
// again returns false and the first name stays. Positions used by GetValueInfo shift for entries
// after the new one.
bool LuInsertStateValue(LuStateInfo &info, const LuWChar *name, uint32_t value)
{
    auto it = info.values.begin();
    while (it != info.values.end() && it->value < value)
        ++it;
    if (it != info.values.end() && it->value == value)
        return false;
    LuStateValueInfo entry;
    CopyName(entry.name, name);
    entry.value = value;
    info.values.insert(it, entry);
    return true;
}

CLuStateManager::CLuStateManager() = default;

CLuStateManager::~CLuStateManager() = default;

CLuStateManager::Table &CLuStateManager::GetTable(const LuWChar *api, Kind kind)
{
    return tables[IsOpenGL(api) ? 1 : 0][kind];
}

void CLuStateManager::LoadStateTables(const LuWChar *dataDirectory)
{
    std::u16string dir = dataDirectory ? std::u16string(dataDirectory)
                                       : LuPathCombine(LuPathGetModuleDirectory(), u"data");
    struct File
    {
        const LuWChar *api;
        Kind kind;
        const LuWChar *name;
    };
    static const File files[] = {
        {u"D3D", RENDER, u"DX9RenderStates.txt"},
        {u"D3D", TEXTURE, u"DX9TextureStates.txt"},
        {u"D3D", SAMPLER, u"DX9SamplerStates.txt"},
        {u"OpenGL", RENDER, u"OpenGL2RenderStates.txt"},
        {u"OpenGL", TEXTURE, u"OpenGL2TextureStates.txt"},
        {u"OpenGL", SAMPLER, u"OpenGL2SamplerStates.txt"},
    };
    // Results are ignored, so one bad file does not keep the others from loading. Entries are
    // appended: loading again without FreeStateTables lists the states twice.
    for (const File &file : files)
        ParseStateFile(file.api, file.kind, LuPathCombine(dir, file.name).c_str());
}

void CLuStateManager::FreeStateTables()
{
    for (auto &api : tables) {
        for (Table &table : api)
            table.clear();
    }
}

bool CLuStateManager::AreTablesEmpty() const
{
    for (const auto &api : tables) {
        for (const Table &table : api) {
            if (!table.empty())
                return false;
        }
    }
    return true;
}

// Reads entries of the form NAME number TYPE, optionally followed by { name number ... }, keeping
// one token of lookahead to tell an opening brace from the next entry. On an error it returns
// false, but entries completed or begun before the error stay in the table.
bool CLuStateManager::ParseStateFile(const LuWChar *api, Kind kind, const LuWChar *filePath)
{
    lastParseError.clear();
    Table &table = GetTable(api, kind);
    // The record holds two token buffers of 2 KiB each: too large for the stack of a caller
    // that may itself be deep.
    std::unique_ptr<LuParser> parser(new LuParser);
    std::memset(parser.get(), 0, sizeof(LuParser));
    LuParserOpenFile(filePath ? filePath : u"", parser.get());
    parser->flags = LU_PARSER_SKIP_ALL_COMMENTS;

    auto fail = [&](const LuWChar *what, bool print = true) {
        LuWChar line[256];
        LuFormat(line, 256, u"ERROR ( %d ):  %s\n", parser->tokenLine, what);
        lastParseError = line;
        if (print)
            std::fputs(ToUtf8(lastParseError).c_str(), stderr);
        LuParserFree(parser.get());
        return false;
    };
    static const LuWChar *const kUnexpectedEnd = u"Unexpected end of file";

    LuWChar *token = LuParserGetNextToken(parser.get());
    // A table file that exists but has no entry is how a table the API does not use is
    // shipped (the OpenGL texture states): the note is kept, but a normal start prints nothing.
    if (!token)
        return fail(kUnexpectedEnd, !filePath || !LuPathFileExists(filePath));
    while (token) {
        std::u16string name = token;
        uint32_t id = 0;
        token = LuParserGetNextToken(parser.get());
        if (!token)
            return fail(kUnexpectedEnd);
        if (!ParseUnsigned(token, id))
            return fail(u"State number expected");
        token = LuParserGetNextToken(parser.get());
        if (!token)
            return fail(kUnexpectedEnd);
        int type = TypeFromWord(token);
        if (type < 0)
            return fail(u"Unknown state type");
        // Appended only after name, number and type were accepted, so an error before this point
        // adds nothing for this entry. info is a reference into the table, which must not grow
        // while the value list is filled.
        table.emplace_back();
        LuStateInfo &info = table.back();
        CopyName(info.name, name.c_str());
        info.id = id;
        info.type = static_cast<LuStateValueType>(type);
        // A BOOL gets its names without a list in the file. Values 0 and 1 are then taken, so a
        // list naming them again changes nothing.
        if (type == LU_STATE_VALUE_BOOL) {
            LuInsertStateValue(info, u"FALSE", 0);
            LuInsertStateValue(info, u"TRUE", 1);
        }
        token = LuParserGetNextToken(parser.get());
        if (token && std::u16string(token) == u"{") {
            for (;;) {
                token = LuParserGetNextToken(parser.get());
                if (!token)
                    return fail(kUnexpectedEnd);
                if (std::u16string(token) == u"}")
                    break;
                std::u16string valueName = token;
                token = LuParserGetNextToken(parser.get());
                if (!token)
                    return fail(kUnexpectedEnd);
                uint32_t value = 0;
                if (!ParseUnsigned(token, value))
                    return fail(u"Value number expected");
                // The result is ignored: a value listed twice is no error and keeps its first
                // name.
                LuInsertStateValue(info, valueName.c_str(), value);
            }
            token = LuParserGetNextToken(parser.get());
        }
    }
    LuParserFree(parser.get());
    return true;
}

// Builds the whole text in memory, in the form ParseStateFile reads, and hands it over in one
// call. An ENUM with id 7 starts with the line NAME 7 ENUM, followed by its values in braces.
bool CLuStateManager::WriteStateFile(const LuWChar *api, Kind kind, const LuWChar *filePath)
{
    if (!filePath)
        return false;
    std::string text;
    for (const LuStateInfo &info : GetTable(api, kind)) {
        char line[256];
        // Numbers are unsigned, so values at or above 2^31 read back as written.
        std::snprintf(line, sizeof line, "%s %u %s\n", ToUtf8(info.name).c_str(), info.id,
                      ToUtf8(kTypeWords[info.type]).c_str());
        text += line;
        // BOOL names are left out since ParseStateFile adds them itself.
        if (info.type != LU_STATE_VALUE_BOOL && !info.values.empty()) {
            text += "{\n";
            for (const LuStateValueInfo &value : info.values) {
                std::snprintf(line, sizeof line, "   %s %u\n", ToUtf8(value.name).c_str(),
                              value.value);
                text += line;
            }
            text += "}\n";
        }
        text += "\n";
    }
    return LuPathWriteFileReplacing(filePath, text.data(), text.size());
}

// Returns null for an unknown id, and for an ENUM value without a name. An ENUM or BOOL result
// points at the name inside the table; the other types use textBuffer, which the next such call
// overwrites, so copy the text before formatting another value.
const LuWChar *CLuStateManager::FormatStateValue(const LuWChar *api, Kind kind, uint32_t id,
                                                 uint32_t value)
{
    LuStateInfo *info = Find(api, kind, id);
    if (!info)
        return nullptr;
    LuWChar number[32];
    switch (info->type) {
    case LU_STATE_VALUE_BOOL:
        // Any nonzero value counts as true: 5 becomes 1 and gives TRUE.
        value = value ? 1 : 0;
        [[fallthrough]];
    case LU_STATE_VALUE_ENUM:
        for (LuStateValueInfo &entry : info->values) {
            if (entry.value == value)
                return entry.name;
        }
        return nullptr;
    case LU_STATE_VALUE_INT:
        LuFormat(number, 32, u"%d", static_cast<int32_t>(value));
        textBuffer = number;
        return textBuffer.c_str();
    case LU_STATE_VALUE_FLOAT: {
        float f;
        // Takes over the bit pattern instead of converting the number: 0x3F800000 gives 1.000000.
        std::memcpy(&f, &value, sizeof f);
        LuFormat(number, 32, u"%f", static_cast<double>(f));
        textBuffer = number;
        return textBuffer.c_str();
    }
    case LU_STATE_VALUE_FLAG:
        textBuffer.clear();
        for (LuStateValueInfo &entry : info->values) {
            // One shared bit is enough to name an entry. With entries 1 and 2, the value 3 lists
            // both; an entry of 0 is never listed, and bits no entry covers are dropped.
            if (entry.value & value)
                AppendName(textBuffer, entry.name);
        }
        if (textBuffer.empty())
            textBuffer = u"0";
        return textBuffer.c_str();
    case LU_STATE_VALUE_ENUM_WITH_FLAG: {
        // Entries from the threshold up are flags; below it they enumerate the low bits.
        uint32_t threshold = value;
        const LuStateValueInfo *start = nullptr;
        for (LuStateValueInfo &entry : info->values) {
            if (std::u16string(entry.name) == u"LU_FLAG_START_POS") {
                start = &entry;
                // The marker entry stores the threshold negated: 4294967280 (0xFFFFFFF0) yields
                // 16. The threshold must be a power of two, since threshold - 1 serves as the mask
                // for the low bits.
                threshold = 0u - entry.value;
                break;
            }
        }
        textBuffer.clear();
        for (LuStateValueInfo &entry : info->values) {
            if (&entry == start)
                continue;
            // With threshold 16 and value 0x12, the low part is 0x12 & 15 = 2, so entry 2 is
            // named, and so is entry 16 because its bit is set. A low entry must equal the whole
            // low part, so entry 3 is not named although it shares a bit.
            bool named = entry.value >= threshold ? (entry.value & value) != 0
                                                  : entry.value == (value & (threshold - 1u));
            if (named)
                AppendName(textBuffer, entry.name);
        }
        if (textBuffer.empty())
            textBuffer = u"0";
        return textBuffer.c_str();
    }
    default:
        // MASK and COLOR end up here, in hexadecimal without padding: 255 gives 0xff.
        LuFormat(number, 32, u"0x%x", value);
        textBuffer = number;
        return textBuffer.c_str();
    }
}

// Appends without looking for an existing id; Find returns the first match, so a later entry with
// the same id is reachable only by index. The result is the new index, or -1 for a null name or a
// type outside 0 to 7, the range of kTypeWords.
int CLuStateManager::AddState(const LuWChar *api, Kind kind, const LuWChar *name, uint32_t id,
                              int type)
{
    if (!name || type < 0 || type > 7)
        return -1;
    Table &table = GetTable(api, kind);
    table.emplace_back();
    LuStateInfo &info = table.back();
    CopyName(info.name, name);
    info.id = id;
    info.type = static_cast<LuStateValueType>(type);
    if (type == LU_STATE_VALUE_BOOL) {
        LuInsertStateValue(info, u"FALSE", 0);
        LuInsertStateValue(info, u"TRUE", 1);
    }
    return static_cast<int>(table.size()) - 1;
}

LuStateInfo *CLuStateManager::GetInfo(const LuWChar *api, Kind kind, int index)
{
    Table &table = GetTable(api, kind);
    if (index < 0 || static_cast<size_t>(index) >= table.size())
        return nullptr;
    return &table[static_cast<size_t>(index)];
}

LuStateInfo *CLuStateManager::Find(const LuWChar *api, Kind kind, uint32_t id)
{
    for (LuStateInfo &info : GetTable(api, kind)) {
        if (info.id == id)
            return &info;
    }
    return nullptr;
}

// Only types with named values answer here; INT, FLOAT, MASK and COLOR give null even when their
// entry carries a list. index runs in ascending order of value, the order LuInsertStateValue
// keeps, not the order of the file.
LuStateValueInfo *CLuStateManager::GetValueInfo(const LuWChar *api, Kind kind, uint32_t id,
                                                int index)
{
    LuStateInfo *info = Find(api, kind, id);
    if (!info)
        return nullptr;
    switch (info->type) {
    case LU_STATE_VALUE_ENUM:
    case LU_STATE_VALUE_BOOL:
    case LU_STATE_VALUE_FLAG:
    case LU_STATE_VALUE_ENUM_WITH_FLAG:
        break;
    default:
        return nullptr;
    }
    if (index < 0 || static_cast<size_t>(index) >= info->values.size())
        return nullptr;
    return &info->values[static_cast<size_t>(index)];
}

// Defines one set of methods per state kind; X is pasted into the names, so Sampler gives
// GetNumSamplerStates, and KIND picks the table. Getters that return plain values answer a miss
// with a fixed one: 0xFFFFFFFF for an id, ENUM for a type, 0 for a value; the pointer getters
// return null instead. Save and Load drop the result, leaving the reason for a failed Load in
// lastParseError. Each line but the last must end in a backslash, and a // comment inside would
// swallow the lines after it.
#define LU_STATE_MANAGER_GROUP(X, KIND)                                                            \
    int CLuStateManager::GetNum##X##States(const LuWChar *api)                                     \
    {                                                                                              \
        return static_cast<int>(GetTable(api, KIND).size());                                       \
    }                                                                                              \
    int CLuStateManager::Add##X##State(const LuWChar *api, const LuWChar *name, uint32_t id,       \
                                       int type)                                                   \
    {                                                                                              \
        return AddState(api, KIND, name, id, type);                                                \
    }                                                                                              \
    uint32_t CLuStateManager::Get##X##StateID(const LuWChar *api, int index)                       \
    {                                                                                              \
        LuStateInfo *info = GetInfo(api, KIND, index);                                             \
        return info ? info->id : 0xFFFFFFFFu;                                                      \
    }                                                                                              \
    LuStateInfo *CLuStateManager::Get##X##StateInfo(const LuWChar *api, int index)                 \
    {                                                                                              \
        return GetInfo(api, KIND, index);                                                          \
    }                                                                                              \
    LuStateInfo *CLuStateManager::Find##X##State(const LuWChar *api, uint32_t id)                  \
    {                                                                                              \
        return Find(api, KIND, id);                                                                \
    }                                                                                              \
    LuStateValueType CLuStateManager::Get##X##StateType(const LuWChar *api, uint32_t id)           \
    {                                                                                              \
        LuStateInfo *info = Find(api, KIND, id);                                                   \
        return info ? info->type : LU_STATE_VALUE_ENUM;                                            \
    }                                                                                              \
    const LuWChar *CLuStateManager::Get##X##StateValueText(const LuWChar *api, uint32_t id,        \
                                                           uint32_t value)                         \
    {                                                                                              \
        return FormatStateValue(api, KIND, id, value);                                             \
    }                                                                                              \
    int CLuStateManager::GetNum##X##StateValues(const LuWChar *api, uint32_t id)                   \
    {                                                                                              \
        LuStateInfo *info = Find(api, KIND, id);                                                   \
        return info ? static_cast<int>(info->values.size()) : 0;                                   \
    }                                                                                              \
    LuStateValueInfo *CLuStateManager::Get##X##StateValueInfo(const LuWChar *api, uint32_t id,     \
                                                              int index)                           \
    {                                                                                              \
        return GetValueInfo(api, KIND, id, index);                                                 \
    }                                                                                              \
    uint32_t CLuStateManager::Get##X##StateValue(const LuWChar *api, uint32_t id, int index)       \
    {                                                                                              \
        LuStateValueInfo *entry = GetValueInfo(api, KIND, id, index);                              \
        return entry ? entry->value : 0;                                                           \
    }                                                                                              \
    void CLuStateManager::Save##X##States(const LuWChar *api, const LuWChar *filePath)             \
    {                                                                                              \
        WriteStateFile(api, KIND, filePath);                                                       \
    }                                                                                              \
    void CLuStateManager::Load##X##States(const LuWChar *api, const LuWChar *filePath)             \
    {                                                                                              \
        ParseStateFile(api, KIND, filePath);                                                       \
    }

// A new Kind needs its own expansion here, besides its table.
LU_STATE_MANAGER_GROUP(Sampler, SAMPLER)
LU_STATE_MANAGER_GROUP(Texture, TEXTURE)
LU_STATE_MANAGER_GROUP(Render, RENDER)
#undef LU_STATE_MANAGER_GROUP
