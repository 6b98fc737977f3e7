#pragma once

#include "CLuPlugInManager.h"

#include <memory>
#include <vector>

class CLuApplication;
class ILuPlugIn;

// Hands plug-ins that live in the test program to an application's plug-in manager, as a
// plug-in library named InProcess.so would. The manager keeps the library record, so this object
// must outlive the application (or at least its shutdown, which still messages the plug-ins).
// A library's entry points are plain functions reading one process-wide list: one object
// registers at a time.
class LuInProcessPlugIns
{
public:
    ~LuInProcessPlugIns();

    // Creates the application's plug-in manager with no plug-in folder, then registers plugIns;
    // false when the manager cannot be created.
    bool CreateManagerWith(CLuApplication &app, const std::vector<ILuPlugIn *> &plugIns);
    // Registers plugIns with the manager the application already has.
    void Register(CLuApplication &app, const std::vector<ILuPlugIn *> &plugIns);

private:
    std::unique_ptr<CLuPlugInDLLData> m_library;
};
