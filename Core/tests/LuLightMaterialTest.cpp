/*
 * Tests light and material variables, the objects that stand for a slot under a pass, and the
 * references that tie an object to a variable by name. Nodes are built directly or joined into
 * small trees with AddChild, then checked through their getters or through the XML that Save
 * writes and Load or LoadXMLData reads back. Binding needs a workspace on the host, so the fixture
 * installs one around the tests, and one test takes it away again. Where lights and materials
 * behave alike, a shared template runs the same sequence on both.
 */
#include "LuEffect.h"
#include "LuEffectWorkspace.h"
#include "LuLightObject.h"
#include "LuLightReference.h"
#include "LuLightVariable.h"
#include "LuMaterialObject.h"
#include "LuMaterialReference.h"
#include "LuMaterialVariable.h"
#include "LuPass.h"
#include "LuStringVariable.h"
#include "LuTestHostEffectClasses.h"
#include "LuVariableTestFixture.h"

#include <memory>

class LuLightMaterialTest : public LuVariableHostTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, because the host used below is not created here.
        LuVariableHostTest::SetUp();
        // References bind only while the host has a workspace.
        workspace.reset(new LuEffectWorkspace);
        host->workspace = workspace.get();
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse. The host holds a plain pointer to the workspace, so it is
        // cleared before the workspace is destroyed.
        host->workspace = nullptr;
        workspace.reset();
        LuVariableHostTest::TearDown();
    }

    // Compares as many floats as the expected list holds, so the array must be at least that long:
    // three for a position or direction, four for a colour. The comparison is exact, which works
    // because the values used here have exact binary forms and are not the result of arithmetic.
    static void ExpectFloats(const float *actual, std::vector<float> expected)
    {
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(actual[i], expected[i]) << i;
    }

    // The fixture owns the workspace; the host only borrows it.
    std::unique_ptr<LuEffectWorkspace> workspace;
};

TEST_F(LuLightMaterialTest, DefaultsOfLightsAndMaterials)
{
    LuLightVariable light;
    // The chain runs from the base class to the node's own class, joined by dots.
    EXPECT_EQ(LuTestText(light.GetTypeChain()), "LuNode.LuVariable.LuLightVariable");
    EXPECT_EQ(light.GetLightVariableType(), LuLightVariable::LU_LIGHT_POSITIONAL);
    EXPECT_TRUE(light.IsEnabled());
    ExpectFloats(light.GetAmbientColor(), {0, 0, 0, 1});
    ExpectFloats(light.GetDiffuseColor(), {1, 1, 1, 1});
    ExpectFloats(light.GetSpecularColor(), {1, 1, 1, 1});
    ExpectFloats(light.GetPosition(), {0, 0, 0});
    ExpectFloats(light.GetDirection(), {0, 0, 1});
    ExpectFloats(light.GetAttenuation(), {0, 0, 0});
    EXPECT_EQ(light.GetSpotlightTheta(), 0.0f);
    EXPECT_EQ(light.GetSpotlightPhi(), 0.0f);
    EXPECT_EQ(light.GetRange(), 0.0f);
    EXPECT_EQ(light.GetFalloff(), 0.0f);

    LuMaterialVariable material;
    EXPECT_EQ(LuTestText(material.GetTypeChain()), "LuNode.LuVariable.LuMaterialVariable");
    ExpectFloats(material.GetAmbientColor(), {0.25f, 0.25f, 0.25f, 1});
    ExpectFloats(material.GetDiffuseColor(), {0.75f, 0.75f, 0.75f, 1});
    ExpectFloats(material.GetSpecularColor(), {1, 1, 1, 1});
    ExpectFloats(material.GetEmissiveColor(), {0, 0, 0, 0});
    EXPECT_EQ(material.GetSpecularPower(), 25.0f);

    LuString<LuWChar> path = Save(&material);
    // Floats are saved as text with six decimals, and the suffix is the component's index, so
    // AMBIENT_0 is the first of the four.
    EXPECT_EQ(Attribute(path, u"AMBIENT_0"), "0.250000");
    EXPECT_EQ(Attribute(path, u"SPECULAR_POWER"), "25.000000");
}

