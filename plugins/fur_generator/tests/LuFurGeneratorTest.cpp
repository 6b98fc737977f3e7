// The fur generator on the core's test host with its XML manager: the plug-in and its modules
// (with a sheet that records what it is asked), the parameter node, "Setup Render Passes" from
// the compiled-in template, the texture generation into a folder, and the Effect page's edits.
#include "CLuFurGeneratorPlugIn.h"
#include "CLuXMLManager.h"
#include "Lu2DTextureVariable.h"
#include "LuBooleanVariable.h"
#include "LuDynamicVariable.h"
#include "LuEditorTestFixture.h"
#include "LuEditorWindowLink.h"
#include "LuEffect.h"
#include "LuFloatVariable.h"
#include "LuFurEffectSetup.h"
#include "LuFurGeneratorIDs.h"
#include "LuFurRandom.h"
#include "LuIntegerVariable.h"
#include "LuModelData.h"
#include "LuPass.h"
#include "LuPath.h"
#include "LuPlugInData.h"
#include "LuScriptedUiServices.h"
#include "LuStringVariable.h"
#include "LuVectorVariable.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// A sheet without widgets: it records the calls and holds parameters as the pages would.
class LuFakeSheet : public ILuFurSheet
{
public:
    // The record is the fixture's and is only pointed to, so entries outlast the sheet that made
    // them.
    LuFakeSheet(CLuFurGeneratorModule *module, LuEffect *effect, std::vector<std::string> *record)
        : link(module, effect)
        , log(record)
    {}
    QWidget *GetWindowHandle() override
    {
        // No widget exists, so the sheet's own address serves as a handle that is not null. It may
        // be compared with null but must not be used as a QWidget.
        return closed ? nullptr : reinterpret_cast<QWidget *>(this);
    }
    void DetachModule() override
    {
        link.DetachModule();
        // Once the module is gone the sheet is not to store, so a later Close only logs and lets
        // go.
        saveOnClose = false;
    }
    void CloseEditor() override { Close(); }
    void Activate() override { log->push_back("activate"); }
    void Refresh(LuNode *) override { log->push_back("title"); }
    void OnNodeRemoved(LuNode *node) override
    {
        if (link.IsEditedNodeOrAncestor(node)) {
            // Cleared ahead of Close, which reads it: an effect on its way out gets no new
            // parameter node.
            saveOnClose = false;
            Close();
        }
    }
    void OnNodeRenamed(LuNode *) override { log->push_back("title"); }
    void OnSaveState() override { StoreFurParameters(); }
    void StoreFurParameters() override
    {
        // Logged before the attempt, so the entry shows that a store was asked for and not that it
        // succeeded.
        log->push_back("store");
        LuStoreFurParameters(link.GetNode(), parameters);
    }
    // Closing as the real sheet closes: store when still bound and asked to, then let go.
    void Close()
    {
        // A second close, for instance by the user and then by the host, adds no entry and stores
        // nothing.
        if (closed)
            return;
        // Set before the store and the release, so a call that comes back in from either finds the
        // sheet closed and its window handle null.
        closed = true;
        log->push_back("close");
        // The store comes before the release because it asks the link for the node.
        if (link.GetModule() && saveOnClose)
            StoreFurParameters();
        link.ReleaseModule();
    }

    LuEditorWindowLink link;
    LuFurParameters parameters;
    // True for a close by the user; DetachModule and the removal of the edited node turn it off.
    bool saveOnClose = true;
    bool closed = false;

private:
    std::vector<std::string> *log;
};

