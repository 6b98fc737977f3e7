// A Direct3D 9 HLSL shader: a high-level shader with a compile target and an entry point.
#pragma once

#include "LuHLShader.h"

class LU_CORE_API LuHLSLShader : public LuHLShader
{
    LU_DECLARE_NODE_CHILD_RULE_LIST(LuHLSLShader)
public:
    LuHLSLShader();
    LuHLSLShader(const LuWChar *shaderName, bool isPixelShader);
    ~LuHLSLShader() override;

    bool LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version) override;
    bool SaveXMLData(LuXMLDocHandle doc, const LuWChar *path) override;
    LuNode *Clone(bool copyDescription) override;
    const LuWChar *GetDescription() override;
    // One HLSL declaration line in front of the code.
    void AddParameterDeclaration(LuNode *node, int registerIndex) override;

    const LuString<LuWChar> &GetTarget() const { return target; }
    // Null is ignored.
    void SetTarget(const LuWChar *text);
    const LuString<LuWChar> &GetEntryPoint() const { return entryPoint; }
    // Null is ignored.
    void SetEntryPoint(const LuWChar *text);
    // Disassembly of the last compile (set by the viewer; never saved).
    LuString<LuWChar> &GetDisassemblyCode() { return disassemblyCode; }
    void SetDisassemblyCode(const LuWChar *text) { disassemblyCode = text; }
    void SetDisassemblyCode(const LuString<LuWChar> &text) { disassemblyCode = text; }

protected:
    // The high-level shader's data plus target and entry point; the destination's disassembly
    // is emptied.
    void CopyNodeData(LuNode *dest, bool copyDescription) override;
    void SetType(const LuWChar *typeName) override;

private:
    LuHLSLShader(const LuHLSLShader &) = delete;
    LuHLSLShader &operator=(const LuHLSLShader &) = delete;

    LuString<LuWChar> target;
    LuString<LuWChar> entryPoint;
    LuString<LuWChar> disassemblyCode;
};
