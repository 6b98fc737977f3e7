/*
 * Exercises texture stages, the references they hold and the texture variables those references
 * name, all as nodes in a workspace tree. The LuMediaTest fixture supplies the workspace, the host
 * and a texture loader whose list of calls shows when a load was attempted, while host->output
 * collects the messages. A variable with a file loads once it stands in the active workspace, and
 * references bind to textures by name. Nodes created with new are handed to a parent, whereas
 * nodes that are to be refused are locals.
 */
#include "Lu2DTextureVariable.h"
#include "Lu3DTextureVariable.h"
#include "LuCubemapVariable.h"
#include "LuMediaTestFixture.h"
#include "LuPath.h"
#include "LuRenderableTexture.h"
#include "LuState.h"
#include "LuTestXMLManager.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"

namespace {

std::string Text(const LuWChar *text)
{
    return LuUtf16ToUtf8(text);
}

} // namespace

TEST_F(LuMediaTest, TextureObjectNamesAndDescription)
{
    // The defaults are stage 0 and not a vertex texture; the stage number also appears in the name
    // and the description.
    LuTextureObject plain;
    EXPECT_EQ(plain.GetName(), u"Texture 0");
    EXPECT_EQ(plain.GetStageIndex(), 0);
    EXPECT_FALSE(plain.IsVertexTexture());
    // A stage without a reference is a legal object but not a valid node, and its description says
    // why.
    EXPECT_FALSE(plain.IsNodeValid()) << "no texture reference";
    EXPECT_EQ(Text(plain.GetDescription()), "Texture Stage 0\nno associated texture reference");

    LuTextureObject vertex(true, 3, u"D3D");
    EXPECT_EQ(vertex.GetName(), u"Texture 3");
    EXPECT_EQ(vertex.GetAPI(), u"D3D");
    EXPECT_TRUE(vertex.IsVertexTexture());
    EXPECT_EQ(Text(vertex.GetDescription()),
              "Vertex Texture Stage 3\nno associated texture reference");
}

TEST_F(LuMediaTest, TextureObjectReferenceReplacement)
{
    LuTextureObject prototype;
    // The rule is set through one object but governs others of its type: it lets the separate
    // object below take a reference. The last number is the limit, here one child; 0 refuses the
    // type.
    prototype.AddNodeTypeChildRule(u"LuNode.LuTextureReference", 0, 1);
    LuTextureObject *object = new LuTextureObject(false, 1, u"");
    ASSERT_TRUE(workspace->AddChild(object));

    EXPECT_FALSE(object->AddTextureReference(nullptr));
    // Initialize creates the default reference, named "basemap". It must come after the rule,
    // because a refused reference would not be added.
    object->Initialize();
    LuTextureReference *first = object->GetTextureReference();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), u"basemap");
    // The reference exists, but no texture named "basemap" does, so the description calls it
    // invalid.
    EXPECT_EQ(Text(object->GetDescription()),
              "Texture Stage 1\nbasemap: invalid texture reference");

    LuTextureReference *second = new LuTextureReference(u"detail");
    // The limit of one is already used up, yet the replacement succeeds and the count stays at 1.
    // Adding a reference therefore has to make room for it first.
    ASSERT_TRUE(object->AddTextureReference(second));
    EXPECT_EQ(object->GetTextureReference(), second);
    EXPECT_EQ(object->GetNumChildren(), 1);

    // While the rules refuse a new reference, the current one stays where it is.
    prototype.AddNodeTypeChildRule(u"LuNode.LuTextureReference", 0, 0);
    object->Initialize();
    EXPECT_EQ(object->GetTextureReference(), second);
    // A local, because a refused node is not taken over and remains the caller's to destroy.
    LuTextureReference refused(u"refused");
    EXPECT_FALSE(object->AddTextureReference(&refused));
    EXPECT_EQ(object->GetTextureReference(), second);
    EXPECT_EQ(object->GetNumChildren(), 1);

    object->DeleteTextureReference();
    EXPECT_EQ(object->GetTextureReference(), nullptr);
    EXPECT_EQ(object->GetNumChildren(), 0);
}

