// Variables of every kind, a dynamic table, a camera with a pass's camera reference, and light
// and material variables with the pass's light and material objects, saved to a file through
// the host's XML manager, read back with validation against the workspace DTD, and compared
// node by node; a second save of the loaded tree writes the same file.
#include "LuBooleanVariable.h"
#include "LuCamera.h"
#include "LuCameraReference.h"
#include "LuColorVariable.h"
#include "LuDynamicVariable.h"
#include "LuEffect.h"
#include "LuEffectGroup.h"
#include "LuFloatVariable.h"
#include "LuIntegerVariable.h"
#include "LuLightObject.h"
#include "LuLightReference.h"
#include "LuLightVariable.h"
#include "LuMaterialObject.h"
#include "LuMaterialReference.h"
#include "LuMaterialVariable.h"
#include "LuMatrixVariable.h"
#include "LuPass.h"
#include "LuStringVariable.h"
#include "LuTestHostVariables.h"
#include "LuUnicode.h"
#include "LuVectorVariable.h"
#include "LuWorkspaceXMLFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// One line per node, indented by depth: class, name, API and the node's description, which
// shows its values (and, for references, what they are bound to).
void Describe(LuNode *node, int depth, std::string *out)
{
    // Two spaces per level, so a node at depth 2 starts after four spaces and a node loaded under
    // the wrong parent changes the outline.
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += LuUtf16ToUtf8(node->GetType().GetBuffer()) + " '" +
            LuUtf16ToUtf8(node->GetName().GetBuffer()) + "' [" +
            LuUtf16ToUtf8(node->GetAPI().GetBuffer()) + "] " +
            LuUtf16ToUtf8(std::u16string(node->GetDescription()));
    // Nodes that are not variables add nothing here. For the variable named speed below, this part
    // reads semantic 'SPEED' artist.
    if (LuVariable *variable = dynamic_cast<LuVariable *>(node))
        line += std::string(" semantic '") +
                LuUtf16ToUtf8(std::u16string(variable->GetVariableSemantic())) + "'" +
                (variable->IsArtistEditable() ? " artist" : "");
    if (LuCamera *camera = dynamic_cast<LuCamera *>(node))
        line += " fov " + std::to_string(camera->GetFOV()) + " z " +
                std::to_string(camera->GetPosition().z);
    *out += line + "\n";
    // Children follow their parent in stored order, so a changed order shows up as a difference
    // too.
    for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
        Describe(*it, depth + 1, out);
}

} // namespace

class LuVariableXMLTest : public LuWorkspaceXMLFixture
{
protected:
    // The base fixture leaves the choice of node classes to the test; those registered here are
    // what loading can create by name.
    void AddNodeClasses() override { LuAddVariableNodeClasses(host); }
};

