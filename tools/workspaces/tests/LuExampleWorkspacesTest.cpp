// The shipped workspaces: each committed file is exactly what its builder saves through the
// XML manager, loads with validation against the workspace DTD without a message, names only
// media the build generates, and the default workspace offers its default effects and fills
// new nodes from its templates.
#include "LuExampleWorkspaces.h"

#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuExampleWorkspaceFixture.h"
#include "LuFloatVariable.h"
#include "LuGLPass.h"
#include "LuGLShader.h"
#include "LuHLSLShader.h"
#include "LuModelData.h"
#include "LuPass.h"
#include "LuStringVariable.h"
#include "LuTextureObject.h"
#include "LuTextureVariable.h"
#include "LuUnicode.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

// Compares the shipped workspace files with the builders that produce them, with the media beside
// the test program and with the table of template keys. The first test saves each builder's tree
// and compares the text with the committed file; the later ones start from LoadShipped, which
// hands over a tree the test then owns. The tests point host.workspace at a tree only around
// SaveLikeTheWriter and put it back to null before that tree is freed. host.defaultWorkspaceCopy
// is held in the same way, but across a whole run of AutoInitializeNode calls.
std::string Utf8(const LuString<LuWChar> &text)
{
    return LuUtf16ToUtf8(text.GetBuffer());
}

// Where a stored media name (relative, Windows form) lands beside the program: the default
// workspace's names are taken from the program's folder (it is read before any workspace is
// active), an example's from its own folder.
std::string GeneratedMediaPath(const std::string &workspaceFile, const std::string &stored)
{
    // For Examples/Textured.luw, a stored .\Media\a.tga turns into ./Media/a.tga here and ends as
    // Examples/Media/a.tga under LU_TEST_BIN_DIR; for UserData/DefaultWorkspace.luw the same name
    // ends as Media/a.tga.
    std::string relative = stored;
    for (char &c : relative)
        if (c == '\\')
            c = '/';
    // An empty or absolute name, or one without the leading dot, gives an empty path. No regular
    // file has that path, so the caller's check fails and reports the node.
    if (relative.compare(0, 2, "./") != 0)
        return std::string();
    const std::string folder = workspaceFile.compare(0, 9, "Examples/") == 0 ? "/Examples/" : "/";
    return std::string(LU_TEST_BIN_DIR) + folder + relative.substr(2);
}

} // namespace

class LuExampleWorkspacesTest : public LuExampleWorkspaceFixture
{
};

TEST_F(LuExampleWorkspacesTest, CommittedFilesAreWhatTheBuildersSave)
{
    // Only the presence of the variable counts, so a value of 0 or an empty one also turns
    // regeneration on.
    const bool regenerate = std::getenv("LU_REGENERATE_WORKSPACES") != nullptr;
    for (const LuExampleWorkspaceFile &file : LuExampleWorkspaceFiles()) {
        SCOPED_TRACE(file.path);
        std::unique_ptr<LuEffectWorkspace> workspace(file.build());
        // The built tree is the active workspace while it is saved. The pointer is cleared before
        // the assertion below, which can leave the test and free the tree.
        host.workspace = workspace.get();
        std::string saved = SaveLikeTheWriter(workspace.get(), "built.luw");
        host.workspace = nullptr;
        ASSERT_FALSE(saved.empty());
        // Regeneration overwrites the file in the source tree and skips the comparison. Binary
        // mode keeps the line breaks as saved, since text mode would change them on Windows and
        // the next comparison would differ.
        if (regenerate) {
            std::ofstream(SourcePath(file.path), std::ios::binary) << saved;
            continue;
        }
        // Comparing inside EXPECT_TRUE keeps a failure short: EXPECT_EQ would print both complete
        // files.
        EXPECT_TRUE(saved == ReadFile(SourcePath(file.path)))
            << "the committed file differs from what its builder saves; run the test with "
               "LU_REGENERATE_WORKSPACES=1 and review the difference";
    }
    EXPECT_TRUE(ui.GetMessageBoxes().empty());
}