TEST_F(LuMediaTest, TextureObjectXML)
{
    LuTestXMLManager xml;
    // The host holds a plain pointer to the local manager, so it is reset at the end of the test
    // before the manager goes out of scope.
    host->xmlManager = &xml;
    LuXMLDocHandle doc = xml.CreateDocument();
    ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", nullptr));
    LuString<LuWChar> element;
    // The call writes the path of the new element into the string, and saving and loading both
    // address the element by that path.
    ASSERT_TRUE(xml.AddElement(doc, u"/LUMORA[1]", u"LuTextureObject", &element));
    LuTextureObject object(true, 4, u"OpenGL");
    ASSERT_TRUE(object.SaveXMLData(doc, element.GetBuffer()));
    EXPECT_EQ(xml.Dump(doc), u"LUMORA(){LuTextureObject(NAME=\"Texture 4\",API=\"OpenGL\","
                             u"STATE_INDEX=\"4\",VERTEX_TEXTURE=\"TRUE\")}");
    // Starts at stage 0 without the vertex flag, so the values checked below can only come from
    // the document.
    LuTextureObject read;
    ASSERT_TRUE(read.LoadXMLData(doc, element.GetBuffer(), u"Lumora 1.6"));
    EXPECT_EQ(read.GetStageIndex(), 4);
    EXPECT_TRUE(read.IsVertexTexture());
    // STATE_INDEX is required: without it loading reports failure instead of falling back to stage
    // 0.
    ASSERT_TRUE(xml.RemoveAttribute(doc, element.GetBuffer(), u"STATE_INDEX"));
    LuTextureObject missing;
    EXPECT_FALSE(missing.LoadXMLData(doc, element.GetBuffer(), u"Lumora 1.6"));
    xml.ReleaseDocument(doc);
    host->xmlManager = nullptr;
}

TEST_F(LuMediaTest, TextureObjectStates)
{
    LuTextureObject prototype;
    // A limit of -1 lets the object hold several states, unlike the 0 and 1 used elsewhere.
    prototype.AddNodeTypeChildRule(u"LuNode.LuState", 0, -1);
    LuTextureObject *object = new LuTextureObject(false, 0, u"D3D");
    ASSERT_TRUE(workspace->AddChild(object));

    // Each list takes only its own usage, compared exactly.
    LuState sampler(5, 2, u"SAMPLER_STATE");
    LuState lowerCase(1, 4, u"texture_state");
    EXPECT_FALSE(object->AddTextureStageState(&sampler));
    EXPECT_FALSE(object->AddTextureStageState(&lowerCase));
    EXPECT_FALSE(object->AddTextureStageState(nullptr));
    LuState stage(1, 4, u"TEXTURE_STATE");
    EXPECT_FALSE(object->AddSamplerState(&stage));
    EXPECT_EQ(object->GetNumChildren(), 0);

    // Both states have the identifier 1, the first constructor argument, so each lookup must go to
    // its own list to find the right one.
    LuState *colorOp = new LuState(1, 4, u"TEXTURE_STATE");
    LuState *addressU = new LuState(1, 3, u"SAMPLER_STATE");
    ASSERT_TRUE(object->AddTextureStageState(colorOp));
    ASSERT_TRUE(object->AddSamplerState(addressU));
    EXPECT_EQ(object->FindTextureStageState(1), colorOp);
    EXPECT_EQ(object->FindSamplerState(1), addressU) << "the two lists are separate";
    EXPECT_EQ(object->FindSamplerState(2), nullptr);

    // A state of an identifier already present replaces the old child.
    LuState *colorOp2 = new LuState(1, 7, u"TEXTURE_STATE");
    // Texture stage state 1 is exchanged while sampler state 1 stays, so the object keeps two
    // children, not three.
    ASSERT_TRUE(object->AddTextureStageState(colorOp2));
    EXPECT_EQ(object->FindTextureStageState(1), colorOp2);
    EXPECT_EQ(object->GetNumChildren(), 2);
    // Walks the list itself, because a stale entry for the old state would not show in the child
    // count.
    int stages = 0;
    for (auto it = object->BeginTextureStageStates(); it != object->EndTextureStageStates(); ++it)
        ++stages;
    EXPECT_EQ(stages, 1);

    // Removes identifier 1 from the sampler list only, which leaves the texture stage state as the
    // one remaining child.
    object->DeleteSamplerState(1);
    EXPECT_EQ(object->FindSamplerState(1), nullptr);
    EXPECT_EQ(object->GetNumChildren(), 1);
    object->DeleteTextureStageState(1);
    EXPECT_EQ(object->GetNumChildren(), 0);
}

