// The editor plug-in object of the kit (plug-in type 1): the library's descriptor and its
// module host (LuEditorModuleHost), answering the host's calls.
//
// An editor library derives its plug-in from this class (or from a variant's class built on
// it, such as LuDockPaneEditorPlugIn), passes its descriptor to the constructor and makes its
// module in CreateModule; LU_DEFINE_PLUGIN_LIBRARY(CLuMyEditorPlugIn) in one source file gives
// the library its five entry points.
#pragma once

#include "ILuPlugIn.h"
#include "LuEditorModuleHost.h"

#include <initializer_list>

// Fills a descriptor: the plug-in type, the id, version 1.6, empty API, the node class names in
// the given order (at most 256; the host matches them with LuNode::IsKindOf) and the display
// name (at most 127 characters).
void LuEditorSetDescriptor(LuPlugInInfo *info, int plugInType, const LuPlugInID &id,
                           std::initializer_list<const LuWChar *> nodeTypes, const LuWChar *name);

class LuEditorPlugIn : public ILuEditorPlugIn
{
public:
    // dropOwnMessages: see LuEditorModuleHost.
    LuEditorPlugIn(const LuPlugInID &id, std::initializer_list<const LuWChar *> nodeTypes,
                   const LuWChar *name, bool dropOwnMessages);
    ~LuEditorPlugIn() override;

    // Initialises the module list; true.
    bool Initialize() override;
    // Closes every editor, then uninitialises the module list.
    void Uninitialize() override;
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    // The modules first (after the own-sender test, when the plug-in makes it), then
    // HandleOwnMessage. Returns 0.
    int MessageHandler(int message, intptr_t param1, intptr_t param2,
                       const LuPlugInID *sender) override;
    // The editor of the node's module, or a new module's (LuEditorModuleHost::OpenModule);
    // its window is activated and its handle returned. Null for a null node, a node that
    // CreateModule refuses and a window that did not come up (nothing is left registered).
    QWidget *OpenEditor(QWidget *parent, LuNode *node) override;

    LuEditorModuleHost &Modules() { return host; }
    const LuPlugInID &GetPlugInID() const { return info.plugInID; }

protected:
    // A new module for a node that no module covers; null refuses the node.
    virtual LuEditorModule *CreateModule(LuNode *node) = 0;
    // The plug-in's own message codes, after the modules had the message. Nothing here.
    virtual void HandleOwnMessage(int message, intptr_t param1, intptr_t param2);

    // The descriptor: the first data member, as the host expects of plug-in objects.
    LuPlugInInfo info;
    LuEditorModuleHost host;
};
