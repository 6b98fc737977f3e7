// Fixture of the plug-in tests that need the shared device: the host's test object, the shared
// device made once per test program on Mesa's EGL surfaceless context (a machine without one
// fails every test; nothing is skipped), scripted UI services and a scratch folder.
#pragma once

#include "LuScriptedUiServices.h"
#include "LuTestHost.h"
#include "LuTestTempDir.h"

#include <string>

class LuImagePlugInGLTest : public LuHostTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::u16string Path(const std::string &name) const;

    LuScriptedUiServices ui;
    LuTestTempDir dir;
};

// The five entry points of a plug-in module, bound by name as the host binds them.
struct LuImagePlugInModule
{
    explicit LuImagePlugInModule(const std::string &path);
    ~LuImagePlugInModule();
    void *handle = nullptr;
    bool (*init)() = nullptr;
    int (*count)() = nullptr;
    void (*get)(int, class ILuPlugIn **) = nullptr;
    void (*free)(class ILuPlugIn *) = nullptr;
    void (*uninit)() = nullptr;
};
