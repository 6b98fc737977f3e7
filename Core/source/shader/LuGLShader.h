// An OpenGL GLSL vertex or fragment program. Its constants and samplers belong to its GL pass,
// so every constant and sampler operation is handed on to the parent pass; outside a GL pass the
// operations write an error-log entry and answer null, false, -1, nothing or an empty range.
#pragma once

#include "LuHLShader.h"

class LuGLPass;

class LU_CORE_API LuGLShader : public LuHLShader
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuGLShader)
public:
    LuGLShader();
    LuGLShader(const LuWChar *shaderName, bool isPixelShader);
    ~LuGLShader() override;

    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;

    void DeleteConstant(const LuWChar *constantName) override;
    void DeleteConstant(int registerIndex) override;
    void DeleteAllConstants() override;
    bool AddConstant(LuShaderConstant *constant) override;
    LuShaderConstant *GetConstant(const LuWChar *constantName) override;
    LuShaderConstant *GetConstant(int registerIndex) override;
    LuShaderConstant *GetConstantByIndex(int index) override;
    int GetNumConstants() const override;
    ConstantList::const_iterator BeginConstants() const override;
    ConstantList::iterator BeginConstants() override;
    ConstantList::const_iterator EndConstants() const override;
    ConstantList::iterator EndConstants() override;

    LuSampler *GetSampler(const LuWChar *samplerName) override;
    void DeleteSampler(const LuWChar *samplerName) override;
    bool AddSampler(LuSampler *sampler) override;
    void DeleteAllSamplers() override;
    int GetNumSamplers() const override;
    SamplerList::const_iterator BeginSamplers() const override;
    SamplerList::iterator BeginSamplers() override;
    SamplerList::const_iterator EndSamplers() const override;
    SamplerList::iterator EndSamplers() override;

    // One GLSL uniform line in front of the code.
    void AddParameterDeclaration(LuNode *node, int registerIndex) override;

protected:
    void CopyNodeData(LuNode *dest, bool copyDescription) override;
    void SetType(const LuWChar *typeName) override;

private:
    LuGLShader(const LuGLShader &) = delete;
    LuGLShader &operator=(const LuGLShader &) = delete;

    // The parent GL pass, or null after writing the error-log entry.
    LuGLPass *Pass() const;
};
