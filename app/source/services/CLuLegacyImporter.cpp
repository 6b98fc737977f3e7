/*
 * Turns an XML document whose elements are named by kind into nodes of the active workspace, then
 * fills in what the document left implicit. ImportLegacyWorkspace loads the document and hands its
 * root element to ImportLegacyNode, which creates a node by element name, attaches it, reads its
 * values and recurses through ImportChildren. A node is named before it is attached, and most of
 * its values are read afterwards, so a failure leaves a partly filled node in the tree. A failure
 * ends the walk, but the completion steps still run over whatever was attached.
 */
#include "CLuLegacyImporter.h"

#include "ILuApplication.h"
#include "Lu2DTextureVariable.h"
#include "Lu3DTextureVariable.h"
#include "LuBooleanVariable.h"
#include "LuColorVariable.h"
#include "LuCubemapVariable.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuEffectWorkspace.h"
#include "LuFloatVariable.h"
#include "LuFormat.h"
#include "LuHLSLShader.h"
#include "LuIntegerVariable.h"
#include "LuMatrixVariable.h"
#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuPass.h"
#include "LuRenderStateBlock.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuSampler.h"
#include "LuShaderConstant.h"
#include "LuState.h"
#include "LuStr.h"
#include "LuStream.h"
#include "LuStreamChannel.h"
#include "LuStreamMap.h"
#include "LuStreamMapReference.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuVectorVariable.h"
#include "LuWorkspaceChecks.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Reads the elements of one document.
class LuLegacyReader
{
public:
    // Both arguments are borrowed: the document must stay open while the reader is in use, and the
    // destructor releases nothing.
    LuLegacyReader(ILuXMLManager *xmlManager, LuXMLDocHandle document)
        : xml(xmlManager)
        , doc(document)
    {}

    // On failure value keeps its old content. Whether a missing attribute matters is up to the
    // caller; most treat false as a malformed element.
    bool Attribute(const std::u16string &path, const LuWChar *name, std::u16string &value)
    {
        LuString<LuWChar> text;
        if (!xml->GetAttribute(doc, path.c_str(), name, &text))
            return false;
        value = LuStdString(text);
        return true;
    }
    bool ElementText(const std::u16string &path, std::u16string &value)
    {
        LuString<LuWChar> text;
        if (!xml->GetText(doc, path.c_str(), &text))
            return false;
        value = LuStdString(text);
        return true;
    }
    // The paths of the element children (text children skipped).
    bool Children(const std::u16string &path, std::vector<std::u16string> &children)
    {
        // Paths are appended, so callers pass an empty vector. If one child path cannot be
        // obtained the listing fails, with the earlier paths already in the vector.
        int count = xml->GetNumChildren(doc, path.c_str());
        for (int i = 0; i < count; ++i) {
            LuString<LuWChar> child;
            if (!xml->GetChildPath(doc, path.c_str(), i, &child))
                return false;
            // A child reported under its parent's own path is not an element of its own; following
            // it would import the same element again without end.
            if (LuStdString(child) != path)
                children.push_back(LuStdString(child));
        }
        return true;
    }
    // An unreadable name comes back empty, which equals none of the element names compared
    // against, so such an element is skipped rather than failing the import.
    std::u16string Name(const std::u16string &path)
    {
        LuString<LuWChar> name;
        return xml->GetNodeName(doc, path.c_str(), &name) ? LuStdString(name) : std::u16string();
    }
    // The first child value element of that name: false when it is missing (found false) or
    // when it exists with another TYPE or without CURRENT (found true).
    bool Value(const std::u16string &path, const LuWChar *name, const LuWChar *type,
               std::u16string &current, bool &found)
    {
        // Set before the first return, because the callers pass an uninitialised variable and test
        // it afterwards.
        found = false;
        std::vector<std::u16string> children;
        if (!Children(path, children))
            return false;
        for (const std::u16string &child : children) {
            if (Name(child) != name)
                continue;
            // The first match decides; later children of the same name are not looked at. For name
            // MIN and type INT, a child MIN with TYPE "INT" and CURRENT "3" gives "3", while TYPE
            // "FLOAT" returns false with found true.
            found = true;
            std::u16string childType;
            return Attribute(child, u"TYPE", childType) && childType == type &&
                   Attribute(child, u"CURRENT", current);
        }
        return false;
    }
    // Optional typed values: true when absent (out unchanged) or read; false when malformed.
    bool Int(const std::u16string &path, const LuWChar *name, const LuWChar *type, long &out,
             bool *present = nullptr)
    {
        std::u16string current;
        bool found;
        bool read = Value(path, name, type, current, found);
        // Written before either return, so present is false for an absent and for a malformed
        // value alike; only the return value tells those two apart.
        if (present)
            *present = read;
        if (!found)
            return true;
        if (!read)
            return false;
        out = LuStrToLongW(current.c_str(), nullptr, 10);
        return true;
    }
    // Follows the same protocol as Int, with the TYPE fixed to FLOAT.
    bool Float(const std::u16string &path, const LuWChar *name, double &out,
               bool *present = nullptr)
    {
        std::u16string current;
        bool found;
        bool read = Value(path, name, u"FLOAT", current, found);
        if (present)
            *present = read;
        if (!found)
            return true;
        if (!read)
            return false;
        out = LuStrToDoubleW(current.c_str(), nullptr);
        return true;
    }
    bool Bool(const std::u16string &path, const LuWChar *name, const LuWChar *type, bool &out)
    {
        std::u16string current;
        bool found;
        bool read = Value(path, name, type, current, found);
        if (!found)
            return true;
        if (!read)
            return false;
        // Only the exact upper-case text TRUE counts as true; "true" or "1" reads as false without
        // being an error.
        out = current == u"TRUE";
        return true;
    }