TEST_F(LuLightMaterialTest, ColourSettersCopyAndIgnoreNull)
{
    LuLightVariable light;
    // The fourth value differs from the default of 1, so a setter that copied only three
    // components would be caught.
    const float red[4] = {1, 0, 0, 0.5f};
    light.SetAmbientColor(nullptr);
    ExpectFloats(light.GetAmbientColor(), {0, 0, 0, 1});
    light.SetAmbientColor(red);
    ExpectFloats(light.GetAmbientColor(), {1, 0, 0, 0.5f});
    // After a null the default must still be there, not zeros.
    light.SetDirection(nullptr);
    ExpectFloats(light.GetDirection(), {0, 0, 1});

    LuMaterialVariable material;
    material.SetEmissiveColor(nullptr);
    material.SetEmissiveColor(red);
    ExpectFloats(material.GetEmissiveColor(), {1, 0, 0, 0.5f});
}

TEST_F(LuLightMaterialTest, LightTypeOutsideTheThreeIsRefused)
{
    LuLightVariable light;
    // Moves away from the default POSITIONAL first, so a refused call that reset the type would
    // show up in the check below.
    ASSERT_TRUE(light.SetLightVariableType(LuLightVariable::LU_LIGHT_SPOTLIGHT));
    EXPECT_FALSE(light.SetLightVariableType(static_cast<LuLightVariable::LightVariableType>(5)));
    EXPECT_FALSE(light.SetLightVariableType(static_cast<LuLightVariable::LightVariableType>(-1)));
    EXPECT_EQ(light.GetLightVariableType(), LuLightVariable::LU_LIGHT_SPOTLIGHT);

    // So every saved light loads back.
    light.SetIsEnabled(false);
    light.SetRange(12.5f);
    LuString<LuWChar> path = Save(&light);
    // Type and flag are stored as words, not numbers.
    EXPECT_EQ(Attribute(path, u"LIGHT_TYPE"), "SPOTLIGHT");
    EXPECT_EQ(Attribute(path, u"LIGHT_ENABLED"), "FALSE");
    EXPECT_EQ(Attribute(path, u"ATTENUATION_2"), "0.000000");
    // Load hands over a new node that the test must delete. The cast proves that the saved element
    // recreates the right class.
    std::unique_ptr<LuNode> node(Load(path));
    LuLightVariable *loaded = dynamic_cast<LuLightVariable *>(node.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetLightVariableType(), LuLightVariable::LU_LIGHT_SPOTLIGHT);
    EXPECT_FALSE(loaded->IsEnabled());
    EXPECT_EQ(loaded->GetRange(), 12.5f);
}

TEST_F(LuLightMaterialTest, LightTypeTextsAndMissingAttributes)
{
    LuLightVariable source;
    source.SetFalloff(3.0f);
    LuString<LuWChar> saved = Save(&source);
    xml.StripWhitespace(doc);

    // The rows share one saved element and change it in place. A removed FALLOFF is not put back,
    // so the row that drops it has to come last.
    struct Case
    {
        const char16_t *type;
        bool dropFalloff;
        bool loads;
        LuLightVariable::LightVariableType expected;
    } cases[] = {
        {u"DIRECTIONAL", false, true, LuLightVariable::LU_LIGHT_DIRECTIONAL},
        {u"spotlight", false, true, LuLightVariable::LU_LIGHT_POSITIONAL}, // type kept
        {u"POSITIONAL", true, false, LuLightVariable::LU_LIGHT_POSITIONAL},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(LuTestText(std::u16string(c.type)));
        // The saved element already has a LIGHT_TYPE; this call replaces its value.
        ASSERT_TRUE(xml.AddAttribute(doc, saved.GetBuffer(), u"LIGHT_TYPE", c.type));
        if (c.dropFalloff) {
            ASSERT_TRUE(xml.RemoveAttribute(doc, saved.GetBuffer(), u"FALLOFF"));
        }
        LuLightVariable light;
        // The saved range is 0, which is also the default, so a different start value is needed to
        // prove that the load wrote it.
        light.SetRange(-1.0f);
        EXPECT_EQ(light.LoadXMLData(doc, saved.GetBuffer(), u"Lumora 1.6"), c.loads);
        EXPECT_EQ(light.GetLightVariableType(), c.expected);
        EXPECT_EQ(light.GetRange(), 0.0f); // read before FALLOFF in every case
        // A failed load is not rolled back: with FALLOFF missing, range and type are already taken
        // from the document while falloff keeps its default 0 instead of the saved 3.
        EXPECT_EQ(light.GetFalloff(), c.loads ? 3.0f : 0.0f);
    }
}

