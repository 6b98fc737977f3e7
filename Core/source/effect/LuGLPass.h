// The OpenGL pass: a pass that also holds the samplers and shader constants its program binds
// (GLSL shaders keep none of their own), and the OpenGL viewer's program handle.
#pragma once

#include "LuPass.h"

#include <cstdint>

class LuSampler;
class LuShaderConstant;

class LU_CORE_API LuGLPass : public LuPass
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuGLPass)

public:
    typedef LuLinkedList<LuSampler *>::iterator sampler_iterator;
    typedef LuLinkedList<LuSampler *>::const_iterator const_sampler_iterator;
    typedef LuLinkedList<LuShaderConstant *>::iterator constant_iterator;
    typedef LuLinkedList<LuShaderConstant *>::const_iterator const_constant_iterator;

    LuGLPass();
    LuGLPass(const LuWChar *name, int passIndex);
    ~LuGLPass() override;

    // Refills the sampler and constant caches (child order) under the pass's rebuild condition,
    // then runs the pass's update.
    void Update(LuNodeUpdateType type, LuNode *sender) override;
    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    bool AddChild(LuNode *child, LuNode *before = nullptr) override;

    virtual LuSampler *GetSampler(const LuWChar *name);
    virtual void DeleteSampler(const LuWChar *name);
    // Replaces a sampler of the same name; a refused sampler stays the caller's.
    virtual bool AddSampler(LuSampler *sampler);
    virtual void DeleteAllSamplers();
    virtual int GetNumSamplers() const { return samplers.GetCount(); }
    virtual const_sampler_iterator BeginSamplers() const { return samplers.Begin(); }
    virtual sampler_iterator BeginSamplers() { return samplers.Begin(); }
    virtual const_sampler_iterator EndSamplers() const { return samplers.End(); }
    virtual sampler_iterator EndSamplers() { return samplers.End(); }
    virtual void DeleteConstant(const LuWChar *name);
    virtual void DeleteConstant(int shaderRegister);
    virtual void DeleteAllConstants();
    // Replaces a constant of the same name, or else of the same register (unless -1); a refused
    // constant stays the caller's.
    virtual bool AddConstant(LuShaderConstant *constant);
    virtual LuShaderConstant *GetConstant(int shaderRegister);
    virtual LuShaderConstant *GetConstant(const LuWChar *name);
    // Null outside 0 .. GetNumConstants() - 1.
    virtual LuShaderConstant *GetConstantByIndex(int position);
    virtual int GetNumConstants() const { return constants.GetCount(); }
    virtual const_constant_iterator BeginConstants() const { return constants.Begin(); }
    virtual constant_iterator BeginConstants() { return constants.Begin(); }
    virtual const_constant_iterator EndConstants() const { return constants.End(); }
    virtual constant_iterator EndConstants() { return constants.End(); }

    // Recorded by the OpenGL viewer for the linked program; false until it says otherwise.
    bool UsesSoftwareRendering() const { return usesSoftwareRendering; }
    void SetUsesSoftwareRendering(bool flag) { usesSoftwareRendering = flag; }
    // The OpenGL viewer's program resource for the pass (an address); the core only stores it.
    intptr_t GetHandle() const { return handle; }
    void SetHandle(intptr_t programHandle) { handle = programHandle; }

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;

private:
    LuLinkedList<LuSampler *> samplers;
    LuLinkedList<LuShaderConstant *> constants;
    bool usesSoftwareRendering;
    intptr_t handle;
};