    ILuXMLManager *xml;
    LuXMLDocHandle doc;
};

// The vector scheme of VECTOR and COLOR elements: up to four components, the flags and range.
struct LuLegacyVector
{
    // Components the element does not supply stay 0, so two ELEMENT children 1 and 2 give {1, 2,
    // 0, 0}.
    float components[4] = {0, 0, 0, 0};
    // These tell an absent flag from one stored as 0, so that the caller can leave the node's own
    // setting alone.
    bool normalizePresent = false, clampPresent = false;
    long normalize = 0, clamp = 0;
    double min = 0, max = 0;
};

// Fills vector from the ELEMENT children in document order and then from the optional flag and
// range children. On false the vector may be partly filled, so callers must not apply it.
bool ReadVector(LuLegacyReader &reader, const std::u16string &path, LuLegacyVector &vector)
{
    std::u16string type;
    if (!reader.Attribute(path, u"VECTOR_TYPE", type) || type != u"FLOAT")
        return false;
    std::vector<std::u16string> children;
    if (!reader.Children(path, children))
        return false;
    int component = 0;
    for (const std::u16string &child : children) {
        if (reader.Name(child) != u"ELEMENT")
            continue;
        std::u16string childType, current;
        if (!reader.Attribute(child, u"TYPE", childType) || childType != u"FLOAT" ||
            !reader.Attribute(child, u"CURRENT", current))
            return false;
        // Elements after the fourth are still checked for TYPE and CURRENT but their values are
        // not stored; a malformed fifth element fails the read.
        if (component < 4)
            vector.components[component++] =
                static_cast<float>(LuStrToDoubleW(current.c_str(), nullptr));
    }
    return reader.Int(path, u"VECTOR_NORMALIZE_FLAG", u"INT", vector.normalize,
                      &vector.normalizePresent) &&
           reader.Int(path, u"VECTOR_CLAMP_FLAG", u"INT", vector.clamp, &vector.clampPresent) &&
           reader.Float(path, u"VECTOR_MIN", vector.min) &&
           reader.Float(path, u"VECTOR_MAX", vector.max);
}

// Unlike ReadVector this writes straight into the node, so a failure at element i leaves the
// values before i already set.
bool ReadMatrix(LuLegacyReader &reader, const std::u16string &path, LuMatrixVariable *matrix)
{
    std::u16string type;
    if (!reader.Attribute(path, u"MATRIX_TYPE", type) || type != u"FLOAT")
        return false;
    std::vector<std::u16string> children;
    // The count covers all element children, so one extra child of another name fails the matrix
    // just as a missing ELEMENT does.
    if (!reader.Children(path, children) || children.size() != 16)
        return false;
    for (int i = 0; i < 16; ++i) {
        std::u16string childType, current;
        if (reader.Name(children[static_cast<size_t>(i)]) != u"ELEMENT" ||
            !reader.Attribute(children[static_cast<size_t>(i)], u"TYPE", childType) ||
            childType != u"FLOAT" ||
            !reader.Attribute(children[static_cast<size_t>(i)], u"CURRENT", current))
            return false;
        // Document order is the index: the fifth ELEMENT child goes to index 4.
        matrix->SetValue(i, static_cast<float>(LuStrToDoubleW(current.c_str(), nullptr)));
    }
    return true;
}