TEST_F(LuLightMaterialTest, ObjectNamesAndDescriptions)
{
    LuLightObject light(3, u"D3D");
    EXPECT_EQ(LuTestText(light.GetName()), "Light 3");
    EXPECT_EQ(LuTestText(light.GetAPI()), "D3D");
    EXPECT_EQ(light.GetIndex(), 3);
    EXPECT_EQ(LuTestChars(light.GetDescription()), "Light Index 3, no associated Light reference");
    // An object is not valid until it has a bound reference.
    EXPECT_FALSE(light.IsNodeValid());
    EXPECT_EQ(LuTestText(LuLightObject().GetName()), "Light 0");

    LuMaterialObject material(2, u"OpenGL");
    EXPECT_EQ(LuTestText(material.GetName()), "Material 2");
    EXPECT_EQ(LuTestChars(material.GetDescription()),
              "Material Index 2, no associated Material reference");
    // A material reference made without a name is also called "light"; the shared steps below rely
    // on this for both families.
    EXPECT_EQ(LuTestText(LuMaterialReference().GetName()), "light");
}

// The light and material families behave alike; this runs both through the same steps.
template <class Object, class Reference, class Variable> struct Family
{
    // Builds effect > (variable, pass > object > reference), then binds, renames and deletes the
    // variable. The ASSERT macros need a void function and leave only this one when they fail, so
    // the calling test goes on.
    static void BindRenameAndDescribe(const char *kind, const char *objectKind)
    {
        // The root lives on the stack, and the nodes added below it belong to their parents, so
        // nothing here is deleted by hand.
        LuNode effect;
        Variable *variable = new Variable;
        variable->SetName(u"Sun");
        ASSERT_TRUE(effect.AddChild(variable));
        LuNode *pass = new LuNode;
        ASSERT_TRUE(effect.AddChild(pass));
        Object *object = new Object(1, u"D3D");
        ASSERT_TRUE(pass->AddChild(object));
        Reference *reference = new Reference;
        ASSERT_TRUE(object->AddChild(reference));
        // The tree holds "Sun" but no variable with the reference's default name, so nothing is
        // bound yet.
        EXPECT_EQ(reference->GetReference(), nullptr);
        EXPECT_EQ(LuTestChars(reference->GetDescription()),
                  std::string("light: invalid ") + kind + " reference");

        // Binding also gives the reference the variable's name, which is why the descriptions
        // below read "Sun".
        reference->SetReference(variable);
        EXPECT_EQ(reference->GetReference(), variable);
        EXPECT_TRUE(reference->IsNodeValid());
        EXPECT_EQ(LuTestChars(reference->GetDescription()), "Sun");
        EXPECT_EQ(LuTestChars(object->GetDescription()), std::string(objectKind) + " Index 1, Sun");
        EXPECT_TRUE(object->IsNodeValid());

        // Binding goes by name, so a rename must reach the reference or it would lose its
        // variable.
        variable->SetName(u"Moon");
        EXPECT_EQ(LuTestText(reference->GetName()), "Moon");
        EXPECT_EQ(reference->GetReference(), variable);

        // Deleting the variable must also clear the bound pointer, or the reference would point at
        // freed memory.
        effect.DeleteChild(variable);
        EXPECT_EQ(reference->GetReference(), nullptr);
        EXPECT_FALSE(reference->IsNodeValid());
    }
};

