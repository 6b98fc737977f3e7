/*
 * Turns shader nodes into Direct3D 9 shader objects and feeds them their constants. Create()
 * releases what was there, compiles or assembles the node's code and hands the byte code to the
 * device; Apply() binds the object and then writes the constant values. For HLSL, the compile also
 * yields a constant table, from which the node's constants and samplers are rebuilt and through
 * which values are later written by name. Assembly shaders have no such table, so their values go
 * straight to the float registers named by the node's constants. The vertex and pixel classes
 * share this path and differ in the device calls and in how they treat a shader without code.
 * Release() must run before the base destructor, which can only log a table that is still held.
 */
#include "LuPreviewDx9Shader.h"

#include "ILuApplication.h"
#include "LuBooleanVariable.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuColorVariable.h"
#include "LuD3DHLSLIncludeInterface.h"
#include "LuDx9Assembler.h"
#include "LuDx9Device.h"
#include "LuDx9HlslCompiler.h"
#include "LuDx9ShaderObjects.h"
#include "LuDynamicVariable.h"
#include "LuFloatVariable.h"
#include "LuHLSLShader.h"
#include "LuIntegerVariable.h"
#include "LuMatrixVariable.h"
#include "LuPreviewDx9Log.h"
#include "LuPreviewDx9Reports.h"
#include "LuSampler.h"
#include "LuShaderConstant.h"
#include "LuSnapshotUndoOp.h"
#include "LuStr.h"
#include "LuUnicode.h"
#include "LuVectorVariable.h"

#include <algorithm>
#include <set>

namespace {

// Used for assembly shaders only; the HLSL compile passes 0 as its flags.
const unsigned kAssembleDebugFlag = 1; // D3DXSHADER_DEBUG

// A string without a buffer becomes an empty one, so callers can use the result without a null
// check.
std::string Utf8(const LuString<LuWChar> &text)
{
    return LuUtf16ToUtf8(text.GetBuffer() ? text.GetBuffer() : u"");
}

// Gives an empty name for a null node as well as for an unnamed one, which lets log calls and name
// lookups use it directly.
std::u16string Name(const LuNode *node)
{
    return node && node->GetName().GetBuffer() ? node->GetName().GetBuffer() : u"";
}

// The node travels as an integer in the first message parameter, so it must still be alive when
// this is called. Without an application object nothing is sent.
void Broadcast(int message, LuNode *node, const LuPlugInID *sender)
{
    if (ILuApplication *app = getLuApp())
        app->Broadcast(message, reinterpret_cast<intptr_t>(node), 0, sender);
}

// A range test, which holds only while the sampler types are consecutive enumerators from the
// plain sampler to the cube sampler.
bool IsSamplerType(LuDx9ParameterType type)
{
    return type >= LU_DX9_PT_SAMPLER && type <= LU_DX9_PT_SAMPLERCUBE;
}

// The values of a dynamic variable as floats, row by row.
std::vector<float> FloatValues(LuDynamicVariable *variable)
{
    int rows = variable->GetNumRows(), columns = variable->GetNumColumns();
    // max() keeps a negative product from turning into a huge unsigned size; such a variable gives
    // an empty vector.
    std::vector<float> values(size_t(std::max(0, rows * columns)));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // The value stays 0 for an element type that the switch does not list.
            float value = 0.0f;
            switch (variable->GetDynamicVariableType()) {
            case LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT:
                value = variable->GetFloatData(r, c);
                break;
            case LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER:
                // A float holds integers exactly only up to 2^24, so 16777217 arrives as 16777216.
                value = float(variable->GetIntegerData(r, c));
                break;
            case LuDynamicVariable::LU_DYNAMIC_VARIABLE_BOOLEAN:
                value = variable->GetBooleanData(r, c) ? 1.0f : 0.0f;
                break;
            }
            // Row-major index: in a 2 x 3 variable the element at row 1, column 2 lands at 1 * 3 +
            // 2 = 5.
            values[size_t(r) * columns + c] = value;
        }
    return values;
}

// The token of a target as assembly code names it, in both spellings.
struct TargetName
{
    // The key of the switch in LuPreviewInstructionLimits; the two must be changed together.
    int number;
    const char16_t *hlsl;
    const char16_t *dotted;
};

// Numbers 1 to 5 are vertex targets and 6 to 15 pixel targets. LuPreviewInstructionLimits tells
// the two kinds apart by that border, so a new vertex target cannot simply take the next free
// number.
const TargetName kTargets[] = {
    {1, u"vs_1_1", u"vs.1.1"},    {2, u"vs_2_0", u"vs.2.0"},   {3, u"vs_2_sw", u"vs.2.sw"},
    {4, u"vs_3_0", u"vs.3.0"},    {5, u"vs_3_sw", u"vs.3.sw"}, {6, u"ps_1_1", u"ps.1.1"},
    {7, u"ps_1_2", u"ps.1.2"},    {8, u"ps_1_3", u"ps.1.3"},   {9, u"ps_1_4", u"ps.1.4"},
    {10, u"ps_2_0", u"ps.2.0"},   {11, u"ps_2_a", u"ps.2.a"},  {12, u"ps_2_b", u"ps.2.b"},
    {13, u"ps_2_sw", u"ps.2.sw"}, {14, u"ps_3_0", u"ps.3.0"},  {15, u"ps_3_sw", u"ps.3.sw"},
};