// Joins the plug-in, an XML manager and scripted UI services to the host of the base fixture. The
// sheet factory hands out recording sheets that the fixture owns, and messages meant for the user
// are collected in shown.
class LuFurGeneratorTest : public LuEditorTest
{
protected:
    void SetUp() override
    {
        // The base goes first, because the lines after it already work on host.
        LuEditorTest::SetUp();
        host->AddNodeClass<LuPlugInData>(u"LuPlugInData");
        host->DeclareChildRules(LuTestHost::StandardChildRules());
        host->xmlManager = &xml;
        host->effectDirectory = LuUtf8ToUtf16(LU_TEST_BIN_DIR "/Examples");
        LuSetUiServices(&ui);
        plugIn.Initialize();
        // The factory returns a plain pointer while the vector keeps ownership. Each sheet has its
        // own allocation, so the pointers stay valid when the vector grows.
        plugIn.SetSheetFactory(
            [this](CLuFurGeneratorModule *module, LuEffect *effect, QWidget *) -> ILuFurSheet * {
                if (refuseSheets)
                    return nullptr;
                sheets.push_back(std::make_unique<LuFakeSheet>(module, effect, &log));
                return sheets.back().get();
            });
        host->AddPlugIn(&plugIn);
        shown.clear();
    }
    void TearDown() override
    {
        // Taken down from the plug-in outward: it is shut down while the host, the services and
        // the XML manager are still in place, and the base fixture goes last.
        plugIn.Uninitialize();
        host->plugIns.clear();
        LuSetUiServices(nullptr);
        xml.ReleaseAllDocuments();
        host->xmlManager = nullptr;
        LuEditorTest::TearDown();
    }

    LuFurShow Show()
    {
        // The callback holds the fixture itself, so it must not be called after the test has
        // ended.
        return [this](const std::u16string &text) { shown.push_back(LuTestText(text)); };
    }
    LuPass *Pass(LuEffect *effect, const char16_t *name)
    {
        // Null when there is no child of that name or it is not a pass.
        return dynamic_cast<LuPass *>(effect->GetFirstChildNamed(name));
    }
    std::string FileOf(LuPass *pass, const char16_t *texture)
    {
        auto *node = dynamic_cast<LuTextureVariable *>(pass->GetFirstChildNamed(texture));
        // A missing texture variable gives an empty name, which fails the comparison in the test
        // instead of crashing it.
        if (!node)
            return "";
        std::string file = LuTestText(node->GetFileName());
        // Cuts after the last separator of either kind. Without one, find_last_of gives npos, npos
        // + 1 is 0, and the whole name is returned.
        return file.substr(file.find_last_of("\\/") + 1);
    }

    CLuXMLManager xml;
    LuScriptedUiServices ui;
    CLuFurGeneratorPlugIn plugIn;
    // Closed sheets stay in here, so a test can still look at their state after the plug-in has
    // let go of them.
    std::vector<std::unique_ptr<LuFakeSheet>> sheets;
    std::vector<std::string> log;
    std::vector<std::string> shown;
    // Makes the factory return null, as when a sheet cannot be created.
    bool refuseSheets = false;
};

} // namespace