TEST_F(LuMediaTest, ARefusedStateReplacementKeepsTheOldState)
{
    LuTextureObject prototype;
    prototype.AddNodeTypeChildRule(u"LuNode.LuState", 0, -1);
    LuTextureObject *object = new LuTextureObject(false, 0, u"D3D");
    ASSERT_TRUE(workspace->AddChild(object));
    LuState *colorOp = new LuState(1, 4, u"TEXTURE_STATE");
    LuState *addressU = new LuState(1, 3, u"SAMPLER_STATE");
    LuState *addressV = new LuState(2, 3, u"SAMPLER_STATE");
    ASSERT_TRUE(object->AddTextureStageState(colorOp));
    ASSERT_TRUE(object->AddSamplerState(addressU));
    ASSERT_TRUE(object->AddSamplerState(addressV));
    // The ID is kept so that the host can be asked later whether the old state is still
    // registered, not merely still in the list.
    LuNodeID colorOpID = colorOp->GetNodeID();

    // The rules now refuse every state: a replacement is refused and the old state stays,
    // registered and in its place.
    prototype.AddNodeTypeChildRule(u"LuNode.LuState", 0, 0);
    LuState refusedStage(1, 9, u"TEXTURE_STATE");
    EXPECT_FALSE(object->AddTextureStageState(&refusedStage));
    EXPECT_EQ(object->FindTextureStageState(1), colorOp);
    EXPECT_EQ(host->FindNode(&colorOpID), colorOp);
    LuState refusedSampler(1, 9, u"SAMPLER_STATE");
    EXPECT_FALSE(object->AddSamplerState(&refusedSampler));
    EXPECT_EQ(object->FindSamplerState(1), addressU);
    // Comparing the sequence catches a replacement that takes the old state out and puts it back:
    // colorOp would then stand last instead of first.
    std::vector<LuNode *> order;
    for (LuNode::iterator it = object->BeginChildren(); it != object->EndChildren(); ++it)
        order.push_back(*it);
    EXPECT_EQ(order, (std::vector<LuNode *>{colorOp, addressU, addressV}));
    // The refused state must not point to the object, as it is destroyed at the end of this test
    // without ever having been a child.
    EXPECT_EQ(refusedStage.GetParent(), nullptr);
}

