// The fur generator's template workspace: the committed file is exactly what its builder saves,
// it loads with validation, holds the two template effects with the nodes, names, pass indices
// and bindings the set-up relies on, and names only media the build generates.
#include "LuFurTemplate.h"

#include "LuEffect.h"
#include "LuExampleWorkspaceFixture.h"
#include "LuModelData.h"
#include "LuPass.h"
#include "LuPlugInData.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuTextureVariable.h"
#include "LuUnicode.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Rebuilds the fur template and compares its saved text with the committed file, then loads that
// file to check its structure and its media. Both later tests rely on LoadShipped to bind
// references by name, because the structure test follows a texture object through its reference to
// the texture node. The same expectations run over the Direct3D and the OpenGL effect, with the
// plug-in data as the one intended difference.
std::string Utf8(const LuString<LuWChar> &text)
{
    return LuUtf16ToUtf8(text.GetBuffer());
}

class LuFurTemplateTest : public LuExampleWorkspaceFixture
{
};

} // namespace

TEST_F(LuFurTemplateTest, CommittedFileIsWhatTheBuilderSaves)
{
    std::unique_ptr<LuEffectWorkspace> workspace(LuBuildFurTemplate());
    // The tree is active only for the save, and the pointer is cleared before the assertion that
    // may end the test and free the tree.
    host.workspace = workspace.get();
    std::string saved = SaveLikeTheWriter(workspace.get(), "fur.luw");
    host.workspace = nullptr;
    ASSERT_FALSE(saved.empty());
    // This is the variable the example workspaces test reads too, so setting it rewrites the files
    // of both tests when both run. The return skips the comparison, as the file has just been
    // replaced.
    if (std::getenv("LU_REGENERATE_WORKSPACES")) {
        std::ofstream(SourcePath(LU_FUR_TEMPLATE_FILE), std::ios::binary) << saved;
        return;
    }
    EXPECT_TRUE(saved == ReadFile(SourcePath(LU_FUR_TEMPLATE_FILE)))
        << "the committed template differs from what its builder saves; run the test with "
           "LU_REGENERATE_WORKSPACES=1 and review the difference";
}

