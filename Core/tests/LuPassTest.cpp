#include "LuEffectTestNodes.h"
#include "LuErrorLog.h"
#include "LuTestTempDir.h"
#include "LuUnicode.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// A list of the pass as (name, index) in cache order.
template <class T, class It> std::vector<std::pair<std::u16string, int>> Listed(It begin, It end)
{
    std::vector<std::pair<std::u16string, int>> result;
    for (It it = begin; it != end; ++it) {
        StandInNode *node = static_cast<StandInNode *>(LuAsNode(*it));
        result.emplace_back(node->GetName().GetBuffer(), node->slot);
    }
    return result;
}

typedef std::vector<std::pair<std::u16string, int>> NamedIndices;

} // namespace

class LuPassTest : public LuEffectTest
{
protected:
    void SetUp() override
    {
        LuEffectTest::SetUp();
        effect = std::make_unique<LuDirectXEffect>(u"E");
        pass = new LuPass(u"P", 0);
        ASSERT_TRUE(effect->AddPass(pass));
    }
    void TearDown() override
    {
        effect.reset();
        LuEffectTest::TearDown();
    }

    std::unique_ptr<LuEffect> effect;
    LuPass *pass = nullptr;
};

TEST_F(LuPassTest, ShaderRefusalAndReplacement)
{
    StandInNode *firstPixel = Shader(u"PS1", true);
    ASSERT_TRUE(pass->AddChild(firstPixel));
    std::unique_ptr<StandInNode> secondPixel(Shader(u"PS2", true));
    EXPECT_FALSE(pass->AddChild(secondPixel.get()));
    StandInNode *vertex = Shader(u"VS", false);
    EXPECT_TRUE(pass->AddChild(vertex));
    EXPECT_EQ(pass->GetPixelShader(), As<LuShader>(firstPixel));
    EXPECT_EQ(pass->GetVertexShader(), As<LuShader>(vertex));
    EXPECT_EQ(pass->GetShader(u"VS"), As<LuShader>(vertex));
    EXPECT_EQ(pass->GetShader(u"PS1"), As<LuShader>(firstPixel));
    EXPECT_EQ(pass->GetShader(u"PS2"), nullptr);

    // Replacement deletes the old shader once the new one is in.
    ASSERT_TRUE(pass->AddPixelShader(As<LuShader>(secondPixel.release())));
    EXPECT_EQ(LuTestText(pass->GetPixelShader() ? LuAsNode(pass->GetPixelShader())->GetName()
                                                : LuString<LuWChar>()),
              "PS2");
    EXPECT_EQ(pass->GetNumChildren(), 2);

    // A refused replacement loses nothing: the OpenGL shader does not fit a Direct3D pass.
    StandInNode *current = static_cast<StandInNode *>(LuAsNode(pass->GetPixelShader()));
    std::unique_ptr<StandInNode> foreign(Shader(u"PS3", true));
    foreign->SetTestAPI(u"OpenGL");
    EXPECT_FALSE(pass->AddPixelShader(As<LuShader>(foreign.get())));
    EXPECT_EQ(pass->GetPixelShader(), As<LuShader>(current));
    EXPECT_TRUE(host->IsRegistered(current));
    EXPECT_EQ(pass->GetNumChildren(), 2);
    EXPECT_FALSE(pass->AddVertexShader(nullptr));
}

