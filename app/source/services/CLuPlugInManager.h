// The host's plug-in manager: finds the plug-in libraries beside the program at start-up, binds
// their five entry points, keeps the plug-ins it accepts in a master list and one list per type
// (five built-in plug-ins at fixed places), delivers messages, finds the plug-in that handles a
// node, and frees everything at exit in a fixed order.
#pragma once

#include "ILuPlugIn.h"

#include <functional>
#include <string>
#include <vector>

class LuNode;

// One loaded plug-in library.
class CLuPlugInDLLData
{
public:
    CLuPlugInDLLData() = default;
    // Uninitialises and unloads a library that is still loaded.
    virtual ~CLuPlugInDLLData();

    // Loads the library and binds the five entry points, then initialises it. A library that
    // lacks an entry point is unloaded without any of its functions being called; one whose
    // initialisation fails stays loaded until the record is deleted.
    bool Load(const std::u16string &path);
    // Uninitialises and unloads the library (nothing when it is not loaded).
    void Unload();

    LuInitPlugInDLLProc initPlugInDLL = nullptr;
    LuGetNumPlugInsProc getNumPlugIns = nullptr;
    LuGetPlugInProc getPlugIn = nullptr;
    LuFreePlugInProc freePlugIn = nullptr;
    LuUninitializePlugInDLLProc uninitializePlugInDLL = nullptr;
    void *module = nullptr;
    std::u16string fileName; // the last path component, "LuWorkspace.so"
    std::string loadError;   // why Load failed, for the report

private:
    CLuPlugInDLLData(const CLuPlugInDLLData &) = delete;
    CLuPlugInDLLData &operator=(const CLuPlugInDLLData &) = delete;
    void Clear();
};

// One registered plug-in object with a copy of its descriptor taken at registration.
class CLuPlugInData
{
public:
    CLuPlugInData(CLuPlugInDLLData *library, ILuPlugIn *plugIn);
    // Gives the object back to its library unless the plug-in pointer was cleared first.
    virtual ~CLuPlugInData();

    // True when one of the listed node types is a kind of the node; a renderable texture only
    // for a plug-in that lists "LuRenderableTexture" itself.
    bool HandlesNode(LuNode *node) const;
    // The library's file name without its extension ("LuWorkspace").
    std::u16string GetLibraryBaseName() const;

    CLuPlugInDLLData *library;
    ILuPlugIn *plugIn;
    LuPlugInInfo info;

private:
    CLuPlugInData(const CLuPlugInData &) = delete;
    CLuPlugInData &operator=(const CLuPlugInData &) = delete;
};

typedef std::vector<CLuPlugInData *> CLuPlugInList;

class CLuPlugInManager
{
public:
    CLuPlugInManager();
    // Only empties the lists: UnloadPlugIns frees.
    virtual ~CLuPlugInManager();

    // Loads every "*.so" of the folder, in sorted order, registers their plug-ins and orders
    // the built-in ones. False when the folder cannot be read.
    bool LoadPlugIns(const std::u16string &folder);
    void RegisterPlugIns(CLuPlugInDLLData *library);
    void OrderKnownPlugIns();
    void Broadcast(int message, intptr_t param1, intptr_t param2, const LuPlugInID *sender);
    void BroadcastToType(int plugInType, int message, intptr_t param1, intptr_t param2,
                         const LuPlugInID *sender);
    CLuPlugInData *FindPlugInForNode(int plugInType, LuNode *node);
    // The workspace-editor plug-ins of the library with that name; the name is compared without
    // letter case and with or without its extension ("LuWorkspace", "LuWorkspace.so").
    CLuPlugInList GetWorkspaceEditorPlugIns(const std::u16string &fileName);
    CLuPlugInDLLData *FindDLLData(const std::u16string &fileName);
    // Frees every plug-in (type lists in the order 0, 7, 1, 2, 5, 6, 3, 4, 8), then uninitialises
    // and unloads the libraries in load order.
    void UnloadPlugIns();
    void FreePlugIns();

    const CLuPlugInList &GetMasterList() const { return master; }
    // The list of one type; an empty list for a value outside 0 to 8.
    const CLuPlugInList &GetTypeList(int plugInType) const;
    const std::vector<CLuPlugInDLLData *> &GetLibraries() const { return libraries; }

    // Where refusals are reported ("plug-in ... refused: ..."): the program's output window.
    // Without a sink the host's output window is used when there is a host.
    void SetReportSink(std::function<void(const std::u16string &)> sink)
    {
        report = std::move(sink);
    }

private:
    CLuPlugInList *TypeList(int plugInType);
    void Report(const std::u16string &text);

    std::vector<CLuPlugInDLLData *> libraries;
    CLuPlugInList master;
    CLuPlugInList typeLists[9];
    CLuPlugInList empty;
    std::function<void(const std::u16string &)> report;
};
