/*
 * Tests how a pass takes in, orders, replaces and reports its children, and which shaders it uses
 * when it has none of its own. The first fixture puts a Direct3D effect with one pass in place
 * before each test; the table tests add a fresh pass per row instead, so that rows cannot affect
 * one another. An accepted node belongs to its new parent, while a refused one stays with the test
 * and is therefore held in a unique_ptr. The second fixture builds whole effects from short
 * descriptions and reaches the default effect through the workspace set in the host, which has to
 * be cleared again before that workspace is destroyed.
 */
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
        // The index comes back through the pointer; an object that writes nothing would be listed
        // with 0.
        int slot = 0;
        (*it)->GetSlotIndex(&slot);
        result.emplace_back((*it)->GetName().GetBuffer(), slot);
    }
    return result;
}

// Comparing two of these lists checks the members, their order and their indices in one step.
typedef std::vector<std::pair<std::u16string, int>> NamedIndices;

} // namespace

// The effect owns the pass, so pass is a plain pointer that tests may use but must not delete.
class LuPassTest : public LuEffectTest
{
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the nodes made here live entirely within
        // its set-up.
        LuEffectTest::SetUp();
        effect = std::make_unique<LuDirectXEffect>(u"E");
        pass = new LuPass(u"P", 0);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so tests can rely on the
        // pass being attached.
        ASSERT_TRUE(effect->AddPass(pass));
    }
    void TearDown() override
    {
        // Destroys the effect and its pass now; left to the destructor of the fixture, this would
        // happen only after the base has been torn down.
        effect.reset();
        LuEffectTest::TearDown();
    }

    std::unique_ptr<LuEffect> effect;
    LuPass *pass = nullptr;
};

// AddChild refuses a second pixel shader, while AddPixelShader puts the new one in place of the
// old.
TEST_F(LuPassTest, ShaderRefusalAndReplacement)
{
    LuShader *firstPixel = Shader(u"PS1", true);
    ASSERT_TRUE(pass->AddChild(firstPixel));
    // The unique_ptr keeps the shader through the refusal; release() hands it over once a call is
    // expected to accept it.
    std::unique_ptr<LuShader> secondPixel(Shader(u"PS2", true));
    EXPECT_FALSE(pass->AddChild(secondPixel.get()));
    LuShader *vertex = Shader(u"VS", false);
    EXPECT_TRUE(pass->AddChild(vertex));
    // The refused shader has left no trace: the lookups by kind and by name still give the first
    // one, and PS2 is unknown.
    EXPECT_EQ(pass->GetPixelShader(), firstPixel);
    EXPECT_EQ(pass->GetVertexShader(), vertex);
    EXPECT_EQ(pass->GetShader(u"VS"), vertex);
    EXPECT_EQ(pass->GetShader(u"PS1"), firstPixel);
    EXPECT_EQ(pass->GetShader(u"PS2"), nullptr);

    // Replacement deletes the old shader once the new one is in.
    ASSERT_TRUE(pass->AddPixelShader(secondPixel.release()));
    // The conditional turns a missing pixel shader into an empty name, so the test fails with a
    // message instead of dereferencing null.
    EXPECT_EQ(LuTestText(pass->GetPixelShader() ? pass->GetPixelShader()->GetName()
                                                : LuString<LuWChar>()),
              "PS2");
    // PS2 and VS: the replaced PS1 no longer counts.
    EXPECT_EQ(pass->GetNumChildren(), 2);

    // A refused replacement loses nothing: the OpenGL shader does not fit a Direct3D pass.
    LuShader *current = pass->GetPixelShader();
    std::unique_ptr<LuShader> foreign(Shader(u"PS3", true, u"OpenGL"));
    EXPECT_FALSE(pass->AddPixelShader(foreign.get()));
    EXPECT_EQ(pass->GetPixelShader(), current);
    // Still being registered shows that the old shader was not destroyed before the new one was
    // found not to fit.
    EXPECT_TRUE(host->IsRegistered(current));
    EXPECT_EQ(pass->GetNumChildren(), 2);
    EXPECT_FALSE(pass->AddVertexShader(nullptr));
}