// Creates the node an element stands for (before it is added); null for an element that
// creates nothing. known is false for names that are not node elements; malformed is set for an
// element that lacks what it requires (a VARIABLE without TYPE), which fails the import.
LuNode *CreateFor(LuLegacyReader &reader, const std::u16string &name, const std::u16string &path,
                  bool &known, bool &malformed)
{
    // Preset for all the returns below; only the fall-through at the end clears it.
    known = true;
    malformed = false;
    if (name == u"EFFECT_GROUP")
        return new LuEffectGroup;
    if (name == u"EFFECT")
        return new LuDirectXEffect;
    if (name == u"PASS")
        return new LuPass;
    if (name == u"VERTEX_SHADER" || name == u"PIXEL_SHADER") {
        std::u16string assembly;
        // HLSL is chosen only when ASM is present and differs from TRUE. An element without ASM
        // becomes a plain LuShader, as one with ASM "TRUE" does.
        LuShader *shader = reader.Attribute(path, u"ASM", assembly) && assembly != u"TRUE"
                               ? static_cast<LuShader *>(new LuHLSLShader)
                               : new LuShader;
        // Vertex and pixel shaders share their classes, so this flag is what keeps them apart. It
        // is set here because the node is tested against its parent before its values are read.
        shader->SetIsPixelShader(name == u"PIXEL_SHADER");
        return shader;
    }
    if (name == u"CONSTANT")
        return new LuShaderConstant;
    if (name == u"SAMPLER")
        return new LuSampler;
    if (name == u"VARIABLE") {
        std::u16string type;
        if (!reader.Attribute(path, u"TYPE", type)) {
            malformed = true;
            return nullptr;
        }
        if (type == u"INT")
            return new LuIntegerVariable;
        if (type == u"FLOAT")
            return new LuFloatVariable;
        if (type == u"BOOL")
            return new LuBooleanVariable;
        if (type == u"VECTOR")
            return new LuVectorVariable;
        if (type == u"MATRIX")
            return new LuMatrixVariable;
        // A VARIABLE with a TYPE outside the list yields no node yet is not malformed, so the
        // import carries on without it.
        return nullptr;
    }
    if (name == u"COLOR")
        return new LuColorVariable;
    if (name == u"TEXTURE")
        return new Lu2DTextureVariable;
    if (name == u"CUBEMAP")
        return new LuCubemapVariable;
    if (name == u"VOLUME_TEXTURE")
        return new Lu3DTextureVariable;
    if (name == u"RENDERABLE_TEXTURE")
        return new LuRenderableTexture;
    if (name == u"RENDER_TARGET")
        return new LuRenderTarget;
    if (name == u"TEXTURE_OBJECT")
        return new LuTextureObject;
    if (name == u"TEXTURE_REF")
        return new LuTextureReference;
    // The three kinds of state share one class and differ in the name passed here. ReadValues sets
    // the state type and value from the child elements once the node is attached.
    if (name == u"TEXTURE_STATE")
        return new LuState(0, 0, u"TEXTURE_STATE");
    if (name == u"SAMPLER_STATE")
        return new LuState(0, 0, u"SAMPLER_STATE");
    if (name == u"RENDER_STATE")
        return new LuState(0, 0, u"RENDER_STATE");
    if (name == u"MODEL")
        return new LuModelData;
    if (name == u"MODEL_REF")
        return new LuModelReference;
    if (name == u"STREAM_MAP")
        return new LuStreamMap;
    if (name == u"STREAM_MAP_REF")
        return new LuStreamMapReference;
    if (name == u"STREAM")
        return new LuStream;
    if (name == u"STREAM_CHANNEL")
        return new LuStreamChannel;
    if (name == u"RENDER_STATE_BLOCK")
        return new LuRenderStateBlock;
    known = false;
    return nullptr;
}