TEST_F(LuFurGeneratorTest, OpensOneSheetPerEffectAndClosesThemWithTheEditors)
{
    LuPlugInInfo *info = plugIn.GetPlugInInfo();
    EXPECT_EQ(LU_PLUGIN_TYPE_GENERATOR, info->plugInType);
    EXPECT_EQ("Fur Generator", LuTestText(std::u16string(info->name)));
    ASSERT_EQ(1, info->numNodeTypes);
    EXPECT_EQ("LuEffect", LuTestText(info->nodeTypes[0]));

    // Anything but an effect, and silent calls, are answered true and do nothing.
    EXPECT_TRUE(plugIn.Generate(nodes.texture, false));
    // The flag asks for a silent call, which opens no sheet even for an effect.
    EXPECT_TRUE(plugIn.Generate(nodes.effect, true));
    EXPECT_TRUE(sheets.empty());
    ASSERT_TRUE(plugIn.Generate(nodes.effect, false));
    ASSERT_EQ(1u, sheets.size());
    ASSERT_TRUE(plugIn.Generate(nodes.effect, false));
    EXPECT_EQ(1u, sheets.size()) << "the effect's sheet is brought to the front";
    // One entry comes from the opening and one from the second request, and nothing was stored on
    // the way.
    EXPECT_EQ((std::vector<std::string>{"activate", "activate"}), log);

    // The plug-in's own broadcasts go nowhere; save state (40) stores the parameters.
    log.clear();
    host->Broadcast(LU_MSG_SAVE_STATE, 0, 0, &LU_PLUGIN_ID_FUR_GENERATOR);
    EXPECT_TRUE(log.empty());
    // Changed in the sheet alone, so finding 1234 in the effect afterwards can only come from the
    // broadcast's store.
    sheets[0]->parameters.synthesis.hairs = 1234;
    host->Broadcast(LU_MSG_SAVE_STATE, 0, 0, nullptr);
    LuFurParameters stored;
    LuLoadFurParameters(nodes.effect, &stored);
    EXPECT_EQ(1234, stored.synthesis.hairs);

    // Closing the editors closes the sheet without storing again.
    sheets[0]->parameters.synthesis.hairs = 99;
    host->Broadcast(LU_MSG_CLOSE_EDITORS, 0, 0, nullptr);
    // The object can still be asked because the fixture owns it; only the plug-in's module is
    // gone.
    EXPECT_TRUE(sheets[0]->closed);
    EXPECT_EQ(0, plugIn.Modules().GetNumModules());
    // The sheet held 99 when it closed, so reading 1234 again shows that this close stored
    // nothing.
    LuLoadFurParameters(nodes.effect, &stored);
    EXPECT_EQ(1234, stored.synthesis.hairs);

    // A sheet that cannot be made leaves no module behind; the user's close stores.
    refuseSheets = true;
    // The request still counts as handled although no sheet came; what matters is that its module
    // was taken back.
    EXPECT_TRUE(plugIn.Generate(nodes.glEffect, false));
    EXPECT_EQ(0, plugIn.Modules().GetNumModules());
    refuseSheets = false;
    // The same effect opens normally afterwards, so the refused attempt left nothing in the way.
    ASSERT_TRUE(plugIn.Generate(nodes.glEffect, false));
    sheets.back()->parameters.prefix = u"Mink";
    // Closed directly, with the module bound and saveOnClose still set, which is the path that
    // stores.
    sheets.back()->Close();
    EXPECT_EQ(0, plugIn.Modules().GetNumModules());
    LuLoadFurParameters(nodes.glEffect, &stored);
    EXPECT_EQ("Mink", LuTestText(stored.prefix));
}