// An HLSL node is judged by its target property, which must match exactly; for assembly the
// version token is searched for anywhere in the code. The bool indexes the name tables: false
// picks the vertex row, true the pixel row.
bool IsSoftware(LuShader *shader, bool pixel)
{
    if (!shader)
        return false;
    const char16_t *names[2][2] = {{u"vs_2_sw", u"vs_3_sw"}, {u"ps_2_sw", u"ps_3_sw"}};
    const char16_t *dotted[2][2] = {{u"vs.2.sw", u"vs.3.sw"}, {u"ps.2.sw", u"ps.3.sw"}};
    if (LuPreviewDx9ShaderResource::IsHLSL(shader)) {
        LuHLSLShader *hlsl = dynamic_cast<LuHLSLShader *>(shader);
        // IsHLSL also accepts high-level shaders of other classes, and those have no target
        // property to read.
        if (!hlsl)
            return false;
        std::u16string target = hlsl->GetTarget().GetBuffer() ? hlsl->GetTarget().GetBuffer() : u"";
        return target == names[pixel][0] || target == names[pixel][1];
    }
    std::u16string code =
        shader->GetShaderCode().GetBuffer() ? shader->GetShaderCode().GetBuffer() : u"";
    return code.find(dotted[pixel][0]) != std::u16string::npos ||
           code.find(dotted[pixel][1]) != std::u16string::npos;
}

} // namespace

// For HLSL, text is the target name; for assembly it is the whole source. Both outputs are always
// set. Without caps, the targets whose slot count depends on the hardware get 0 instructions.
void LuPreviewInstructionLimits(const LuD3DCaps9 *caps, bool pixel, bool hlsl,
                                const std::u16string &text, int &instructions,
                                int &textureInstructions)
{
    // The fallback when no target matches is the lowest version of the kind: ps_1_1 with 8
    // instructions or vs_1_1 with 128.
    int number = pixel ? 6 : 1;
    bool found = false;
    for (const TargetName &target : kTargets) {
        // Skips targets of the other kind: for a vertex shader, number 6 and up make the
        // comparison true, which differs from pixel being false.
        if ((target.number >= 6) != pixel)
            continue;
        // An assembly source may use either spelling. If it contains several tokens, the order of
        // the table decides, not their position in the text.
        if (hlsl ? text == target.hlsl
                 : (text.find(target.dotted) != std::u16string::npos ||
                    text.find(target.hlsl) != std::u16string::npos)) {
            number = target.number;
            found = true;
            break;
        }
    }
    (void)found;
    // 0 stays for targets that get no separate texture instruction count.
    textureInstructions = 0;
    switch (number) {
    case 1:
        instructions = 128;
        break;
    case 2:
        instructions = 256;
        break;
    case 4:
        instructions = caps ? int(caps->MaxVertexShader30InstructionSlots) : 0;
        break;
    case 6:
        instructions = 8;
        break;
    case 7:
    case 8:
        instructions = 12;
        break;
    case 9:
        instructions = 14;
        break;
    case 10:
        instructions = 64;
        textureInstructions = 32;
        break;
    case 11:
    case 12: {
        const uint32_t noTextureLimit = 0x10; // D3DPS20CAPS_NOTEXINSTRUCTIONLIMIT
        instructions = caps ? caps->PS20Caps.NumInstructionSlots : 0;
        // With the capability bit set there is no separate texture limit, hence 0. Without the
        // bit, or without caps, the limit is 32.
        textureInstructions = caps && (caps->PS20Caps.Caps & noTextureLimit) ? 0 : 32;
        break;
    }
    case 14:
        instructions = caps ? int(caps->MaxPixelShader30InstructionSlots) : 0;
        break;
    // Reached by numbers 3, 5, 13 and 15.
    default: // the software targets
        instructions = 32768;
        break;
    }
}

LuPreviewDx9ShaderResource::LuPreviewDx9ShaderResource(LuShader *shader, bool pixel)
    : m_shader(shader)
    , m_pixel(pixel)
{}

// The table is not released from here through Release(), because that ends in ReleaseObject(),
// which the derived classes implement and which a base destructor can no longer reach. The derived
// destructors call Release() themselves; a table found here means that one did not.
LuPreviewDx9ShaderResource::~LuPreviewDx9ShaderResource()
{
    if (m_table)
        LU_PREVIEW_LOG(u"DirectX9 Preview Window: ERROR: deallocating a shader without releasing "
                       u"the constant table pointer.\n");
}

// Can be called repeatedly: the table pointer is empty after the first call, and ReleaseObject()
// clears the object pointer. Create() relies on this when it starts over.
void LuPreviewDx9ShaderResource::Release()
{
    m_table.reset();
    ReleaseObject();
}

namespace {

// Joins everything on the node that decides the result of a compile. For HLSL that includes target
// and entry point, so changing only the target from ps_2_0 to ps_3_0 gives a different key.
std::u16string CompileKey(LuShader *shader)
{
    std::u16string key =
        shader->GetShaderCode().GetBuffer() ? shader->GetShaderCode().GetBuffer() : u"";
    if (LuHLSLShader *hlsl = dynamic_cast<LuHLSLShader *>(shader)) {
        // The null characters keep the parts apart; without them, text moved from the end of one
        // part to the start of the next would give the same key.
        key += u'\0';
        key += hlsl->GetTarget().GetBuffer() ? hlsl->GetTarget().GetBuffer() : u"";
        key += u'\0';
        key += hlsl->GetEntryPoint().GetBuffer() ? hlsl->GetEntryPoint().GetBuffer() : u"";
    }
    return key;
}

} // namespace

// An empty stored key means that no compile has got as far as recording one. True does not mean
// success: Compile() records the key before it knows the outcome.
bool LuPreviewDx9ShaderResource::IsCompiledFromCurrentCode() const
{
    return m_shader && !m_compiledFrom.empty() && m_compiledFrom == CompileKey(m_shader);
}

// True for more than LuHLSLShader: any shader that calls itself high-level counts. Callers that
// need the target or entry point must therefore still check their own cast.
bool LuPreviewDx9ShaderResource::IsHLSL(LuShader *shader)
{
    return shader && (dynamic_cast<LuHLSLShader *>(shader) || shader->IsHighLevel());
}