// Puts the question from the node's type chain and API alone, so it can be asked before the node
// is attached and while the caller still owns it.
bool Accepts(LuNode *parent, LuNode *node)
{
    return parent->IsValidOwner(node->GetTypeChain().GetBuffer(), node->GetAPI().GetBuffer(),
                                nullptr);
}

// Reads the element's own values into the node once it has been added.
bool ReadValues(LuLegacyReader &reader, const std::u16string &name, const std::u16string &path,
                LuNode *node, LuNode *parent)
{
    // The first branches go by element name and the later ones by node class. The static casts in
    // the name branches rely on CreateFor having made the matching class for that name, so the two
    // functions must change together.
    if (name == u"EFFECT") {
        std::u16string current;
        if (!reader.Attribute(path, u"CURRENT_EFFECT", current))
            return false;
        ILuApplication *app = getLuApp();
        // The attribute is required even though only TRUE has an effect. If several effects carry
        // TRUE, each is made active in turn and the last in document order is set last.
        if (current == u"TRUE" && app && app->GetWorkspace())
            app->GetWorkspace()->SetActiveEffect(static_cast<LuEffect *>(node));
        return true;
    }
    if (name == u"PASS") {
        std::u16string disabled;
        if (!reader.Attribute(path, u"PASS_DISABLED", disabled))
            return false;
        // Only the exact text FALSE enables the pass; any other text disables it.
        static_cast<LuPass *>(node)->Enable(disabled == u"FALSE");
        return true;
    }
    if (name == u"VERTEX_SHADER" || name == u"PIXEL_SHADER") {
        // TARGET and ENTRYPOINT are required for HLSL shaders only; a plain shader goes straight
        // on to its code.
        if (LuHLSLShader *hlsl = dynamic_cast<LuHLSLShader *>(node)) {
            std::u16string target, entry;
            if (!reader.Attribute(path, u"TARGET", target) ||
                !reader.Attribute(path, u"ENTRYPOINT", entry))
                return false;
            hlsl->SetTarget(target.c_str());
            hlsl->SetEntryPoint(entry.c_str());
        }
        std::vector<std::u16string> children;
        if (!reader.Children(path, children))
            return false;
        // The first CODE child supplies the code and the loop ends there. A shader without one
        // keeps the code it was constructed with.
        for (const std::u16string &child : children) {
            if (reader.Name(child) != u"CODE")
                continue;
            std::u16string code;
            // The result is not tested: a CODE element without readable text sets an empty string
            // instead of failing the import.
            reader.ElementText(child, code);
            static_cast<LuShader *>(node)->SetCode(code.c_str());
            break;
        }
        return true;
    }
    if (name == u"CONSTANT" || name == u"SAMPLER") {
        // -1 stands for no register and is what an absent REGISTER leaves. InsertDeclarationBlock
        // writes a register clause only for values from 0 up.
        long registerIndex = -1;
        if (!reader.Int(path, u"REGISTER", u"INT", registerIndex))
            return false;
        if (LuShaderConstant *constant = dynamic_cast<LuShaderConstant *>(node))
            constant->SetRegister(static_cast<int>(registerIndex));
        else
            static_cast<LuSampler *>(node)->SetRegister(static_cast<int>(registerIndex));
        return true;
    }
    if (LuIntegerVariable *integer = dynamic_cast<LuIntegerVariable *>(node)) {
        // Starting from the node's own values makes each absent child keep the setting the
        // constructor gave.
        long min = integer->GetMin(), max = integer->GetMax(), value = integer->GetValue();
        if (!reader.Int(path, u"MIN", u"INT", min) || !reader.Int(path, u"MAX", u"INT", max) ||
            !reader.Int(path, u"CURRENT", u"INT", value))
            return false;
        // The range goes in before the value, so that any limit applied to the value is the
        // imported one.
        integer->SetMinMax(static_cast<int>(min), static_cast<int>(max));
        integer->SetValue(static_cast<int>(value));
        return true;
    }
    if (LuFloatVariable *scalar = dynamic_cast<LuFloatVariable *>(node)) {
        std::u16string current;
        // A FLOAT variable carries CURRENT as an attribute of its own element, and it is required.
        // INT and BOOL variables have an optional child element named CURRENT instead.
        if (!reader.Attribute(path, u"CURRENT", current))
            return false;
        scalar->SetValue(static_cast<float>(LuStrToDoubleW(current.c_str(), nullptr)));
        return true;
    }
    if (LuBooleanVariable *boolean = dynamic_cast<LuBooleanVariable *>(node)) {
        bool value = false;
        // The TYPE text expected here is "Boolean", not the "BOOL" used by renderable textures,
        // and the comparison is case-sensitive. An absent CURRENT gives false.
        if (!reader.Bool(path, u"CURRENT", u"Boolean", value))
            return false;
        boolean->SetValue(value);
        return true;
    }
    if (LuVectorVariable *vector = dynamic_cast<LuVectorVariable *>(node)) {
        LuLegacyVector read;
        if (!ReadVector(reader, path, read))
            return false;
        vector->SetValues(read.components);
        // An absent flag leaves the node's setting alone; a present one turns it on for 1 and off
        // for any other number.
        if (read.normalizePresent)
            vector->SetIsNormalized(read.normalize == 1);
        if (read.clampPresent)
            vector->SetIsClamped(read.clamp == 1);
        if (read.min != 0)
            vector->SetMinMax(static_cast<float>(read.min), static_cast<float>(read.max));
        return true;
    }
    if (LuColorVariable *color = dynamic_cast<LuColorVariable *>(node)) {
        LuLegacyVector read;
        if (!ReadVector(reader, path, read))
            return false;
        // A colour uses only the four components. Its flag and range children are still parsed, so
        // a malformed one fails the import although a well-formed one changes nothing.
        for (int i = 0; i < 4; ++i)
            color->SetValue(i, read.components[i]);
        return true;
    }
    if (LuMatrixVariable *matrix = dynamic_cast<LuMatrixVariable *>(node))
        return ReadMatrix(reader, path, matrix);
    // Tested ahead of LuTextureVariable, so a renderable texture never reaches the branch that
    // demands a file name as element text.
    if (LuRenderableTexture *renderable = dynamic_cast<LuRenderableTexture *>(node)) {
        long width = 0, height = 0, format = 0;
        // These are the settings for absent children: dimensions from the size values, mipmaps
        // generated. All five values are read before the first setter runs, so a malformed one
        // leaves the node untouched.
        bool viewport = false, mipmaps = true;
        if (!reader.Int(path, u"RENDERABLE_TEXTURE_WIDTH", u"INT", width) ||
            !reader.Int(path, u"RENDERABLE_TEXTURE_HEIGHT", u"INT", height) ||
            !reader.Int(path, u"RENDERABLE_TEXTURE_FORMAT", u"UINT", format) ||
            !reader.Bool(path, u"RENDERABLE_TEXTURE_USE_VIEWPORT", u"BOOL", viewport) ||
            !reader.Bool(path, u"RENDERABLE_TEXTURE_AUTOGENERATE_MIPMAP", u"BOOL", mipmaps))
            return false;
        renderable->SetWidth(static_cast<int>(width));
        renderable->SetHeight(static_cast<int>(height));
        renderable->SetFormat(static_cast<unsigned int>(format));
        renderable->SetUseViewportDimensions(viewport);
        renderable->SetGenerateMipMaps(mipmaps);
        return true;
    }
    if (LuTextureVariable *texture = dynamic_cast<LuTextureVariable *>(node)) {
        std::u16string file;
        if (!reader.ElementText(path, file))
            return false;
        texture->SetFileName(file.c_str(), true);
        return true;
    }
    if (LuRenderTarget *target = dynamic_cast<LuRenderTarget *>(node)) {
        long clearColor = 0, colorClear = 0, depthClear = 0;
        double depth = 0;
        bool hasColor = false;
        if (!reader.Int(path, u"CLEAR_COLOR", u"INT", clearColor, &hasColor) ||
            !reader.Int(path, u"ENABLE_COLOR_CLEAR", u"INT", colorClear) ||
            !reader.Int(path, u"ENABLE_DEPTH_CLEAR", u"INT", depthClear) ||
            !reader.Float(path, u"DEPTH_CLEAR_VALUE", depth))
            return false;
        // An absent colour keeps the node's own one, which 0 could not express. The stored INT is
        // signed and the cast keeps its low 32 bits: -16777216 becomes 0xFF000000.
        if (hasColor)
            target->SetClearColor(static_cast<uint32_t>(clearColor));
        // Clearing needs an explicit nonzero value; when the children are absent both clears are
        // switched off and the depth value is 0.
        target->EnableColorClear(colorClear != 0);
        target->EnableDepthClear(depthClear != 0);
        target->SetDepthClearValue(static_cast<float>(depth));
        return true;
    }
    if (name == u"TEXTURE_REF" || name == u"MODEL_REF" || name == u"STREAM_MAP_REF") {
        std::u16string referenced;
        if (!reader.ElementText(path, referenced))
            return false;
        // The element text holds the name of the node referred to and replaces the name taken from
        // DESC earlier.
        node->SetName(referenced.c_str());
        return true;
    }
    if (LuState *state = dynamic_cast<LuState *>(node)) {
        // An absent STATE or VALUE is passed on as 0; one with a TYPE other than UINT fails the
        // import.
        long id = 0, value = 0;
        if (!reader.Int(path, u"STATE", u"UINT", id) || !reader.Int(path, u"VALUE", u"UINT", value))
            return false;
        state->SetStateType(static_cast<uint32_t>(id));
        state->SetValue(static_cast<uint32_t>(value));
        return true;
    }
    if (LuModelData *model = dynamic_cast<LuModelData *>(node)) {
        std::u16string file;
        if (!reader.ElementText(path, file))
            return false;
        model->SetFileName(file.c_str(), true);
        return true;
    }
    if (LuStreamChannel *channel = dynamic_cast<LuStreamChannel *>(node)) {
        long type = 0, reg = 0, usage = 0, usageIndex = 0;
        if (!reader.Int(path, u"CHANNEL_TYPE", u"UINT", type) ||
            !reader.Int(path, u"CHANNEL_REG", u"UINT", reg) ||
            !reader.Int(path, u"CHANNEL_USAGE", u"UINT", usage) ||
            !reader.Int(path, u"CHANNEL_USAGE_INDEX", u"UINT", usageIndex))
            return false;
        channel->SetUsage(static_cast<unsigned int>(usage));
        channel->SetUsageIndex(static_cast<unsigned int>(usageIndex));
        channel->SetRegister(static_cast<unsigned int>(reg));
        channel->SetDataType(static_cast<unsigned int>(type));
        return true;
    }
    (void)parent;
    // Elements without values of their own end here, such as EFFECT_GROUP. A TEXTURE_OBJECT does
    // too, since its unit was read before it was attached.
    return true;
}