TEST_F(LuLightMaterialTest, ReferencesBindByNameAndFollowRenames)
{
    {
        // Failures inside the template report the same source line for both families; the trace
        // tells them apart.
        SCOPED_TRACE("light");
        Family<LuLightObject, LuLightReference, LuLightVariable>::BindRenameAndDescribe("Light",
                                                                                        "Light");
    }
    {
        SCOPED_TRACE("material");
        Family<LuMaterialObject, LuMaterialReference, LuMaterialVariable>::BindRenameAndDescribe(
            "Material", "Material");
    }
}

TEST_F(LuLightMaterialTest, ReferenceWithoutWorkspaceStaysUnbound)
{
    // Only the host's pointer is cleared. The fixture still owns the workspace, and TearDown can
    // clear the pointer a second time without effect.
    host->workspace = nullptr;
    LuNode effect;
    LuLightVariable *variable = new LuLightVariable;
    variable->SetName(u"Sun");
    ASSERT_TRUE(effect.AddChild(variable));
    LuLightReference *reference = new LuLightReference(u"Sun");
    ASSERT_TRUE(effect.AddChild(reference));
    // The names match and the variable is in the same tree, so the absent workspace is the one
    // thing that keeps this from binding.
    reference->SetReference(variable);
    EXPECT_EQ(reference->GetReference(), nullptr);
    EXPECT_FALSE(reference->IsNodeValid());
}

TEST_F(LuLightMaterialTest, AddingAReferenceReplacesTheOldOneOnlyWhenAccepted)
{
    LuLightObject object(0, u"D3D");
    EXPECT_FALSE(object.AddLightReference(nullptr));
    // Once accepted, the reference belongs to the object, which deletes it when it is replaced.
    LuLightReference *first = new LuLightReference(u"first");
    ASSERT_TRUE(object.AddLightReference(first));
    EXPECT_EQ(object.LightReference(), first);
    EXPECT_TRUE(object.AddLightReference(first)); // already there: nothing changes
    EXPECT_EQ(object.GetNumChildren(), 1);

    // The ID is copied while the first reference still exists. Adding the second deletes the
    // first, and its pointer must not be followed after that.
    LuNodeID firstID = first->GetNodeID();
    LuLightReference *second = new LuLightReference(u"second");
    ASSERT_TRUE(object.AddLightReference(second));
    EXPECT_EQ(object.GetNumChildren(), 1);
    EXPECT_EQ(object.LightReference(), second);
    EXPECT_EQ(host->FindNode(&firstID), nullptr); // deleted

    // A reference the object refuses (another API) leaves the object as it was.
    struct OpenGLReference : LuLightReference
    {
        // Sets the API while constructing, so the reference already disagrees with the D3D object
        // when it is offered.
        OpenGLReference()
            : LuLightReference(u"third")
        {
            SetAPI(u"OpenGL", false);
        }
    };
    // A refused reference stays with the caller, so the test has to own it.
    std::unique_ptr<OpenGLReference> refused(new OpenGLReference);
    EXPECT_FALSE(object.AddLightReference(refused.get()));
    EXPECT_EQ(object.GetNumChildren(), 1);
    EXPECT_EQ(object.LightReference(), second);
    // The old reference must outlive the refusal, so the object may not delete it before it knows
    // that the new one is accepted.
    EXPECT_TRUE(host->IsRegistered(second));
    EXPECT_EQ(refused->GetParent(), nullptr);

    object.DeleteLightReference();
    EXPECT_EQ(object.GetNumChildren(), 0);
    EXPECT_EQ(object.LightReference(), nullptr);
}

