// The fixture of the menu and command tests: the edit fixture on a host that also lists media
// files and knows the general preferences, with editor and plug-in doubles the tests add.
#pragma once

#include "CLuRegistryManager.h"
#include "LuWorkspaceEditFixture.h"
#include "LuWorkspaceMenus.h"

#include <QIcon>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Serves the file lists from plain vectors that a test fills before it builds a menu or runs a
// command. They start empty.
class LuCommandTestHost : public LuEditTestHost
{
public:
    LuLinkedList<LuString<LuWChar>> GetModelFileList() override { return List(models); }
    LuLinkedList<LuString<LuWChar>> GetMediaFileList(LuTextureType type) override
    {
        // The mask keeps the index within the four lists; a type value of 4 would read list 0
        // again.
        return List(textures[static_cast<int>(type) & 3]);
    }
    // Keeps the order of the names, which matters because menu commands pick a file by its
    // position in the list.
    static LuLinkedList<LuString<LuWChar>> List(const std::vector<std::u16string> &names)
    {
        LuLinkedList<LuString<LuWChar>> list;
        for (const std::u16string &name : names)
            list.PushBack(LuString<LuWChar>(name.c_str()));
        return list;
    }
    // The host icons by index; none unless a test (with a QGuiApplication) fills them.
    const QIcon *GetIcon(int index, int) override
    {
        // Uses find rather than the subscript operator, which would insert an empty icon for an
        // unknown index and then return it. The pointer refers into the map and holds until that
        // entry is removed.
        auto found = icons.find(index);
        return found == icons.end() ? nullptr : &found->second;
    }
    std::vector<std::u16string> models;
    // One list for each texture type, indexed by the type's value.
    std::vector<std::u16string> textures[4];
    std::map<int, QIcon> icons;
};

// A plug-in of any of the kinds the tree lists, recording its calls.
class LuCommandTestPlugIn : public ILuEditorPlugIn
{
public:
    // The name is copied into the fixed array of the info record. std::u16string::copy writes no
    // terminator, so it is added by hand, and the name must be short enough to leave room for it.
    LuCommandTestPlugIn(int type, const char16_t *name, const char16_t *nodeType, int id)
    {
        info.plugInType = type;
        info.numNodeTypes = 1;
        info.nodeTypes[0] = nodeType;
        std::u16string text = name;
        text.copy(info.name, text.size());
        info.name[text.size()] = 0;
        // Only the first field of the identifier is set, which is enough to tell the doubles of
        // one test apart.
        info.plugInID.Data1 = static_cast<unsigned>(id);
    }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int, intptr_t, intptr_t, const LuPlugInID *) override { return 0; }
    // Notes the node and opens no window, so a test can check which editor was asked for which
    // node without any widgets.
    QWidget *OpenEditor(QWidget *, LuNode *node) override
    {
        opened.push_back(node);
        return nullptr;
    }
    LuPlugInInfo info;
    // The nodes passed to OpenEditor, in call order; a node opened twice appears twice.
    std::vector<LuNode *> opened;
};

// A generator that runs a test's action on the node.
class LuCommandTestGenerator : public ILuGeneratorPlugIn
{
public:
    // Fills the info record the same way as the plug-in double, but with the generator type fixed
    // and without an identifier.
    LuCommandTestGenerator(const char16_t *name, const char16_t *nodeType,
                           std::function<bool(LuNode *)> run)
        : action(std::move(run))
    {
        info.plugInType = LU_PLUGIN_TYPE_GENERATOR;
        info.numNodeTypes = 1;
        info.nodeTypes[0] = nodeType;
        std::u16string text = name;
        text.copy(info.name, text.size());
        info.name[text.size()] = 0;
    }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int, intptr_t, intptr_t, const LuPlugInID *) override { return 0; }
    // Passes the action's result on unchanged, so the test decides whether generation counts as
    // failed, even after the action has altered the node.
    bool Generate(LuNode *node, bool) override { return action(node); }
    LuPlugInInfo info;
    std::function<bool(LuNode *)> action;
};

// Renders a menu as lines "id text [x] (off)", popups indented below their text.
inline void LuDumpMenu(const LuIconMenuModel &menu, int depth, std::vector<std::string> *lines)
{
    for (int i = 0; i < menu.GetCount(); ++i) {
        const LuIconMenuItem *item = menu.GetItem(i);
        std::string line(static_cast<size_t>(depth) * 2, ' ');
        // Separators end here, before the id, the check mark and the enabled state are looked at.
        if (item->kind == LU_ICON_MENU_SEPARATOR) {
            lines->push_back(line + "--");
            continue;
        }
        if (item->kind == LU_ICON_MENU_COMMAND)
            line += std::to_string(item->id) + " ";
        line += LuTestUtf8(item->text);
        if (item->checked)
            line += " [x]";
        if (!item->enabled)
            line += " (off)";
        if (item->kind == LU_ICON_MENU_POPUP)
            line += " >";
        lines->push_back(line);
        // Recursion stops at depth 4, which bounds the output: a popup at that depth still gets
        // its line but its content is left out.
        if (item->kind == LU_ICON_MENU_POPUP && item->submenu && depth < 4)
            LuDumpMenu(*item->submenu, depth + 1, lines);
    }
}