TEST_F(LuExampleWorkspacesTest, EveryShippedFileLoadsWithValidationAndSavesBackUnchanged)
{
    struct Case
    {
        const char *path;
        const char *activeEffect;
        int effects;
    } cases[] = {{"UserData/DefaultWorkspace.luw", "", 6},
                 {"Examples/Textured.luw", "Textured.Textured.Textured_HLSL", 2},
                 {"Examples/Environment.luw", "Environment.Environment.Reflection_HLSL", 3}};
    // Every .luw of both folders is in the table.
    std::set<std::string> listed, found;
    for (const Case &c : cases)
        listed.insert(c.path);
    // The sets make the order of the directory listing irrelevant, and the comparison works both
    // ways: a new .luw without a table row fails, and so does a row whose file is gone. Subfolders
    // are not searched.
    for (const char *folder : {"UserData", "Examples"})
        for (const auto &entry : std::filesystem::directory_iterator(SourcePath(folder)))
            if (entry.path().extension() == ".luw")
                found.insert(std::string(folder) + "/" + entry.path().filename().string());
    EXPECT_EQ(found, listed);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        std::unique_ptr<LuEffectWorkspace> loaded(LoadShipped(c.path));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(Utf8(loaded->ActiveEffectName()), c.activeEffect);
        // The count takes in effects of both APIs. In the default workspace, the two groups
        // checked in the template key test hold two effects each, so two of the six lie elsewhere
        // in the tree.
        EXPECT_EQ(static_cast<int>(loaded->GetDescendantListByType(u"LuEffect").GetCount()),
                  c.effects);
        // Every pass has a vertex and a pixel shader.
        for (LuNode *pass : loaded->GetDescendantListByType(u"LuPass")) {
            SCOPED_TRACE(Utf8(pass->GetNameChain()));
            EXPECT_EQ(pass->GetChildListByType(u"LuShader").GetCount(), 2);
        }
        // LoadShipped restored the previous active workspace, so the tree has to be made active
        // again for the save. A value lost or reordered between loading and saving shows up as a
        // text difference.
        host.workspace = loaded.get();
        std::string again = SaveLikeTheWriter(loaded.get(), "again.luw");
        host.workspace = nullptr;
        EXPECT_TRUE(again == ReadFile(SourcePath(c.path)));
    }
    EXPECT_TRUE(ui.GetMessageBoxes().empty());
}

TEST_F(LuExampleWorkspacesTest, MediaNamedByTheWorkspacesAreGenerated)
{
    for (const LuExampleWorkspaceFile &file : LuExampleWorkspaceFiles()) {
        SCOPED_TRACE(file.path);
        std::unique_ptr<LuEffectWorkspace> loaded(LoadShipped(file.path));
        ASSERT_NE(loaded, nullptr);
        // Counts the nodes checked, so that a workspace in which the two lists below come back
        // empty fails instead of passing with nothing tested.
        int named = 0;
        for (LuNode *node : loaded->GetDescendantListByType(u"LuModelData")) {
            std::string path = GeneratedMediaPath(
                file.path, Utf8(static_cast<LuModelData *>(node)->GetFileName()));
            EXPECT_TRUE(std::filesystem::is_regular_file(path)) << Utf8(node->GetNameChain());
            ++named;
        }
        // The list also holds classes derived from LuTextureVariable, which is why renderable
        // textures have to be filtered out before the file name is read.
        for (LuNode *node : loaded->GetDescendantListByType(u"LuTextureVariable")) {
            // A renderable texture is drawn into, not read from a file.
            if (node->IsKindOf(u"LuRenderableTexture"))
                continue;
            std::string path = GeneratedMediaPath(
                file.path, Utf8(static_cast<LuTextureVariable *>(node)->GetFileName()));
            EXPECT_TRUE(std::filesystem::is_regular_file(path)) << Utf8(node->GetNameChain());
            ++named;
        }
        EXPECT_GT(named, 0);
    }
}