// Stops at the first child that fails: later siblings are not imported and earlier ones stay
// attached. Value elements such as MIN pass through here as well and are skipped because CreateFor
// makes nothing for them.
bool ImportChildren(LuLegacyReader &reader, const std::u16string &path, LuNode *node)
{
    std::vector<std::u16string> children;
    if (!reader.Children(path, children))
        return false;
    for (const std::u16string &child : children) {
        if (!ImportLegacyNode(reader.doc, child.c_str(), node))
            return false;
    }
    return true;
}

} // namespace

bool ImportLegacyNode(LuXMLDocHandle doc, const LuWChar *elementPath, LuNode *parent)
{
    ILuApplication *app = getLuApp();
    ILuXMLManager *xml = app ? app->GetXMLManager() : nullptr;
    if (!xml || !elementPath || !parent)
        return false;
    LuLegacyReader reader(xml, doc);
    std::u16string path = elementPath;
    LuString<LuWChar> nameText;
    if (!xml->GetNodeName(doc, elementPath, &nameText))
        return false;
    std::u16string name = LuStdString(nameText);

    if (name == u"WORKSPACE") {
        // Only the root's WORKSPACE has a workspace to fill; one met deeper is skipped.
        LuEffectWorkspace *workspace = dynamic_cast<LuEffectWorkspace *>(parent);
        if (!workspace)
            return true;
        std::u16string desc, validation;
        // Both attributes must be present before the workspace is changed; its name and validation
        // string stay as they were otherwise.
        if (!reader.Attribute(path, u"DESC", desc) ||
            !reader.Attribute(path, u"VALIDATION", validation))
            return false;
        workspace->SetName(desc.c_str());
        workspace->SetValidationString(validation.c_str());
        return ImportChildren(reader, path, workspace);
    }

    bool known = false;
    bool malformed = false;
    // Owned here until the parent takes the node, so each return before the release below also
    // deletes it.
    std::unique_ptr<LuNode> created(CreateFor(reader, name, path, known, malformed));
    // Must be tested before the null check: a malformed element yields null too and would
    // otherwise pass for one that is merely skipped.
    if (malformed)
        return false;
    if (!created)
        return true; // unknown elements, value elements and TEXT variables are skipped
    LuNode *owner = parent;
    // A MODEL its enclosing node refuses is tried one level higher, and no further. A MODEL inside
    // a PASS that refuses it is offered to the pass's parent.
    if (name == u"MODEL" && !Accepts(owner, created.get()) && owner->GetParent())
        owner = owner->GetParent();
    // A MODEL_REF skips this test and leaves the decision to AddChild.
    bool check = name != u"MODEL_REF";
    if (check && !Accepts(owner, created.get()))
        return true; // dropped with its subtree

    // Required for each node that got this far, even where ReadValues replaces the name later. It
    // is read after the acceptance test, so a dropped element may lack it.
    std::u16string desc;
    if (!reader.Attribute(path, u"DESC", desc))
        return false;
    created->SetName(desc.c_str());
    if (LuVariable *variable = dynamic_cast<LuVariable *>(created.get())) {
        std::u16string editable;
        if (!reader.Attribute(path, u"ARTIST_EDITABLE", editable))
            return false;
        variable->SetIsArtistEditable(editable == u"TRUE");
    }
    if (LuPass *pass = dynamic_cast<LuPass *>(created.get())) {
        int passes = 0;
        // Counts the passes already under the owner. The new one is not attached yet and does not
        // count itself, so the third pass gets index 2.
        for (int i = 0; i < owner->GetNumChildren(); ++i)
            passes += dynamic_cast<LuPass *>(owner->GetChild(i)) ? 1 : 0;
        pass->SetPassIndex(passes);
    }
    if (LuTextureObject *object = dynamic_cast<LuTextureObject *>(created.get())) {
        // The stage comes first: the pass places texture objects by it.
        std::vector<std::u16string> children;
        // A texture object without any child element fails the import, whereas one that has
        // children but no TEXTURE_UNIT gets stage 0.
        if (!reader.Children(path, children) || children.empty())
            return false;
        long unit = 0;
        if (!reader.Int(path, u"TEXTURE_UNIT", u"INT", unit))
            return false;
        object->SetStageIndex(static_cast<int>(unit));
    }
    // The plain pointer is kept because the smart pointer gives up the node below while its values
    // and children are still to be read.
    LuNode *node = created.get();
    if (!owner->AddChild(node))
        return true; // refused on adding: dropped like a node the owner does not accept
    // Only after AddChild has succeeded does the owner hold the node. Releasing earlier would leak
    // a refused node, and not releasing would delete an attached one.
    created.release();
    // The owner is passed rather than parent, since a MODEL may have moved up. A failure from here
    // on leaves the node attached.
    if (!ReadValues(reader, name, path, node, owner))
        return false;
    return ImportChildren(reader, path, node);
}

