// Fixture for the model, texture and render-target node tests: an active workspace node (a test
// container of the workspace class path) whose folder is a scratch directory, the fake geometry
// and texture loaders installed in the host, and child rules that let the test trees be built.
#pragma once

#include "LuNodeTestClasses.h"
#include "LuTestLoaders.h"
#include "LuTestTempDir.h"
#include "LuUnicode.h"

#include <chrono>
#include <filesystem>
#include <string>

class LuMediaTest : public LuHostTest
{
protected:
    void SetUp() override
    {
        LuHostTest::SetUp();
        ASSERT_TRUE(dir.IsValid());
        // Every test container (workspace, effect, pass) takes any child.
        TestContainer probe;
        probe.AddNodeTypeChildRule(u"LuNode", 0, -1);
        workspace = new TestContainer(u"LuEffectWorkspace", u"Effect Workspace");
        host->workspace = reinterpret_cast<LuEffectWorkspace *>(workspace);
        host->workspacePath = LuUtf8ToUtf16(dir.Path(""));
        host->AddPlugIn(&geometryLoader);
        host->AddPlugIn(&textureLoader);
    }

    void TearDown() override
    {
        delete workspace;
        workspace = nullptr;
        LuHostTest::TearDown();
    }

    // Writes a file into the scratch folder; returns its name as stored in a node.
    std::u16string File(const std::string &fileName)
    {
        dir.Write(fileName, "content");
        return LuUtf8ToUtf16(fileName);
    }

    // Moves the file's modification time forward, as an edit on disk would.
    void Touch(const std::string &fileName)
    {
        std::filesystem::path path(dir.Path(fileName));
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) +
                                                   std::chrono::seconds(10));
    }

    std::u16string FullPath(const std::string &fileName)
    {
        return LuUtf8ToUtf16(dir.Path(fileName));
    }

    LuTestTempDir dir;
    TestContainer *workspace = nullptr;
    LuFakeGeometryLoader geometryLoader;
    LuFakeTextureLoader textureLoader;
};