// Replaces the base SetUp instead of extending it, because the host has to be a LuCommandTestHost
// from the start.
class LuWorkspaceCommandTest : public LuWorkspaceEditTest
{
protected:
    void SetUp() override
    {
        LuSetUiServices(&ui);
        files = new LuCommandTestHost;
        // Both pointers name the same object: the base fixture works through host, the tests reach
        // the file lists through files.
        host = files;
        ASSERT_TRUE(LuEffectInit());
        LuPrepareWorkspaceHost(host);
        PrepareHost();
        ASSERT_TRUE(ws.Build(host));
        host->xmlManager = &xml;
        model = new LuWorkspaceTreeModel;
        // Observer and forwarder are in place before the first Rebuild. The forwarder sits among
        // the host's plug-ins and hands the host's messages to the model.
        model->SetObserver(&view);
        forwarder = new LuWorkspaceModelForwarder(model);
        host->AddPlugIn(forwarder);
        Rebuild();
    }
    void TearDown() override
    {
        // The host still refers to the doubles through its plug-in list, so they are deleted after
        // the base fixture has been torn down.
        LuWorkspaceEditTest::TearDown();
        for (LuCommandTestPlugIn *plugIn : doubles)
            delete plugIn;
        for (LuCommandTestGenerator *plugIn : generators)
            delete plugIn;
    }
    LuCommandTestPlugIn *AddDouble(int type, const char16_t *name, const char16_t *nodeType)
    {
        // The identifier is the number of doubles so far plus 100: the first gets 100, the second
        // 101.
        doubles.push_back(
            new LuCommandTestPlugIn(type, name, nodeType, static_cast<int>(doubles.size()) + 100));
        host->AddPlugIn(doubles.back());
        return doubles.back();
    }
    LuCommandTestGenerator *AddGenerator(const char16_t *name, const char16_t *nodeType,
                                         std::function<bool(LuNode *)> run)
    {
        generators.push_back(new LuCommandTestGenerator(name, nodeType, std::move(run)));
        host->AddPlugIn(generators.back());
        return generators.back();
    }
    // The menu of the nodes, top level and popups, as lines.
    std::vector<std::string> Menu(const std::vector<LuNode *> &nodes, bool full = true)
    {
        std::vector<std::string> lines;
        // The return value is kept in built for tests that need it; the lines are read from the
        // model either way. The menu also keeps its item data, which commands look up later.
        built = menu.BuildContextMenu(&nodes, full);
        LuDumpMenu(menu.Model(), 0, &lines);
        return lines;
    }
    // Only the top-level lines.
    std::vector<std::string> Top(const std::vector<LuNode *> &nodes, bool full = true)
    {
        std::vector<std::string> top;
        // Popup content is indented by at least two spaces, so a leading space marks a line from a
        // deeper level.
        for (const std::string &line : Menu(nodes, full))
            if (line.empty() || line[0] != ' ')
                top.push_back(line);
        return top;
    }

    LuCommandTestHost *files = nullptr;
    std::vector<LuCommandTestPlugIn *> doubles;
    std::vector<LuCommandTestGenerator *> generators;
    CLuWorkspaceEditorMenu menu;
    bool built = false;
};

// The same on an application settings tree, for the view flags and the preferred editors.
class LuWorkspaceSettingsTest : public LuWorkspaceCommandTest
{
protected:
    // The registry goes to the host last, after the base fixture has already built the workspace
    // and the tree without it.
    void SetUp() override
    {
        LuWorkspaceCommandTest::SetUp();
        root = std::make_unique<LuRegistryBranch>();
        root->SetName(u"Lumora_Global_Registry");
        registry.InitGlobalRegistry(root.get());
        LuNode *global = registry.GetGlobalBranch(root.get());
        ASSERT_NE(nullptr, global);
        // The plug-in branch is added only when initialisation hasn't made one, so there are never
        // two under the same name.
        if (!registry.GetGlobalPlugInBranch()) {
            auto *plugIns = new LuRegistryBranch;
            plugIns->SetName(registry.GetPlugInBranchName());
            ASSERT_TRUE(global->AddChild(plugIns));
        }
        host->registryManager = &registry;
    }
    void TearDown() override
    {
        // The host lets go of the registry before the settings tree is freed, and both happen
        // before the base teardown, which therefore can't reach deleted branches.
        host->registryManager = nullptr;
        root.reset();
        LuWorkspaceCommandTest::TearDown();
    }
    CLuRegistryManager registry;
    std::unique_ptr<LuRegistryBranch> root;
};