TEST_F(LuFurGeneratorTest, ParametersRoundTripAndOnlyTheFurNodeIsReplaced)
{
    // The fields below are moved away from their defaults, so a value that was lost on the way
    // cannot pass as one that was read back.
    LuFurParameters params = LuDefaultFurParameters();
    params.directory = u"/fur/out";
    params.prefix = u"Pelt";
    params.shellPasses = 24;
    params.furLength = 3.5f;
    params.colorSourcing = true;
    params.anisotropic = true;
    params.scaling[0] = 4;
    params.scaling[3] = 7;
    params.synthesis.finWidth = 64;
    params.synthesis.hairs = 777;
    params.synthesis.curlStdDev = 0.25f;
    params.synthesis.holeFilling = 0;
    ClearBroadcasts();
    ASSERT_TRUE(LuStoreFurParameters(nodes.effect, params));
    LuPlugInData *data = LuFindFurData(nodes.effect);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ("Fur Generator", LuTestText(data->GetName()));
    EXPECT_EQ(29, data->GetNumChildren());
    EXPECT_EQ(1, CountBroadcasts(LU_MSG_NODE_ADDED, data));
    // With the count, the first and last names pin the order in which the parameters are laid
    // down.
    EXPECT_EQ("strDirectoryPath", ChildNames(data).front());
    EXPECT_EQ("mUseHoleFilling32i", ChildNames(data).back());

    // Read into a fresh record, so matching values have to come from the node.
    LuFurParameters read;
    LuLoadFurParameters(nodes.effect, &read);
    EXPECT_EQ("/fur/out", LuTestText(read.directory));
    EXPECT_EQ("Pelt", LuTestText(read.prefix));
    EXPECT_EQ(24, read.shellPasses);
    EXPECT_FLOAT_EQ(3.5f, read.furLength);
    EXPECT_TRUE(read.colorSourcing && read.anisotropic);
    EXPECT_FLOAT_EQ(4, read.scaling[0]);
    EXPECT_FLOAT_EQ(7, read.scaling[3]);
    EXPECT_EQ(64, read.synthesis.finWidth);
    EXPECT_EQ(777, read.synthesis.hairs);
    EXPECT_FLOAT_EQ(0.25f, read.synthesis.curlStdDev);
    EXPECT_EQ(0, read.synthesis.holeFilling);

    // Storing again replaces the node, announcing its removal.
    ClearBroadcasts();
    ASSERT_TRUE(LuStoreFurParameters(nodes.effect, params));
    // The old pointer is only compared with the recorded broadcasts here; it is looked up again
    // before the node is next used.
    EXPECT_EQ(1, CountBroadcasts(LU_MSG_NODE_REMOVING, data));
    EXPECT_EQ(1, CountBroadcasts(LU_MSG_NODE_REMOVED, data));

    // Another plug-in's data is never removed: the parameters are not stored then.
    LuNode *effect = nodes.glEffect;
    LuGUID other = LU_PLUGIN_ID_FUR_GENERATOR;
    // One flipped bit is enough to make the identifier belong to another plug-in.
    other.Data2 ^= 1;
    LuPlugInData *foreign = new LuPlugInData(u"Other", other);
    ASSERT_TRUE(effect->AddChild(foreign));
    EXPECT_FALSE(LuStoreFurParameters(effect, params));
    // The refused store has to leave the foreign node where it was, and the search for the fur
    // node must not mistake it for its own.
    EXPECT_EQ(foreign, effect->GetFirstChildOfType(u"LuPlugInData"));
    EXPECT_EQ(nullptr, LuFindFurData(effect));

    // Missing values keep what the record held; a child of another class is not read.
    data = LuFindFurData(nodes.effect);
    data->DeleteChild(data->GetFirstChildNamed(u"mNumHairs32i"));
    // A float under the name of an integer parameter. It has to be skipped for its class although
    // its name fits.
    LuFloatVariable *wrong = new LuFloatVariable(3.0f);
    ASSERT_TRUE(data->AddChild(wrong));
    wrong->SetName(u"nNumShellPasses");
    // Two children share the name at this point, so the class is given as well to delete the
    // integer and leave the float.
    data->DeleteChild(data->GetFirstChildOfTypeNamed(u"LuIntegerVariable", u"nNumShellPasses"));
    LuFurParameters kept;
    // Neither the default nor the 777 stored earlier, so the check tells a kept value from both.
    kept.synthesis.hairs = 4321;
    LuLoadFurParameters(nodes.effect, &kept);
    EXPECT_EQ(4321, kept.synthesis.hairs);
    // This is the record's own value: 24 would come from the deleted integer and 3 from the float
    // of the wrong class.
    EXPECT_EQ(16, kept.shellPasses);
}

TEST(LuFurShellLayer, EachShellReadsTheLayerOfItsHeight)
{
    // The expected layers spread evenly from first to last: pass 2 of 8 over 16 layers lies at 1 x
    // 15 / 7 = 2.14 and reads layer 2. Passes count from 1 because the skin takes 0.
    const struct
    {
        int passIndex, shells, depth, layer;
    } cases[] = {
        {1, 16, 16, 0},
        {16, 16, 16, 15},
        {5, 16, 16, 4},
        {2, 8, 16, 2},
        {1, 2, 16, 0},
        {2, 2, 16, 15},
        {8, 8, 16, 15},
        // A count below two counts as two: no division by zero.
        {1, 1, 16, 0},
        {2, 1, 16, 15},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.layer, LuFurShellLayer(c.passIndex, c.shells, c.depth))
            << c.passIndex << " of " << c.shells << " over " << c.depth;
}