// Each row starts with A0, A1 and A2 at 0 to 2 and adds New with the index of the row. The index
// is brought into the range from 0 to the number of objects present, and the objects from there on
// move up by one. So 1 gives A0, New, A1, A2 numbered 0 to 3, while 9 ends up as 3 and -1 as 0.
TEST_F(LuPassTest, IndexedObjectsAreInsertedAtTheirIndex)
{
    struct Case
    {
        const char *what;
        const char16_t *type;
        // True sends New to the vertex texture list; it matters for the texture rows only.
        bool vertex;
        int index;
        NamedIndices expectedList;  // the list the new object joins
        NamedIndices expectedOther; // texture cases: the other texture list
    };
    // The two texture lists are numbered separately, each from 0, so an insertion into one must
    // leave the indices of the other alone.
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
        // The inner string is a single digit, so i = 2 gives the name A2.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(
                p->AddChild(Slotted(c.type, (u"A" + std::u16string(1, u'0' + i)).c_str(), i)));
        // The conversion to a string makes this compare characters; two char16_t pointers would be
        // compared by address.
        bool textures = std::u16string(c.type) == u"LuTextureObject";
        if (textures) {
            for (int i = 0; i < 2; ++i) {
                // The last argument makes it a vertex texture, so V0 can have index 0 although A0
                // has it too.
                LuNode *v = Slotted(c.type, (u"V" + std::u16string(1, u'0' + i)).c_str(), i, true);
                ASSERT_TRUE(p->AddChild(v));
            }
        }
        LuNode *added = Slotted(c.type, u"New", c.index, c.vertex);
        ASSERT_TRUE(p->AddChild(added));

        // For the types without a second list, other stays empty and matches the empty expectation
        // of the row.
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
            // Render targets are what remains here; a row with a further type needs a branch of
            // its own above.
            list = Listed<LuRenderTarget>(p->BeginRenderTargets(), p->EndRenderTargets());
        }
        EXPECT_EQ(list, c.expectedList);
        EXPECT_EQ(other, c.expectedOther);
        // Takes the objects of this row with it, New included.
        effect->DeleteChild(p);
    }
}

// A failed insertion must not leave a half-done renumbering. If the indices were moved up before
// the insertion is known to work, A1 and A2 would be left at 2 and 3 here.
TEST_F(LuPassTest, ARefusedIndexedObjectLeavesTheIndicesAsTheyWere)
{
    const char16_t *types[] = {u"LuTextureObject", u"LuLightObject", u"LuMaterialObject",
                               u"LuRenderTarget"};
    // Serves only as a node that is not a child of the pass and so cannot mark a place among its
    // children.
    LuDirectXEffect other(u"Other");
    for (const char16_t *type : types) {
        SCOPED_TRACE(LuTestText(std::u16string(type)));
        LuPass *p = new LuPass(u"Q", 1);
        ASSERT_TRUE(effect->AddPass(p));
        // Plain pointers for reading the indices later; the pass owns the objects.
        std::vector<LuNode *> objects;
        for (int i = 0; i < 3; ++i) {
            objects.push_back(Slotted(type, (u"A" + std::u16string(1, u'0' + i)).c_str(), i));
            ASSERT_TRUE(p->AddChild(objects.back()));
        }
        // The rules accept the object, but the insertion point belongs to another node.
        std::unique_ptr<LuNode> refused(Slotted(type, u"New", 1));
        EXPECT_FALSE(p->AddChild(refused.get(), &other));
        // The indices are read from the objects themselves, as a stale number would be stored
        // there.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(SlotOf(objects[static_cast<size_t>(i)]), i);
        effect->DeleteChild(p);
    }
}