// Fills code with the byte code and returns whether the compile succeeded. On the way it updates
// the shader node too: instruction limits and, for HLSL, constants, samplers and the disassembly
// text. With verbose set, the compiler's messages are also reported to the user.
bool LuPreviewDx9ShaderResource::Compile(LuDx9Device *device, bool verbose,
                                         std::vector<uint8_t> &code)
{
    code.clear();
    // Set first so that each early return below counts as a failure; only the end of the method
    // can clear it.
    m_compileFailed = true;
    if (!m_shader)
        return false;
    const LuString<LuWChar> &text = m_shader->GetShaderCode();
    if (text.GetLength() == 0) {
        LU_PREVIEW_LOG(u"FAILED to compile shader %s - it has no code\n", Name(m_shader).c_str());
        return false;
    }
    std::u16string fullName;
    if (verbose) {
        // The returned buffer belongs to the caller, so it is copied and then freed with
        // LuStrFreeW.
        LuWChar *name = m_shader->GetFullNameWithAPI();
        if (!name)
            return false;
        fullName = name;
        LuStrFreeW(name);
    }
    std::string source = Utf8(text);
    std::string messages;
    bool ok = false;
    // Recorded for failing code too, so IsCompiledFromCurrentCode() stays true after a failed
    // attempt until the code, target or entry point is edited.
    m_compiledFrom = CompileKey(m_shader);
    bool hlsl = IsHLSL(m_shader);
    if (hlsl) {
        LuHLSLShader *node = dynamic_cast<LuHLSLShader *>(m_shader);
        if (!node)
            return false;
        std::string entry = Utf8(node->GetEntryPoint());
        std::string target = Utf8(node->GetTarget());
        // The table of the previous compile goes first, so it can never be paired with the new
        // byte code.
        m_table.reset();
        LuD3DHLSLIncludeInterface *include = LuGetHLSLIncludeInterface();
        // The include handler is shared, and the compiler calls it from inside LuDx9CompileShader,
        // so it has to know the current shader before that call.
        if (include)
            include->SetCompiledShader(m_shader);
        std::string shaderName = LuUtf16ToUtf8(Name(m_shader));
        ok = LuDx9CompileShader(source.c_str(), source.size(), include, entry.c_str(),
                                target.c_str(), 0, &code, &messages, &m_table, shaderName.c_str());
        if (ok) {
            // Needs m_table, which the compile has just filled. Its result does not affect ok: a
            // table that cannot be read leaves the node's constants as they were, while the shader
            // still counts as compiled.
            ParseConstantTable(m_shader);
            Disassemble(node, code);
        } else {
            // Without a table WriteHLSLConstants() refuses to write, so nothing is set from a
            // failed compile.
            m_table.reset();
            m_shader->SetMaxInstructionInfo(0, 0);
        }
    } else {
        // Assembly yields no constant table, so m_table stays untouched and the constants on the
        // node remain as they are.
        ok = LuDx9AssembleShader(source.c_str(), source.size(), nullptr, kAssembleDebugFlag, &code,
                                 &messages);
    }
    // Limits are shown only for a shader that has byte code; otherwise both are set to 0.
    if (ok && !code.empty())
        SetInstructionLimits(device, m_shader);
    else
        m_shader->SetMaxInstructionInfo(0, 0);
    if (verbose) {
        std::u16string report = LuUtf8ToUtf16(messages);
        // Replaces the listing of an earlier successful compile, which would otherwise stay on the
        // node beside code that no longer matches it.
        if (!ok && !report.empty() && hlsl)
            if (LuHLSLShader *node = dynamic_cast<LuHLSLShader *>(m_shader))
                node->SetDisassemblyCode(u"No available disassembly output - \nshader fails to "
                                         u"compile.");
        std::u16string out = LuPreviewCompileReport(m_pixel, fullName, report, !ok);
        if (!out.empty())
            LuPreviewOutputText(out);
    }
    m_compileFailed = !ok;
    return ok;
}

