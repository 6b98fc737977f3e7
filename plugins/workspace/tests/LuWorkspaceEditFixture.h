// The fixture of the edit and clipboard tests: the test workspace on a host whose node database,
// undo history and XML manager are the program's own, the tree model fed by the host's
// broadcasts, and scripted UI services for message boxes and the clipboard. A snapshot of the
// tree is the XML the XML manager saves of it plus its child order, slot indices and active
// effect, so that "the exact tree" can be compared before and after undo and redo.
#pragma once

#include "CLuXMLManager.h"
#include "ILuApplication.h"
#include "LuNodeTypeTables.h"
#include "LuScriptedUiServices.h"
#include "LuUnicode.h"
#include "LuWorkspaceModelForwarder.h"
#include "LuWorkspaceTestWorkspace.h"
#include "LuWorkspaceTreeModel.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The host with the program's node-type order, which decides where a node goes beside another.
class LuEditTestHost : public LuTestHost
{
public:
    int GetNodeTypeOrder(const LuWChar *typeName) override
    {
        if (!typeName)
            return 0;
        for (const auto &rank : LuHostNodeTypeOrder())
            if (rank.first == typeName)
                return rank.second;
        return 0;
    }
};

// The program's XML manager; documents prepared without a header name get the source tree's
// header (the test programs do not run beside the data folder).
class LuEditTestXMLManager : public CLuXMLManager
{
public:
    bool InitDocument(LuXMLDocHandle doc, const LuWChar *rootName,
                      const LuWChar *headerFile) override
    {
        static const std::u16string header = LuUtf8ToUtf16(LU_TEST_DATA_DIR "/LuDTDHeader.luw");
        return CLuXMLManager::InitDocument(doc, rootName, headerFile ? headerFile : header.c_str());
    }
};

// A view that only counts rebuilds and holds the focus flag.
class LuEditTestView : public LuWorkspaceTreeObserver
{
public:
    void BeginTreeChange() override { ++changes; }
    void EndTreeChange() override {}
    void TreeItemChanged(LuWorkspaceTreeItem *) override {}
    void TreeStatesChanged() override {}
    void ScrollToTop(LuWorkspaceTreeItem *) override {}
    void EnsureVisible(LuWorkspaceTreeItem *) override {}
    void SchedulePendingRequests() override {}
    void SetWaitCursor(bool) override {}
    int ItemHeight() override { return 18; }
    bool HasTreeFocus() override { return focused; }
    void FocusTree() override { focused = true; }
    int changes = 0;
    bool focused = false;
};

class LuWorkspaceEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LuSetUiServices(&ui);
        host = new LuEditTestHost;
        ASSERT_TRUE(LuEffectInit());
        LuPrepareWorkspaceHost(host);
        PrepareHost();
        ASSERT_TRUE(ws.Build(host));
        host->xmlManager = &xml;
        model = new LuWorkspaceTreeModel;
        model->SetObserver(&view);
        forwarder = new LuWorkspaceModelForwarder(model);
        host->AddPlugIn(forwarder);
        Rebuild();
    }
    void TearDown() override
    {
        host->plugIns.clear();
        delete model;
        delete forwarder;
        host->undo.Uninitialize();
        host->workspace = nullptr;
        for (LuNode *root : roots)
            delete root;
        delete ws.workspace;
        xml.ReleaseAllDocuments();
        LuEffectUninitialize();
        delete host;
        LuSetUiServices(nullptr);
    }
    // Node classes a test adds before the workspace is built.
    virtual void PrepareHost() {}

    // The first full build, as the pane makes it.
    void Rebuild()
    {
        model->OnNodeEvent(LU_MSG_WORKSPACE_RESET, 0, 0, nullptr);
        model->RunPendingRequests();
    }

    // The node at a name chain below the workspace ("Group.Shiny.time"). Undo puts copies of
    // the nodes back, so a test that undoes looks its nodes up again.
    LuNode *N(const std::u16string &path)
    {
        std::u16string chain = host->workspace->GetName().GetBuffer();
        return host->workspace->GetDescendant((chain + u"." + path).c_str(), true);
    }

    // Selects exactly these nodes' items, the first as the caret.
    void Select(const std::vector<LuNode *> &nodes)
    {
        model->SetItemStateRecursive(nullptr, nullptr, 0, LU_TREE_SELECTED);
        if (!nodes.empty())
            model->SelectTreeItem(model->FindTreeItem(nodes.front()), false);
        model->SetNodeListItemState(nodes, LU_TREE_SELECTED, LU_TREE_SELECTED, false);
    }
    // The names of the selected items, in tree order.
    std::vector<std::string> SelectedNames() const
    {
        std::vector<LuNode *> nodes;
        model->CollectItemsByState(&nodes, false, nullptr, LU_TREE_SELECTED, LU_TREE_SELECTED);
        std::vector<std::string> names;
        for (LuNode *node : nodes)
            names.push_back(LuTestUtf8(node->GetName().GetBuffer()));
        return names;
    }

    // The saved XML of a copy of the workspace (saving sorts, so the copy is saved).
    std::string SavedXML(LuEffectWorkspace *workspace = nullptr)
    {
        if (!workspace)
            workspace = host->workspace;
        host->LockNodeDatabase();
        LuNode *copy = workspace->Clone(false);
        std::string bytes;
        LuXMLDocHandle doc = xml.CreateDocument();
        bool saved = copy && xml.InitDocument(doc, u"LUMORA", nullptr) &&
                     copy->SaveXMLNode(doc, u"/LUMORA") && xml.SaveToMemory(doc, &bytes);
        xml.ReleaseDocument(doc);
        delete copy;
        host->UnlockNodeDatabase();
        EXPECT_TRUE(saved);
        // The declarations are the header's; the tree is what follows them.
        size_t body = bytes.find("]>");
        return body == std::string::npos ? bytes : bytes.substr(body + 2);
    }
    // Child order, slot indices and registration of the live tree, and the active effect.
    std::string Structure(LuEffectWorkspace *workspace = nullptr)
    {
        if (!workspace)
            workspace = host->workspace;
        std::string text;
        Describe(workspace, 0, &text);
        LuEffect *active = workspace->GetActiveEffect();
        text += "active: " + (active ? LuTestUtf8(active->GetNameChain().GetBuffer()) : "none");
        return text;
    }
    void Describe(LuNode *node, int depth, std::string *text)
    {
        *text += std::string(static_cast<size_t>(depth), ' ') +
                 LuTestUtf8(node->GetType().GetBuffer()) + " " +
                 LuTestUtf8(node->GetName().GetBuffer() ? node->GetName().GetBuffer() : u"");
        int index = 0;
        if (node->GetSlotIndex(&index))
            *text += " #" + std::to_string(index);
        if (!host->IsRegistered(node))
            *text += " (unregistered)";
        *text += "\n";
        for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
            Describe(*it, depth + 1, text);
    }
    std::string Snapshot(LuEffectWorkspace *workspace = nullptr)
    {
        return SavedXML(workspace) + "\n----\n" + Structure(workspace);
    }

    LuScriptedUiServices ui;
    LuEditTestHost *host = nullptr;
    LuEditTestXMLManager xml;
    LuTestWorkspace ws;
    LuWorkspaceTreeModel *model = nullptr;
    LuWorkspaceModelForwarder *forwarder = nullptr;
    LuEditTestView view;
    std::vector<LuNode *> roots; // further trees a test made, deleted at the end
};