TEST_F(LuLightMaterialTest, ObjectsAndVariablesRoundTrip)
{
    LuMaterialObject object(4, u"D3D");
    object.AddMaterialReference(new LuMaterialReference(u"Shiny"));
    LuString<LuWChar> path = Save(&object);
    EXPECT_EQ(Attribute(path, u"INDEX"), "4");
    std::unique_ptr<LuNode> node(Load(path));
    LuMaterialObject *loaded = dynamic_cast<LuMaterialObject *>(node.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetIndex(), 4);
    ASSERT_EQ(loaded->GetNumChildren(), 1);
    loaded->Update(LU_NODE_UPDATE_GENERAL, loaded);
    ASSERT_NE(loaded->MaterialReference(), nullptr);
    EXPECT_EQ(LuTestText(loaded->MaterialReference()->GetName()), "Shiny");

    // INDEX is required: an element with only a name fails to load.
    LuString<LuWChar> noIndex = Element(u"LuLightObject", {{u"NAME", u"Light 0"}});
    LuLightObject light;
    EXPECT_FALSE(light.LoadXMLData(doc, noIndex.GetBuffer(), u"Lumora 1.6"));

    LuMaterialVariable material;
    // These fractions fit both binary floats and six decimals exactly, so they survive the trip
    // through text and can be compared without a tolerance.
    const float glow[4] = {0.5f, 0.25f, 0.125f, 1};
    material.SetEmissiveColor(glow);
    material.SetSpecularPower(8);
    std::unique_ptr<LuNode> copy(Load(Save(&material)));
    LuMaterialVariable *loadedMaterial = dynamic_cast<LuMaterialVariable *>(copy.get());
    ASSERT_NE(loadedMaterial, nullptr);
    ExpectFloats(loadedMaterial->GetEmissiveColor(), {0.5f, 0.25f, 0.125f, 1});
    EXPECT_EQ(loadedMaterial->GetSpecularPower(), 8.0f);
}

TEST_F(LuLightMaterialTest, ObjectTakesTheEffectAPIWhenItHasNone)
{
    // Unlike the tests above, this one uses real effect and pass classes, so their node classes
    // and child rules are given to the host before the tree is built.
    LuAddEffectNodeClasses(host);
    host->DeclareChildRules(LuTestHost::StandardChildRules());
    LuOpenGLEffect effect;
    LuPass *pass = new LuPass;
    ASSERT_TRUE(effect.AddChild(pass));
    LuLightObject *object = new LuLightObject;
    // The object is created without an API and takes "OpenGL" from the effect two levels up at the
    // moment it is added.
    ASSERT_TRUE(pass->AddChild(object));
    EXPECT_EQ(LuTestText(object->GetAPI()), "OpenGL");
    // A material that already names the effect's API is accepted and keeps it.
    LuMaterialObject *material = new LuMaterialObject(0, u"OpenGL");
    ASSERT_TRUE(pass->AddChild(material));
    EXPECT_EQ(LuTestText(material->GetAPI()), "OpenGL");
    // The pass counts the slots the object classes report.
    EXPECT_EQ(pass->GetNumLightObjects(), 1);
    EXPECT_EQ(pass->GetNumMaterialObjects(), 1);
}

TEST_F(LuLightMaterialTest, IndicesAndStringValuesAnswerTheNodeBase)
{
    // Template transfers read these through the node base only.
    LuLightObject light;
    LuMaterialObject material;
    LuStringVariable text;
    // Base pointers make the calls below go through the virtual functions, not the classes' own
    // getters.
    LuNode *nodes[] = {&light, &material};
    for (LuNode *node : nodes) {
        SCOPED_TRACE(node == &light ? "light" : "material");
        node->SetSlotIndex(3);
        // Starts at a value no slot has, so a getter that returns true without writing is noticed.
        int slot = -1;
        ASSERT_TRUE(node->GetSlotIndex(&slot));
        EXPECT_EQ(slot, 3);
    }
    // The slot set through the base is the same value as the class's own index.
    EXPECT_EQ(light.GetIndex(), 3);
    EXPECT_EQ(material.GetIndex(), 3);

    text.SetValue(u"/Group/Effect/Pass_0");
    LuString<LuWChar> value;
    EXPECT_TRUE(static_cast<LuNode &>(text).GetStringValue(&value));
    EXPECT_EQ(value, u"/Group/Effect/Pass_0");
    // A light has no string value, so the base call reports false.
    EXPECT_FALSE(static_cast<LuNode &>(light).GetStringValue(&value));
}
