/*
 * Checks how shader nodes are stored in XML, how they keep their lists of constants and samplers,
 * and how those bindings find variables and texture objects further up the node tree. Most tests
 * build a small tree with Add or with real node classes, change it, and then read back what the
 * bindings point at. The XML tests write a shader into the document shared through the fixture,
 * either by saving one or by hand, and load it into a fresh node. A node accepted by AddChild,
 * AddConstant or AddSampler belongs to its parent from then on, so the tests hold only the roots,
 * and refused nodes, in smart pointers.
 */
#include "LuDynamicVariable.h"
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuFloatVariable.h"
#include "LuGLShader.h"
#include "LuHLSLShader.h"
#include "LuMatrixVariable.h"
#include "LuPass.h"
#include "LuSampler.h"
#include "LuShaderConstant.h"
#include "LuShaderTestTree.h"
#include "LuStr.h"
#include "LuTestHostEffectClasses.h"
#include "LuTestHostVariables.h"
#include "LuVectorVariable.h"

#include <string>
#include <type_traits>
#include <vector>

// The nodes keep lists of their children; a member-wise copy would share them with the source.
static_assert(!std::is_copy_constructible<LuShader>::value &&
                  !std::is_copy_assignable<LuShader>::value,
              "shaders are copied with Clone");
static_assert(!std::is_copy_constructible<LuHLSLShader>::value &&
                  !std::is_copy_assignable<LuHLSLShader>::value,
              "shaders are copied with Clone");
static_assert(!std::is_copy_constructible<LuShaderConstant>::value &&
                  !std::is_copy_constructible<LuSampler>::value,
              "bindings are copied with Clone");

namespace {

// Copies by the stored length and not up to a terminator, so the comparison covers exactly what
// the string says it holds.
std::u16string Text(const LuString<LuWChar> &text)
{
    return std::u16string(text.GetBuffer(), static_cast<size_t>(text.GetLength()));
}

// Takes a text from the shared allocator and frees it.
std::u16string Take(LuWChar *text)
{
    // A null result reads as an empty text, so a caller cannot tell the two apart. The copy has to
    // be made before the buffer is freed.
    std::u16string result(text ? text : u"");
    LuStrFreeW(text);
    return result;
}

// A constant whose API no D3D shader accepts, so that adding it is refused.
class LuForeignConstant : public LuShaderConstant
{
public:
    // The API is set during construction, so it is already in place when AddConstant checks the
    // node. The name and register are passed on unchanged, which lets a test give it the name of
    // an existing constant.
    LuForeignConstant(const LuWChar *constantName, int reg)
        : LuShaderConstant(constantName, u"", reg)
    {
        SetAPI(u"OpenGL", false);
    }
};

// Names and registers of a shader's constants, in list order: "a:1 b:2".
std::string Constants(LuShader &shader)
{
    std::string result;
    for (LuShader::ConstantList::iterator it = shader.BeginConstants(); it != shader.EndConstants();
         ++it) {
        // The blank goes in front of the second and later entries only, so an empty list gives an
        // empty text and there is no trailing blank to allow for in the expected values.
        if (!result.empty())
            result += ' ';
        result += LuTestText((*it)->GetName()) + ':' + std::to_string((*it)->GetRegister());
    }
    return result;
}

} // namespace

// Adds hand-written elements to the document that LuShaderNodeTest prepares. That is how the tests
// reach layouts with missing attributes or with code held in attributes.
class LuShaderXMLTest : public LuShaderNodeTest
{
protected:
    // A shader element written by hand, as a stored file would hold it.
    LuString<LuWChar>
    AddShaderElement(const LuWChar *className,
                     const std::vector<std::pair<const LuWChar *, const LuWChar *>> &attributes,
                     const LuWChar *codeText)
    {
        // AddElement fills in the path of the new element, and the attributes and the code child
        // are attached through it. The checks are EXPECT and not ASSERT because ASSERT returns
        // without a value, which a function returning a path cannot do.
        LuString<LuWChar> path;
        EXPECT_TRUE(xml.AddElement(doc, u"/LUMORA", className, &path));
        for (const auto &attribute : attributes)
            EXPECT_TRUE(xml.AddAttribute(doc, path.GetBuffer(), attribute.first, attribute.second));
        // Null leaves out the code element altogether, which is what the attribute-based layouts
        // need. An empty text would still create the element.
        if (codeText) {
            LuString<LuWChar> codePath;
            EXPECT_TRUE(xml.AddElement(doc, path.GetBuffer(), u"LuShaderCode", &codePath));
            EXPECT_TRUE(xml.AddCDATASection(doc, codePath.GetBuffer()));
            EXPECT_TRUE(xml.SetText(doc, codePath.GetBuffer(), codeText));
        }
        return path;
    }
};