// Makes the node's constants and samplers match the compiled table. It works in three stages: read
// all descriptions, take out what is no longer declared, then create a node for each entry.
// Reading first means that a table error returns false before the shader node has been changed.
bool LuPreviewDx9ShaderResource::ParseConstantTable(LuShader *shader)
{
    if (!shader || !m_table)
        return false;
    LuDx9ConstantTableDesc tableDesc;
    if (!m_table->GetDesc(&tableDesc)) {
        LU_PREVIEW_LOG(u"ERROR: failed to retrieve constant table description when parsing the "
                       u"constant table for shader %s\n",
                       Name(shader).c_str());
        return false;
    }
    struct Entry
    {
        std::u16string name;
        LuDx9ConstantDesc desc;
    };
    std::vector<Entry> entries;
    for (unsigned i = 0; i < tableDesc.Constants; ++i) {
        LuDx9ConstantHandle handle = m_table->GetConstant(nullptr, i);
        if (!handle) {
            LU_PREVIEW_LOG(u"ERROR: failed to retrieve a constant when parsing the constant table "
                           u"for shader %s\n",
                           Name(shader).c_str());
            return false;
        }
        Entry entry;
        // Goes in as the room for descriptions, one here, and comes back as the number found.
        unsigned count = 1;
        if (!m_table->GetConstantDesc(handle, &entry.desc, &count) || count == 0) {
            LU_PREVIEW_LOG(u"ERROR: failed to retrieve description for constant from the constant "
                           u"table of shader %s\n",
                           Name(shader).c_str());
            return false;
        }
        entry.name = LuUtf8ToUtf16(entry.desc.Name ? entry.desc.Name : "");
        entries.push_back(entry);
    }

    // What the shader no longer declares is taken out where everybody sees it, and one undo
    // record can bring it back: a user's constants and samplers never vanish silently. What it
    // still declares is made again below, as a fresh compile makes it.
    std::set<std::u16string> constantNames, samplerNames;
    // Two sets, so that a name which changed from a constant to a sampler counts as gone from the
    // constants, and the other way round.
    for (const Entry &entry : entries) {
        bool sampler =
            entry.desc.RegisterSet == LU_DX9_RS_SAMPLER && IsSamplerType(entry.desc.Type);
        (sampler ? samplerNames : constantNames).insert(entry.name);
    }
    // Collected before anything is deleted, so the loops over the shader's lists never meet a
    // freed node.
    std::vector<LuNode *> removed;
    for (auto it = shader->BeginConstants(); it != shader->EndConstants(); ++it)
        if (!constantNames.count(Name(*it)))
            removed.push_back(*it);
    // Null for an assembly-style shader, which has no sampler list; sampler entries are then
    // skipped below.
    LuHLShader *high = dynamic_cast<LuHLShader *>(shader);
    if (high)
        for (auto it = high->BeginSamplers(); it != high->EndSamplers(); ++it)
            if (!samplerNames.count(Name(*it)))
                removed.push_back(*it);
    ILuApplication *app = getLuApp();
    LuUndoOp *undo = nullptr;
    // Created while the shader still has the nodes, so that it can bring them back, and handed to
    // the application only after the removal. A recompile that drops nothing creates no undo
    // record.
    if (!removed.empty() && app)
        undo = new LuUpdateNodeUndoOp(shader, u"Shader Compile Undo");
    // Listeners hear of each node before and after it leaves the shader. It is deleted only after
    // the second message, since that message still carries its pointer.
    for (LuNode *node : removed) {
        Broadcast(LU_MSG_NODE_REMOVING, node, &LU_PLUGIN_ID_PREVIEW_DX9);
        shader->RemoveChild(node);
        Broadcast(LU_MSG_NODE_REMOVED, node, &LU_PLUGIN_ID_PREVIEW_DX9);
        delete node;
    }
    // Rebuilding the lists: RemoveChild does not unlist the constant or the sampler.
    shader->DeleteAllConstants();
    if (high)
        high->DeleteAllSamplers();
    Broadcast(LU_MSG_NODE_UPDATED, shader, &LU_PLUGIN_ID_PREVIEW_DX9);
    // undo is set only when app is, so app needs no check of its own.
    if (undo) {
        app->AddUndoOp(undo);
        app->EndUndoOp();
    }

    if (entries.empty()) {
        shader->Update(LU_NODE_UPDATE_GENERAL, shader);
        return true;
    }
    for (const Entry &entry : entries) {
        const LuDx9ConstantDesc &desc = entry.desc;
        const char16_t *name = entry.name.c_str();
        if (desc.RegisterSet == LU_DX9_RS_SAMPLER && IsSamplerType(desc.Type)) {
            if (!high)
                continue;
            LuSampler *sampler = new (std::nothrow) LuSampler(name, int(desc.RegisterIndex));
            if (!sampler) {
                LU_PREVIEW_LOG(u"FAILED to allocate sampler %s for shader %s\n", name,
                               Name(shader).c_str());
                continue;
            }
            // A refused sampler has not been taken over by the shader and must be freed here;
            // constants below follow the same rule.
            if (!high->AddSampler(sampler)) {
                delete sampler;
                continue;
            }
            Broadcast(LU_MSG_NODE_ADDED, sampler, &LU_PLUGIN_ID_PREVIEW_DX9);
            sampler->Update(LU_NODE_UPDATE_GENERAL, sampler);
            continue;
        }
        // Links the constant to an existing variable of the same name. If none is found, the
        // constant is still created, by name and type only, so the user sees it on the shader.
        LuNode *variable = shader->SearchBackForNodeTypeNamed(u"LuVariable", name);
        LuShaderConstant *constant = nullptr;
        if (variable) {
            constant = new (std::nothrow) LuShaderConstant(variable, int(desc.RegisterIndex));
        } else {
            // The user is told only when the shader has no default of its own; with a default,
            // SetDefaults() supplies a usable value.
            if (!desc.DefaultValue)
                LuPreviewOutput(u"Constant '%s' was not found in the workspace.  Please create the "
                                u"node first and then add it as a constant.\n",
                                name);
            constant = new (std::nothrow)
                LuShaderConstant(name, u"LuDynamicVariable", int(desc.RegisterIndex));
        }
        if (!constant) {
            LU_PREVIEW_LOG(u"FAILED to allocate constant %s for shader %s\n", name,
                           Name(shader).c_str());
            continue;
        }
        // AddConstant also replaces a constant of the same register index, but the table numbers
        // its float, integer and Boolean registers apart (c0, i0 and b0 are three registers) and
        // the list was emptied above: the constant joins under no register, which it gets after.
        constant->SetRegister(-1);
        if (!shader->AddConstant(constant)) {
            delete constant;
            continue;
        }
        constant->SetRegister(int(desc.RegisterIndex));
        constant->Update(LU_NODE_UPDATE_GENERAL, constant);
        Broadcast(LU_MSG_NODE_ADDED, constant, &LU_PLUGIN_ID_PREVIEW_DX9);
    }
    shader->Update(LU_NODE_UPDATE_GENERAL, shader);
    return true;
}

void LuPreviewDx9ShaderResource::Disassemble(LuHLSLShader *shader, const std::vector<uint8_t> &code)
{
    if (!shader || code.empty()) {
        LU_PREVIEW_LOG(u"DirectX Preview Window: ERROR: invalid input to "
                       u"LuPreviewDx9ShaderResource::Disassemble()\n");
        return;
    }
    std::string text;
    // If disassembling fails, the node keeps the text it had.
    if (LuDx9DisassembleShader(code.data(), code.size(), &text))
        shader->SetDisassemblyCode(LuUtf8ToUtf16(text).c_str());
}