// Indices stay without gaps: once T1 at 1 is deleted, T2 moves from 2 to 1 and is found there.
TEST_F(LuPassTest, LookupsByIndexAndRemovalClosesTheGap)
{
    LuNode *t0 = Slotted(u"LuTextureObject", u"T0", 0);
    LuNode *t1 = Slotted(u"LuTextureObject", u"T1", 1);
    LuNode *t2 = Slotted(u"LuTextureObject", u"T2", 2);
    for (LuNode *t : {t0, t1, t2})
        ASSERT_TRUE(pass->AddChild(t));
    EXPECT_EQ(pass->GetTextureObject(1), static_cast<LuTextureObject *>(t1));
    // The textures added are not vertex textures, so that list is empty and a lookup in it gives
    // null.
    EXPECT_EQ(pass->GetVertexTextureObject(0), nullptr);
    // This destroys t1, so only t0 and t2 may be used from here on.
    pass->DeleteChild(t1);
    EXPECT_EQ(pass->GetNumTextureObjects(), 2);
    EXPECT_EQ(pass->GetTextureObject(1), static_cast<LuTextureObject *>(t2));
    EXPECT_EQ(SlotOf(t2), 1);
}

// A pass draws to the back buffer if it has no render target at all or if at least one of its
// targets goes to the screen.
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
            // The targets share a name, so each needs an index of its own: AddRenderTarget would
            // replace an earlier target of the same index and the row would have fewer targets
            // than entries.
            LuRenderTarget *target = new LuRenderTarget(index++);
            target->SetName(u"RT");
            target->SetRenderToScreen(screen);
            ASSERT_TRUE(p->AddRenderTarget(target));
        }
        EXPECT_EQ(p->IsRenderingToBackBuffer(), c.expected);
        effect->DeleteChild(p);
    }
    // The Direct3D pass of the fixture allows four targets, the OpenGL pass below just one.
    EXPECT_EQ(pass->GetMaxNumRenderTargets(), 4);
    LuOpenGLEffect glEffect(u"G");
    LuGLPass *glPass = new LuGLPass(u"GP", 0);
    ASSERT_TRUE(glEffect.AddPass(glPass));
    EXPECT_EQ(glPass->GetMaxNumRenderTargets(), 1);
}

// AddChild inserts a target and moves the others up, but AddRenderTarget replaces the one that has
// the same index. Adding R at 1 to A, B, C therefore gives A, R, C and not A, R, B, C.
TEST_F(LuPassTest, AddRenderTargetReplacesTheTargetOfItsIndex)
{
    LuNode *a = Slotted(u"LuRenderTarget", u"A", 0);
    LuNode *b = Slotted(u"LuRenderTarget", u"B", 1);
    LuNode *c = Slotted(u"LuRenderTarget", u"C", 2);
    for (LuNode *t : {a, b, c})
        ASSERT_TRUE(pass->AddRenderTarget(static_cast<LuRenderTarget *>(t)));
    // Handled as a replacement, this would remove the very node that is being added, so it has to
    // be refused.
    EXPECT_FALSE(
        pass->AddRenderTarget(static_cast<LuRenderTarget *>(b))); // already the target of index 1
    EXPECT_EQ(pass->GetNumRenderTargets(), 3);

    LuNode *replacement = Slotted(u"LuRenderTarget", u"R", 1);
    ASSERT_TRUE(pass->AddRenderTarget(static_cast<LuRenderTarget *>(replacement)));
    EXPECT_EQ(Listed<LuRenderTarget>(pass->BeginRenderTargets(), pass->EndRenderTargets()),
              (NamedIndices{{u"A", 0}, {u"R", 1}, {u"C", 2}}));

    // Refused (wrong API): the target of index 1 and every index stay as they were.
    std::unique_ptr<LuRenderTarget> foreign(new LuForeignAPINode<LuRenderTarget>(u"OpenGL", 1));
    foreign->SetName(u"F");
    // The foreign target has index 1 on purpose: the refusal has to come before R is given up for
    // it.
    EXPECT_FALSE(pass->AddRenderTarget(foreign.get()));
    EXPECT_EQ(Listed<LuRenderTarget>(pass->BeginRenderTargets(), pass->EndRenderTargets()),
              (NamedIndices{{u"A", 0}, {u"R", 1}, {u"C", 2}}));
    EXPECT_TRUE(host->IsRegistered(replacement));
}

