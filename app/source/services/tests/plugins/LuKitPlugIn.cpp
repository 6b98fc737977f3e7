// A plug-in library made with the shared kit, for the plug-in manager's tests.
#include "LuPlugInKernel.h"
#include "LuStr.h"

// Declared with C linkage and not defined here, so the program that loads the library has to
// supply this symbol.
extern "C" void LuTestPlugInRecord(const char *event);

class LuKitTestPlugIn : public ILuPlugIn
{
public:
    LuKitTestPlugIn()
    {
        info.plugInType = LU_PLUGIN_TYPE_GENERATOR;
        info.plugInID = {0x0badf00d, 0x1, 0x2, {9, 9, 9, 9, 9, 9, 9, 9}};
        // One entry of nodeTypes is filled, so numNodeTypes is 1; the two have to change together.
        info.nodeTypes[0] = u"Lu2DTextureVariable";
        info.numNodeTypes = 1;
        info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
        info.minorVersion = LU_PLUGIN_MINOR_VERSION;
        LuStrWtoW(info.name, u"Kit", LU_PLUGIN_MAX_TEXT - 1);
    }
    bool Initialize() override
    {
        LuTestPlugInRecord("Kit Initialize");
        return true;
    }
    void Uninitialize() override { LuTestPlugInRecord("Kit Uninitialize"); }
    // The pointer leads into this object, so it is valid only while the plug-in lives.
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int, intptr_t, intptr_t, const LuPlugInID *) override { return 0; }

    LuPlugInInfo info;
};

LU_DEFINE_PLUGIN_LIBRARY(LuKitTestPlugIn)
