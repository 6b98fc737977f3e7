// A shader node: the source text of one vertex or pixel shader of a pass, with the shader
// constants that bind its parameters to workspace variables. LuShader itself is a Direct3D 9
// assembly shader and the base of the high-level shader classes.
#pragma once

#include "LuNode.h"

#include <cstdint>

class LuShaderConstant;

class LU_CORE_API LuShader : public LuNode
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuShader)
public:
    typedef LuLinkedList<LuShaderConstant *> ConstantList;

    // A vertex shader with empty code, API "D3D"; the name stays the base's.
    LuShader();
    ~LuShader() override;

    // Rebuilds the constant list, and takes the effect's API while its own is empty.
    void Update(LuNodeUpdateType updateType, LuNode *sender) override;
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;

    // --- operations appended by the shader classes, in their fixed order ---
    virtual bool IsHighLevel();
    // Delete the first listed constant of that name / register; no match does nothing.
    virtual void DeleteConstant(const LuWChar *constantName);
    virtual void DeleteConstant(int registerIndex);
    virtual void DeleteAllConstants();
    // Takes ownership of constant and appends it, replacing a constant of the same name or,
    // failing that, of the same register (not -1). A replaced constant is deleted only once the
    // new one is in the tree; when the new one is refused the shader is unchanged and the
    // constant stays the caller's.
    virtual bool AddConstant(LuShaderConstant *constant);
    virtual LuShaderConstant *GetConstant(const LuWChar *constantName);
    virtual LuShaderConstant *GetConstant(int registerIndex);
    // Null for an index outside 0 .. GetNumConstants() - 1.
    virtual LuShaderConstant *GetConstantByIndex(int index);
    virtual int GetNumConstants() const;
    virtual ConstantList::const_iterator BeginConstants() const;
    virtual ConstantList::iterator BeginConstants();
    virtual ConstantList::const_iterator EndConstants() const;
    virtual ConstantList::iterator EndConstants();

    // --- plain accessors ---
    const LuString<LuWChar> &GetShaderCode() const { return code; }
    // Replaces the code; null is ignored. Nothing is notified, the modified flag stays.
    void SetCode(const LuWChar *text);
    bool IsPixelShader() const { return pixelShader; }
    bool IsVertexShader() const { return !pixelShader; }
    void SetIsPixelShader(bool flag) { pixelShader = flag; }
    // Vertex shaders feed the vertex stage; the template key and the pass read this.
    bool IsVertexStageNode() const override { return !pixelShader; }
    bool IsModified() const { return modified; }
    void SetModified(bool flag) { modified = flag; }
    intptr_t GetHandle() const { return handle; }
    void SetHandle(intptr_t value) { handle = value; }
    void GetMaxInstructionInfo(int &first, int &second) const;
    void SetMaxInstructionInfo(int first, int second);

    // "effect/pass/shader" when the shader lies in a pass of an effect, else empty. The text
    // comes from the shared allocator; the caller frees it with LuStrFreeW.
    LuWChar *GetFullName();
    // "API(api) /group/effect/pass/shader/ " (or "/../" without a group), empty without a pass
    // or an effect; the caller frees it with LuStrFreeW. Compile messages name shaders so.
    LuWChar *GetFullNameWithAPI();

protected:
    // Code and pixel flag; the destination's modified flag is cleared. Handle, constant list and
    // instruction info stay the destination's.
    void CopyNodeData(LuNode *dest, bool copyDescription) override;
    void SetType(const LuWChar *typeName) override;

    // Empties list and refills it with the children of class T, in child order.
    template <class T> void CollectChildren(LuLinkedList<T *> *list)
    {
        list->RemoveAll();
        for (iterator it = BeginChildren(); it != EndChildren(); ++it)
            if (T *child = dynamic_cast<T *>(*it))
                list->PushBack(child);
    }
    // Removes node from list and, when it is a child, deletes it.
    void DeleteListed(LuNode *node);
    // Whether the version text names the older file format.
    static bool IsVersion10(const LuWChar *version);

    LuString<LuWChar> code;
    bool modified;
    intptr_t handle;
    ConstantList constants; // not owning: the children are
    bool pixelShader;
    int maxInstructionInfo[2];

private:
    // The lists hold the tree's pointers; a member-wise copy would alias them.
    LuShader(const LuShader &) = delete;
    LuShader &operator=(const LuShader &) = delete;
};