TEST_F(LuFurGeneratorTest, SetupRebuildsTheEffectFromTheTemplateAsOneUndoStep)
{
    LuDirectXEffect *effect = nodes.effect;
    // Identity, name and child count are noted beforehand, since the set-up is to keep the first
    // two and the undo has to restore the third.
    const LuNodeID id = effect->GetNodeID();
    const std::string name = LuTestText(effect->GetName());
    const int childrenBefore = effect->GetNumChildren();
    // Kept as text, so the pass can be looked up after the undo without its old pointer having to
    // stay valid.
    const std::u16string firstPass = LuStdString(nodes.pass->GetName());
    LuFurParameters params = LuDefaultFurParameters();
    params.directory = u"/fur/out";
    params.prefix = u"Pelt";
    params.colorSourcing = true;
    params.furLength = 6.0f;
    params.scaling[2] = 3.0f;
    ClearBroadcasts();
    ASSERT_TRUE(LuSetupFurRenderPasses(effect, params, true, LuFurTemplateBytes(), Show()));
    EXPECT_EQ((std::vector<std::string>{"Setting up the render passes...",
                                        "Done Setting Up Render Passes"}),
              shown);
    EXPECT_EQ(id, effect->GetNodeID());
    EXPECT_EQ(name, LuTestText(effect->GetName()));

    // 16 shells: the skin at 0, the shells 1 to 16, the fins at 17.
    EXPECT_EQ(0, Pass(effect, u"Skin Pass")->GetPassIndex());
    // With 16 shells over 16 layers the match is one to one: shell k sits at pass k + 1 and reads
    // layer k.
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        const std::u16string passName = u"Shell Pass_" + LuIntToUtf16(k);
        LuPass *shell = Pass(effect, passName.c_str());
        ASSERT_NE(nullptr, shell);
        EXPECT_EQ(k + 1, shell->GetPassIndex());
        // Padded to two digits, as LuFurTextureFileName writes the layer.
        const std::string layer = (k < 10 ? "0" : "") + std::to_string(k);
        EXPECT_EQ("PeltAniso-e" + layer + ".tga", FileOf(shell, u"FurShellAnisoOpacityTexture"));
        EXPECT_EQ("PeltOffset-e" + layer + ".tga", FileOf(shell, u"FurShellOffsetThreshTexture"));
        // Copies of the second shell are in the node database with identities of their own.
        EXPECT_TRUE(host->IsRegistered(shell));
        for (LuNode *child : shell->GetDescendantListByType(u"LuNode"))
            EXPECT_TRUE(host->IsRegistered(child)) << LuTestText(child->GetNameChain());
    }
    EXPECT_EQ(17, Pass(effect, u"Fin Pass")->GetPassIndex());
    // The fins read the fin files of the same folder and prefix.
    EXPECT_EQ("PeltAnisoFin.tga", FileOf(Pass(effect, u"Fin Pass"), u"FurFinAnisoOpacityTexture"));
    EXPECT_EQ("PeltOffsetFin.tga", FileOf(Pass(effect, u"Fin Pass"), u"FurFinOffsetThreshTexture"));
    // FileOf cuts the folder off, so the whole path is compared once here to show how directory,
    // prefix and kind are joined.
    EXPECT_EQ(
        "/fur/out/PeltAnisoFin.tga",
        LuTestText(static_cast<LuTextureVariable *>(
                       Pass(effect, u"Fin Pass")->GetFirstChildNamed(u"FurFinAnisoOpacityTexture"))
                       ->GetFileName()));

    // The settings reach the effect's variables.
    auto flag = [&](const char16_t *n) {
        return static_cast<LuBooleanVariable *>(
                   effect->GetFirstChildOfTypeNamed(u"LuBooleanVariable", n))
            ->GetValue();
    };
    // Only colour sourcing was switched on above; the other two flags show that the defaults
    // arrive as well.
    EXPECT_TRUE(flag(u"bColorSourcing"));
    EXPECT_TRUE(flag(u"bFurThinning"));
    EXPECT_FALSE(flag(u"bAnisotropic"));
    EXPECT_FLOAT_EQ(
        6.0f,
        static_cast<LuFloatVariable *>(effect->GetFirstChildNamed(u"fFurLength"))->GetValue());
    EXPECT_EQ(16, static_cast<LuDynamicVariable *>(effect->GetFirstChildNamed(u"nNumShellPasses"))
                      ->GetIntegerData(0, 0));
    // Component 2 is the one that was changed, so a shifted or swapped vector would be noticed.
    EXPECT_FLOAT_EQ(
        3.0f, static_cast<LuVectorVariable *>(effect->GetFirstChildNamed(u"vFurTexCoordScaling"))
                  ->GetValue(2));
    // The template's media were found under the default effect folder.
    LuWChar full[2048];
    static_cast<LuModelData *>(effect->GetFirstChildNamed(u"Model"))->GetFullFileName(full, 2048);
    EXPECT_TRUE(LuPathFileExists(full)) << LuTestText(std::u16string(full));

    // The active effect: the viewers are told in order.
    std::vector<int> told;
    // Only messages numbered 46 or higher that name this effect are collected, which keeps other
    // traffic of the rebuild out of a list compared entry by entry.
    for (const LuTestHost::BroadcastRecord &record : host->broadcasts)
        if (record.param1 == reinterpret_cast<intptr_t>(effect) && record.message >= 46)
            told.push_back(record.message);
    EXPECT_EQ((std::vector<int>{LU_MSG_SET_EFFECT, LU_MSG_COMPILE_BEGIN,
                                LU_MSG_COMMIT_BEFORE_COMPILE, LU_MSG_COMPILE, LU_MSG_COMPILE_END}),
              told);
    EXPECT_TRUE(host->modified);

    // One undo step brings the effect back as it was.
    ASSERT_TRUE(host->CanUndo());
    // A single call has to take back the whole rebuild; with several steps recorded, template
    // passes would remain.
    host->Undo();
    EXPECT_EQ(childrenBefore, effect->GetNumChildren());
    EXPECT_EQ(nullptr, Pass(effect, u"Skin Pass"));
    EXPECT_NE(nullptr, effect->GetFirstChildNamed(firstPass.c_str()));
}