TEST_F(LuExampleWorkspacesTest, DefaultWorkspaceOffersDefaultEffectsAndResolvesEveryTemplateKey)
{
    std::unique_ptr<LuEffectWorkspace> loaded(LoadShipped("UserData/DefaultWorkspace.luw"));
    ASSERT_NE(loaded, nullptr);

    // The default effects the tree's add-effect menus list, by group and class.
    struct Offer
    {
        const char16_t *group;
        const char16_t *type;
        std::vector<std::string> names;
    } offers[] = {{u"LuEffectGroup_D3D", u"LuDirectXEffect", {"Textured", "Color"}},
                  {u"LuEffectGroup_OpenGL", u"LuOpenGLEffect", {"Textured", "Color"}}};
    for (const Offer &offer : offers) {
        LuNode *group = loaded->GetFirstChildOfTypeNamed(u"LuEffectGroup", offer.group);
        ASSERT_NE(group, nullptr);
        std::vector<std::string> names;
        for (LuNode *effect : group->GetChildListByType(offer.type))
            names.push_back(Utf8(effect->GetName()));
        // Comparing vectors fixes the order as well as the names: Textured has to come before
        // Color.
        EXPECT_EQ(names, offer.names);
        // Counting by the base type catches an effect of another class in the group, which the
        // list by offer.type would not show.
        EXPECT_EQ(group->GetChildListByType(u"LuEffect").GetCount(),
                  static_cast<int>(offer.names.size()));
    }

    // Every key resolves by name chain to a node of the key's type, and no key is unlisted.
    std::set<std::u16string> expected;
    for (const LuExampleTemplateKey &key : LuExampleTemplateKeys()) {
        SCOPED_TRACE(LuUtf16ToUtf8(std::u16string(key.group) + u"/" + key.key));
        expected.insert(std::u16string(key.group) + u"/" + key.key);
        // A key with an empty group is looked up directly under the workspace, and its entry in
        // expected starts with the slash alone.
        LuNode *group = key.group[0] ? loaded->GetFirstChildOfTypeNamed(u"LuEffectGroup", key.group)
                                     : loaded.get();
        ASSERT_NE(group, nullptr);
        LuNode *variable = group->GetFirstChildOfTypeNamed(u"LuStringVariable", key.key);
        ASSERT_NE(variable, nullptr);
        // The variable's value is a name chain, not the template itself; the chain is then
        // followed from the root of the loaded tree.
        LuString<LuWChar> chain;
        ASSERT_TRUE(variable->GetStringValue(&chain));
        LuNode *source = loaded->GetDescendant(chain.GetBuffer(), true);
        ASSERT_NE(source, nullptr) << Utf8(chain);
        // The type is the part of the key before the first underscore: LuHLSLShader_Vertex gives
        // LuHLSLShader and leaves the suffix _Vertex. Without an underscore, find returns npos,
        // the whole key is the type and the suffix is empty.
        std::u16string type(key.key);
        type = type.substr(0, type.find(u'_'));
        EXPECT_EQ(std::u16string(source->GetType().GetBuffer()), type);
        // A template for one API has to report that API, while one listed without a group has to
        // report none.
        if (key.group[0])
            EXPECT_EQ(std::u16string(source->GetAPI().GetBuffer()), key.group);
        else
            EXPECT_EQ(source->GetAPI().GetLength(), 0);
        const std::u16string suffix = std::u16string(key.key).substr(type.size());
        // The node has to be a vertex stage node exactly when the suffix is _Vertex; an empty
        // suffix or a different one requires false.
        EXPECT_EQ(source->IsVertexStageNode(), suffix == u"_Vertex");
    }
    // Collects the keys the file really holds, in the same group/key form as expected. Together
    // the two sets reveal a string variable that the key table does not list.
    std::set<std::u16string> present;
    for (LuNode *variable : loaded->GetChildListByType(u"LuStringVariable"))
        present.insert(u"/" + std::u16string(variable->GetName().GetBuffer()));
    for (const char16_t *api : {u"D3D", u"OpenGL"})
        for (LuNode *variable : loaded->GetFirstChildOfTypeNamed(u"LuEffectGroup", api)
                                    ->GetChildListByType(u"LuStringVariable"))
            present.insert(std::u16string(api) + u"/" + variable->GetName().GetBuffer());
    EXPECT_EQ(present, expected);
}

