// The XML test host with every node class the shipped workspaces use, and helpers that save a
// tree the way the workspace writer lays out a file and read a shipped file with validation.
#pragma once

#include "LuPlugInData.h"
#include "LuTestHostMediaClasses.h"
#include "LuTestHostShaderClasses.h"
#include "LuTestHostVariables.h"
#include "LuWorkspaceXMLFixture.h"

#include <memory>
#include <string>

class LuExampleWorkspaceFixture : public LuWorkspaceXMLFixture
{
protected:
    void AddNodeClasses() override
    {
        LuAddVariableNodeClasses(host);
        LuAddMediaNodeClasses(host);
        LuAddShaderNodeClasses(host);
        // The fur generator's template carries its parameters in plug-in data.
        host.AddNodeClass<LuPlugInData>(u"LuPlugInData");
    }

    static std::string SourcePath(const std::string &relative)
    {
        return std::string(LU_TEST_SOURCE_DIR) + "/" + relative;
    }

    // The file's text as the workspace writer lays it out: the header document, the tree
    // under the root and a line break before the root's end tag. The file is written to the
    // scratch folder under name.
    std::string SaveLikeTheWriter(LuEffectWorkspace *workspace, const char *name)
    {
        LuXMLDocHandle doc = xml.CreateDocument();
        bool saved = doc &&
                     xml.InitDocument(doc, u"LUMORA",
                                      LuUtf8ToUtf16(LU_TEST_DATA_DIR "/LuDTDHeader.luw").c_str()) &&
                     workspace->SaveXMLNode(doc, u"/LUMORA") &&
                     xml.AddTextNode(doc, u"/LUMORA", u"\n") &&
                     xml.SaveFile(doc, File(name).c_str());
        xml.ReleaseDocument(doc);
        EXPECT_TRUE(saved) << name;
        return saved ? ReadSaved(name) : std::string();
    }

    // Reads a shipped file with validation on; null (with a failure) when it does not load
    // or does not validate.
    LuEffectWorkspace *LoadShipped(const std::string &relative)
    {
        LuXMLDocHandle doc = xml.CreateDocument();
        xml.SetValidateOnParse(doc, true);
        std::unique_ptr<LuEffectWorkspace> workspace(new LuEffectWorkspace);
        bool loaded = xml.LoadFile(doc, LuUtf8ToUtf16(SourcePath(relative)).c_str());
        EXPECT_TRUE(loaded) << relative << " does not load or does not validate";
        if (loaded) {
            host.SetBusy(true);
            loaded = workspace->LoadXMLNode(doc, u"/LUMORA/LuEffectWorkspace", u"Lumora 1.6");
            host.SetBusy(false);
            EXPECT_TRUE(loaded) << relative;
            // References bind by name only inside the active workspace.
            LuEffectWorkspace *active = host.workspace;
            host.workspace = workspace.get();
            workspace->UpdateAll(LU_NODE_UPDATE_GENERAL, workspace.get());
            host.workspace = active;
        }
        xml.ReleaseDocument(doc);
        return loaded ? workspace.release() : nullptr;
    }
};
