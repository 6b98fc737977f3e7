// The floating-dialog variant of the kit's plug-in object (the renderable texture, render
// target and note editors): each editor is a modeless dialog whose placement is kept per node,
// and the editors open at the last save come back when the workspace is loaded
// (LuFloatingEditorSettings). After its modules, the plug-in handles:
//   node removed (3)       the entries of nodes gone from the workspace are purged (undoably
//                          inside an undo operation);
//   node renamed (5)       the entries of the node and its descendants follow the rename;
//   workspace loaded (33)  the editors listed at the last save reopen;
//   save state (40)        the open editors are listed, each with its placement.
// It makes no own-sender test. Opening an editor brings its dialog forward with the focus.
#pragma once

#include "LuEditorPlugIn.h"

class LuFloatingEditorPlugIn : public LuEditorPlugIn
{
public:
    LuFloatingEditorPlugIn(const LuPlugInID &id, std::initializer_list<const LuWChar *> nodeTypes,
                           const LuWChar *name, const LuWChar *section);
    ~LuFloatingEditorPlugIn() override;

    const LuWChar *GetSection() const { return section; }

protected:
    void HandleOwnMessage(int message, intptr_t param1, intptr_t param2) override;

private:
    const LuWChar *section;
};