// A pass is valid only with both a stream map reference and a model reference, and the stream map
// reference must also find its map. The references are added one at a time to show each condition
// by itself.
TEST_F(LuPassTest, ReferencesBlockAndValidity)
{
    // References resolve by name to a stream map and a model in the effect.
    LuStreamMap *streamMap = new LuStreamMap(u"Map", true);
    LuModelData *model = new LuModelData(u"Model", nullptr);
    // The map and the model are children of the effect, not of the pass, so the references have to
    // look beyond the pass to find them.
    ASSERT_TRUE(effect->AddChild(streamMap));
    ASSERT_TRUE(effect->AddChild(model));
    // Takes its name from the map, while the model reference below is given the name of the model
    // as text.
    LuStreamMapReference *streamRef = new LuStreamMapReference(streamMap);
    LuModelReference *modelRef = new LuModelReference(u"Model");
    EXPECT_FALSE(pass->IsNodeValid());
    ASSERT_TRUE(pass->AddStreamMappingReference(streamRef));
    EXPECT_FALSE(pass->IsNodeValid()); // no model reference yet
    ASSERT_TRUE(pass->AddModelReference(modelRef));
    EXPECT_TRUE(pass->IsNodeValid());
    EXPECT_EQ(pass->GetStreamMap(), streamMap);
    EXPECT_EQ(pass->GetModel(), model);
    // No stream map has this name. Setting the old name again is enough to bind the reference, as
    // the next check for a valid pass shows.
    streamRef->SetName(u"Unbound");
    EXPECT_FALSE(pass->IsNodeValid()); // every child rule is met, the reference is not valid
    streamRef->SetName(u"Map");

    // A replacement the pass refuses keeps the current reference.
    std::unique_ptr<LuModelReference> foreign(
        new LuForeignAPINode<LuModelReference>(u"OpenGL", u"Other"));
    // A reference for another API is refused, and the one in place must survive the attempt.
    EXPECT_FALSE(pass->AddModelReference(foreign.get()));
    EXPECT_EQ(pass->GetModelReference(), modelRef);
    EXPECT_TRUE(pass->IsNodeValid());

    // No model of the effect has this name, so the replacement is accepted but resolves to
    // nothing.
    LuModelReference *otherModelRef = new LuModelReference(u"ModelRef2");
    ASSERT_TRUE(pass->AddModelReference(otherModelRef));
    EXPECT_EQ(pass->GetModelReference(), otherModelRef);
    EXPECT_EQ(pass->GetModel(), nullptr); // the new reference is bound to nothing

    LuRenderStateBlock *block = new LuRenderStateBlock;
    ASSERT_TRUE(pass->AddRenderStateBlock(block));
    // A pass holds one render state block, so the second takes the place of the first.
    LuRenderStateBlock *second = new LuRenderStateBlock;
    ASSERT_TRUE(pass->AddRenderStateBlock(second));
    EXPECT_EQ(pass->GetRenderStateBlock(), second);
    // The stream map reference, the second model reference and the second block; what they
    // replaced no longer counts.
    EXPECT_EQ(pass->GetNumChildren(), 3);
}