// Passes null caps on when there is no device or the query fails, so hardware-dependent limits
// come out as 0 instead of being read from the zeroed structure.
void LuPreviewDx9ShaderResource::SetInstructionLimits(LuDx9Device *device, LuShader *shader)
{
    if (!shader)
        return;
    LuD3DCaps9 caps = {};
    bool haveCaps = device && LuSucceeded(device->GetDeviceCaps(&caps));
    bool hlsl = IsHLSL(shader);
    std::u16string text;
    if (hlsl) {
        if (LuHLSLShader *node = dynamic_cast<LuHLSLShader *>(shader))
            text = node->GetTarget().GetBuffer() ? node->GetTarget().GetBuffer() : u"";
    } else {
        text = shader->GetShaderCode().GetBuffer() ? shader->GetShaderCode().GetBuffer() : u"";
    }
    int instructions = 0, textureInstructions = 0;
    LuPreviewInstructionLimits(haveCaps ? &caps : nullptr, shader->IsPixelShader(), hlsl, text,
                               instructions, textureInstructions);
    shader->SetMaxInstructionInfo(instructions, textureInstructions);
}

// Creates the device object from the byte code through the derived class. Out of memory, out of
// video memory and an invalid call each get a message; other errors only return false.
bool LuPreviewDx9ShaderResource::CreateObject(LuDx9Device *device, const std::vector<uint8_t> &code)
{
    // The compiled code is a sequence of 32-bit tokens; an aligned copy keeps it so.
    std::vector<uint32_t> tokens((code.size() + 3) / 4);
    std::copy(code.begin(), code.end(), reinterpret_cast<uint8_t *>(tokens.data()));
    LuHResult hr = CreateDeviceShader(device, tokens.data());
    if (LuSucceeded(hr))
        return true;
    LuWChar *fullName = m_shader->GetFullName();
    if (!fullName)
        return false;
    std::u16string name = fullName;
    LuStrFreeW(fullName);
    const char16_t *kind = m_pixel ? u"pixel" : u"vertex";
    if (hr == LU_E_OUTOFMEMORY)
        LuPreviewOutput(m_pixel ? u"FAILED to create '%s' %s shader: out of memory\n"
                                : u"FAILED to created '%s' %s shader:  out of memory\n",
                        name.c_str(), kind);
    else if (hr == LU_D3DERR_OUTOFVIDEOMEMORY)
        LuPreviewOutput(m_pixel ? u"FAILED to create '%s' %s shader: out of video memory\n"
                                : u"FAILED to created '%s' %s shader: out of video memory\n",
                        name.c_str(), kind);
    else if (hr == LU_D3DERR_INVALIDCALL)
        LuPreviewOutput(u"FAILED to create '%s' %s shader, selected compile target isn't "
                        u"supported by user's hardware.\n",
                        name.c_str(), kind);
    return false;
}

// The sink lives just for this call and directs the writes to the vertex or the pixel registers of
// the device. WriteConstants() itself knows only the sink interface.
bool LuPreviewDx9ShaderResource::SetConstants(LuDx9Device *device)
{
    LuDx9DeviceConstantSink sink(device, m_pixel);
    return WriteConstants(&sink);
}

bool LuPreviewDx9ShaderResource::WriteConstants(ILuDx9ConstantSink *sink)
{
    if (IsHLSL(m_shader))
        return WriteHLSLConstants(*sink);
    return WriteAssemblyConstants(*sink);
}