TEST_F(LuMediaTest, TextureVariablesWithoutFile)
{
    struct Case
    {
        LuTextureVariable *texture;
        const char16_t *typeChain;
        const char16_t *name;
        const char *description;
    };
    const Case cases[] = {
        {new Lu2DTextureVariable, u"LuNode.LuVariable.LuTextureVariable.Lu2DTextureVariable",
         u"baseMap", "2D Texture: No associated file"},
        {new LuCubemapVariable, u"LuNode.LuVariable.LuTextureVariable.LuCubemapVariable",
         u"cubeMap", "Cubemap: No associated file"},
        {new Lu3DTextureVariable, u"LuNode.LuVariable.LuTextureVariable.Lu3DTextureVariable",
         u"volumeMap", "Volume Texture: No associated file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        // The row's node goes to the workspace here. The ASSERT matters because the checks below
        // expect a node in the tree.
        ASSERT_TRUE(workspace->AddChild(c.texture));
        EXPECT_EQ(c.texture->GetTypeChain(), c.typeChain);
        EXPECT_EQ(c.texture->GetName(), c.name);
        // Having no file is a normal state: the node is valid, counts as loaded, and LoadTexture
        // succeeds with nothing to do.
        EXPECT_TRUE(c.texture->IsNodeValid());
        EXPECT_TRUE(c.texture->IsLoaded());
        EXPECT_TRUE(c.texture->LoadTexture());
        EXPECT_EQ(Text(c.texture->GetDescription()), c.description);
        // A description set by hand takes the place of the generated one.
        c.texture->SetDescription(u"Reserved for the generator");
        EXPECT_EQ(Text(c.texture->GetDescription()), "Reserved for the generator");
    }
    // Checked after all three types: none of them asked the loader for anything or wrote a
    // message.
    EXPECT_TRUE(textureLoader.loaded.empty());
    EXPECT_EQ(host->output, u"");
}

TEST_F(LuMediaTest, TextureVariablesLoadLazilyInTheActiveWorkspace)
{
    // This must precede the table, because the variables built there take their origin from the
    // preference; the check below sees it even before they join the workspace.
    host->generalPreferences.textureOrigin = LU_TEXTURE_ORIGIN_BOTTOM_LEFT;
    struct Case
    {
        LuTextureVariable *texture;
        std::string file;
        const char16_t *message;
        const char *description;
    };
    const Case cases[] = {
        {new Lu2DTextureVariable(u"diffuse", u"stone.dds"), "stone.dds", u"Loading 2D Texture",
         "2D Texture: \"stone.dds\"\nFormat: %s\nDimensions: 4 x 2\nMip Map Levels: 1\nOrigin: "
         "Bottom Left"},
        {new LuCubemapVariable(u"sky", u"sky.dds"), "sky.dds", u"Loading Cubemap",
         "Cubemap: \"sky.dds\"\nFormat: %s\nEdge Size: 4\nMip Map Levels: 1\nOrigin: Bottom "
         "Left"},
        {new Lu3DTextureVariable(u"noise", u"noise.dds"), "noise.dds", u"Loading 3D Texture",
         "Volume Texture: \"noise.dds\"\nFormat: %s\nDimensions: 4 x 2 x 2\nMip Map Levels: "
         "1\nOrigin: Bottom Left"},
    };
    LuString<LuWChar> formatName;
    // The format's name is looked up once and put in place of "%s" in each expected description,
    // so the test does not fix its spelling.
    LuPixelFormatTypeToString(&formatName, LU_PIXEL_FORMAT_A8R8G8B8);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // The file has to exist before AddChild, since joining the active workspace starts the
        // load.
        File(c.file);
        // Each row compares the whole output, so the previous row's message is cleared first.
        host->output.clear();
        EXPECT_FALSE(c.texture->IsLoaded());
        EXPECT_EQ(c.texture->GetOrigin(), LU_TEXTURE_ORIGIN_BOTTOM_LEFT);
        ASSERT_TRUE(workspace->AddChild(c.texture));
        EXPECT_TRUE(c.texture->IsLoaded());
        EXPECT_EQ(host->output,
                  std::u16string(c.message) + u" \"" + FullPath(c.file) + u"\"...Done\n");
        EXPECT_TRUE(c.texture->IsNodeValid());
        std::string expected = c.description;
        expected.replace(expected.find("%s"), 2, LuTestText(formatName));
        EXPECT_EQ(Text(c.texture->GetDescription()), expected);
    }
    EXPECT_EQ(textureLoader.loaded.size(), 3u);
    // Nothing has changed since the three loads, so a general update must not cause a fourth.
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    EXPECT_EQ(textureLoader.loaded.size(), 3u);
}

TEST_F(LuMediaTest, TexturesOutsideTheActiveWorkspaceNeverLoad)
{
    File("stone.dds");
    // A second workspace that is not the active one; nodes in it must neither load nor write
    // messages.
    LuEffectWorkspace clipboard(u"Clipboard copy");
    Lu2DTextureVariable *texture = new Lu2DTextureVariable(u"diffuse", u"stone.dds");
    ASSERT_TRUE(clipboard.AddChild(texture));
    clipboard.UpdateAll(LU_NODE_UPDATE_GENERAL, &clipboard);
    // LoadTexture reports success although nothing was loaded, so its result alone does not prove
    // that an image is there. IsLoaded does tell the difference.
    EXPECT_TRUE(texture->LoadTexture());
    EXPECT_FALSE(texture->IsLoaded());
    EXPECT_TRUE(textureLoader.loaded.empty());
    EXPECT_EQ(host->output, u"");
}