TEST_F(LuFurGeneratorTest, SetupMultipliesShellsWithinTheirBoundsAndPerApi)
{
    const struct
    {
        const char *name;
        // The requested count; expectedShells is what remains after it is held between 2 and 32.
        int shells;
        int depth;
        int expectedShells;
        // The layer that "Shell Pass_1" has to read. A 0 leaves that file name unchecked.
        int secondShellLayer;
    } cases[] = {
        {"eight shells over sixteen layers", 8, 16, 8, 2},
        {"two shells: nothing copied", 2, 16, 2, 15},
        {"one shell counts as two", 1, 16, 2, 15},
        {"a thousand shells are held at 32", 1000, 16, 32, 0},
    };
    // The cases rebuild the same effect one after the other, so two shells after eight also shows
    // that the earlier passes are gone.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LuFurParameters params = LuDefaultFurParameters();
        params.shellPasses = c.shells;
        params.synthesis.depth = c.depth;
        LuOpenGLEffect *effect = nodes.glEffect;
        ASSERT_TRUE(LuSetupFurRenderPasses(effect, params, false, LuFurTemplateBytes(), Show()));
        // Skin and fins add two passes to the shells: eight shells make ten.
        EXPECT_EQ(c.expectedShells + 2, effect->GetChildListByType(u"LuGLPass").GetCount())
            << "the OpenGL template's passes";
        // The skin holds index 0 and the shells follow, so eight shells put the fins at 9.
        EXPECT_EQ(c.expectedShells + 1, Pass(effect, u"Fin Pass")->GetPassIndex());
        if (c.secondShellLayer) {
            const std::string layer =
                (c.secondShellLayer < 10 ? "0" : "") + std::to_string(c.secondShellLayer);
            EXPECT_EQ("FurTexAniso-e" + layer + ".tga",
                      FileOf(Pass(effect, u"Shell Pass_1"), u"FurShellAnisoOpacityTexture"));
        }
        EXPECT_EQ(nullptr, LuFindFurData(effect)) << "the OpenGL template holds no parameters";
    }
}