// Writes the defaults first and then the value of each constant linked to a node. Returns false
// only when the table is missing or the defaults fail; a single constant that fails is logged and
// the rest are still written.
bool LuPreviewDx9ShaderResource::WriteHLSLConstants(ILuDx9ConstantSink &sink)
{
    if (!m_table) {
        LU_PREVIEW_LOG(u"ERROR setting HLSL shader: invalid constant table for shader (%s)\n",
                       Name(m_shader).c_str());
        return false;
    }
    // Must come before the loop, or the defaults would overwrite the node values. Constants
    // skipped below keep what is set here.
    if (!m_table->SetDefaults(&sink)) {
        LU_PREVIEW_LOG(u"FAILED to set constant table defaults for vertex shader %s\n",
                       Name(m_shader).c_str());
        return false;
    }
    const LuDx9ConstantTable &table = *m_table;
    std::u16string shaderName = Name(m_shader);
    for (auto it = m_shader->BeginConstants(); it != m_shader->EndConstants(); ++it) {
        LuShaderConstant *constant = *it;
        LuNode *parameter = constant->GetParameterNode();
        if (!parameter)
            continue;
        std::string name8 = LuUtf16ToUtf8(Name(constant));
        LuDx9ConstantHandle handle = table.GetConstantByName(nullptr, name8.c_str());
        // The shader's list may hold a constant that the table does not know; it is skipped
        // without a message.
        if (!handle)
            continue;
        // The constant's data type, not the node's own type, picks the branch. The static casts
        // below depend on the two agreeing.
        const LuString<LuWChar> &type = constant->GetDataType();
        std::u16string constantName = Name(constant);
        const char16_t *name = constantName.c_str();
        bool ok = true;
        if (type == u"LuFloatVariable") {
            ok = table.SetFloat(&sink, handle,
                                static_cast<LuFloatVariable *>(parameter)->GetValue());
        } else if (type == u"LuVectorVariable") {
            LuVectorVariable *v = static_cast<LuVectorVariable *>(parameter);
            float values[4] = {v->GetValue(0), v->GetValue(1), v->GetValue(2), v->GetValue(3)};
            ok = table.SetVector(&sink, handle, values);
        } else if (type == u"LuColorVariable") {
            ok = table.SetVector(&sink, handle,
                                 static_cast<LuColorVariable *>(parameter)->GetValue());
        } else if (type == u"LuMatrixVariable") {
            LuMatrixVariable *m = static_cast<LuMatrixVariable *>(parameter);
            float values[16];
            for (int i = 0; i < 16; ++i)
                values[i] = m->GetValue(i);
            ok = table.SetMatrix(&sink, handle, values);
        } else if (type == u"LuBooleanVariable") {
            if (!table.SetBool(&sink, handle,
                               static_cast<LuBooleanVariable *>(parameter)->GetValue() ? 1 : 0))
                LU_PREVIEW_LOG(u"FAILED to set the value for the constant %s for shader %s\n", name,
                               shaderName.c_str());
            continue;
        } else if (type == u"LuDynamicVariable") {
            LuDynamicVariable *dynamic = dynamic_cast<LuDynamicVariable *>(parameter);
            if (!dynamic)
                continue;
            LuDx9ConstantDesc desc;
            unsigned count = 1;
            if (!table.GetConstantDesc(handle, &desc, &count) || count == 0)
                continue;
            // Integer and Boolean elements go in as floats.
            std::vector<float> values = FloatValues(dynamic);
            // Also protects the reads of values[0] below.
            if (values.empty())
                continue;
            bool nativeFloat =
                dynamic->GetDynamicVariableType() == LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT;
            // Only a warning: the value is still written, converted or copied as the class below
            // requires.
            if ((desc.Type == LU_DX9_PT_BOOL || desc.Type == LU_DX9_PT_INT) && nativeFloat)
                LU_PREVIEW_LOG(u"WARNING: attempting to set shader constant %s which declared type "
                               u"doesn't match its native data type\n",
                               name);
            switch (desc.Class) {
            case LU_DX9_PC_SCALAR:
                if (desc.Type == LU_DX9_PT_BOOL)
                    ok = table.SetBool(&sink, handle, values[0] != 0.0f);
                else if (desc.Type == LU_DX9_PT_INT)
                    ok = table.SetInt(&sink, handle, int(values[0]));
                else
                    ok = table.SetFloat(&sink, handle, values[0]);
                if (!ok)
                    LU_PREVIEW_LOG(u"WARNING: failed to set shader constant %s\n", name);
                continue;
            case LU_DX9_PC_VECTOR:
            case LU_DX9_PC_MATRIX_ROWS:
            case LU_DX9_PC_MATRIX_COLUMNS: {
                // Writes no more than the constant holds and reads no more than the variable has.
                // For a 64-byte float4x4 and a 3 x 4 variable this gives min(64, 12 * 4) = 48
                // bytes.
                unsigned bytes =
                    std::min<unsigned>(desc.Bytes, unsigned(values.size() * sizeof(float)));
                if (!table.SetValue(&sink, handle, values.data(), bytes))
                    LU_PREVIEW_LOG(desc.Class == LU_DX9_PC_VECTOR
                                       ? u"WARNING: failed to set the value for constant %s\n"
                                       : u"FAILED to set the value for constant %s expressed as a "
                                         u"float matrix\n",
                                   name);
                continue;
            }
            case LU_DX9_PC_OBJECT:
                LU_PREVIEW_LOG(u"WARNING: trying to set a shader constant for dynamic variable %s "
                               u"which is declared as an object\n",
                               name);
                continue;
            case LU_DX9_PC_STRUCT:
                LU_PREVIEW_LOG(u"WARNING: trying to set a shader constant for dynamic variable %s "
                               u"which is declared as a struct\n",
                               name);
                continue;
            }
            continue;
        } else {
            LU_PREVIEW_LOG(u"ERROR: SHADER CONSTANT (%s) for shader (%s) references node (%s) of "
                           u"type (%s) that isn't a valid shader constant!\n",
                           name, shaderName.c_str(), Name(parameter).c_str(),
                           parameter->GetType().GetBuffer());
            continue;
        }
        // Reached by float, vector, colour and matrix constants; the other branches log their own
        // failures and continue.
        if (!ok)
            LU_PREVIEW_LOG(u"FAILED to set the value for constant %s for shader %s\n", name,
                           shaderName.c_str());
    }
    return true;
}