// A plain pass takes its API from the effect it is added to, whereas a LuGLPass reports OpenGL
// without any parent.
TEST_F(LuPassTest, APIAdoptionDescriptionsAndCopies)
{
    LuOpenGLEffect glEffect(u"G");
    LuPass *plain = new LuPass(u"Plain", 0);
    EXPECT_EQ(LuTestText(plain->GetAPI()), "");
    ASSERT_TRUE(glEffect.AddPass(plain));
    EXPECT_EQ(LuTestText(plain->GetAPI()), "OpenGL");
    EXPECT_EQ(LuTestText(pass->GetAPI()), "D3D");

    // A local that is never added to an effect, so what it reports below does not come from a
    // parent.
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

    // Both values differ from those the pass was made with, so finding them in the copy shows that
    // they were copied.
    pass->Enable(false);
    pass->SetPassIndex(4);
    host->LockNodeDatabase();
    std::unique_ptr<LuNode> copy(pass->Clone(false));
    LuPass *clone = dynamic_cast<LuPass *>(copy.get());
    // Stops the test before the null pointer is used if the copy is not a pass.
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetPassIndex(), 4);
    EXPECT_TRUE(clone->IsDisabled());
    // The copy is destroyed before the unlock, so it exists only while the node database is
    // locked.
    copy.reset();
    host->UnlockNodeDatabase();
}

// Samplers are told apart by name and constants by register. Adding one whose name or register is
// taken replaces the one that has it, so the count stays the same.
TEST_F(LuPassTest, GLPassSamplersAndConstants)
{
    LuOpenGLEffect glEffect(u"G");
    LuGLPass *glPass = new LuGLPass(u"GP", 0);
    ASSERT_TRUE(glEffect.AddPass(glPass));
    for (const char16_t *name : {u"s0", u"s1", u"s2"})
        ASSERT_TRUE(glPass->AddSampler(new LuSampler(name, 0)));
    EXPECT_EQ(glPass->GetNumSamplers(), 3);
    // With s0, s1 and s2 present, this one takes the place of the old s1 and the count stays 3.
    LuSampler *replacement = new LuSampler(u"s1", 0);
    ASSERT_TRUE(glPass->AddSampler(replacement));
    EXPECT_EQ(glPass->GetNumSamplers(), 3);
    EXPECT_EQ(glPass->GetSampler(u"s1"), replacement);
    glPass->DeleteSampler(u"s0");
    EXPECT_EQ(glPass->GetNumSamplers(), 2);
    glPass->DeleteAllSamplers();
    EXPECT_EQ(glPass->GetNumSamplers(), 0);
    // The deleted samplers are gone from the list of children too, not just from the sampler
    // count.
    EXPECT_EQ(glPass->GetNumChildren(), 0);

    // The last argument is the register: 3 for a and 5 for b.
    LuShaderConstant *a = new LuShaderConstant(u"a", u"float4", 3);
    LuShaderConstant *b = new LuShaderConstant(u"b", u"float4", 5);
    ASSERT_TRUE(glPass->AddConstant(a));
    ASSERT_TRUE(glPass->AddConstant(b));
    // A number is taken as a register and a string as a name; 5 finds b although only two
    // constants exist.
    EXPECT_EQ(glPass->GetConstant(5), b);
    EXPECT_EQ(glPass->GetConstant(u"a"), a);
    // Same register, another name: replaces b.
    LuShaderConstant *c = new LuShaderConstant(u"c", u"float4", 5);
    ASSERT_TRUE(glPass->AddConstant(c));
    EXPECT_EQ(glPass->GetNumConstants(), 2);
    EXPECT_EQ(glPass->GetConstant(5), c);
    // This lookup goes by position instead: a is at 0 and c at 1, so 2 and -1 lie outside and give
    // null.
    EXPECT_EQ(glPass->GetConstantByIndex(1), c);
    EXPECT_EQ(glPass->GetConstantByIndex(2), nullptr);
    EXPECT_EQ(glPass->GetConstantByIndex(-1), nullptr);
    // Again a register, so this deletes a and leaves c.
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
    // Describes one pass; a missing shader is what makes the pass look for one elsewhere.
    struct PassSetup
    {
        bool enabled;
        const char16_t *pixelShader;  // null: none
        const char16_t *vertexShader; // null: none
    };

    // The position in setups becomes the pass index, so the third entry is GetPass(2). The checks
    // are EXPECT ones because the ASSERT macros return without a value and cannot be used in a
    // function that returns one. The caller has to hand the effect to an owner.
    LuEffect *MakeEffect(const char16_t *effectName, const std::vector<PassSetup> &setups)
    {
        LuEffect *e = new LuDirectXEffect(effectName);
        int index = 0;
        for (const PassSetup &setup : setups) {
            LuPass *p = new LuPass(u"P", index++);
            EXPECT_TRUE(e->AddPass(p));
            // Disabled passes get their shaders as well, so a search that fails to skip them would
            // return a wrong name.
            p->Enable(setup.enabled);
            if (setup.pixelShader) {
                EXPECT_TRUE(p->AddPixelShader(Shader(setup.pixelShader, true)));
            }
            if (setup.vertexShader) {
                EXPECT_TRUE(p->AddVertexShader(Shader(setup.vertexShader, false)));
            }
        }
        return e;
    }

    // Gives null a text of its own, so that finding no shader can be an expected value in the
    // table.
    static std::string NameOf(LuShader *shader)
    {
        return shader ? LuTestText(shader->GetName()) : "(none)";
    }
};