TEST_F(LuFurTemplateTest, HoldsTheNodesTheSetUpRelyOn)
{
    std::unique_ptr<LuEffectWorkspace> loaded(LoadShipped(LU_FUR_TEMPLATE_FILE));
    ASSERT_NE(loaded, nullptr);
    // The chains below begin with the root's own name, so a renamed root would break each lookup;
    // this check names the cause first.
    EXPECT_EQ("Effect Workspace", Utf8(loaded->GetName()));
    for (const char16_t *chain : {u"Effect Workspace.D3D.Fur Effect Template",
                                  u"Effect Workspace.OpenGL.Fur Effect Template"}) {
        SCOPED_TRACE(LuUtf16ToUtf8(chain));
        // The cast gives null for an absent node as well as for one of another class, so one
        // assertion covers both.
        auto *effect = dynamic_cast<LuEffect *>(loaded->GetDescendant(chain, u"LuEffect", true));
        ASSERT_NE(nullptr, effect);
        const bool d3d = Utf8(effect->GetAPI()) == "D3D";
        // Only the Direct3D template carries the fur parameters, all 29 of them.
        auto *data = dynamic_cast<LuPlugInData *>(effect->GetFirstChildOfType(u"LuPlugInData"));
        // The equality works in both directions: the Direct3D effect must have the data and the
        // OpenGL effect must not. The child count is therefore read for one of the two only.
        ASSERT_EQ(d3d, data != nullptr);
        if (data) {
            EXPECT_EQ(29, data->GetNumChildren());
        }
        // A missing name does not stop the loop, so one run lists all the absent nodes.
        for (const char16_t *name :
             {u"bAnisotropic",    u"bColorSourcing",      u"bFurThinning",
              u"bShowShells",     u"bShowFins",           u"matViewInverse",
              u"matView",         u"matViewProjection",   u"vLightPosition",
              u"vEyePosition",    u"vFurTexCoordScaling", u"nNumShellPasses",
              u"fFurLength",      u"fPassIndex",          u"vSkinColor",
              u"FurColorTexture", u"FurDensityTexture",   u"FurAnisoStrandTexture",
              u"Fin_StreamMap",   u"Shell_StreamMap",     u"Model",
              u"Model_FurFin"})
            EXPECT_NE(nullptr, effect->GetFirstChildNamed(name)) << LuUtf16ToUtf8(name);
        // The shader counts are those of a pass's own children, so Shell Pass_1 is expected to
        // hold none. A null anisoFile marks the skin pass, which has no fur textures to check.
        const struct
        {
            const char16_t *name;
            int index;
            const char *model;
            int shaders;
            const char *anisoFile;
        } passes[] = {{u"Skin Pass", 0, "Model", 2, nullptr},
                      {u"Shell Pass_0", 1, "Model", 1, "FurTexAniso-e00.tga"},
                      {u"Shell Pass_1", 2, "Model", 0, "FurTexAniso-e15.tga"},
                      {u"Fin Pass", 3, "Model_FurFin", 2, "FurTexAnisoFin.tga"}};
        for (const auto &p : passes) {
            SCOPED_TRACE(LuUtf16ToUtf8(p.name));
            auto *pass = dynamic_cast<LuPass *>(effect->GetFirstChildNamed(p.name));
            ASSERT_NE(nullptr, pass);
            EXPECT_EQ(p.index, pass->GetPassIndex());
            EXPECT_EQ(p.shaders, pass->GetChildListByType(u"LuShader").GetCount());
            if (!p.anisoFile)
                continue;
            EXPECT_EQ(5, pass->GetChildListByType(u"LuTextureObject").GetCount());
            auto *aniso = dynamic_cast<LuTextureObject *>(
                pass->GetFirstChildOfTypeNamed(u"LuTextureObject", u"FurAnisoOpacity"));
            // The binding is followed in two steps, from texture object to reference and from
            // reference to texture. Both have to be present before the parent and the file name
            // can be read.
            ASSERT_TRUE(aniso && aniso->GetTextureReference());
            LuNode *texture = aniso->GetTextureReference()->GetReference();
            ASSERT_NE(nullptr, texture);
            // A reference is bound by name, so a texture elsewhere in the effect could satisfy it;
            // comparing the parent proves that the pass's own texture was found.
            EXPECT_EQ(pass, texture->GetParent()) << "each fur pass samples its own textures";
            std::string file = Utf8(static_cast<LuTextureVariable *>(texture)->GetFileName());
            // Keeps the text after the last backslash, so .\Media\FurTexAniso-e00.tga gives
            // FurTexAniso-e00.tga. Without a backslash, npos + 1 wraps to 0 and the whole name is
            // compared.
            EXPECT_EQ(p.anisoFile, file.substr(file.rfind('\\') + 1));
        }
        // The loop finds the four listed passes by name; the count rules out a fifth.
        EXPECT_EQ(4, effect->GetChildListByType(u"LuPass").GetCount());
    }
}

TEST_F(LuFurTemplateTest, MediaItNamesAreGenerated)
{
    std::unique_ptr<LuEffectWorkspace> loaded(LoadShipped(LU_FUR_TEMPLATE_FILE));
    ASSERT_NE(loaded, nullptr);
    int named = 0;
    auto check = [&](LuNode *node) {
        LuString<LuWChar> stored, full;
        // A node that reports no media file is passed over and not counted.
        if (!node->GetMediaFileName(&stored, &full))
            return;
        std::string relative = Utf8(stored);
        for (char &c : relative)
            if (c == '\\')
                c = '/';
        // The name has to start with ./Media/, not merely contain it. A failed assertion leaves
        // only the lambda: the node stays uncounted and the loops go on with the next one.
        ASSERT_EQ(0u, relative.find("./Media/")) << relative;
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(LU_TEST_BIN_DIR) + "/Examples/" +
                                                     relative.substr(2)))
            << relative;
        ++named;
    };
    for (LuNode *node : loaded->GetDescendantListByType(u"LuTextureVariable"))
        check(node);
    for (LuNode *node : loaded->GetDescendantListByType(u"LuModelData"))
        check(node);
    // The sum is 2 * (3 + 6 + 2) = 22 nodes over both effects. An exact count catches a node that
    // lost its file name, which the early return in check would otherwise hide.
    EXPECT_EQ(2 * (3 + 3 * 2 + 2), named);
}