TEST_F(LuShaderXMLTest, CodeRoundTripsWithOneLeadingLineFeed)
{
    // Each text strains the rule of one added line feed: code that already starts with one must
    // come back with it, empty code must stay empty, and "]]>" is the mark that closes a CDATA
    // section. The last text checks that carriage returns survive.
    const std::u16string codes[] = {u"void main() {}", u"\nstarts with a line feed", u"",
                                    u"x = a[b[0]]>c; // ]]> inside", u"\r\nwindows\r\n"};
    for (const std::u16string &codeText : codes) {
        SCOPED_TRACE(LuTestText(codeText));
        // A fresh document for each text keeps the index [1] in the load path pointing at the
        // element saved in this round and not at an earlier one.
        xml.ReleaseDocument(doc);
        doc = xml.CreateDocument();
        ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", nullptr));

        LuHLSLShader shader(u"PS", true);
        shader.SetCode(codeText.c_str());
        shader.SetTarget(u"ps_2_0");
        shader.SetEntryPoint(u"main");
        ASSERT_TRUE(SaveToDocument(&shader));
        // The code element holds a line feed in front of the code.
        EXPECT_NE(
            xml.Dump(doc).find(u"LuShaderCode(TYPE=\"TEXT\"){<![CDATA[\n" + codeText + u"]]>}"),
            std::u16string::npos)
            << LuTestText(xml.Dump(doc));

        // Starts from a default shader, so the pixel flag, target and entry point checked below
        // can only have come from the document.
        LuHLSLShader loaded;
        ASSERT_TRUE(LoadFromDocument(&loaded, u"Lumora 1.6", u"LuHLSLShader"));
        EXPECT_EQ(Text(loaded.GetShaderCode()), codeText);
        EXPECT_TRUE(loaded.IsPixelShader());
        EXPECT_EQ(LuTestText(loaded.GetTarget()), "ps_2_0");
        EXPECT_EQ(LuTestText(loaded.GetEntryPoint()), "main");
        // The code element is gone from the document, so that no child node is made of it.
        EXPECT_EQ(loaded.GetNumChildren(), 0);
    }
}

TEST_F(LuShaderXMLTest, LoadDropsExactlyOneLeadingLineFeed)
{
    // Only the first character matters, and only if it is a line feed: "\n\nmain" loses one and
    // keeps the other, "main" is left whole, and a lone "\n" becomes empty code. Saving adds one
    // line feed, so the two steps cancel out.
    const struct
    {
        const char16_t *stored;
        const char16_t *code;
    } cases[] = {
        {u"\nmain", u"main"},
        {u"\n\nmain", u"\nmain"},
        {u"main", u"main"},
        {u"\n", u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(c.stored)));
        xml.ReleaseDocument(doc);
        doc = xml.CreateDocument();
        ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", nullptr));
        AddShaderElement(u"LuShader",
                         {{u"NAME", u"VS"}, {u"API", u"D3D"}, {u"PIXEL_SHADER", u"FALSE"}},
                         c.stored);
        LuShader loaded;
        ASSERT_TRUE(LoadFromDocument(&loaded, u"Lumora 1.6", u"LuShader"));
        EXPECT_EQ(Text(loaded.GetShaderCode()), c.code);
    }
}

