/*
 * Builds node trees for the tests: a small one whose nodes can be reached by role, and a large one
 * of a given size. Both hang nodes in through Add, which notes a refusal in a shared ok flag, and
 * both run UpdateAll once the tree is complete. The host is prepared with LuPrepareWorkspaceHost
 * before a tree is built on it. The finished workspace belongs to the caller, who deletes it.
 */
#include "LuWorkspaceTestWorkspace.h"

#include "LuClipboardNode.h"
#include "LuTestHostEffectClasses.h"
#include "LuTestHostMediaClasses.h"
#include "LuTestHostShaderClasses.h"
#include "LuTestHostVariables.h"

#include <QString>

// Call this before building nodes for the host, since the child rules set here bear on which
// parent may take which child.
void LuPrepareWorkspaceHost(LuTestHost *host)
{
    LuAddEffectNodeClasses(host);
    LuAddShaderNodeClasses(*host);
    LuAddMediaNodeClasses(*host);
    LuAddVariableNodeClasses(*host);
    host->AddNodeClass<LuRegistryBranch>(u"LuRegistryBranch");
    host->AddNodeClass<LuNode>(u"LuNode");
    host->AddNodeClass<LuClipboardNode>(u"LuClipboardNode");
    host->DeclareChildRules(LuTestHost::StandardChildRules());
    host->FillNodeTypeOrderMap(LuTestHost::StandardNodeTypeOrder());
}

namespace {

// Takes over the child: the parent owns it on success, and it is deleted on refusal. A refusal
// sets ok to false and nothing here sets it back, so one check at the end covers a whole series of
// calls. The parent must not be null.
template <class T> T *Add(LuNode *parent, T *child, const char16_t *name, bool *ok)
{
    // A null name keeps the one the constructor gave, as for the effects and passes.
    if (name)
        child->SetName(name);
    if (!parent->AddChild(child)) {
        delete child;
        *ok = false;
        return nullptr;
    }
    return child;
}

// A string variable the way the system keeps its own: hidden.
class LuHiddenString : public LuStringVariable
{
public:
    LuHiddenString() { SetIsHidden(true); }
};

// Makes a table of the given shape, with the class's default element type unless integer is set.
// The size is fixed only after the rows and columns are in place.
LuDynamicVariable *Table(int rows, int columns, bool integer)
{
    LuDynamicVariable *table = new LuDynamicVariable;
    table->SetNumRows(rows);
    table->SetNumColumns(columns);
    if (integer)
        table->SetDynamicVariableType(LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER);
    table->SetIsFixedSize(true);
    return table;
}

} // namespace

