// A workspace built here, with media files written here, goes out as a package through the
// exporter's dialog and comes back through the importer's into an empty folder, opened by the
// real workspace-file logic and XML manager: the same tree, the references rewritten to the
// unpacked files, the same bytes, and the media loaded from the new folder.
#include "CLuPackageExporter.h"
#include "CLuPackageImporter.h"
#include "LuFloatVariable.h"
#include "LuMessageType.h"
#include "LuPackageTestFixture.h"
#include "LuPass.h"
#include "LuPath.h"
#include "LuTestZip.h"

namespace {

std::string Utf8(const LuString<LuWChar> &text)
{
    return LuUtf16ToUtf8(text.GetBuffer());
}

// One line per node: depth, type chain, name, and a media node's stored file name.
void Describe(LuNode *node, int depth, std::string &text)
{
    text += std::string(static_cast<size_t>(depth) * 2, ' ') + Utf8(node->GetTypeChain()) + " " +
            Utf8(node->GetName());
    if (LuModelData *model = dynamic_cast<LuModelData *>(node))
        text += " [" + Utf8(model->GetFileName()) + "]";
    if (LuTextureVariable *texture = dynamic_cast<LuTextureVariable *>(node))
        text += " [" + Utf8(texture->GetFileName()) + "]";
    LuString<LuWChar> value;
    if (node->GetStringValue(&value))
        text += " = " + Utf8(value);
    text += "\n";
    // The settings branch records the time of each save, so it is left out.
    for (auto it = node->BeginChildren(); it != node->EndChildren(); ++it)
        if (!(*it)->IsKindOf(u"LuRegistryBranch"))
            Describe(*it, depth + 1, text);
}

std::string Outline(LuNode *root)
{
    std::string text;
    Describe(root, 0, text);
    return text;
}

// Replaces every occurrence of from with to.
std::string Replace(std::string text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class LuPackageRoundTripTest : public LuPackageTest
{
};

TEST_F(LuPackageRoundTripTest, AnExportedWorkspaceImportsAsTheSameTreeWithTheSameFiles)
{
    const std::map<std::string, std::string> media = {
        {u8"models/\u015c/teapot.x", Bytes("teapot", 70000)},
        {"fx/env.dds", Bytes("env", 9000)},
        {u8"fx/textures/\u015ctone.dds", Bytes("stone", 4096)},
        {"fx/textures/blank.dds", ""},
    };
    for (const auto &file : media)
        Write(file.first, file.second);

    // The workspace: a group with a model, an effect with a pass, textures and a value.
    LuEffectWorkspace *workspace = host.workspace;
    workspace->SetPath(Text("fx/").c_str());
    workspace->SetFile(u"Glass.luw");
    LuEffectGroup *group = workspace->AddEffectGroup(u"Group");
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->AddChild(new LuModelData(u"Teapot", u"..\\models\\\u015c\\teapot.x")));
    LuDirectXEffect *effect = new LuDirectXEffect;
    effect->SetName(u"Effect");
    ASSERT_TRUE(group->AddChild(effect));
    LuPass *pass = new LuPass;
    pass->SetName(u"Pass");
    ASSERT_TRUE(effect->AddChild(pass));
    const std::vector<std::pair<const char16_t *, const char16_t *>> textures = {
        {u"envMap", u"env.dds"},
        {u"stoneMap", u"textures\\\u015ctone.dds"},
        {u"blankMap", u"textures\\blank.dds"},
    };
    for (const auto &texture : textures) {
        Lu2DTextureVariable *variable = new Lu2DTextureVariable;
        variable->SetName(texture.first);
        ASSERT_TRUE(effect->AddChild(variable));
        variable->SetFileName(texture.second, true);
    }
    LuFloatVariable *gloss = new LuFloatVariable;
    gloss->SetName(u"gloss");
    ASSERT_TRUE(effect->AddChild(gloss));
    gloss->SetValue(0.25f);
    workspace->SetActiveEffect(effect);
    ASSERT_TRUE(files->SaveWorkspaceAs(Text("fx/Glass.luw").c_str()));
    const std::string original = Outline(workspace);

    // Out, through the exporter's dialog.
    std::filesystem::create_directories(Path("shipped"));
    CLuPackageExporter exporter(LuPackageExportOptions{Header()});
    ui.QueueSaveFileName(Text("shipped/Glass.zip"));
    ASSERT_TRUE(exporter.Export(workspace));
    ASSERT_TRUE(Boxes().empty()) << Boxes()[0];
    EXPECT_EQ(Outline(workspace), original) << "the export changed the open workspace";

    // In, through the importer's dialogs, into an empty folder.
    std::filesystem::create_directories(Path(u8"imported/\u015c"));
    textureLoader.loaded.clear();
    geometryLoader.loaded.clear();
    host.broadcasts.clear();
    ui.QueueOpenFileName(Text("shipped/Glass.zip"));
    ui.QueueFolder(Text(u8"imported/\u015c"));
    CLuPackageImporter importer;
    ASSERT_TRUE(importer.Import(workspace));
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
    EXPECT_EQ(ui.GetPendingAnswerCount(), 0u);

    // The files, byte for byte, and nothing else.
    const std::string target = Path(u8"imported/\u015c/Glass/");
    std::map<std::string, std::string> expectedFiles = {
        {"teapot.x", media.at(u8"models/\u015c/teapot.x")},
        {"env.dds", media.at("fx/env.dds")},
        {u8"\u015ctone.dds", media.at(u8"fx/textures/\u015ctone.dds")},
        {"blank.dds", ""},
        {"Glass.luw", LuReadTestZip(Path("shipped/Glass.zip")).back().data},
    };
    EXPECT_EQ(Snapshot(target), expectedFiles);

    // The workspace opened from the new folder is the same tree with rewritten references.
    LuEffectWorkspace *imported = host.workspace;
    EXPECT_EQ(LuUtf16ToUtf8(imported->GetPath()), target);
    EXPECT_EQ(LuUtf16ToUtf8(imported->GetFile()), "Glass.luw");
    std::string expected = original;
    expected = Replace(expected, u8"[..\\models\\\u015c\\teapot.x]", "[.\\teapot.x]");
    expected = Replace(expected, u8"[textures\\\u015ctone.dds]", u8"[\u015ctone.dds]");
    expected = Replace(expected, "[textures\\blank.dds]", "[blank.dds]");
    EXPECT_EQ(Outline(imported), expected);
    ASSERT_NE(imported->GetActiveEffect(), nullptr);
    EXPECT_EQ(Utf8(imported->GetActiveEffect()->GetName()), "Effect");

    // Its media were loaded from the unpacked files.
    std::vector<std::string> loadedTextures;
    for (const std::u16string &file : textureLoader.loaded)
        loadedTextures.push_back(LuPathToNative(file));
    std::sort(loadedTextures.begin(), loadedTextures.end());
    EXPECT_EQ(loadedTextures, (std::vector<std::string>{target + "blank.dds", target + "env.dds",
                                                        target + u8"\u015ctone.dds"}));
    ASSERT_EQ(geometryLoader.loaded.size(), 1u);
    EXPECT_EQ(LuPathToNative(geometryLoader.loaded[0]), target + "teapot.x");

    // The host was told, and the new workspace counts as unmodified.
    EXPECT_EQ(host.closeCalls, 1);
    EXPECT_GE(host.titleUpdates, 1);
    EXPECT_FALSE(host.IsModified());
    bool updated = false;
    for (const LuTestHost::BroadcastRecord &record : host.broadcasts)
        updated = updated || (record.message == LU_MSG_NODE_UPDATED && record.delivered &&
                              record.param1 == reinterpret_cast<intptr_t>(imported));
    EXPECT_TRUE(updated);
}

} // namespace