// The version text passed to the load selects the layout: with "Lumora 1.0" the code comes from
// the CODE attribute, and high-level shaders put DECLARATION_BLOCK in front of it. Nothing is
// inserted at the join, so "float4 tint;" and "float4 main() {}" become "float4 tint;float4 main()
// {}".
TEST_F(LuShaderXMLTest, OlderFilesJoinTheDeclarationBlockAndTheCode)
{
    typedef std::vector<std::pair<const LuWChar *, const LuWChar *>> Attributes;
    const struct
    {
        const char *what;
        const char16_t *className;
        Attributes attributes;
        // Whether the load as a whole succeeds. A missing CODE or PIXEL_SHADER fails it for the
        // plain shader, and a missing ENTRY_POINT fails it for the HLSL shader.
        bool loads;
        // Checked after failed loads too. The code is stored before the pixel flag and the entry
        // point are found missing, so those failing cases still leave "x" in the shader, while a
        // missing CODE leaves it empty.
        const char16_t *code;
        // The flag is compared with case: "TRUE" makes a pixel shader, but the lower-case "true"
        // in the second case loads successfully as a vertex shader.
        bool pixel;
    } cases[] = {
        {"declarations then code, nothing between",
         u"LuHLSLShader",
         {{u"DECLARATION_BLOCK", u"float4 tint;"},
          {u"CODE", u"float4 main() {}"},
          {u"PIXEL_SHADER", u"TRUE"},
          {u"TARGET", u"ps_2_0"},
          {u"ENTRY_POINT", u"main"}},
         true,
         u"float4 tint;float4 main() {}",
         true},
        {"no declaration block",
         u"LuHLSLShader",
         {{u"CODE", u"main"},
          {u"PIXEL_SHADER", u"true"},
          {u"TARGET", u"vs_1_1"},
          {u"ENTRY_POINT", u"main"}},
         true,
         u"main",
         false},
        {"assembly shaders ignore declarations",
         u"LuShader",
         {{u"DECLARATION_BLOCK", u"dcl;"}, {u"CODE", u"vs_1_1"}, {u"PIXEL_SHADER", u"FALSE"}},
         true,
         u"vs_1_1",
         false},
        {"every high-level shader joins them",
         u"LuHLShader",
         {{u"DECLARATION_BLOCK", u"uniform float t;\n"},
          {u"CODE", u"void main(){}"},
          {u"PIXEL_SHADER", u"TRUE"}},
         true,
         u"uniform float t;\nvoid main(){}",
         true},
        {"code is required", u"LuShader", {{u"PIXEL_SHADER", u"FALSE"}}, false, u"", false},
        {"pixel flag is required", u"LuShader", {{u"CODE", u"x"}}, false, u"x", false},
        {"HLSL needs an entry point",
         u"LuHLSLShader",
         {{u"CODE", u"x"}, {u"PIXEL_SHADER", u"FALSE"}, {u"TARGET", u"vs_2_0"}},
         false,
         u"x",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        xml.ReleaseDocument(doc);
        doc = xml.CreateDocument();
        ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", nullptr));
        // The table entry is const, so NAME is put in front of a copy. Each case thus has a name,
        // and a failure can be put down to the attribute the case leaves out.
        Attributes attributes = c.attributes;
        attributes.insert(attributes.begin(), {u"NAME", u"S"});
        AddShaderElement(c.className, attributes, nullptr);
        // The host's factory makes the node from the class name in the table, so one loop covers
        // plain, high-level and HLSL shaders. The cast then gives access to the shader's own
        // methods.
        std::unique_ptr<LuNode> node(host->CreateNode(c.className));
        ASSERT_TRUE(node);
        LuShader *shader = dynamic_cast<LuShader *>(node.get());
        ASSERT_TRUE(shader);
        EXPECT_EQ(LoadFromDocument(shader, u"Lumora 1.0", c.className), c.loads);
        EXPECT_EQ(Text(shader->GetShaderCode()), c.code);
        EXPECT_EQ(shader->IsPixelShader(), c.pixel);
    }
}

TEST_F(LuShaderXMLTest, CurrentFilesNeedTheCodeElement)
{
    // The same CODE attribute that satisfies an old version is not accepted as a fallback under
    // "Lumora 1.6", where the code has to be in its own child element.
    AddShaderElement(u"LuShader", {{u"NAME", u"VS"}, {u"CODE", u"x"}, {u"PIXEL_SHADER", u"FALSE"}},
                     nullptr);
    LuShader loaded;
    EXPECT_FALSE(LoadFromDocument(&loaded, u"Lumora 1.6", u"LuShader"));
}

TEST_F(LuShaderXMLTest, ConstantsAndSamplersKeepTheirRegisters)
{
    // The pass gives the shader a parent while the bindings are added and saved. The loaded shader
    // has none, so what is checked below does not depend on any variable or texture being found.
    std::unique_ptr<LuNode> pass(Add(nullptr, u"LuPass", u"Pass 0"));
    LuHLSLShader *shader = new LuHLSLShader(u"PS", true);
    ASSERT_TRUE(pass->AddChild(shader));
    ASSERT_TRUE(shader->AddConstant(new LuShaderConstant(u"tint", u"LuColorVariable", 3)));
    ASSERT_TRUE(shader->AddSampler(new LuSampler(u"baseMap", 1)));
    ASSERT_TRUE(SaveToDocument(shader));

    // The host is marked busy only for the load itself. The general update runs after the mark is
    // cleared, and the bindings are looked at once it has finished.
    host->SetBusy(true);
    std::unique_ptr<LuHLSLShader> loaded(new LuHLSLShader);
    ASSERT_TRUE(loaded->LoadXMLNode(doc, u"/LUMORA[1]/LuHLSLShader[1]", u"Lumora 1.6"));
    host->SetBusy(false);
    loaded->UpdateAll(LU_NODE_UPDATE_GENERAL, loaded.get());
    ASSERT_EQ(loaded->GetNumConstants(), 1);
    EXPECT_EQ(loaded->GetConstant(u"tint")->GetRegister(), 3);
    // Hidden is checked on a constant that came from the document, to show that loading gives the
    // same result here as constructing one directly.
    EXPECT_TRUE(loaded->GetConstant(u"tint")->IsHidden());
    ASSERT_EQ(loaded->GetNumSamplers(), 1);
    EXPECT_EQ(loaded->GetSampler(u"baseMap")->GetRegister(), 1);
}

// A constant with the same name is replaced first, and the register is considered only when no
// name matches. Adding c:2 therefore removes b:2, but adding a:2 removes a:1 and leaves b:2, so
// two constants can share a register. Register -1 is left out of the register match: n:-1 joins
// m:-1 and does not replace it.
TEST_F(LuShaderNodeTest, AddConstantReplacesByNameBeforeRegister)
{
    const struct
    {
        const char *what;
        const char16_t *name;
        int registerIndex;
        // The expected list order. The new constant goes to the end even when it replaces one, so
        // a:7 appears after m:-1 and not in the old position of a:1.
        const char *after;
        int grown; // nodes more in the node database afterwards
    } cases[] = {
        {"same name, other register", u"a", 7, "b:2 m:-1 a:7", 0},
        {"new name, taken register", u"c", 2, "a:1 m:-1 c:2", 0},
        {"same name and another's register: only the named one goes", u"a", 2, "b:2 m:-1 a:2", 0},
        {"register -1 never replaces by register", u"n", -1, "a:1 b:2 m:-1 n:-1", 1},
        {"new name, free register", u"d", 9, "a:1 b:2 m:-1 d:9", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LuHLSLShader shader(u"VS", false);
        ASSERT_TRUE(shader.AddConstant(new LuShaderConstant(u"a", u"", 1)));
        ASSERT_TRUE(shader.AddConstant(new LuShaderConstant(u"b", u"", 2)));
        ASSERT_TRUE(shader.AddConstant(new LuShaderConstant(u"m", u"", -1)));
        // Counted after the three starting constants are in, so the difference shows the tested
        // call alone. A replacement must come out at zero: one node enters the database and the
        // old one leaves it.
        int registered = host->database.GetNumEntries();
        EXPECT_TRUE(shader.AddConstant(new LuShaderConstant(c.name, u"", c.registerIndex)));
        EXPECT_EQ(Constants(shader), c.after);
        // There are no samplers here, so a replaced constant that stayed behind as a child would
        // make the two counts differ.
        EXPECT_EQ(shader.GetNumChildren(), shader.GetNumConstants());
        EXPECT_EQ(host->database.GetNumEntries(), registered + c.grown);
    }
}

TEST_F(LuShaderNodeTest, RefusedConstantOrSamplerLeavesTheReplacedOneInPlace)
{
    LuHLSLShader shader(u"VS", false);
    ASSERT_TRUE(shader.AddConstant(new LuShaderConstant(u"a", u"", 1)));
    LuShaderConstant *original = shader.GetConstant(u"a");

    // Takes the name of the existing constant, so a successful add would have replaced it. The
    // smart pointer keeps ownership because a refused node is not taken over by the shader.
    std::unique_ptr<LuForeignConstant> refused(new LuForeignConstant(u"a", 4));
    EXPECT_FALSE(shader.AddConstant(refused.get()));
    // Comparing pointers shows that the very same node is still there. If the old constant were
    // removed before the new one was accepted, this refusal would lose it.
    EXPECT_EQ(shader.GetConstant(u"a"), original);
    EXPECT_EQ(Constants(shader), "a:1");
    EXPECT_EQ(refused->GetParent(), nullptr);

    // A null binding is refused with false, so callers can pass on the result of a failed creation
    // without a check of their own.
    EXPECT_FALSE(shader.AddConstant(nullptr));
    EXPECT_FALSE(shader.AddSampler(nullptr));
}

TEST_F(LuShaderNodeTest, ConstantListFollowsTheChildren)
{
    // Name, list index and register all equal i at the start, so c1 is the constant with index 1
    // as well as register 1. After the first deletion, index and register no longer agree.
    LuHLSLShader shader(u"VS", false);
    for (int i = 0; i < 3; ++i) {
        LuString<LuWChar> constantName;
        constantName.Format(u"c%d", i);
        ASSERT_TRUE(shader.AddConstant(new LuShaderConstant(constantName.GetBuffer(), u"", i)));
    }
    EXPECT_EQ(LuTestText(shader.GetConstantByIndex(2)->GetName()), "c2");
    // An index outside the list gives null at both ends, and so does a null name.
    EXPECT_EQ(shader.GetConstantByIndex(3), nullptr);
    EXPECT_EQ(shader.GetConstantByIndex(-1), nullptr);
    EXPECT_EQ(LuTestText(shader.GetConstant(1)->GetName()), "c1");
    EXPECT_EQ(shader.GetConstant(static_cast<const LuWChar *>(nullptr)), nullptr);

    shader.DeleteConstant(1);
    EXPECT_EQ(Constants(shader), "c0:0 c2:2");
    shader.DeleteConstant(u"c0");
    // Deleting a name that is not in the list changes nothing, which the following check of the
    // list confirms.
    shader.DeleteConstant(u"missing");
    EXPECT_EQ(Constants(shader), "c2:2");
    ASSERT_TRUE(shader.AddSampler(new LuSampler(u"s0", 0)));
    ASSERT_TRUE(shader.AddSampler(new LuSampler(u"s1", 1)));
    // Samplers are replaced by name like constants: the second s0 takes the place of the first, so
    // the count stays at two and the register changes from 0 to 5.
    ASSERT_TRUE(shader.AddSampler(new LuSampler(u"s0", 5)));
    EXPECT_EQ(shader.GetNumSamplers(), 2);
    EXPECT_EQ(shader.GetSampler(u"s0")->GetRegister(), 5);
    // Clearing both lists must also empty the child list, since the bindings are children of the
    // shader and not a separate store.
    shader.DeleteAllConstants();
    shader.DeleteAllSamplers();
    EXPECT_EQ(shader.GetNumConstants(), 0);
    EXPECT_EQ(shader.GetNumSamplers(), 0);
    EXPECT_EQ(shader.GetNumChildren(), 0);
}

// Three variables named x sit at the workspace, the effect and the pass, each with a different
// type, so the constant's data type shows which one it is bound to. The search goes outwards from
// the shader and takes the first match.
TEST_F(LuShaderNodeTest, ConstantBindsToTheNearestVariable)
{
    std::unique_ptr<LuNode> workspace(Add(nullptr, u"LuEffectWorkspace", u"Effect Workspace"));
    LuNode *fromWorkspace = Add(workspace.get(), u"LuVariable.LuFloatVariable", u"x");
    LuNode *effect = Add(workspace.get(), u"LuEffect.LuDirectXEffect", u"Effect", u"D3D");
    LuNode *fromEffect = Add(effect, u"LuVariable.LuVectorVariable", u"x");
    LuNode *pass = Add(effect, u"LuPass", u"Pass 0");
    LuNode *fromPass = Add(pass, u"LuVariable.LuMatrixVariable", u"x");
    LuHLSLShader *shader = new LuHLSLShader(u"VS", false);
    ASSERT_TRUE(pass->AddChild(shader));
    // Created with an empty data type, which the binding fills in from the variable it finds.
    LuShaderConstant *constant = new LuShaderConstant(u"x", u"", 0);
    ASSERT_TRUE(shader->AddConstant(constant));

    EXPECT_EQ(constant->GetParameterNode(), fromPass);
    EXPECT_EQ(LuTestText(constant->GetDataType()), "LuMatrixVariable");
    EXPECT_TRUE(constant->IsNodeValid());
    // Deleting the bound variable makes the constant search again at once, without a call from the
    // test, and it moves one level outwards each time: matrix, then vector, then float, then
    // nothing.
    pass->DeleteChild(fromPass);
    EXPECT_EQ(constant->GetParameterNode(), fromEffect);
    EXPECT_EQ(LuTestText(constant->GetDataType()), "LuVectorVariable");
    effect->DeleteChild(fromEffect);
    EXPECT_EQ(constant->GetParameterNode(), fromWorkspace);
    workspace->DeleteChild(fromWorkspace);
    EXPECT_EQ(constant->GetParameterNode(), nullptr);
    // Unbound: the last data type stays, and the tree check reports the constant.
    EXPECT_EQ(LuTestText(constant->GetDataType()), "LuFloatVariable");
    EXPECT_FALSE(constant->IsNodeValid());
    // The shader took its API at construction and kept it.
    EXPECT_EQ(LuTestText(shader->GetAPI()), "D3D");
}

TEST_F(LuShaderNodeTest, ConstantFollowsRenames)
{
    std::unique_ptr<LuNode> pass(Add(nullptr, u"LuPass", u"Pass 0"));
    LuNode *variable = Add(pass.get(), u"LuVariable.LuFloatVariable", u"other");
    LuHLSLShader *shader = new LuHLSLShader(u"VS", false);
    ASSERT_TRUE(pass->AddChild(shader));
    LuShaderConstant *constant = new LuShaderConstant(u"time", u"", 0);
    ASSERT_TRUE(shader->AddConstant(constant));
    // The pass holds a variable, but under another name, so there is nothing to bind to yet. No
    // further add follows: the later binding has to come from the rename alone.
    EXPECT_EQ(constant->GetParameterNode(), nullptr);

    // A variable renamed to the constant's name binds it.
    variable->SetName(u"time");
    EXPECT_EQ(constant->GetParameterNode(), variable);
    // Renaming the bound variable renames the constant and keeps the binding.
    variable->SetName(u"seconds");
    EXPECT_EQ(LuTestText(constant->GetName()), "seconds");
    EXPECT_EQ(constant->GetParameterNode(), variable);
}

// Samplers use the same nearest-first search as constants, but for texture objects: the one in the
// pass hides the one in the effect until it is deleted.
TEST_F(LuShaderNodeTest, SamplerBindsToTheNearestTextureObject)
{
    std::unique_ptr<LuNode> effect(Add(nullptr, u"LuEffect.LuDirectXEffect", u"Effect", u"D3D"));
    LuNode *outer = Add(effect.get(), u"LuTextureObject", u"baseMap");
    LuNode *pass = Add(effect.get(), u"LuPass", u"Pass 0");
    LuNode *inner = Add(pass, u"LuTextureObject", u"baseMap");
    LuHLSLShader *shader = new LuHLSLShader(u"PS", true);
    ASSERT_TRUE(pass->AddChild(shader));
    LuSampler *sampler = new LuSampler(u"baseMap", 0);
    ASSERT_TRUE(shader->AddSampler(sampler));
    EXPECT_EQ(sampler->GetTextureObject(), inner);
    pass->DeleteChild(inner);
    EXPECT_EQ(sampler->GetTextureObject(), outer);
    // The sampler was rebound to this node a moment ago, so the rename also shows that a binding
    // made by falling back outwards is followed like the first one.
    outer->SetName(u"detailMap");
    EXPECT_EQ(LuTestText(sampler->GetName()), "detailMap");
    EXPECT_TRUE(sampler->IsNodeValid());
}

TEST_F(LuShaderNodeTest, FullNames)
{
    std::unique_ptr<LuNode> workspace(Add(nullptr, u"LuEffectWorkspace", u"Effect Workspace"));
    LuNode *group = Add(workspace.get(), u"LuEffectGroup", u"Group");
    LuNode *grouped = Add(group, u"LuEffect.LuDirectXEffect", u"Effect1", u"D3D");
    LuNode *loose = Add(workspace.get(), u"LuEffect.LuOpenGLEffect", u"Effect2", u"OpenGL");
    LuNode *pass1 = Add(grouped, u"LuPass", u"Pass 0");
    LuNode *pass2 = Add(loose, u"LuPass", u"Pass 1");
    LuShader *inGroup = new LuHLSLShader(u"VS", false);
    LuShader *noGroup = new LuGLShader; // an OpenGL effect takes only OpenGL shaders
    LuShader *noPass = new LuShader;
    ASSERT_TRUE(pass1->AddChild(inGroup));
    ASSERT_TRUE(pass2->AddChild(noGroup));
    ASSERT_TRUE(grouped->AddChild(noPass));

    // The short name is effect, pass and shader joined by slashes. The long one puts the API and
    // the group in front, writes ".." when the effect has no group, and ends with a slash and a
    // blank. A shader directly under an effect has no pass to name, so both come back empty. The
    // unnamed OpenGL shader appears as "LuNode".
    const struct
    {
        LuShader *shader;
        const char *fullName;
        const char *withAPI;
    } cases[] = {
        {inGroup, "Effect1/Pass 0/VS", "API(D3D) /Group/Effect1/Pass 0/VS/ "},
        {noGroup, "Effect2/Pass 1/LuNode", "API(OpenGL) /../Effect2/Pass 1/LuNode/ "},
        {noPass, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fullName);
        EXPECT_EQ(LuTestText(Take(c.shader->GetFullName())), c.fullName);
        EXPECT_EQ(LuTestText(Take(c.shader->GetFullNameWithAPI())), c.withAPI);
    }
}

TEST_F(LuShaderNodeTest, ElementCountByDataType)
{
    const struct
    {
        const char16_t *typePath;
        // A matrix counts as four and the other numeric types as one, while textures and strings
        // count as zero.
        int count;
    } cases[] = {
        {u"LuVariable.LuFloatVariable", 1},
        {u"LuVariable.LuColorVariable", 1},
        {u"LuVariable.LuIntegerVariable", 1},
        {u"LuVariable.LuBooleanVariable", 1},
        {u"LuVariable.LuVectorVariable", 1},
        {u"LuVariable.LuMatrixVariable", 4},
        {u"LuVariable.LuTextureVariable.Lu2DTextureVariable", 0},
        {u"LuVariable.LuStringVariable", 0},
        // Typed as a table but not one.
        {u"LuVariable.LuDynamicVariable", 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(c.typePath)));
        std::unique_ptr<LuNode> variable(Add(nullptr, c.typePath, u"v"));
        // Declared after the variable and so destroyed before it, which means the constant goes
        // away while the node it is linked to still exists.
        LuShaderConstant constant;
        constant.LinkToParameterNode(variable.get());
        EXPECT_EQ(constant.GetElementCount(), c.count);
    }
}

TEST_F(LuShaderNodeTest, ElementCountOfTables)
{
    // A row or a column takes a register per four elements, any other shape one per row.
    const struct
    {
        // Shapes with a single row or column divide their elements by four and round up, so 4x1
        // and 1x1 both give 1. Otherwise only the rows count: 2x3 and 2x4 both give 2, and 4x2
        // gives 4.
        int rows;
        int columns;
        int count;
    } tables[] = {{3, 3, 3}, {4, 1, 1}, {1, 4, 1}, {1, 1, 1}, {2, 4, 2}, {4, 2, 4}, {2, 3, 2}};
    for (const auto &t : tables) {
        SCOPED_TRACE(std::to_string(t.rows) + "x" + std::to_string(t.columns));
        LuDynamicVariable table;
        table.SetNumRows(t.rows);
        table.SetNumColumns(t.columns);
        // This constructor links to the table directly and takes the data type from it, so no tree
        // and no name search are needed.
        LuShaderConstant constant(&table, 0);
        EXPECT_EQ(LuTestText(constant.GetDataType()), "LuDynamicVariable");
        EXPECT_EQ(constant.GetElementCount(), t.count);
    }
}

TEST_F(LuShaderNodeTest, CopiesKeepTheDestinationsHandleAndClearModified)
{
    LuHLSLShader source(u"PS", true);
    source.SetCode(u"main");
    source.SetTarget(u"ps_3_0");
    source.SetEntryPoint(u"entry");
    // The handle, the modified flag and the disassembly are given non-default values so that a
    // copy which carried them over would be noticed.
    source.SetHandle(11);
    source.SetModified(true);
    source.SetDisassemblyCode(u"dcl");
    ASSERT_TRUE(source.AddConstant(new LuShaderConstant(u"tint", u"LuColorVariable", 2)));

    host->LockNodeDatabase();
    std::unique_ptr<LuNode> node(source.Clone(false));
    host->UnlockNodeDatabase();
    LuHLSLShader *copy = dynamic_cast<LuHLSLShader *>(node.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(LuTestText(copy->GetShaderCode()), "main");
    EXPECT_TRUE(copy->IsPixelShader());
    EXPECT_EQ(LuTestText(copy->GetTarget()), "ps_3_0");
    EXPECT_EQ(LuTestText(copy->GetEntryPoint()), "entry");
    // The copy is a new node whose handle is 0, and it keeps that value: 11 stays with the source.
    // The modified flag and the disassembly are likewise not taken over.
    EXPECT_EQ(copy->GetHandle(), 0);
    EXPECT_FALSE(copy->IsModified());
    EXPECT_EQ(copy->GetDisassemblyCode().GetLength(), 0);
    ASSERT_EQ(copy->GetNumConstants(), 1);
    // The constant is cloned along with the shader and not shared, so each shader owns its own
    // node and can delete it independently.
    EXPECT_NE(copy->GetConstant(u"tint"), source.GetConstant(u"tint"));
    EXPECT_EQ(copy->GetConstant(u"tint")->GetRegister(), 2);
}

TEST_F(LuShaderNodeTest, ClassesAndDescriptions)
{
    // Default shaders are vertex shaders with the API already set to D3D. The constant and the
    // sampler have no API while they stand outside a tree. The HLSL description ends with the
    // target.
    LuShader assembly;
    LuHLShader highLevel;
    LuHLSLShader hlsl(u"PS", true);
    hlsl.SetTarget(u"ps_2_0");
    LuShaderConstant constant(u"tint", u"", 0);
    LuSampler sampler(u"baseMap", 0);
    const struct
    {
        LuNode *node;
        const char *chain;
        const char *api;
        const char *description;
    } cases[] = {
        {&assembly, "LuNode.LuShader", "D3D", "DirectX 9.0 ASM Vertex Shader"},
        {&highLevel, "LuNode.LuShader.LuHLShader", "D3D", "HL Vertex Shader"},
        {&hlsl, "LuNode.LuShader.LuHLShader.LuHLSLShader", "D3D",
         "DirectX 9.0 HLSL Pixel Shader ps_2_0"},
        {&constant, "LuNode.LuShaderConstant", "", "Shader Constant: tint"},
        {&sampler, "LuNode.LuSampler", "", "Sampler: baseMap"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chain);
        EXPECT_EQ(LuTestText(c.node->GetTypeChain()), c.chain);
        EXPECT_EQ(LuTestText(c.node->GetAPI()), c.api);
        EXPECT_EQ(LuTestText(std::u16string(c.node->GetDescription())), c.description);
    }
    EXPECT_FALSE(assembly.IsHighLevel());
    EXPECT_TRUE(hlsl.IsHighLevel());
    EXPECT_TRUE(constant.IsHidden());
    EXPECT_TRUE(sampler.IsHidden());
}

// The same binding in a tree of the real workspace, effect, pass and variable classes, under the
// host's own child rules.
class LuShaderRealTreeTest : public LuHostTest
{
protected:
    // The base set-up goes first because the later steps use host. Only the standard child rules
    // are declared here, without the extra rule that lets plain nodes hold anything, so each
    // AddChild below must be allowed by the host's own rules.
    void SetUp() override
    {
        LuHostTest::SetUp();
        LuAddShaderNodeClasses(*host);
        LuAddEffectNodeClasses(host);
        LuAddVariableNodeClasses(*host);
        host->DeclareChildRules(LuTestHost::StandardChildRules());
    }

    // Returns the node under its own type and not as LuNode, so the result can go straight into a
    // variable such as LuDirectXEffect * and be used for that class's methods.
    template <class T> static T *Named(T *node, const LuWChar *nodeName)
    {
        node->SetName(nodeName);
        return node;
    }
};

TEST_F(LuShaderRealTreeTest, PassOverEffectOverWorkspace)
{
    std::unique_ptr<LuEffectWorkspace> workspace(new LuEffectWorkspace);
    LuNode *fromWorkspace = Named(new LuFloatVariable, u"x");
    ASSERT_TRUE(workspace->AddChild(fromWorkspace));
    LuDirectXEffect *effect = Named(new LuDirectXEffect, u"Effect");
    ASSERT_TRUE(workspace->AddChild(effect));
    LuNode *fromEffect = Named(new LuVectorVariable, u"x");
    ASSERT_TRUE(effect->AddChild(fromEffect));
    LuPass *pass = new LuPass(u"Pass 0", 0);
    ASSERT_TRUE(effect->AddChild(pass));
    LuNode *fromPass = Named(new LuMatrixVariable, u"x");
    ASSERT_TRUE(pass->AddChild(fromPass));
    LuHLSLShader *shader = new LuHLSLShader(u"VS", false);
    ASSERT_TRUE(pass->AddChild(shader));
    LuShaderConstant *constant = new LuShaderConstant(u"x", u"", 0);
    ASSERT_TRUE(shader->AddConstant(constant));

    // The element count follows the binding: 4 while the matrix in the pass is bound, 1 once the
    // vector in the effect takes over.
    EXPECT_EQ(constant->GetParameterNode(), fromPass);
    EXPECT_EQ(constant->GetElementCount(), 4);
    pass->DeleteChild(fromPass);
    EXPECT_EQ(constant->GetParameterNode(), fromEffect);
    EXPECT_EQ(constant->GetElementCount(), 1);
    effect->DeleteChild(fromEffect);
    EXPECT_EQ(constant->GetParameterNode(), fromWorkspace);
    EXPECT_EQ(LuTestText(constant->GetDataType()), "LuFloatVariable");
    EXPECT_EQ(LuTestText(Take(shader->GetFullName())), "Effect/Pass 0/VS");
    // The API text is read from the effect, so this check is about the shape of the name. The ".."
    // is there because the effect lies directly under the workspace, outside any group.
    EXPECT_EQ(LuTestText(Take(shader->GetFullNameWithAPI())),
              "API(" + LuTestText(effect->GetAPI()) + ") /../Effect/Pass 0/VS/ ");
}

TEST_F(LuShaderXMLTest, ShadersAndPassesAnswerTemplateTransfersThroughTheNodeBase)
{
    LuHLSLShader vertex(u"VS", false), pixel(u"PS", true);
    // The calls go through LuNode references so that they test the virtual methods. The key is the
    // class name with the shader kind appended, which keeps vertex and pixel shaders of one class
    // apart.
    EXPECT_EQ(static_cast<LuNode &>(vertex).GetTemplateKey(), u"LuHLSLShader_Vertex");
    EXPECT_EQ(static_cast<LuNode &>(pixel).GetTemplateKey(), u"LuHLSLShader_Pixel");

    LuPass pass(u"Pass", 2);
    LuNode &passNode = pass;
    // Starts at -1 so that the 2 checked below must have been written by the call. For a pass the
    // slot is its pass index, and setting the slot changes that index too.
    int slot = -1;
    ASSERT_TRUE(passNode.GetSlotIndex(&slot));
    EXPECT_EQ(slot, 2);
    passNode.SetSlotIndex(4);
    EXPECT_EQ(pass.GetPassIndex(), 4);
}