TEST_F(LuMediaTest, FailedTextureLoadIsRetriedOnlyAfterTheFileChanges)
{
    textureLoader.succeed = false;
    Lu2DTextureVariable *texture = new Lu2DTextureVariable(u"diffuse", u"broken.dds");
    ASSERT_TRUE(workspace->AddChild(texture));
    // The loader's list counts attempts, not successes: the failed try is already the first entry.
    EXPECT_EQ(textureLoader.loaded.size(), 1u);
    EXPECT_FALSE(texture->IsLoaded());
    // A failed load says so, and why, instead of "Done".
    EXPECT_EQ(host->output, u"Loading 2D Texture \"" + FullPath("broken.dds") +
                                u"\"...FAILED: the file does not exist.\n");
    host->output.clear();
    // Without a memory of the failed attempt, each of these updates would repeat the load and its
    // message.
    for (int i = 0; i < 3; ++i)
        workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    EXPECT_EQ(host->output, u"") << "the missing file is not tried again";
    EXPECT_EQ(textureLoader.loaded.size(), 1u);

    File("broken.dds");
    // From here the count goes to 2 when the file appears, stays at 2 while it is unchanged,
    // reaches 3 after Touch and 4 with the new name.
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    EXPECT_EQ(textureLoader.loaded.size(), 2u) << "the file appeared";
    EXPECT_NE(host->output.find(u"FAILED: no loader could read the file."), std::u16string::npos)
        << "the file is there, but the loader refuses it";
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    EXPECT_EQ(textureLoader.loaded.size(), 2u);
    Touch("broken.dds");
    workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace);
    EXPECT_EQ(textureLoader.loaded.size(), 3u) << "the file changed";
    EXPECT_TRUE(texture->Get2DTexture()->GetWidth() == 0) << "a failed load leaves no image";

    textureLoader.succeed = true;
    File("good.dds");
    // A new file name loads at once, without an UpdateAll, and the earlier failures do not hold it
    // back.
    texture->SetFileName(u"good.dds", true);
    EXPECT_EQ(textureLoader.loaded.size(), 4u);
    EXPECT_TRUE(texture->IsLoaded());
}

TEST_F(LuMediaTest, TextureFileNameChanges)
{
    File("a.dds");
    File("b.dds");
    Lu2DTextureVariable *texture = new Lu2DTextureVariable(u"diffuse", u"a.dds");
    ASSERT_TRUE(workspace->AddChild(texture));
    Lu2DTextureVariable prototype;
    // Allows one data child under the texture. The child added next shows when a change of file
    // drops such data.
    prototype.AddNodeTypeChildRule(u"LuNode.LuPlugInData", 0, 1);
    ASSERT_TRUE(texture->AddChild(new TestNode(u"LuPlugInData", u"Generator")));
    ASSERT_EQ(textureLoader.loaded.size(), 1u);

    // Setting the same name again is no change: there is no second load, and the child stays.
    texture->SetFileName(u"a.dds", true);
    EXPECT_EQ(textureLoader.loaded.size(), 1u);
    EXPECT_EQ(texture->GetNumChildren(), 1);

    host->BlockBroadcast(true);
    // With broadcasts blocked the name changes and the child goes, but nothing loads. IsLoaded
    // then still refers to the earlier load, so it does not show that b.dds was read.
    texture->SetFileName(u"b.dds", true);
    host->BlockBroadcast(false);
    EXPECT_EQ(texture->GetFileName(), u"b.dds");
    EXPECT_TRUE(texture->IsLoaded()) << "blocked broadcasts keep the loaded flag";
    EXPECT_EQ(textureLoader.loaded.size(), 1u);
    EXPECT_EQ(texture->GetNumChildren(), 0);

    // With broadcasts open again the change of name loads the file, which raises the count from 1
    // to 2.
    texture->SetFileName(u"a.dds", true);
    EXPECT_EQ(textureLoader.loaded.size(), 2u);
    // An empty name leaves nothing to load, so the texture counts as loaded and the loader is not
    // called.
    texture->SetFileName(u"", true);
    EXPECT_TRUE(texture->IsLoaded());
    EXPECT_EQ(textureLoader.loaded.size(), 2u);
}

TEST_F(LuMediaTest, TextureFileNamesReachTheOutputAsText)
{
    // The name contains printf sequences. If it were ever used as the format itself, "%d" and "%s"
    // would read arguments that were not passed.
    File("50%d %s.dds");
    Lu2DTextureVariable *texture = new Lu2DTextureVariable(u"odd", u"50%d %s.dds");
    ASSERT_TRUE(workspace->AddChild(texture));
    EXPECT_EQ(host->output, u"Loading 2D Texture \"" + FullPath("50%d %s.dds") + u"\"...Done\n");
}