// Expands each value to whole registers of four floats and writes them from the constant's
// register on. Here the type of the linked node picks the branch. Failures are logged and the
// result is always true.
bool LuPreviewDx9ShaderResource::WriteAssemblyConstants(ILuDx9ConstantSink &sink)
{
    std::u16string shaderName = Name(m_shader);
    for (auto it = m_shader->BeginConstants(); it != m_shader->EndConstants(); ++it) {
        LuShaderConstant *constant = *it;
        LuNode *parameter = constant->GetParameterNode();
        if (!parameter)
            continue;
        const LuString<LuWChar> &type = parameter->GetType();
        std::vector<float> registers;
        if (type == u"LuFloatVariable") {
            float v = static_cast<LuFloatVariable *>(parameter)->GetValue();
            // A single value fills all four components, so the shader reads it from whichever
            // component it names. Booleans are treated alike.
            registers = {v, v, v, v};
        } else if (type == u"LuColorVariable") {
            const float *c = static_cast<LuColorVariable *>(parameter)->GetValue();
            registers.assign(c, c + 4);
        } else if (type == u"LuVectorVariable") {
            LuVectorVariable *v = static_cast<LuVectorVariable *>(parameter);
            registers = {v->GetValue(0), v->GetValue(1), v->GetValue(2), v->GetValue(3)};
        } else if (type == u"LuMatrixVariable") {
            LuMatrixVariable *m = static_cast<LuMatrixVariable *>(parameter);
            for (int i = 0; i < 16; ++i)
                registers.push_back(m->GetValue(i));
        } else if (type == u"LuBooleanVariable") {
            float v = static_cast<LuBooleanVariable *>(parameter)->GetValue() ? 1.0f : 0.0f;
            registers = {v, v, v, v};
        } else if (type == u"LuDynamicVariable") {
            LuDynamicVariable *dynamic = static_cast<LuDynamicVariable *>(parameter);
            // The element count says how many registers the constant covers, whatever the size of
            // the variable.
            int count = constant->GetElementCount();
            if (count < 1)
                continue;
            // Zeroes first, so components the variable does not reach are written as 0.
            registers.assign(size_t(count) * 4, 0.0f);
            std::vector<float> values = FloatValues(dynamic);
            int rows = dynamic->GetNumRows(), columns = dynamic->GetNumColumns();
            // A single row or column is packed without gaps: 5 values with a count of 2 fill the
            // first register and one component of the second, and the last 3 components stay 0.
            if (std::min(rows, columns) == 1) {
                size_t n = std::min(values.size(), registers.size());
                std::copy(values.begin(), values.begin() + long(n), registers.begin());
            } else {
                // Each row starts its own register: a 3 x 3 variable fills x, y and z of three
                // registers and leaves w at 0. Rows beyond the element count and columns beyond
                // the fourth are dropped.
                for (int r = 0; r < rows && r < count; ++r)
                    for (int c = 0; c < columns && c < 4; ++c)
                        registers[size_t(r) * 4 + c] = values[size_t(r) * columns + c];
            }
        } else {
            LU_PREVIEW_LOG(u"ERROR: SHADER CONSTANT (%s) for shader (%s) references node (%s) of "
                           u"type (%s) that isn't a valid shader constant!\n",
                           Name(constant).c_str(), shaderName.c_str(), Name(parameter).c_str(),
                           type.GetBuffer());
            continue;
        }
        // A negative register number is written as register 0.
        uint32_t start = uint32_t(std::max(0, constant->GetRegister()));
        // A matrix has 16 floats and so takes 16 / 4 = 4 registers, a vector one.
        uint32_t count = uint32_t(registers.size() / 4);
        if (!sink.SetFloatRegisters(start, registers.data(), count))
            LU_PREVIEW_LOG(m_pixel ? u"FAILED to set float data values for constant (%s) of pixel "
                                     u"shader (%s)\n"
                                   : u"FAILED to set float data values for constant (%s) of "
                                     u"vertex shader (%s)\n",
                           Name(constant).c_str(), shaderName.c_str());
    }
    return true;
}

// Compares class, shape and size of the variable with what the shader declares. For numeric
// variables the base type is not compared, so an integer variable fits a float scalar.
bool LuPreviewDx9ShaderResource::IsVariableCompatible(LuNode *variable,
                                                      const LuDx9ConstantDesc &descIn)
{
    if (!variable)
        return false;
    // Sorting the dimensions makes the test blind to orientation: a 4 x 1 variable fits a declared
    // 1 x 4 vector.
    unsigned smaller = std::min(descIn.Rows, descIn.Columns);
    unsigned larger = std::max(descIn.Rows, descIn.Columns);
    // Row and column matrices count as one class, because a matrix variable is expected as rows
    // below.
    LuDx9ParameterClassType cls =
        descIn.Class == LU_DX9_PC_MATRIX_COLUMNS ? LU_DX9_PC_MATRIX_ROWS : descIn.Class;
    const LuString<LuWChar> &type = variable->GetType();
    unsigned bytes = 0, expSmaller = 1, expLarger = 1;
    LuDx9ParameterClassType expClass = LU_DX9_PC_SCALAR;
    bool anyBytes = false;
    // -1 means that there is no sampler type to compare.
    int textureType = -1;
    if (type == u"LuFloatVariable" || type == u"LuIntegerVariable" ||
        type == u"LuBooleanVariable") {
        bytes = 4;
    } else if (type == u"LuVectorVariable" || type == u"LuColorVariable") {
        expClass = LU_DX9_PC_VECTOR;
        bytes = 16;
        expLarger = 4;
    } else if (type == u"LuMatrixVariable") {
        expClass = LU_DX9_PC_MATRIX_ROWS;
        bytes = 64;
        expSmaller = expLarger = 4;
    } else if (type == u"LuDynamicVariable") {
        LuDynamicVariable *dynamic = static_cast<LuDynamicVariable *>(variable);
        unsigned rows = unsigned(std::max(0, dynamic->GetNumRows()));
        unsigned columns = unsigned(std::max(0, dynamic->GetNumColumns()));
        // The size follows from the variable itself: a 2 x 3 variable with 4-byte elements has 24
        // bytes.
        bytes = rows * columns * unsigned(dynamic->GetDynamicVariableTypeElementSize());
        expSmaller = std::min(rows, columns);
        expLarger = std::max(rows, columns);
        if (expSmaller == 1)
            expClass = expLarger == 1 ? LU_DX9_PC_SCALAR : LU_DX9_PC_VECTOR;
        else
            expClass = LU_DX9_PC_MATRIX_ROWS;
    } else if (type == u"Lu2DTextureVariable" || type == u"LuRenderableTexture" ||
               type == u"Lu3DTextureVariable" || type == u"LuCubemapVariable") {
        // A texture fits a 1 x 1 object of the matching sampler dimension. Its byte count means
        // nothing here and is not compared.
        expClass = LU_DX9_PC_OBJECT;
        anyBytes = true;
        textureType = type == u"Lu3DTextureVariable" ? LU_DX9_PT_SAMPLER3D
                      : type == u"LuCubemapVariable" ? LU_DX9_PT_SAMPLERCUBE
                                                     : LU_DX9_PT_SAMPLER2D;
    } else {
        return false;
    }
    if (cls != expClass || smaller != expSmaller || larger != expLarger)
        return false;
    // The shape alone does not show an array: float4 a[2] has the shape of one vector but 32
    // bytes, not 16, and is rejected here.
    if (!anyBytes && descIn.Bytes != bytes)
        return false;
    if (textureType >= 0 && int(descIn.Type) != textureType)
        return false;
    return true;
}