// The tree is built in memory, saved and loaded into a separate workspace. The two trees are
// compared as text outlines, so a mismatch shows the differing node.
TEST_F(LuVariableXMLTest, RoundTripThroughTheXMLManager)
{
    LuEffectWorkspace workspace(u"Effect Workspace");
    host.workspace = &workspace;
    LuEffectGroup *group = workspace.AddEffectGroup(u"Group 1");
    ASSERT_NE(group, nullptr);
    LuDirectXEffect *effect = new LuDirectXEffect(u"Lit");
    ASSERT_TRUE(group->AddEffect(effect));

    LuCamera *camera = new LuCamera;
    camera->SetName(u"Orbit");
    camera->SetFOV(60);
    camera->SetPosition(0, 5, -50);
    ASSERT_TRUE(effect->AddChild(camera));

    LuFloatVariable *f = new LuFloatVariable(0.25f, true, -2, 2);
    f->SetName(u"speed");
    // Setting both the artist flag and a semantic makes the optional parts of the outline line
    // appear for at least one variable.
    f->SetIsArtistEditable(true);
    f->SetVariableSemantic(u"SPEED");
    // The values are not symmetric: 4, 5 and 6 stand in the last row only, so a transposed matrix
    // would not compare equal.
    const float m[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 4, 5, 6, 1};
    LuDynamicVariable *table = new LuDynamicVariable;
    table->SetName(u"weights");
    // Size and type are set before the data, because the cell written below, row 1 and column 2
    // counted from zero, is the last one of a 2x3 table.
    table->SetNumRows(2);
    table->SetNumColumns(3);
    table->SetDynamicVariableType(LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER);
    table->SetIntegerData(1, 2, 7);
    // The document type puts a table's string variable in front of its value container.
    LuStringVariable *unit = new LuStringVariable(u"metres");
    unit->SetName(u"unit");
    ASSERT_TRUE(table->AddChild(unit));
    // This text is easy to damage: XML readers turn a carriage return with line feed into a single
    // line feed, and the ampersand and angle brackets are markup outside a CDATA section. The
    // exact characters are compared after loading.
    LuStringVariable *text = new LuStringVariable(u"two\r\nlines & <marks>");
    text->SetName(u"notes");
    LuLightVariable *sun = new LuLightVariable;
    sun->SetName(u"Sun");
    sun->SetLightVariableType(LuLightVariable::LU_LIGHT_DIRECTIONAL);
    LuMaterialVariable *shiny = new LuMaterialVariable;
    shiny->SetName(u"Shiny");
    shiny->SetSpecularPower(64);
    LuNode *variables[] = {f,
                           new LuIntegerVariable(3, false, 0, 9),
                           new LuBooleanVariable(false),
                           new LuVectorVariable(1, 2, 3, 4, false, true, -5, 5),
                           new LuColorVariable(u"tint", 0.5f, 0.25f, 0.125f, 1),
                           new LuMatrixVariable(m),
                           table,
                           text,
                           sun,
                           shiny};
    // The message gives the name of the variable the effect refused.
    for (LuNode *variable : variables)
        ASSERT_TRUE(effect->AddChild(variable)) << LuUtf16ToUtf8(variable->GetName().GetBuffer());

    LuPass *pass = new LuPass(u"Base", 0);
    ASSERT_TRUE(effect->AddPass(pass));
    // The camera, light and material variables are already children of the effect at this point.
    // Each reference is first placed under the pass and then bound to its variable.
    LuCameraReference *view = new LuCameraReference;
    ASSERT_TRUE(pass->AddChild(view));
    view->SetReference(camera);
    LuLightObject *light = new LuLightObject(0, u"D3D");
    ASSERT_TRUE(pass->AddChild(light));
    LuLightReference *lightReference = new LuLightReference;
    ASSERT_TRUE(light->AddLightReference(lightReference));
    lightReference->SetReference(sun);
    LuMaterialObject *material = new LuMaterialObject(0, u"D3D");
    ASSERT_TRUE(pass->AddChild(material));
    LuMaterialReference *materialReference = new LuMaterialReference;
    ASSERT_TRUE(material->AddMaterialReference(materialReference));
    materialReference->SetReference(shiny);
    // A binding that failed here would be absent from both outlines, and they would still match,
    // so it is checked before anything is saved.
    ASSERT_EQ(view->GetReference(), camera);
    ASSERT_EQ(lightReference->GetReference(), sun);

    ASSERT_TRUE(Save(&workspace, "first.luw"));
    // The text of the first save is kept for the comparison with the second save at the end.
    std::string firstFile = ReadSaved("first.luw");
    // The text is one CDATA section (the file's own line ends are the manager's business).
    EXPECT_NE(firstFile.find("lines & <marks>]]></LuTextDataBlock>"), std::string::npos);
    // The file stores the light type as a word and the power 64 with six decimals; an outline
    // comparison alone would not notice a change in this format.
    EXPECT_NE(firstFile.find("LIGHT_TYPE=\"DIRECTIONAL\""), std::string::npos);
    EXPECT_NE(firstFile.find("SPECULAR_POWER=\"64.000000\""), std::string::npos);

    // The loaded tree belongs to the test and is freed by the pointer, while the original is a
    // local object.
    std::unique_ptr<LuEffectWorkspace> loaded(Load("first.luw"));
    ASSERT_NE(loaded, nullptr);
    std::string actual = Outline(loaded.get(), Describe);
    EXPECT_EQ(actual, Outline(&workspace, Describe));
    // The light reference was never given a name, so both the name and the description in this
    // line come from its binding to Sun. This proves that the loaded reference found its variable
    // again.
    EXPECT_NE(actual.find("LuLightReference 'Sun' [] Sun"), std::string::npos) << actual;
    EXPECT_NE(actual.find("References Orbit"), std::string::npos) << actual;
    LuNode *notes = loaded->GetDescendant(u"notes", u"LuStringVariable", false);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(LuUtf16ToUtf8(std::u16string(notes->GetDescription())), "two\r\nlines & <marks>");

    // The second save is made from the loaded tree, so it also covers values Describe does not
    // print itself, such as the x and y of the camera position.
    ExpectSecondSaveMatches(loaded.get(), firstFile);
    // Neither saving nor loading may have raised a message to the user.
    EXPECT_TRUE(ui.GetMessageBoxes().empty());
}
