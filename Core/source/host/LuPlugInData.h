// Data that a generator plug-in attaches to a node it generated, so that the generator can run
// again when the node's surroundings change. Hidden, so the variables below it keep their
// names; its text keeps CR LF line ends in memory.
#pragma once

#include "LuGUID.h"
#include "LuTextBlockNode.h"

class ILuGeneratorPlugIn;

class LU_CORE_API LuPlugInData : public LuTextBlockNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuPlugInData)

public:
    // Named LuNode, all-zero plug-in identifier.
    LuPlugInData();
    // Named name, owned by the plug-in plugInID.
    LuPlugInData(const LuWChar *name, const LuGUID &plugInID);
    ~LuPlugInData() override;

    void GetPlugInID(LuGUID &id) const { id = plugInID; }
    void SetPlugInID(const LuGUID &id) { plugInID = id; }
    // Set once the generator has run for this data; a generator that wants to run again after
    // a general update clears it.
    bool GetGeneratedFlag() const { return generated; }
    void SetGeneratedFlag(bool flag) { generated = flag; }
    const LuWChar *GetTextDataBlock() const { return textDataBlock.GetBuffer(); }
    void SetTextDataBlock(const LuWChar *text) { textDataBlock = text; }

    // Runs the owning generator on the parent when a general update (or one sent by this node)
    // finds the generated flag clear, or when the parent itself sends the update; only inside
    // the host's active workspace, never for detached trees, the default workspace or
    // clipboard copies. Inside a walk over the tree the generation waits until the walk has
    // ended, because the generator rebuilds the very children the walk is iterating.
    void Update(LuNodeUpdateType updateType, LuNode *sender) override;
    // A copy with the identifier and the text; its generated flag is clear.
    LuNode *Clone(bool copyDescription) override;

protected:
    // PLUGIN_GUID, required on load, written as lower-case 8-4-4-4-12 text.
    bool LoadOwnAttributes(LuXMLDocHandle doc, const LuWChar *path) override;
    bool SaveOwnAttributes(ILuXMLManager *xml, LuXMLDocHandle doc, const LuWChar *path) override;
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

    LuGUID plugInID;
    bool generated = false;

private:
    // The generator for this data when it may run now, else null.
    ILuGeneratorPlugIn *FindGenerator();
    static void RunDeferredGenerations();
};