// New nodes of a user's workspace take the templates' content through AutoInitializeNode and
// keep their own name.
TEST_F(LuExampleWorkspacesTest, NewNodesAreFilledFromTheTemplates)
{
    std::unique_ptr<LuEffectWorkspace> templates(LoadShipped("UserData/DefaultWorkspace.luw"));
    ASSERT_NE(templates, nullptr);
    // AutoInitializeNode takes its content from this copy, so it has to be set before the first
    // call and stay alive until the last.
    host.defaultWorkspaceCopy = templates.get();

    LuEffectWorkspace workspace(u"Mine");
    LuEffectGroup *group = workspace.AddEffectGroup(u"Group");
    LuDirectXEffect *d3d = new LuDirectXEffect(u"Effect1");
    ASSERT_TRUE(group->AddEffect(d3d));
    LuOpenGLEffect *gl = new LuOpenGLEffect(u"Effect2");
    ASSERT_TRUE(group->AddEffect(gl));
    // Pass0 of either effect is never filled itself. It stays a bare parent, so what the shaders
    // and the texture object receive below comes from their own templates.
    LuPass *pass = new LuPass(u"Pass0", 0);
    ASSERT_TRUE(d3d->AddPass(pass));
    LuGLPass *glPass = new LuGLPass(u"Pass0", 0);
    ASSERT_TRUE(gl->AddPass(glPass));

    // A pass is filled in place: it keeps its index and name and draws in a flat colour
    // with its own variables.
    LuPass *second = new LuPass(u"Pass1", 1);
    ASSERT_TRUE(d3d->AddPass(second));
    second->AutoInitializeNode();
    EXPECT_EQ(Utf8(second->GetName()), "Pass1");
    EXPECT_EQ(second->GetPassIndex(), 1);
    EXPECT_TRUE(second->IsEnabled());
    EXPECT_EQ(second->GetChildListByType(u"LuHLSLShader").GetCount(), 2);
    EXPECT_NE(second->GetFirstChildOfTypeNamed(u"LuColorVariable", u"color"), nullptr);
    EXPECT_NE(second->GetFirstChildOfTypeNamed(u"LuMatrixVariable", u"matViewProjection"), nullptr);

    // The flag selects the stage and with it the template: true brings ps_2_0 code here, false
    // brings vs_2_0 code for the next shader. Each node is attached to its parent before it is
    // filled.
    LuHLSLShader *pixel = new LuHLSLShader(u"MyPixel", true);
    ASSERT_TRUE(pass->AddPixelShader(pixel));
    pixel->AutoInitializeNode();
    EXPECT_EQ(Utf8(pixel->GetName()), "MyPixel");
    EXPECT_EQ(Utf8(pixel->GetTarget()), "ps_2_0");
    EXPECT_EQ(Utf8(pixel->GetEntryPoint()), "ps_main");
    EXPECT_NE(Utf8(pixel->GetShaderCode()).find("tex2D(baseMap"), std::string::npos);

    LuHLSLShader *vertex = new LuHLSLShader(u"MyVertex", false);
    ASSERT_TRUE(pass->AddVertexShader(vertex));
    vertex->AutoInitializeNode();
    EXPECT_EQ(Utf8(vertex->GetTarget()), "vs_2_0");
    EXPECT_NE(Utf8(vertex->GetShaderCode()).find("WorldViewProjection"), std::string::npos);

    // The same class of check for OpenGL: the vertex shader under the GL pass has to receive GLSL,
    // recognised by ftransform(), and not the HLSL text used above.
    LuGLShader *glVertex = new LuGLShader(u"MyVertex", false);
    ASSERT_TRUE(glPass->AddChild(glVertex));
    glVertex->AutoInitializeNode();
    EXPECT_NE(Utf8(glVertex->GetShaderCode()).find("ftransform()"), std::string::npos);

    LuTextureObject *vertexTexture = new LuTextureObject(true, 0, u"D3D");
    ASSERT_TRUE(pass->AddChild(vertexTexture));
    vertexTexture->AutoInitializeNode();
    // Filling must not reset the vertex flag given to the constructor; the five states come from
    // the template.
    EXPECT_TRUE(vertexTexture->IsVertexTexture());
    EXPECT_EQ(vertexTexture->GetChildListByType(u"LuState").GetCount(), 5);

    // The name is set before filling, so a template that overwrote it would show; the value 0.5
    // can be expected because the template supplies it.
    LuFloatVariable *value = new LuFloatVariable;
    value->SetName(u"amount");
    ASSERT_TRUE(d3d->AddChild(value));
    value->AutoInitializeNode();
    EXPECT_EQ(Utf8(value->GetName()), "amount");
    EXPECT_FLOAT_EQ(value->GetValue(), 0.5f);

    // The host belongs to the fixture and outlives templates, which is freed when this test
    // returns, so the pointer is cleared first.
    host.defaultWorkspaceCopy = nullptr;
}
