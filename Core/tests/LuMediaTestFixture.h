// Fixture for the model, texture and render-target node tests: an active workspace whose folder
// is a scratch directory, the fake geometry and texture loaders installed in the host, and child
// rules that let the test trees be built (test containers stand for effects and passes).
#pragma once

#include "LuEffectWorkspace.h"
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
        // The workspace and every test container take any child.
        TestContainer probe;
        probe.AddNodeTypeChildRule(u"LuNode", 0, -1);
        workspace = new LuEffectWorkspace(u"Effect Workspace");
        workspace->AddNodeTypeChildRule(u"LuNode", 0, -1);
        host->workspace = workspace;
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
    LuEffectWorkspace *workspace = nullptr;
    LuFakeGeometryLoader geometryLoader;
    LuFakeTextureLoader textureLoader;
};
