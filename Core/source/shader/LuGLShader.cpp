/*
 * A GLSL shader node that leaves its constants and samplers to the pass: each such call looks up
 * the parent GL pass through Pass() and is forwarded to it, so shaders under one pass work on the
 * same sets. Code, pixel flag, XML and copying stay with the high-level shader base. The parent is
 * looked up afresh on each call, so the node must sit directly under a GL pass before constants or
 * samplers are added.
 */
#include "LuGLShader.h"

#include "LuErrorLog.h"
#include "LuGLPass.h"
#include "LuShaderDeclaration.h"

LU_DEFINE_NODE_CHILD_RULE_LIST(LuGLShader);

LuGLShader::LuGLShader()
{
    // The base's SetType is named outright, because this class's own would put its name in front
    // once more. The bases add theirs, which gives "LuShader.LuHLShader.LuGLShader".
    LuHLShader::SetType(u"LuGLShader");
    // Replaces the "D3D" set by the LuShader constructor, which has already run. Update does not
    // fetch the effect's API while this one is set.
    SetAPI(u"OpenGL", false);
}

LuGLShader::LuGLShader(const LuWChar *shaderName, bool isPixelShader)
    : LuGLShader()
{
    if (shaderName)
        name = shaderName;
    pixelShader = isPixelShader;
}

LuGLShader::~LuGLShader() = default;

void LuGLShader::SetType(const LuWChar *typeName)
{
    LuString<LuWChar> chain(u"LuGLShader.");
    chain += typeName;
    LuHLShader::SetType(chain.GetBuffer());
}

LuGLPass *LuGLShader::Pass() const
{
    // Only the direct parent counts, and the cast also gives null when there is no parent at all.
    if (LuGLPass *pass = dynamic_cast<LuGLPass *>(GetParent()))
        return pass;
    LuSetupErrorLog(u"" __FILE__, __LINE__, true, false);
    LuErrorLogExact(u"ERROR: invalid parent pass for GL shader node '%s'\n", name.GetBuffer());
    return nullptr;
}

// --- constants, kept by the pass ---

void LuGLShader::DeleteConstant(const LuWChar *constantName)
{
    if (LuGLPass *pass = Pass())
        pass->DeleteConstant(constantName);
}

void LuGLShader::DeleteConstant(int registerIndex)
{
    if (LuGLPass *pass = Pass())
        pass->DeleteConstant(registerIndex);
}

void LuGLShader::DeleteAllConstants()
{
    if (LuGLPass *pass = Pass())
        pass->DeleteAllConstants();
}

// Outside a GL pass the constant is not handed on, so it stays the caller's to delete.
bool LuGLShader::AddConstant(LuShaderConstant *constant)
{
    LuGLPass *pass = Pass();
    return pass ? pass->AddConstant(constant) : false;
}

LuShaderConstant *LuGLShader::GetConstant(const LuWChar *constantName)
{
    LuGLPass *pass = Pass();
    return pass ? pass->GetConstant(constantName) : nullptr;
}

LuShaderConstant *LuGLShader::GetConstant(int registerIndex)
{
    LuGLPass *pass = Pass();
    return pass ? pass->GetConstant(registerIndex) : nullptr;
}

LuShaderConstant *LuGLShader::GetConstantByIndex(int index)
{
    LuGLPass *pass = Pass();
    return pass ? pass->GetConstantByIndex(index) : nullptr;
}

// -1 marks a missing pass, while 0 is a pass without constants; a loop up to this count runs zero
// times in both cases.
int LuGLShader::GetNumConstants() const
{
    const LuGLPass *pass = Pass();
    return pass ? pass->GetNumConstants() : -1;
}

// Outside a GL pass the iterator pairs are empty ranges (default iterators compare equal).

LuShader::ConstantList::const_iterator LuGLShader::BeginConstants() const
{
    const LuGLPass *pass = Pass();
    return pass ? pass->BeginConstants() : ConstantList::const_iterator();
}

LuShader::ConstantList::iterator LuGLShader::BeginConstants()
{
    LuGLPass *pass = Pass();
    return pass ? pass->BeginConstants() : ConstantList::iterator();
}

// Outside a GL pass a loop over the constants writes two log entries, one from Begin and one from
// End, and stops before its first step.
LuShader::ConstantList::const_iterator LuGLShader::EndConstants() const
{
    const LuGLPass *pass = Pass();
    return pass ? pass->EndConstants() : ConstantList::const_iterator();
}

LuShader::ConstantList::iterator LuGLShader::EndConstants()
{
    LuGLPass *pass = Pass();
    return pass ? pass->EndConstants() : ConstantList::iterator();
}

// --- samplers, kept by the pass ---

LuSampler *LuGLShader::GetSampler(const LuWChar *samplerName)
{
    LuGLPass *pass = Pass();
    return pass ? pass->GetSampler(samplerName) : nullptr;
}

void LuGLShader::DeleteSampler(const LuWChar *samplerName)
{
    if (LuGLPass *pass = Pass())
        pass->DeleteSampler(samplerName);
}

bool LuGLShader::AddSampler(LuSampler *sampler)
{
    LuGLPass *pass = Pass();
    return pass ? pass->AddSampler(sampler) : false;
}

void LuGLShader::DeleteAllSamplers()
{
    if (LuGLPass *pass = Pass())
        pass->DeleteAllSamplers();
}

int LuGLShader::GetNumSamplers() const
{
    const LuGLPass *pass = Pass();
    return pass ? pass->GetNumSamplers() : -1;
}

LuHLShader::SamplerList::const_iterator LuGLShader::BeginSamplers() const
{
    const LuGLPass *pass = Pass();
    return pass ? pass->BeginSamplers() : SamplerList::const_iterator();
}

LuHLShader::SamplerList::iterator LuGLShader::BeginSamplers()
{
    LuGLPass *pass = Pass();
    return pass ? pass->BeginSamplers() : SamplerList::iterator();
}

LuHLShader::SamplerList::const_iterator LuGLShader::EndSamplers() const
{
    const LuGLPass *pass = Pass();
    return pass ? pass->EndSamplers() : SamplerList::const_iterator();
}

LuHLShader::SamplerList::iterator LuGLShader::EndSamplers()
{
    LuGLPass *pass = Pass();
    return pass ? pass->EndSamplers() : SamplerList::iterator();
}

// --- the rest is the high-level shader's ---

void LuGLShader::AddParameterDeclaration(LuNode *node, int registerIndex)
{
    LuString<LuWChar> declaration;
    // The line goes to the very front, so declaring a and then b leaves b above a. When no
    // declaration can be built the code stays as it is.
    if (LuBuildParameterDeclaration(node, registerIndex, LU_SHADER_LANGUAGE_GLSL, &declaration))
        code.Prepend(declaration);
}

const LuWChar *LuGLShader::GetDescription()
{
    descriptionText = pixelShader ? u"GLSL Fragment Program" : u"GLSL Vertex Program";
    return descriptionText.GetBuffer();
}

// Adds nothing to the base format; for files of the older version the base also puts the separate
// declaration block in front of the code.
bool LuGLShader::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    return LuHLShader::LoadXMLData(doc, path, version);
}

bool LuGLShader::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    return LuHLShader::SaveXMLData(doc, path);
}

LuNode *LuGLShader::Clone(bool copyDescription)
{
    return CloneAs<LuGLShader>(copyDescription);
}

void LuGLShader::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuHLShader::CopyNodeData(dest, copyDescription);
}
