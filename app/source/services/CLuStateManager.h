// The host's state manager: six tables (render, texture-stage and sampler states for Direct3D
// and for OpenGL) read from the state description files in the data folder at start-up. The
// OpenGL tables answer only for the API text "OpenGL" exactly; every other text selects the
// Direct3D tables.
#pragma once

#include "ILuStateManager.h"
#include "LuStateInfo.h"

#include <deque>
#include <string>

class CLuStateManager : public ILuStateManager
{
public:
    // Which table of an API.
    enum Kind { SAMPLER = 0, TEXTURE = 1, RENDER = 2 };

    CLuStateManager();
    ~CLuStateManager() override;

    // Loads the six files from the folder (null: the data folder beside the program), in the
    // order render, texture, sampler of "D3D", then of "OpenGL".
    void LoadStateTables(const LuWChar *dataDirectory = nullptr);
    // Empties all six tables.
    void FreeStateTables();
    // True when no table holds a record (no description file was found or read).
    bool AreTablesEmpty() const;

    // Reads a description file and appends its entries to the table. False when reading stopped
    // early (a missing, empty or truncated file, a malformed entry); what was read stays, and the
    // reason goes to standard error as a line "ERROR ( line ):  ...".
    bool ParseStateFile(const LuWChar *api, Kind kind, const LuWChar *filePath);
    // Writes the table in the description-file format; false when the file cannot be written.
    bool WriteStateFile(const LuWChar *api, Kind kind, const LuWChar *filePath);
    // The display text of a value (see the interface's ValueText operations).
    const LuWChar *FormatStateValue(const LuWChar *api, Kind kind, uint32_t id, uint32_t value);

    // The message of the last ParseStateFile that stopped early; empty after a complete read.
    const std::u16string &GetLastParseError() const { return lastParseError; }

#define LU_STATE_MANAGER_GROUP(X)                                                                  \
    int GetNum##X##States(const LuWChar *api) override;                                            \
    int Add##X##State(const LuWChar *api, const LuWChar *name, uint32_t id, int type) override;    \
    uint32_t Get##X##StateID(const LuWChar *api, int index) override;                              \
    LuStateInfo *Get##X##StateInfo(const LuWChar *api, int index) override;                        \
    LuStateInfo *Find##X##State(const LuWChar *api, uint32_t id) override;                         \
    LuStateValueType Get##X##StateType(const LuWChar *api, uint32_t id) override;                  \
    const LuWChar *Get##X##StateValueText(const LuWChar *api, uint32_t id, uint32_t value)         \
        override;                                                                                  \
    int GetNum##X##StateValues(const LuWChar *api, uint32_t id) override;                          \
    LuStateValueInfo *Get##X##StateValueInfo(const LuWChar *api, uint32_t id, int index) override; \
    uint32_t Get##X##StateValue(const LuWChar *api, uint32_t id, int index) override;              \
    void Save##X##States(const LuWChar *api, const LuWChar *filePath) override;                    \
    void Load##X##States(const LuWChar *api, const LuWChar *filePath) override;

    LU_STATE_MANAGER_GROUP(Sampler)
    LU_STATE_MANAGER_GROUP(Texture)
    LU_STATE_MANAGER_GROUP(Render)
#undef LU_STATE_MANAGER_GROUP

private:
    // A deque keeps every record at its address while records are appended.
    typedef std::deque<LuStateInfo> Table;

    Table &GetTable(const LuWChar *api, Kind kind);
    int AddState(const LuWChar *api, Kind kind, const LuWChar *name, uint32_t id, int type);
    LuStateInfo *GetInfo(const LuWChar *api, Kind kind, int index);
    LuStateInfo *Find(const LuWChar *api, Kind kind, uint32_t id);
    // The index-th named value of an ENUM, BOOL, FLAG or ENUM_WITH_FLAG state; null otherwise.
    LuStateValueInfo *GetValueInfo(const LuWChar *api, Kind kind, uint32_t id, int index);

    Table tables[2][3]; // [0 Direct3D, 1 OpenGL][kind]
    std::u16string textBuffer;
    std::u16string lastParseError;
};

// Inserts a named value in ascending unsigned order; a value already present keeps its first
// name and the call returns false.
bool LuInsertStateValue(LuStateInfo &info, const LuWChar *name, uint32_t value);