// The search begins with the pass itself, goes down through the earlier enabled passes and then
// turns to the default effect, from its highest enabled pass downwards. Pixel and vertex shaders
// are searched for separately: in the last row d2 and dv2 are skipped as disabled, pass 1 supplies
// d1 but has no vertex shader, and so dv0 comes from pass 0.
TEST_F(LuActiveShaderTest, InheritanceFromEarlierPassesAndTheDefaultEffect)
{
    struct Case
    {
        const char *what;
        std::vector<PassSetup> passes;
        std::vector<PassSetup> defaultPasses; // empty: no default effect
        // Index of the pass in passes whose active shaders are looked up.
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
        // The workspace is a local of this row, so the host must let go of it before it is
        // destroyed.
        host->workspace = nullptr;
    }
}

// Pass 0 has no pixel shader and d1 belongs to a later pass, which the search within an effect
// ignores. Falling back to the default effect would start at its highest pass and return d1, so
// null shows that a pass already in that effect does not take this step.
TEST_F(LuActiveShaderTest, APassOfTheDefaultEffectDoesNotLookAtItAgain)
{
    LuEffectWorkspace workspace(u"W");
    host->workspace = &workspace;
    LuEffect *defaultEffect = MakeEffect(u"D", {{true, nullptr, nullptr}, {true, u"d1", nullptr}});
    ASSERT_TRUE(workspace.AddDefaultEffect(defaultEffect));
    EXPECT_EQ(defaultEffect->GetPass(0)->GetActivePixelShader(), nullptr);
    host->workspace = nullptr;
}

// Without a parent effect both lookups give null, and the error is written once although six
// lookups are made.
TEST_F(LuActiveShaderTest, APassOutsideAnEffectLogsOnce)
{
    LuTestTempDir dir;
    ASSERT_TRUE(dir.IsValid());
    std::string logPath = dir.Path("Error.txt");
    // Sends the log to a file of this test, so that its content comes from here alone.
    LuSetErrorLogFileName(LuUtf8ToUtf16(logPath).c_str());
    LuSetupErrorLog(u"", 0, false, false);
    LuErrorLogExact(nullptr);

    LuPass loose(u"Loose", 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loose.GetActivePixelShader(), nullptr);
        EXPECT_EQ(loose.GetActiveVertexShader(), nullptr);
    }
    // The log name would otherwise go on pointing into the temporary directory after this test.
    LuSetErrorLogFileName(u"Error.txt");

    std::ifstream file(logPath);
    std::stringstream content;
    content << file.rdbuf();
    // Ends before the line number, so moving code within that source file does not break the test.
    const std::string line = "[LuPass_ActiveShaders.cpp] (line";
    const std::string message = "ERROR: the pass Loose does not have a valid parent effect\n";
    std::string text = content.str();
    size_t first = text.find(message);
    ASSERT_NE(first, std::string::npos) << text;
    // The search resumes one character after the first hit, so it finds only a second copy of the
    // message.
    EXPECT_EQ(text.find(message, first + 1), std::string::npos) << text;
    EXPECT_NE(text.find(line), std::string::npos) << text;
}