TEST_F(LuMediaTest, TextureFullFileNames)
{
    // The folder ends with a backslash and the file name begins with one; the joined path must
    // contain just one of them.
    host->workspacePath = u"C:\\work\\fx\\";
    Lu2DTextureVariable texture(u"t", u"\\textures\\a.dds");
    LuWChar out[LU_MEDIA_MAX_PATH];
    texture.GetFullFileName(out, LU_MEDIA_MAX_PATH);
    EXPECT_EQ(std::u16string(out), u"C:\\work\\fx\\textures\\a.dds");
    // The ".." removes the folder "fx", so the file ends up beside it under "C:\\work".
    texture.SetFileName(u"..\\shared\\b.dds", false);
    texture.GetFullFileName(out, LU_MEDIA_MAX_PATH);
    EXPECT_EQ(std::u16string(out), u"C:\\work\\shared\\b.dds");
}

TEST_F(LuMediaTest, TextureReferencesBindFollowRenamesAndDescribe)
{
    TestContainer *effect = new TestContainer(u"LuTestContainer", u"Effect");
    ASSERT_TRUE(workspace->AddChild(effect));
    Lu2DTextureVariable *texture = new Lu2DTextureVariable(u"diffuse", nullptr);
    ASSERT_TRUE(effect->AddChild(texture));
    LuRenderableTexture *target = new LuRenderableTexture(u"shadow", 256, 128, 21, false, true);
    ASSERT_TRUE(workspace->AddChild(target));
    // The pass is a sibling of the texture inside the effect, so a reference in the pass has to
    // find its texture beyond its own parent.
    TestContainer *pass = new TestContainer(u"LuTestContainer", u"Pass 0");
    ASSERT_TRUE(effect->AddChild(pass));

    LuTextureReference *reference = new LuTextureReference(u"diffuse");
    // Binding happens as the reference joins the tree: its name "diffuse" finds the texture
    // without any further call.
    ASSERT_TRUE(pass->AddChild(reference));
    EXPECT_EQ(reference->GetReference(), texture);
    EXPECT_TRUE(reference->IsNodeValid());
    EXPECT_EQ(Text(reference->GetDescription()), "diffuse: No associated file");

    // A rename of the texture has to reach the reference's name as well, since the reference finds
    // its texture by name.
    texture->SetName(u"albedo");
    EXPECT_EQ(reference->GetName(), u"albedo");
    EXPECT_EQ(reference->GetReference(), texture);
    File("albedo.dds");
    // The reference's description is built from the texture's present state, so the new file name
    // shows up without touching the reference.
    texture->SetFileName(u"albedo.dds", true);
    EXPECT_EQ(Text(reference->GetDescription()), "albedo: \"albedo.dds\"");

    // Binding to a node directly also takes over its name: the description now begins with
    // "shadow".
    reference->SetReference(target);
    EXPECT_EQ(reference->GetReference(), target);
    EXPECT_EQ(Text(reference->GetDescription()), "shadow: Renderable Texture (256 x 128)");
    target->SetUseViewportDimensions(true);
    EXPECT_EQ(Text(reference->GetDescription()),
              "shadow: Renderable Texture (using viewport size)");

    // Renaming the reference itself starts a new search. No texture is called "unknown", so the
    // old binding is dropped rather than kept.
    reference->SetName(u"unknown");
    EXPECT_EQ(reference->GetReference(), nullptr);
    EXPECT_FALSE(reference->IsNodeValid());
    EXPECT_EQ(Text(reference->GetDescription()), "unknown: invalid texture reference");

    // Deleting the texture unbinds the references to it.
    reference->SetName(u"albedo");
    ASSERT_EQ(reference->GetReference(), texture);
    // A nonzero handle on a bound reference makes the copy's zero handle and null reference below
    // meaningful: neither is carried over.
    reference->SetHandle(42);
    // The node database is locked only while the copy is made, and unlocked before an ASSERT can
    // end the test.
    host->LockNodeDatabase();
    LuTextureReference *copy = dynamic_cast<LuTextureReference *>(reference->Clone(true));
    host->UnlockNodeDatabase();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetReference(), nullptr);
    EXPECT_EQ(copy->GetHandle(), 0);
    // The copy was never given a parent, so the test disposes of it itself.
    copy->InvalidateNodeID(true);
    delete copy;
    // The reference stays in the tree after its texture is gone, so it has to let go of the
    // pointer.
    effect->DeleteChild(texture);
    EXPECT_EQ(reference->GetReference(), nullptr);
}