void InsertDeclarationBlock(LuShader *shader)
{
    // A null shader fails this cast as well, so the caller may pass the result of its own cast
    // unchecked.
    LuHLSLShader *hlsl = dynamic_cast<LuHLSLShader *>(shader);
    if (!hlsl)
        return;
    // Nothing looks for a block already in the code, so a second call on the same shader would put
    // a second set of declarations in front.
    std::u16string block = u"// Begin Declaration Block\n";
    LuWChar line[1200];
    for (auto it = hlsl->BeginConstants(); it != hlsl->EndConstants(); ++it) {
        LuShaderConstant *constant = *it;
        std::u16string type = LuStdString(constant->GetDataType());
        const LuWChar *word = nullptr;
        // The data type is compared as a class name. Constants of a type not listed, integers
        // among them, get no declaration line.
        if (type == u"LuFloatVariable")
            word = u"float";
        else if (type == u"LuColorVariable" || type == u"LuVectorVariable")
            word = u"float4";
        else if (type == u"LuMatrixVariable")
            word = u"float4x4";
        else if (type == u"LuBooleanVariable")
            word = u"bool";
        if (!word)
            continue;
        std::u16string name = LuStdString(constant->GetName());
        // A float constant named gain in register 3 becomes "float gain: register(c3);", and with
        // register -1 just "float gain;".
        if (constant->GetRegister() >= 0)
            LuFormat(line, 1200, u"%s %s: register(c%d);\n", word, name.c_str(),
                     constant->GetRegister());
        else
            LuFormat(line, 1200, u"%s %s;\n", word, name.c_str());
        block += line;
    }
    // Samplers follow the constants and number their registers with s instead of c: register 0
    // gives "register(s0)".
    for (auto it = hlsl->BeginSamplers(); it != hlsl->EndSamplers(); ++it) {
        LuSampler *sampler = *it;
        std::u16string name = LuStdString(sampler->GetName());
        if (sampler->GetRegister() >= 0)
            LuFormat(line, 1200, u"sampler %s: register(s%d);\n", name.c_str(),
                     sampler->GetRegister());
        else
            LuFormat(line, 1200, u"sampler %s;\n", name.c_str());
        block += line;
    }
    block += u"// End Declaration Block\n\n";
    block += LuStdString(hlsl->GetShaderCode());
    hlsl->SetCode(block.c_str());
}

