// Editor modules: one open editor instance of a plug-in (LuModule), bound to the node at the top
// of what it edits, and the plug-in's list of its open modules (LuModuleManager), which finds
// the module responsible for a node and passes every message on to each module.
#pragma once

#include "ILuPlugIn.h"
#include "LuCoreAPI.h"
#include "LuLinkedList.h"

#include <cstdint>

class LuNode;

class LU_CORE_API LuModule
{
public:
    LuModule();
    virtual ~LuModule();

    // Closes the module's editor window and forgets it.
    virtual void CloseWindow() = 0;
    // Receives every message that the plug-in receives.
    virtual int MessageHandler(int message, intptr_t param1, intptr_t param2,
                               const LuPlugInID *sender) = 0;

    // The node at the top of what the module edits; not owned.
    void SetTopNode(LuNode *node) { topNode = node; }
    LuNode *GetTopNode() { return topNode; }
    const LuNode *GetTopNode() const { return topNode; }

protected:
    LuNode *topNode;
};

// Holds the modules in registration order without owning them.
class LU_CORE_API LuModuleManager
{
public:
    typedef LuLinkedList<LuModule *>::iterator iterator;
    typedef LuLinkedList<LuModule *>::const_iterator const_iterator;

    LuModuleManager();
    // Releases the list; the modules stay alive.
    virtual ~LuModuleManager();

    // Called from the plug-in's Initialize and Uninitialize; nothing to do in the base.
    virtual void Init();
    virtual void Uninitialize();
    // The first module in registration order whose top node is the node or one of its
    // ancestors; null for a null node or when none covers it.
    virtual LuModule *GetModule(LuNode *node);
    // Appends; a module registered twice is listed twice.
    virtual void RegisterModule(LuModule *module);
    // Removes every entry of the module; does not delete it.
    virtual void UnregisterModule(LuModule *module);
    // Passes the message to each module registered when it is sent, in order, and returns the
    // last called module's answer (1 when there is none). A module may unregister (and then
    // delete) itself or another module while it handles the message; a module no longer
    // registered when its turn comes is skipped.
    virtual int MessageHandler(int message, intptr_t param1, intptr_t param2,
                               const LuPlugInID *sender);

    int GetNumModules() const { return modules.GetCount(); }
    iterator BeginModule() { return modules.Begin(); }
    iterator EndModule() { return modules.End(); }
    const_iterator BeginModule() const { return modules.Begin(); }
    const_iterator EndModule() const { return modules.End(); }
    // Removes the entry at the iterator; returns the position after it.
    iterator EraseModuleItr(iterator position) { return modules.Erase(position); }

protected:
    LuLinkedList<LuModule *> modules;
};