TEST_F(LuMediaTest, TextureVariableCopiesAndXML)
{
    File("stone.dds");
    Lu2DTextureVariable *texture = new Lu2DTextureVariable(u"diffuse", u"stone.dds");
    ASSERT_TRUE(workspace->AddChild(texture));
    texture->SetOrigin(LU_TEXTURE_ORIGIN_BOTTOM_LEFT);
    // Set to something other than the default on purpose: the copy takes over file name and
    // origin, but its requested format returns to the default.
    texture->SetRequestedPixelFormat(LU_PIXEL_FORMAT_A8R8G8B8);
    host->LockNodeDatabase();
    Lu2DTextureVariable *copy = dynamic_cast<Lu2DTextureVariable *>(texture->Clone(true));
    host->UnlockNodeDatabase();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFileName(), u"stone.dds");
    EXPECT_EQ(copy->GetOrigin(), LU_TEXTURE_ORIGIN_BOTTOM_LEFT);
    EXPECT_EQ(copy->GetRequestedPixelFormat(), LU_PIXEL_FORMAT_DEFAULT);
    // The copy stands in no workspace, so it has not loaded, and it has an image object of its own
    // instead of sharing the original's.
    EXPECT_FALSE(copy->IsLoaded());
    EXPECT_NE(copy->Get2DTexture(), texture->Get2DTexture());
    copy->InvalidateNodeID(true);
    delete copy;

    LuTestXMLManager xml;
    host->xmlManager = &xml;
    LuXMLDocHandle doc = xml.CreateDocument();
    ASSERT_TRUE(xml.InitDocument(doc, u"LUMORA", nullptr));
    LuString<LuWChar> element;
    ASSERT_TRUE(xml.AddElement(doc, u"/LUMORA[1]", u"Lu2DTextureVariable", &element));
    ASSERT_TRUE(texture->SaveXMLData(doc, element.GetBuffer()));
    std::u16string dump = xml.Dump(doc);
    // Only the file name and origin are searched for, so other attributes may change without
    // breaking the test. The bottom-left origin is stored as 1.
    EXPECT_NE(dump.find(u"FILE_NAME=\"stone.dds\",ORIGIN=\"1\""), std::u16string::npos)
        << LuUtf16ToUtf8(dump);
    host->SetBusy(true);
    // This variable never joins a workspace: loading restores its settings but not the image.
    Lu2DTextureVariable read;
    EXPECT_TRUE(read.LoadXMLData(doc, element.GetBuffer(), u"Lumora 1.6"));
    host->SetBusy(false);
    EXPECT_EQ(read.GetFileName(), u"stone.dds");
    EXPECT_EQ(read.GetOrigin(), LU_TEXTURE_ORIGIN_BOTTOM_LEFT);
    EXPECT_FALSE(read.IsLoaded());
    xml.ReleaseDocument(doc);
    host->xmlManager = nullptr;
}

TEST_F(LuMediaTest, TextureNodesAnswerTemplateTransfersThroughTheNodeBase)
{
    LuTextureObject pixelStage(false, 2, u"D3D");
    LuTextureObject vertexStage(true, 1, u"D3D");
    // The calls go through LuNode references, which shows that the base interface reaches the
    // texture classes' own answers.
    LuNode &pixelNode = pixelStage, &vertexNode = vertexStage;
    EXPECT_EQ(pixelNode.GetTemplateKey(), u"LuTextureObject");
    // Vertex stages have a key of their own, so they are not mixed up with pixel stages in the
    // transfer.
    EXPECT_EQ(vertexNode.GetTemplateKey(), u"LuTextureObject_Vertex");
    // Starts at a value that is no stage index, so the 2 must have been written by the call.
    int slot = -1;
    ASSERT_TRUE(pixelNode.GetSlotIndex(&slot));
    EXPECT_EQ(slot, 2);
    pixelNode.SetSlotIndex(5);
    EXPECT_EQ(pixelStage.GetStageIndex(), 5);

    Lu2DTextureVariable texture(u"Diffuse", u"tex\\stone.dds");
    LuNode &textureNode = texture;
    LuString<LuWChar> stored, full;
    // Two names come back: the stored one unchanged and a full path. The full path depends on the
    // workspace folder, so only the file name within it is checked.
    ASSERT_TRUE(textureNode.GetMediaFileName(&stored, &full));
    EXPECT_EQ(stored, u"tex\\stone.dds");
    EXPECT_NE(full.Find(u"stone.dds", 0, true), -1);
    textureNode.SetMediaFileName(u"other\\rock.dds");
    EXPECT_EQ(texture.GetFileName(), u"other\\rock.dds");
}
