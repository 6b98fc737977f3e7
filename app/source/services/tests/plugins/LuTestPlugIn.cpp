// A plug-in library for the plug-in manager's tests, built several times with other settings:
// LU_TEST_NAME names it in the record; LU_TEST_MAJOR and LU_TEST_MINOR give the version,
// LU_TEST_TYPE the type, LU_TEST_COUNT the number of objects, LU_TEST_ID_INDEX a built-in
// identifier (0 to 4) or none (-1), LU_TEST_NODE_TYPE the node class it handles;
// LU_TEST_MISSING_EXPORT leaves out LuUninitializePlugInDLL, LU_TEST_INIT_FAILS makes
// LuInitPlugInDLL fail. Every call is recorded through the test program's LuTestPlugInRecord.
#include "ILuPlugIn.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuStr.h"

#include <string>

extern "C" void LuTestPlugInRecord(const char *event);

namespace {

void Record(const std::string &event)
{
    LuTestPlugInRecord((std::string(LU_TEST_NAME) + " " + event).c_str());
}

const LuPlugInID &Identifier(int index)
{
    static const LuPlugInID own = {
        0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, static_cast<unsigned char>(index)}};
    switch (index) {
    case 0:
        return LU_PLUGIN_ID_TEXTURE_VIEWER;
    case 1:
        return LU_PLUGIN_ID_EXTERNAL_FILE_EDITOR;
    case 2:
        return LU_PLUGIN_ID_PREVIEW_GL;
    case 3:
        return LU_PLUGIN_ID_PREVIEW_DX9;
    case 4:
        return LU_PLUGIN_ID_WORKSPACE;
    default:
        return own;
    }
}

class LuTestPlugIn : public ILuPlugIn
{
public:
    explicit LuTestPlugIn(int index)
        : number(index)
    {
        info.plugInType = LU_TEST_TYPE;
        info.plugInID = Identifier(LU_TEST_ID_INDEX);
        info.plugInID.Data4[0] = static_cast<unsigned char>(info.plugInID.Data4[0] + index);
        info.nodeTypes[0] = LU_TEST_NODE_TYPE;
        info.numNodeTypes = 1;
        info.majorVersion = LU_TEST_MAJOR;
        info.minorVersion = LU_TEST_MINOR;
        LuStrWtoW(info.name, u"" LU_TEST_NAME, LU_PLUGIN_MAX_TEXT - 1);
    }
    bool Initialize() override
    {
        Record("Initialize " + std::to_string(number));
        return true;
    }
    void Uninitialize() override { Record("Uninitialize " + std::to_string(number)); }
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int message, intptr_t, intptr_t, const LuPlugInID *) override
    {
        Record("Message " + std::to_string(message));
        return 0;
    }

    LuPlugInInfo info;
    int number;
};

LuTestPlugIn *objects[LU_TEST_COUNT] = {};

} // namespace

LU_PLUGIN_EXPORT bool LuInitPlugInDLL()
{
    Record("LuInitPlugInDLL");
    for (int i = 0; i < LU_TEST_COUNT; ++i)
        objects[i] = new LuTestPlugIn(i);
    return !LU_TEST_INIT_FAILS;
}

LU_PLUGIN_EXPORT int LuGetNumPlugIns()
{
    return LU_TEST_COUNT;
}

LU_PLUGIN_EXPORT void LuGetPlugIn(int index, ILuPlugIn **plugIn)
{
    if (index >= 0 && index < LU_TEST_COUNT)
        *plugIn = objects[index];
}

LU_PLUGIN_EXPORT void LuFreePlugIn(ILuPlugIn *plugIn)
{
    for (int i = 0; i < LU_TEST_COUNT; ++i) {
        if (objects[i] && objects[i] == plugIn) {
            Record("LuFreePlugIn " + std::to_string(i));
            objects[i]->Uninitialize();
            delete objects[i];
            objects[i] = nullptr;
        }
    }
}

#if !LU_TEST_MISSING_EXPORT
LU_PLUGIN_EXPORT void LuUninitializePlugInDLL()
{
    Record("LuUninitializePlugInDLL");
    for (int i = 0; i < LU_TEST_COUNT; ++i) {
        delete objects[i];
        objects[i] = nullptr;
    }
}
#endif