// Leaves early where a later step would use a missing parent or a shader is refused. Other
// refusals only clear ok, so building goes on and the result is false at the end. Even then
// workspace is set and partly filled, and the caller still has to delete it.
bool LuTestWorkspace::Build(LuTestHost *host)
{
    bool ok = true;
    workspace = new LuEffectWorkspace(u"Effect Workspace");
    host->workspace = workspace;
    settings = Add(workspace, new LuRegistryBranch, u"LU_REGISTRY", &ok);
    group = workspace->AddEffectGroup(u"Group");
    if (!group)
        return false;
    effect = Add(group, new LuDirectXEffect(u"Shiny"), nullptr, &ok);
    glEffect = Add(group, new LuOpenGLEffect(u"Matte"), nullptr, &ok);
    if (!effect || !glEffect)
        return false;
    camera = Add(effect, new LuCamera, u"Main Camera", &ok);
    otherCamera = Add(effect, new LuCamera, u"Side Camera", &ok);
    plainFloat = Add(effect, new LuFloatVariable(0.5f), u"time", &ok);
    flag = Add(effect, new LuBooleanVariable(false), u"useFog", &ok);
    colour = Add(effect, new LuColorVariable(1.0f, 0.5f, 0.0f, 0.25f), u"tint", &ok);
    integer = Add(effect, new LuIntegerVariable(3), u"count", &ok);
    vector = Add(effect, new LuVectorVariable(1, 2, 3, 4), u"offset", &ok);
    matrix = Add(effect, new LuMatrixVariable, u"world", &ok);
    hiddenString = Add(effect, new LuHiddenString, u"note", &ok);
    table3x1 = Add(effect, Table(3, 1, false), u"dir", &ok);
    table3x3 = Add(effect, Table(3, 3, false), u"basis", &ok);
    table2x3 = Add(effect, Table(2, 3, false), u"pair", &ok);
    table1x1Integer = Add(effect, Table(1, 1, true), u"steps", &ok);
    texture = Add(effect, new Lu2DTextureVariable(u"baseTex", u""), nullptr, &ok);

    pass = Add(effect, new LuPass(u"Pass 1", 0), nullptr, &ok);
    if (!pass)
        return false;
    vertexShader = new LuHLSLShader(u"vs", false);
    pixelShader = new LuHLSLShader(u"ps", true);
    if (!pass->AddVertexShader(vertexShader) || !pass->AddPixelShader(pixelShader))
        return false;
    textureObject = Add(pass, new LuTextureObject(false, 0, u"D3D"), nullptr, &ok);
    vertexTextureObject = Add(pass, new LuTextureObject(true, 1, u"D3D"), nullptr, &ok);
    if (textureObject) {
        // Initialize comes before the reference is asked for. The reference is then pointed at the
        // texture variable added to the effect above, which ties the object in the pass to a node
        // outside it.
        textureObject->Initialize();
        if (textureObject->GetTextureReference())
            textureObject->GetTextureReference()->SetReference(texture);
    }
    screenTarget = Add(pass, new LuRenderTarget(0), u"Screen", &ok);
    if (screenTarget)
        screenTarget->SetRenderToScreen(true);
    textureTarget = Add(pass, new LuRenderTarget(1), u"Offscreen", &ok);
    states = Add(pass, new LuRenderStateBlock, u"States", &ok);
    modelReference = Add(pass, new LuModelReference(u"model"), nullptr, &ok);

    disabledPass = Add(effect, new LuPass(u"Pass 2", 1), nullptr, &ok);
    if (disabledPass)
        disabledPass->Enable(false);
    // Add uses its parent without a check, so a refused pass must be caught here.
    artistFloat =
        disabledPass ? Add(disabledPass, new LuFloatVariable(1.0f), u"gloss", &ok) : nullptr;
    if (artistFloat)
        artistFloat->SetIsArtistEditable(true);
    emptyPass = Add(effect, new LuPass(u"Pass 3", 2), nullptr, &ok);

    glPass = Add(glEffect, new LuGLPass(u"GL Pass", 0), nullptr, &ok);
    if (glPass) {
        glShader = new LuGLShader(u"glvs", false);
        if (!glPass->AddVertexShader(glShader))
            return false;
    }
    // Runs when all nodes are in place, and before the active camera and the active effect are
    // chosen.
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, nullptr);
    effect->SetActiveCamera(camera);
    workspace->SetActiveEffect(effect);
    return ok;
}

// Counts the nodes it makes, the workspace included, and checks before each one, so it stops at
// count even in the middle of a pass. A full pass is 11 nodes, an effect 1 + 3 * 11 = 34 and a
// group 1 + 10 * 34 = 341. For 1000 nodes that gives two full groups, 683 with the workspace, and
// a third one cut short.
LuEffectWorkspace *LuBuildLargeWorkspace(int count)
{
    bool ok = true;
    LuEffectWorkspace *workspace = new LuEffectWorkspace(u"Large");
    int made = 1;
    for (int g = 0; made < count; ++g) {
        // The temporary strings live until the end of this statement, so the pointer from c_str()
        // is good during the call but not after it.
        LuEffectGroup *group =
            workspace->AddEffectGroup(QString::asprintf("Group %d", g).toStdU16String().c_str());
        ++made;
        for (int e = 0; e < 10 && made < count; ++e) {
            LuDirectXEffect *effect = Add(group, new LuDirectXEffect, nullptr, &ok);
            ++made;
            for (int p = 0; p < 3 && made < count; ++p) {
                LuPass *pass = Add(effect, new LuPass(u"Pass", p), nullptr, &ok);
                ++made;
                for (int v = 0; v < 10 && made < count; ++v) {
                    Add(pass, new LuFloatVariable(static_cast<float>(v)), nullptr, &ok);
                    ++made;
                }
            }
        }
    }
    // One update for the whole tree at the end, not one for each node added.
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, nullptr);
    return workspace;
}

// Turns UTF-16 text into the narrow string that test messages such as SCOPED_TRACE can print.
std::string LuTestUtf8(const std::u16string &text)
{
    return QString::fromStdU16String(text).toStdString();
}
