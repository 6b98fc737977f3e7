/*
 * Adds a compile target and an entry point to the high-level shader and carries both through XML
 * and copies. Loading, saving and copying each run the base step first and then handle these two
 * values, so a further saved field needs a line in all three.
 */
#include "LuHLSLShader.h"

#include "LuNodeXMLValues.h"
#include "LuShaderDeclaration.h"

LU_DEFINE_NODE_CHILD_RULE_LIST(LuHLSLShader);

LuHLSLShader::LuHLSLShader()
{
    LuHLShader::SetType(u"LuHLSLShader");
}

LuHLSLShader::LuHLSLShader(const LuWChar *shaderName, bool isPixelShader)
    : LuHLSLShader()
{
    if (shaderName)
        name = shaderName;
    pixelShader = isPixelShader;
}

LuHLSLShader::~LuHLSLShader() = default;

void LuHLSLShader::SetType(const LuWChar *typeName)
{
    LuString<LuWChar> chain(u"LuHLSLShader.");
    chain += typeName;
    LuHLShader::SetType(chain.GetBuffer());
}

void LuHLSLShader::SetTarget(const LuWChar *text)
{
    if (text)
        target = text;
}

void LuHLSLShader::SetEntryPoint(const LuWChar *text)
{
    if (text)
        entryPoint = text;
}

void LuHLSLShader::AddParameterDeclaration(LuNode *node, int registerIndex)
{
    LuString<LuWChar> declaration;
    if (!LuBuildParameterDeclaration(node, registerIndex, LU_SHADER_LANGUAGE_HLSL, &declaration))
        return;
    code.Prepend(declaration);
}

const LuWChar *LuHLSLShader::GetDescription()
{
    descriptionText =
        pixelShader ? u"DirectX 9.0 HLSL Pixel Shader " : u"DirectX 9.0 HLSL Vertex Shader ";
    // The literals end in a space for this: with target "ps_2_0" the text is "DirectX 9.0 HLSL
    // Pixel Shader ps_2_0".
    descriptionText += target;
    return descriptionText.GetBuffer();
}

bool LuHLSLShader::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuHLShader::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    // Both attributes must be readable or the load fails. By then the base has already replaced
    // code and pixel flag, so a false result does not mean an unchanged node.
    return xml && xml->GetAttribute(doc, path, u"TARGET", &target) &&
           xml->GetAttribute(doc, path, u"ENTRY_POINT", &entryPoint);
}

bool LuHLSLShader::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuHLShader::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = LuNodeXMLValues::Manager();
    return xml && xml->AddAttribute(doc, path, u"TARGET", target.GetBuffer()) &&
           xml->AddAttribute(doc, path, u"ENTRY_POINT", entryPoint.GetBuffer());
}

LuNode *LuHLSLShader::Clone(bool copyDescription)
{
    return CloneAs<LuHLSLShader>(copyDescription);
}

void LuHLSLShader::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuHLShader::CopyNodeData(dest, copyDescription);
    LuHLSLShader *copy = dynamic_cast<LuHLSLShader *>(dest);
    if (!copy)
        return;
    copy->target = target;
    copy->entryPoint = entryPoint;
    // The old disassembly belongs to the code the destination had before the base copy replaced
    // it.
    copy->disassemblyCode.Empty();
}