TEST_F(LuFurGeneratorTest, SetupWithoutItsTemplateLeavesTheEffectAsItWas)
{
    const int before = nodes.effect->GetNumChildren();
    EXPECT_FALSE(LuSetupFurRenderPasses(nodes.effect, LuDefaultFurParameters(), false, "", Show()));
    // A set-up that fails for want of its template still shows its closing line.
    EXPECT_EQ((std::vector<std::string>{"Setting up the render passes...",
                                        "Done Setting Up Render Passes"}),
              shown);
    EXPECT_EQ(before, nodes.effect->GetNumChildren());
    // Text that is not well-formed XML has to be refused before the effect is touched, just like a
    // missing template.
    EXPECT_FALSE(LuSetupFurRenderPasses(nodes.effect, LuDefaultFurParameters(), false,
                                        "<LUMORA><broken", Show()));
    EXPECT_EQ(before, nodes.effect->GetNumChildren());

    // Without an XML manager the operation ends at once, without its closing line.
    shown.clear();
    // Taken away for this one call and put back after it, so that the rest of the fixture finds it
    // in place.
    host->xmlManager = nullptr;
    EXPECT_FALSE(LuSetupFurRenderPasses(nodes.effect, LuDefaultFurParameters(), false,
                                        LuFurTemplateBytes(), Show()));
    EXPECT_EQ((std::vector<std::string>{"Setting up the render passes..."}), shown);
    host->xmlManager = &xml;
}

