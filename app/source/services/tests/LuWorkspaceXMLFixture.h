// A test host with the effect node classes and the real XML manager, and a scratch folder, for
// tests that save a workspace tree to a file, read it back with validation against the
// workspace DTD, compare the trees and save the loaded tree again.
#pragma once

#include "CLuXMLManager.h"
#include "LuEffectWorkspace.h"
#include "LuScriptedUiServices.h"
#include "LuTestFiles.h"
#include "LuTestHost.h"
#include "LuTestHostEffectClasses.h"
#include "LuUnicode.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class LuWorkspaceXMLFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LuSetUiServices(&ui);
        char pattern[] = "/tmp/luworkspacexmlXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_TRUE(LuEffectInit());
        LuAddEffectNodeClasses(&host);
        AddNodeClasses();
        host.AddNodeClass<LuNode>(u"LuNode");
        std::vector<LuTestHost::ChildRule> rules;
        for (const LuTestHost::ChildRule &rule : LuTestHost::StandardChildRules())
            if (host.factory.count(rule.ownerClass))
                rules.push_back(rule);
        host.DeclareChildRules(rules);
        host.FillNodeTypeOrderMap(LuTestHost::StandardNodeTypeOrder());
        host.xmlManager = &xml;
    }
    void TearDown() override
    {
        host.workspace = nullptr;
        xml.ReleaseAllDocuments();
        host.xmlManager = nullptr;
        LuEffectUninitialize();
        LuSetUiServices(nullptr);
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // Classes beyond the effect classes, registered before the child rules are declared.
    virtual void AddNodeClasses() {}

    std::u16string File(const char *name) const { return LuUtf8ToUtf16(dir + "/" + name); }
    std::string ReadSaved(const char *name) const { return ReadFile(dir + "/" + name); }

    // Writes the workspace below a fresh document's LUMORA root with the real DTD header.
    bool Save(LuEffectWorkspace *workspace, const char *name)
    {
        LuXMLDocHandle doc = xml.CreateDocument();
        bool saved = doc &&
                     xml.InitDocument(doc, u"LUMORA",
                                      LuUtf8ToUtf16(LU_TEST_DATA_DIR "/LuDTDHeader.luw").c_str()) &&
                     workspace->SaveXMLNode(doc, u"/LUMORA") &&
                     xml.SaveFile(doc, File(name).c_str());
        xml.ReleaseDocument(doc);
        return saved;
    }

    // Reads the file with validation, as the workspace reader does: busy while loading, then a
    // general update brings every cache up to date.
    LuEffectWorkspace *Load(const char *name)
    {
        LuXMLDocHandle doc = xml.CreateDocument();
        xml.SetValidateOnParse(doc, true);
        std::unique_ptr<LuEffectWorkspace> workspace(new LuEffectWorkspace);
        bool loaded = xml.LoadFile(doc, File(name).c_str());
        EXPECT_TRUE(loaded) << "the saved file does not load or does not validate";
        if (loaded) {
            host.SetBusy(true);
            loaded = workspace->LoadXMLNode(doc, u"/LUMORA/LuEffectWorkspace", u"Lumora 1.6");
            host.SetBusy(false);
            workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace.get());
        }
        xml.ReleaseDocument(doc);
        return loaded ? workspace.release() : nullptr;
    }

    // The tree as describe writes it, one line per node from depth 0.
    static std::string Outline(LuNode *root, void (*describe)(LuNode *, int, std::string *))
    {
        std::string text;
        describe(root, 0, &text);
        return text;
    }

    // Saving the loaded tree writes the file the first save wrote.
    void ExpectSecondSaveMatches(LuEffectWorkspace *loaded, const std::string &firstFile)
    {
        ASSERT_TRUE(Save(loaded, "second.luw"));
        EXPECT_EQ(ReadSaved("second.luw"), firstFile);
    }

    LuTestHost host;
    CLuXMLManager xml;
    LuScriptedUiServices ui;
    std::string dir;
};