TEST_F(LuPassTest, IndexedObjectsAreInsertedAtTheirIndex)
{
    struct Case
    {
        const char *what;
        const char16_t *type;
        bool vertex;
        int index;
        NamedIndices expectedList;  // the list the new object joins
        NamedIndices expectedOther; // texture cases: the other texture list
    };
    const NamedIndices vertexUntouched = {{u"V0", 0}, {u"V1", 1}};
    const NamedIndices textureUntouched = {{u"A0", 0}, {u"A1", 1}, {u"A2", 2}};
    const std::vector<Case> cases = {
        {"texture in the middle",
         u"LuTextureObject",
         false,
         1,
         {{u"A0", 0}, {u"New", 1}, {u"A1", 2}, {u"A2", 3}},
         vertexUntouched},
        {"texture past the end",
         u"LuTextureObject",
         false,
         9,
         {{u"A0", 0}, {u"A1", 1}, {u"A2", 2}, {u"New", 3}},
         vertexUntouched},
        {"texture with a negative index",
         u"LuTextureObject",
         false,
         -1,
         {{u"New", 0}, {u"A0", 1}, {u"A1", 2}, {u"A2", 3}},
         vertexUntouched},
        {"vertex texture first",
         u"LuTextureObject",
         true,
         0,
         {{u"New", 0}, {u"V0", 1}, {u"V1", 2}},
         textureUntouched},
        {"light in the middle",
         u"LuLightObject",
         false,
         1,
         {{u"A0", 0}, {u"New", 1}, {u"A1", 2}, {u"A2", 3}},
         {}},
        {"material at the front",
         u"LuMaterialObject",
         false,
         0,
         {{u"New", 0}, {u"A0", 1}, {u"A1", 2}, {u"A2", 3}},
         {}},
        {"render target at the end",
         u"LuRenderTarget",
         false,
         3,
         {{u"A0", 0}, {u"A1", 1}, {u"A2", 2}, {u"New", 3}},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LuPass *p = new LuPass(u"Q", 1);
        ASSERT_TRUE(effect->AddPass(p));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(
                p->AddChild(Slotted(c.type, (u"A" + std::u16string(1, u'0' + i)).c_str(), i)));
        bool textures = std::u16string(c.type) == u"LuTextureObject";
        if (textures) {
            for (int i = 0; i < 2; ++i) {
                StandInNode *v = Slotted(c.type, (u"V" + std::u16string(1, u'0' + i)).c_str(), i);
                v->vertexTexture = true;
                ASSERT_TRUE(p->AddChild(v));
            }
        }
        StandInNode *added = Slotted(c.type, u"New", c.index);
        added->vertexTexture = c.vertex;
        ASSERT_TRUE(p->AddChild(added));

        NamedIndices list;
        NamedIndices other;
        if (textures && c.vertex) {
            list = Listed<LuTextureObject>(p->BeginVertexTextureObjects(),
                                           p->EndVertexTextureObjects());
            other = Listed<LuTextureObject>(p->BeginTextureObjects(), p->EndTextureObjects());
        } else if (textures) {
            list = Listed<LuTextureObject>(p->BeginTextureObjects(), p->EndTextureObjects());
            other = Listed<LuTextureObject>(p->BeginVertexTextureObjects(),
                                            p->EndVertexTextureObjects());
        } else if (std::u16string(c.type) == u"LuLightObject") {
            list = Listed<LuLightObject>(p->BeginLightObjects(), p->EndLightObjects());
        } else if (std::u16string(c.type) == u"LuMaterialObject") {
            list = Listed<LuMaterialObject>(p->BeginMaterialObjects(), p->EndMaterialObjects());
        } else {
            list = Listed<LuRenderTarget>(p->BeginRenderTargets(), p->EndRenderTargets());
        }
        EXPECT_EQ(list, c.expectedList);
        EXPECT_EQ(other, c.expectedOther);
        effect->DeleteChild(p);
    }
}

TEST_F(LuPassTest, LookupsByIndexAndRemovalClosesTheGap)
{
    StandInNode *t0 = Slotted(u"LuTextureObject", u"T0", 0);
    StandInNode *t1 = Slotted(u"LuTextureObject", u"T1", 1);
    StandInNode *t2 = Slotted(u"LuTextureObject", u"T2", 2);
    for (StandInNode *t : {t0, t1, t2})
        ASSERT_TRUE(pass->AddChild(t));
    EXPECT_EQ(pass->GetTextureObject(1), As<LuTextureObject>(t1));
    EXPECT_EQ(pass->GetVertexTextureObject(0), nullptr);
    pass->DeleteChild(t1);
    EXPECT_EQ(pass->GetNumTextureObjects(), 2);
    EXPECT_EQ(pass->GetTextureObject(1), As<LuTextureObject>(t2));
    EXPECT_EQ(t2->slot, 1);
}

TEST_F(LuPassTest, RenderTargetsAndTheBackBuffer)
{
    struct Case
    {
        const char *what;
        std::vector<bool> toScreen; // one render target per entry
        bool expected;
    };
    const std::vector<Case> cases = {
        {"no render target", {}, true},
        {"one off-screen target", {false}, false},
        {"one of two draws to the screen", {false, true}, true},
        {"two off-screen targets", {false, false}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LuPass *p = new LuPass(u"Q", 1);
        ASSERT_TRUE(effect->AddPass(p));
        int index = 0;
        for (bool screen : c.toScreen) {
            StandInNode *target = Slotted(u"LuRenderTarget", u"RT", index++);
            target->toScreen = screen;
            ASSERT_TRUE(p->AddRenderTarget(As<LuRenderTarget>(target)));
        }
        EXPECT_EQ(p->IsRenderingToBackBuffer(), c.expected);
        effect->DeleteChild(p);
    }
    EXPECT_EQ(pass->GetMaxNumRenderTargets(), 4);
    LuOpenGLEffect glEffect(u"G");
    LuGLPass *glPass = new LuGLPass(u"GP", 0);
    ASSERT_TRUE(glEffect.AddPass(glPass));
    EXPECT_EQ(glPass->GetMaxNumRenderTargets(), 1);
}

TEST_F(LuPassTest, AddRenderTargetReplacesTheTargetOfItsIndex)
{
    StandInNode *a = Slotted(u"LuRenderTarget", u"A", 0);
    StandInNode *b = Slotted(u"LuRenderTarget", u"B", 1);
    StandInNode *c = Slotted(u"LuRenderTarget", u"C", 2);
    for (StandInNode *t : {a, b, c})
        ASSERT_TRUE(pass->AddRenderTarget(As<LuRenderTarget>(t)));
    EXPECT_FALSE(pass->AddRenderTarget(As<LuRenderTarget>(b))); // already the target of index 1
    EXPECT_EQ(pass->GetNumRenderTargets(), 3);

    StandInNode *replacement = Slotted(u"LuRenderTarget", u"R", 1);
    ASSERT_TRUE(pass->AddRenderTarget(As<LuRenderTarget>(replacement)));
    EXPECT_EQ(Listed<LuRenderTarget>(pass->BeginRenderTargets(), pass->EndRenderTargets()),
              (NamedIndices{{u"A", 0}, {u"R", 1}, {u"C", 2}}));

    // Refused (wrong API): the target of index 1 and every index stay as they were.
    std::unique_ptr<StandInNode> foreign(Slotted(u"LuRenderTarget", u"F", 1));
    foreign->SetTestAPI(u"OpenGL");
    EXPECT_FALSE(pass->AddRenderTarget(As<LuRenderTarget>(foreign.get())));
    EXPECT_EQ(Listed<LuRenderTarget>(pass->BeginRenderTargets(), pass->EndRenderTargets()),
              (NamedIndices{{u"A", 0}, {u"R", 1}, {u"C", 2}}));
    EXPECT_TRUE(host->IsRegistered(replacement));
}

TEST_F(LuPassTest, ReferencesBlockAndValidity)
{
    StandInNode *streamMap = Make(u"LuStreamMap", u"Map");
    StandInNode *model = Make(u"LuModelData", u"Model");
    StandInNode *streamRef = Make(u"LuStreamMapReference", u"MapRef");
    StandInNode *modelRef = Make(u"LuModelReference", u"ModelRef");
    streamRef->referenced = streamMap;
    modelRef->referenced = model;
    EXPECT_FALSE(pass->IsNodeValid());
    ASSERT_TRUE(pass->AddStreamMappingReference(As<LuStreamMapReference>(streamRef)));
    EXPECT_FALSE(pass->IsNodeValid()); // no model reference yet
    ASSERT_TRUE(pass->AddModelReference(As<LuModelReference>(modelRef)));
    EXPECT_TRUE(pass->IsNodeValid());
    EXPECT_EQ(pass->GetStreamMap(), As<LuStreamMap>(streamMap));
    EXPECT_EQ(pass->GetModel(), As<LuModelData>(model));
    streamRef->valid = false;
    EXPECT_FALSE(pass->IsNodeValid()); // every child rule is met, the reference is not valid
    streamRef->valid = true;

    // A replacement the pass refuses keeps the current reference.
    std::unique_ptr<StandInNode> foreign(Make(u"LuModelReference", u"Other"));
    foreign->SetTestAPI(u"OpenGL");
    EXPECT_FALSE(pass->AddModelReference(As<LuModelReference>(foreign.get())));
    EXPECT_EQ(pass->GetModelReference(), As<LuModelReference>(modelRef));
    EXPECT_TRUE(pass->IsNodeValid());

    StandInNode *otherModelRef = Make(u"LuModelReference", u"ModelRef2");
    ASSERT_TRUE(pass->AddModelReference(As<LuModelReference>(otherModelRef)));
    EXPECT_EQ(pass->GetModelReference(), As<LuModelReference>(otherModelRef));
    EXPECT_EQ(pass->GetModel(), nullptr); // the new reference is bound to nothing

    LuRenderStateBlock *block = new LuRenderStateBlock;
    ASSERT_TRUE(pass->AddRenderStateBlock(block));
    LuRenderStateBlock *second = new LuRenderStateBlock;
    ASSERT_TRUE(pass->AddRenderStateBlock(second));
    EXPECT_EQ(pass->GetRenderStateBlock(), second);
    EXPECT_EQ(pass->GetNumChildren(), 3);
    delete streamMap;
    delete model;
}

TEST_F(LuPassTest, APIAdoptionDescriptionsAndCopies)
{
    LuOpenGLEffect glEffect(u"G");
    LuPass *plain = new LuPass(u"Plain", 0);
    EXPECT_EQ(LuTestText(plain->GetAPI()), "");
    ASSERT_TRUE(glEffect.AddPass(plain));
    EXPECT_EQ(LuTestText(plain->GetAPI()), "OpenGL");
    EXPECT_EQ(LuTestText(pass->GetAPI()), "D3D");

    LuGLPass glPass(u"GP", 2);
    EXPECT_EQ(LuTestText(glPass.GetTypeChain()), "LuNode.LuPass.LuGLPass");
    EXPECT_EQ(LuTestText(glPass.GetAPI()), "OpenGL");
    EXPECT_FALSE(glPass.UsesSoftwareRendering());
    EXPECT_EQ(glPass.GetHandle(), 0);
    EXPECT_EQ(LuTestText(std::u16string(glPass.GetDescription())),
              "Rendering GL Pass: GP (pass index: #2 )");
    EXPECT_EQ(LuTestText(std::u16string(pass->GetDescription())),
              "Rendering Pass: P (pass index: #0 )");
    LuPass unnamed;
    EXPECT_EQ(LuTestText(unnamed.GetName()), "Pass 1");

    pass->Enable(false);
    pass->SetPassIndex(4);
    host->LockNodeDatabase();
    std::unique_ptr<LuNode> copy(pass->Clone(false));
    LuPass *clone = dynamic_cast<LuPass *>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetPassIndex(), 4);
    EXPECT_TRUE(clone->IsDisabled());
    copy.reset();
    host->UnlockNodeDatabase();
}

TEST_F(LuPassTest, GLPassSamplersAndConstants)
{
    LuOpenGLEffect glEffect(u"G");
    LuGLPass *glPass = new LuGLPass(u"GP", 0);
    ASSERT_TRUE(glEffect.AddPass(glPass));
    for (const char16_t *name : {u"s0", u"s1", u"s2"})
        ASSERT_TRUE(glPass->AddSampler(As<LuSampler>(Make(u"LuSampler", name))));
    EXPECT_EQ(glPass->GetNumSamplers(), 3);
    StandInNode *replacement = Make(u"LuSampler", u"s1");
    ASSERT_TRUE(glPass->AddSampler(As<LuSampler>(replacement)));
    EXPECT_EQ(glPass->GetNumSamplers(), 3);
    EXPECT_EQ(glPass->GetSampler(u"s1"), As<LuSampler>(replacement));
    glPass->DeleteSampler(u"s0");
    EXPECT_EQ(glPass->GetNumSamplers(), 2);
    glPass->DeleteAllSamplers();
    EXPECT_EQ(glPass->GetNumSamplers(), 0);
    EXPECT_EQ(glPass->GetNumChildren(), 0);

    StandInNode *a = Make(u"LuShaderConstant", u"a");
    a->shaderRegister = 3;
    StandInNode *b = Make(u"LuShaderConstant", u"b");
    b->shaderRegister = 5;
    ASSERT_TRUE(glPass->AddConstant(As<LuShaderConstant>(a)));
    ASSERT_TRUE(glPass->AddConstant(As<LuShaderConstant>(b)));
    EXPECT_EQ(glPass->GetConstant(5), As<LuShaderConstant>(b));
    EXPECT_EQ(glPass->GetConstant(u"a"), As<LuShaderConstant>(a));
    // Same register, another name: replaces b.
    StandInNode *c = Make(u"LuShaderConstant", u"c");
    c->shaderRegister = 5;
    ASSERT_TRUE(glPass->AddConstant(As<LuShaderConstant>(c)));
    EXPECT_EQ(glPass->GetNumConstants(), 2);
    EXPECT_EQ(glPass->GetConstant(5), As<LuShaderConstant>(c));
    EXPECT_EQ(glPass->GetConstantByIndex(1), As<LuShaderConstant>(c));
    EXPECT_EQ(glPass->GetConstantByIndex(2), nullptr);
    EXPECT_EQ(glPass->GetConstantByIndex(-1), nullptr);
    glPass->DeleteConstant(3);
    EXPECT_EQ(glPass->GetNumConstants(), 1);
    glPass->DeleteAllConstants();
    EXPECT_EQ(glPass->GetNumConstants(), 0);
    EXPECT_EQ(glPass->GetNumChildren(), 0);
}

// --- active shaders ---

class LuActiveShaderTest : public LuEffectTest
{
protected:
    struct PassSetup
    {
        bool enabled;
        const char16_t *pixelShader;  // null: none
        const char16_t *vertexShader; // null: none
    };

    LuEffect *MakeEffect(const char16_t *effectName, const std::vector<PassSetup> &setups)
    {
        LuEffect *e = new LuDirectXEffect(effectName);
        int index = 0;
        for (const PassSetup &setup : setups) {
            LuPass *p = new LuPass(u"P", index++);
            EXPECT_TRUE(e->AddPass(p));
            p->Enable(setup.enabled);
            if (setup.pixelShader) {
                EXPECT_TRUE(p->AddPixelShader(As<LuShader>(Shader(setup.pixelShader, true))));
            }
            if (setup.vertexShader) {
                EXPECT_TRUE(p->AddVertexShader(As<LuShader>(Shader(setup.vertexShader, false))));
            }
        }
        return e;
    }

    static std::string NameOf(LuShader *shader)
    {
        return shader ? LuTestText(LuAsNode(shader)->GetName()) : "(none)";
    }
};

TEST_F(LuActiveShaderTest, InheritanceFromEarlierPassesAndTheDefaultEffect)
{
    struct Case
    {
        const char *what;
        std::vector<PassSetup> passes;
        std::vector<PassSetup> defaultPasses; // empty: no default effect
        int asked;
        std::string pixel;
        std::string vertex;
    };
    const std::vector<Case> cases = {
        {"own shaders", {{true, u"ps0", u"vs0"}}, {}, 0, "ps0", "vs0"},
        {"a disabled pass is skipped",
         {{true, u"ps0", u"vs0"}, {false, u"ps1", u"vs1"}, {true, nullptr, nullptr}},
         {},
         2,
         "ps0",
         "vs0"},
        {"the nearest earlier pass wins",
         {{true, u"ps0", nullptr}, {true, u"ps1", u"vs1"}, {true, nullptr, nullptr}},
         {},
         2,
         "ps1",
         "vs1"},
        {"later passes are not looked at",
         {{true, nullptr, nullptr}, {true, u"ps1", u"vs1"}},
         {},
         0,
         "(none)",
         "(none)"},
        {"the default effect's highest enabled pass",
         {{true, nullptr, nullptr}},
         {{true, u"d0", u"dv0"}, {true, u"d1", nullptr}, {false, u"d2", u"dv2"}},
         0,
         "d1",
         "dv0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LuEffectWorkspace workspace(u"W");
        host->workspace = &workspace;
        LuEffectGroup *group = workspace.AddEffectGroup(u"G");
        LuEffect *e = MakeEffect(u"E", c.passes);
        ASSERT_TRUE(group->AddEffect(e));
        if (!c.defaultPasses.empty()) {
            ASSERT_TRUE(workspace.AddDefaultEffect(MakeEffect(u"D", c.defaultPasses)));
        }
        LuPass *asked = e->GetPass(c.asked);
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(NameOf(asked->GetActivePixelShader()), c.pixel);
        EXPECT_EQ(NameOf(asked->GetActiveVertexShader()), c.vertex);
        host->workspace = nullptr;
    }
}

TEST_F(LuActiveShaderTest, APassOfTheDefaultEffectDoesNotLookAtItAgain)
{
    LuEffectWorkspace workspace(u"W");
    host->workspace = &workspace;
    LuEffect *defaultEffect = MakeEffect(u"D", {{true, nullptr, nullptr}, {true, u"d1", nullptr}});
    ASSERT_TRUE(workspace.AddDefaultEffect(defaultEffect));
    EXPECT_EQ(defaultEffect->GetPass(0)->GetActivePixelShader(), nullptr);
    host->workspace = nullptr;
}

TEST_F(LuActiveShaderTest, APassOutsideAnEffectLogsOnce)
{
    LuTestTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    std::string logPath = dir.Path("Error.txt");
    LuSetErrorLogFileName(LuUtf8ToUtf16(logPath).c_str());
    LuSetupErrorLog(u"", 0, false, false);
    LuErrorLogExact(nullptr);

    LuPass loose(u"Loose", 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loose.GetActivePixelShader(), nullptr);
        EXPECT_EQ(loose.GetActiveVertexShader(), nullptr);
    }
    LuSetErrorLogFileName(u"Error.txt");

    std::ifstream file(logPath);
    std::stringstream content;
    content << file.rdbuf();
    const std::string line = "[LuPass] (line";
    const std::string message = "ERROR: the pass Loose does not have a valid parent effect\n";
    std::string text = content.str();
    size_t first = text.find(message);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(message, first + 1), std::string::npos) << text;
    EXPECT_NE(text.find(line), std::string::npos) << text;
}
