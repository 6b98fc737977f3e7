// A generic plug-in that program tests put into the copied program's plugins folder: it appends
// every broadcast it receives to the file named by LU_BROADCAST_LOG, one line each:
//     <message>\t<name chain of the node, or "-">\t<sender: "null", "artist", "other">
// so that a test can tell that an edit reached the rest of the program. It handles no node type
// and changes nothing.
#include "ILuPlugIn.h"
#include "LuMessageType.h"
#include "LuNode.h"
#include "LuPlugInKernel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const LuPlugInID kArtistEditor = {
    0x8a1f3c52, 0x6d0e, 0x4b7a, {0x93, 0x2c, 0x51, 0xe4, 0x07, 0xb8, 0x6f, 0x1d}};

bool CarriesNode(int message)
{
    return (message >= LU_MSG_NODE_UPDATED && message <= LU_MSG_NODE_VALUE_CHANGED) ||
           (message >= LU_MSG_SEMANTIC_CHANGED && message <= LU_MSG_TEXTURE_ORIGIN_CHANGED) ||
           message == LU_MSG_SELECTION_CHANGED;
}

std::string Utf8(const LuWChar *text)
{
    std::string out;
    for (; text && *text; ++text)
        out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

class LuBroadcastRecorderPlugIn final : public ILuPlugIn
{
public:
    LuBroadcastRecorderPlugIn()
    {
        info.plugInType = LU_PLUGIN_TYPE_GENERIC;
        info.plugInID = {0x62726f61, 0x6463, 0x6173, {0x74, 0x6c, 0x6f, 0x67, 0, 0, 0, 1}};
        info.numNodeTypes = 0;
        info.majorVersion = LU_PLUGIN_MAJOR_VERSION;
        info.minorVersion = LU_PLUGIN_MINOR_VERSION;
        const char16_t name[] = u"Broadcast Recorder";
        std::memcpy(info.name, name, sizeof(name));
    }
    bool Initialize() override
    {
        if (const char *path = std::getenv("LU_BROADCAST_LOG"))
            log = std::fopen(path, "w");
        return true;
    }
    void Uninitialize() override
    {
        if (log)
            std::fclose(log);
        log = nullptr;
    }
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int message, intptr_t param1, intptr_t, const LuPlugInID *sender) override
    {
        if (!log)
            return 0;
        LuNode *node = CarriesNode(message) ? reinterpret_cast<LuNode *>(param1) : nullptr;
        std::string who = !sender ? "null"
                          : std::memcmp(sender, &kArtistEditor, sizeof kArtistEditor) == 0
                              ? "artist"
                              : "other";
        std::fprintf(log, "%d\t%s\t%s\n", message,
                     node ? Utf8(node->GetNameChain().GetBuffer()).c_str() : "-", who.c_str());
        std::fflush(log);
        return 0;
    }

    LuPlugInInfo info;
    FILE *log = nullptr;
};

} // namespace

LU_DEFINE_PLUGIN_LIBRARY(LuBroadcastRecorderPlugIn)
