/*
 * Sets up the shared device once per program and the scripted UI once per test, and loads plug-in
 * modules by path. The global environment stores the result of the device initialisation instead
 * of failing itself; the fixture's SetUp then asserts it for each test.
 */
#include "LuImagePlugInGLTest.h"

#include "LuGfxUtilD3D.h"
#include "LuUnicode.h"

#include <dlfcn.h>

namespace {

bool g_checkPassed = false;

class SharedDeviceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        g_checkPassed = LuGfxUtilD3DInitialize();
        LuGfxUtilInit();
    }
    void TearDown() override { LuGfxUtilUninitialize(); }
};

::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new SharedDeviceEnvironment);

} // namespace

void LuImagePlugInGLTest::SetUp()
{
    LuHostTest::SetUp();
    ASSERT_TRUE(g_checkPassed)
        << "no OpenGL 4.5 compatibility context through EGL surfaceless (Mesa)";
    ASSERT_NE(LuGfxGetD3DDevice(), nullptr) << "the shared device could not be created";
    ASSERT_TRUE(dir.IsValid());
    LuSetUiServices(&ui);
}

// The services point at a fixture member, so they are withdrawn before the fixture goes; this runs
// even when SetUp failed an assertion.
void LuImagePlugInGLTest::TearDown()
{
    LuSetUiServices(nullptr);
    LuHostTest::TearDown();
}

std::u16string LuImagePlugInGLTest::Path(const std::string &name) const
{
    return LuUtf8ToUtf16(dir.Path(name));
}

LuImagePlugInModule::LuImagePlugInModule(const std::string &path)
{
    // RTLD_LOCAL keeps the entry points out of the global scope, as modules share these names. A
    // failed load leaves all pointers null.
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return;
    init = reinterpret_cast<bool (*)()>(dlsym(handle, "LuInitPlugInDLL"));
    count = reinterpret_cast<int (*)()>(dlsym(handle, "LuGetNumPlugIns"));
    get = reinterpret_cast<void (*)(int, ILuPlugIn **)>(dlsym(handle, "LuGetPlugIn"));
    free = reinterpret_cast<void (*)(ILuPlugIn *)>(dlsym(handle, "LuFreePlugIn"));
    uninit = reinterpret_cast<void (*)()>(dlsym(handle, "LuUninitializePlugInDLL"));
}

LuImagePlugInModule::~LuImagePlugInModule()
{
    if (handle)
        dlclose(handle);
}