bool ImportLegacyWorkspace(const LuWChar *filePath)
{
    ILuApplication *app = getLuApp();
    ILuXMLManager *xml = app ? app->GetXMLManager() : nullptr;
    LuEffectWorkspace *workspace = app ? app->GetWorkspace() : nullptr;
    if (!xml || !workspace)
        return false;
    // Kept in a variable instead of returned at once, because the completion steps below run even
    // when loading or importing failed.
    bool imported = false;
    if (LuXMLDocHandle doc = xml->CreateDocument()) {
        // The conditions run left to right: validation is turned off before the file is loaded,
        // and the import starts only on a loaded document.
        if (filePath && xml->SetValidateOnParse(doc, false) && xml->LoadFile(doc, filePath))
            imported = ImportLegacyNode(doc, u"/LUMORA/WORKSPACE", workspace);
        // Reached on success and failure alike. The readers that borrowed the document are gone by
        // then, as they live only inside ImportLegacyNode.
        xml->ReleaseDocument(doc);
    }

    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, nullptr);
    // The list is taken before the loop attaches anything. The loop adds only reference nodes, so
    // no pass is missed.
    LuLinkedList<LuNode *> passes = workspace->GetDescendantListByType(u"LuPass");
    for (auto it = passes.Begin(); it != passes.End(); ++it) {
        LuPass *pass = dynamic_cast<LuPass *>(*it);
        if (!pass)
            continue;
        if (!pass->GetModel()) {
            // A pass without a model gets a reference carrying the name of the model that the
            // backward search finds. When the search finds none, the pass stays without.
            if (LuNode *model = pass->SearchBackForNodeType(u"LuModelData")) {
                std::unique_ptr<LuModelReference> reference(
                    new LuModelReference(model->GetName().GetBuffer()));
                // The smart pointer lets go only when the pass both accepts and takes the
                // reference; otherwise it deletes it.
                if (Accepts(pass, reference.get()) && pass->AddChild(reference.get()))
                    reference.release();
            }
        }
        if (!pass->GetStreamMap()) {
            if (LuNode *map = pass->SearchBackForNodeType(u"LuStreamMap")) {
                std::unique_ptr<LuStreamMapReference> reference(new LuStreamMapReference);
                reference->SetName(map->GetName().GetBuffer());
                if (Accepts(pass, reference.get()) && pass->AddChild(reference.get()))
                    reference.release();
            }
        }
    }
    // Runs once the whole tree is read. A texture object that has a reference takes the
    // reference's name in place of its DESC; the others keep theirs.
    LuLinkedList<LuNode *> objects = workspace->GetDescendantListByType(u"LuTextureObject");
    for (auto it = objects.Begin(); it != objects.End(); ++it) {
        LuTextureObject *object = dynamic_cast<LuTextureObject *>(*it);
        if (object && object->GetTextureReference())
            object->SetName(object->GetTextureReference()->GetName().GetBuffer());
    }
    // Waits until all constants and samplers are attached, because their names, registers and data
    // types make up the declarations.
    LuLinkedList<LuNode *> shaders = workspace->GetDescendantListByType(u"LuHLSLShader");
    for (auto it = shaders.Begin(); it != shaders.End(); ++it)
        InsertDeclarationBlock(dynamic_cast<LuShader *>(*it));
    ApplyPredefinedSemantics(workspace);
    // Updates the tree a second time, now that references, names and shader code have changed
    // since the first. The stage and pass index repairs come after it and work on the finished
    // tree.
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, nullptr);
    FixTextureStageIndices(workspace);
    FixPassIndices(workspace);
    return imported;
}