// --- vertex shaders ---

LuPreviewDx9VertexShader::LuPreviewDx9VertexShader(LuShader *shader)
    : LuPreviewDx9ShaderResource(shader, false)
{}

// Released here because ReleaseObject() of this class can no longer be reached once the base
// destructor runs.
LuPreviewDx9VertexShader::~LuPreviewDx9VertexShader()
{
    Release();
}

// Overwrites m_object without releasing it, so the old object must be gone before; Create() sees
// to that with Release().
int32_t LuPreviewDx9VertexShader::CreateDeviceShader(LuDx9Device *device, const uint32_t *code)
{
    return device->CreateVertexShader(code, &m_object);
}

void LuPreviewDx9VertexShader::ReleaseObject()
{
    if (m_object) {
        m_object->Release();
        m_object = nullptr;
    }
}

bool LuPreviewDx9VertexShader::IsSoftwareTarget() const
{
    return IsSoftware(m_shader, false);
}

// Unlike a pixel shader, a vertex shader without code is a failure.
bool LuPreviewDx9VertexShader::Create(LuDx9Device *device, bool verbose)
{
    // Comes before the checks, so that no older object stays in use when this returns false.
    Release();
    if (!device || !m_shader || m_shader->GetShaderCode().GetLength() == 0)
        return false;
    std::vector<uint8_t> code;
    // A failed compile leaves no shader object and says so (false): passes then report the
    // shader as failed instead of drawing with nothing bound.
    bool result = Compile(device, verbose, code);
    if (result) {
        if (code.empty())
            return false;
        result = CreateObject(device, code);
    }
    // Sent after the object has been created or has failed, so a failed compile is announced too.
    Broadcast(LU_MSG_COMPILE_END, m_shader, nullptr);
    return result;
}

bool LuPreviewDx9VertexShader::Apply(LuDx9Device *device)
{
    if (!m_object || !device)
        return false;
    if (LuFailed(device->SetVertexShader(m_object))) {
        LU_PREVIEW_LOG(u"FAILED to set vertex shader (%s)\n", Name(m_shader).c_str());
        return false;
    }
    // The result is not used: constants that fail are logged, and the pass still draws with the
    // shader bound.
    SetConstants(device);
    return true;
}

// --- pixel shaders ---

LuPreviewDx9PixelShader::LuPreviewDx9PixelShader(LuShader *shader)
    : LuPreviewDx9ShaderResource(shader, true)
{}

LuPreviewDx9PixelShader::~LuPreviewDx9PixelShader()
{
    Release();
}

int32_t LuPreviewDx9PixelShader::CreateDeviceShader(LuDx9Device *device, const uint32_t *code)
{
    return device->CreatePixelShader(code, &m_object);
}

void LuPreviewDx9PixelShader::ReleaseObject()
{
    if (m_object) {
        m_object->Release();
        m_object = nullptr;
    }
}

bool LuPreviewDx9PixelShader::IsSoftwareTarget() const
{
    return IsSoftware(m_shader, true);
}

// True does not always mean that an object exists: a shader without code succeeds with none, and
// Apply() then turns the pixel stage over to fixed function.
bool LuPreviewDx9PixelShader::Create(LuDx9Device *device, bool verbose)
{
    Release();
    if (!device || !m_shader)
        return false;
    // Without code the pass draws with the fixed-function pixel stage.
    if (m_shader->GetShaderCode().GetLength() == 0)
        return true;
    if (LuHLSLShader *hlsl = dynamic_cast<LuHLSLShader *>(m_shader)) {
        if (hlsl->GetTarget() == u"ps_2_b") {
            LuD3DCaps9 caps = {};
            if (LuFailed(device->GetDeviceCaps(&caps)))
                return false;
            // A device below either number only gets the warning; the compile is still tried,
            // since the code may need no more than ps_2_0 offers.
            if (caps.PS20Caps.NumTemps < 32 || caps.PS20Caps.NumInstructionSlots < 512) {
                LuPreviewOutputText(u"DirectX Preview Window: Shader target 'ps_2_b' isn't "
                                    u"supported on your hardware. \n");
                LuPreviewOutputText(u"\tShader compilation may fail if it uses capabilities not "
                                    u"found in ps_2_0. \n");
            }
        }
    }
    std::vector<uint8_t> code;
    // As for vertex shaders: a failed compile leaves the resource without an object.
    if (!Compile(device, verbose, code))
        return false;
    if (code.empty())
        return false;
    return CreateObject(device, code);
}

// Binds the object if there is one. Otherwise it must tell a shader that has no code, which is
// valid, from one whose compile or creation failed.
bool LuPreviewDx9PixelShader::Apply(LuDx9Device *device)
{
    if (!device)
        return false;
    if (m_object) {
        if (LuFailed(device->SetPixelShader(m_object))) {
            LU_PREVIEW_LOG(u"FAILED to set pixel shader (%s)\n", Name(m_shader).c_str());
            return false;
        }
        SetConstants(device);
        return true;
    }
    if (!m_shader)
        return false;
    if (m_shader->IsHighLevel() && !dynamic_cast<LuHLSLShader *>(m_shader))
        return false;
    // The negation binds before the comparison, so this is true when the length is not 0: code
    // without an object means that Create() did not succeed.
    if (!m_shader->GetShaderCode().GetLength() == 0)
        return false;
    // Unbinds explicitly, because the device would otherwise keep the pixel shader of an earlier
    // pass.
    if (LuFailed(device->SetPixelShader(nullptr))) {
        LU_PREVIEW_LOG(u"FAILED to set pixel shader (%s) to NULL\n", Name(m_shader).c_str());
        return false;
    }
    return true;
}