TEST_F(LuFurGeneratorTest, TexturesAreWrittenOnlyIntoAnExistingFolder)
{
    // mkdtemp writes the unique name over the six X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/lufurfolderXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    LuFurParameters params = LuDefaultFurParameters();
    // Small sizes keep the run short, but they still have to be powers of two for the generator to
    // accept them.
    params.synthesis.width = params.synthesis.height = 16;
    params.synthesis.depth = 2;
    params.synthesis.hairs = 30;
    params.synthesis.finWidth = params.synthesis.finHeight = 8;
    // One generator serves all rows, so a refused request must not spoil the one after it.
    LuFurTextureGenerator generator;
    // Overwriting existing files is asked once; these rows answer with "answer".
    int asked = 0;
    // Captured by reference, so each row can change the reply without building a new callback.
    bool answer = true;
    auto ask = [&](const std::u16string &) {
        ++asked;
        return answer;
    };
    const std::string folder = pattern;
    const struct
    {
        const char *name;
        std::u16string directory, prefix;
        bool answer;
        bool ok;
        // How often the overwrite question may come up: not at all while no file is in the way,
        // and once for the whole set otherwise.
        int asked;
        std::string last;
    } cases[] = {
        {"missing folder", u"/no/such/folder", u"Fur", true, false, 0,
         LuTestText(std::u16string(LU_FUR_INVALID_DIRECTORY))},
        {"a prefix that leaves the folder", LuUtf8ToUtf16(pattern), u"../escape", true, false, 0,
         "The Fur Texture Filename Prefix cannot contain '/' or '\\'.  Please choose a file name "
         "prefix."},
        {"good", LuUtf8ToUtf16(pattern), u"Fox", true, true, 0, "Done Generating Fur Textures"},
        // The files are there now: one question for all of them.
        {"kept", LuUtf8ToUtf16(pattern), u"Fox", false, false, 1,
         "The fur textures were not generated: the existing files are kept."},
        {"overwritten", LuUtf8ToUtf16(pattern), u"Fox", true, true, 1,
         "Done Generating Fur Textures"},
    };
    // The order of the rows matters: "good" creates the files that "kept" and "overwritten" then
    // find.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        asked = 0;
        answer = c.answer;
        // One existing file is cut down to four bytes. The stream is a temporary and closes at the
        // end of the statement, so the content is in place before the generation looks.
        if (std::string(c.name) == "kept")
            std::ofstream(folder + "/FoxAnisoFin.tga", std::ios::trunc) << "mine";
        params.directory = c.directory;
        params.prefix = c.prefix;
        EXPECT_EQ(c.ok, LuGenerateFurTextures(params, generator, Show(), ask));
        EXPECT_EQ(c.asked, asked);
        // Stops the test on an empty list, where back() would be undefined.
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(c.last, shown.back());
        if (std::string(c.name) == "kept") {
            // Still the four bytes of "mine", so declining left the file alone.
            EXPECT_EQ(4, static_cast<int>(std::filesystem::file_size(folder + "/FoxAnisoFin.tga")));
        }
    }
    // The list holds the messages of the last row only, because each row clears it first.
    EXPECT_EQ("Generating Fur Shells 16 x 16", shown.front());
    // With two layers, e01 is the last shell file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(pattern) + "/FoxAniso-e01.tga"));
    // Larger than the bare 18-byte header, so the short file has been replaced by an image with
    // pixels.
    EXPECT_GT(std::filesystem::file_size(folder + "/FoxAnisoFin.tga"), 18u);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(pattern) + "/FoxOffsetFin.tga"));
    // The refused prefix would have placed its file one level above the folder.
    EXPECT_FALSE(std::filesystem::exists(std::string(pattern) + "/../escapeAniso-e00.tga"));
    std::filesystem::remove_all(pattern);
}

TEST_F(LuFurGeneratorTest, EffectPageEditsTheEffectsVariablesAtOnce)
{
    LuFurParameters params = LuDefaultFurParameters();
    // The set-up comes first because the template brings the variables that are edited below.
    ASSERT_TRUE(LuSetupFurRenderPasses(nodes.effect, params, false, LuFurTemplateBytes(), Show()));
    ClearBroadcasts();
    LuEditorModuleHost &host_ = plugIn.Modules();
    ASSERT_TRUE(LuFurSetEffectFlag(nodes.effect, u"bAnisotropic", true, &host_));
    auto *flag =
        static_cast<LuBooleanVariable *>(nodes.effect->GetFirstChildNamed(u"bAnisotropic"));
    EXPECT_TRUE(flag->GetValue());
    // Exactly one value message for the flag: the edit is announced, and not twice.
    EXPECT_EQ(1, CountBroadcasts(LU_MSG_NODE_VALUE_CHANGED, flag));
    // Four different numbers, so component 2 reading 7 also shows that the order is kept.
    const float scaling[4] = {5, 6, 7, 8};
    ASSERT_TRUE(LuFurSetEffectScaling(nodes.effect, scaling, &host_));
    EXPECT_FLOAT_EQ(
        7, static_cast<LuVectorVariable *>(nodes.effect->GetFirstChildNamed(u"vFurTexCoordScaling"))
               ->GetValue(2));
    ASSERT_TRUE(LuFurSetEffectLength(nodes.effect, 2.5f, &host_));
    // Without the variable only the sheet's field would change.
    EXPECT_FALSE(LuFurSetEffectFlag(nodes.glEffect, u"bFurThinning", true, &host_));
    // No effect at all is answered with false as well.
    EXPECT_FALSE(LuFurSetEffectLength(nullptr, 1.0f, &host_));
}
