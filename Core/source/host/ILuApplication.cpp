#include "ILuApplication.h"

#include "LuErrorLog.h"
#include "LuNode.h"

namespace {
// The one host object of the process; written at the host's start-up and exit only.
ILuApplication *hostApplication = nullptr;
} // namespace

ILuApplication::ILuApplication()
{
    hostApplication = this;
    // Which class the factory makes for a chain belongs to the host.
    LuNode::ResetNodeTypeChildRuleCache();
}

ILuApplication::~ILuApplication()
{
    hostApplication = nullptr;
    LuNode::ResetNodeTypeChildRuleCache();
}

void ILuApplication::InitDebugHelper()
{}

void ILuApplication::UninitializeDebugHelper()
{
    // Starting and stopping a record empties it and leaves recording off.
    LuErrorLogRecordStart();
    LuErrorLogRecordStop();
}

LuString<LuWChar> ILuApplication::GetTextureLoadError(LuTextureType, const LuWChar *)
{
    return LuString<LuWChar>();
}

LuString<LuWChar> ILuApplication::GetGeometryLoadError(const LuWChar *)
{
    return LuString<LuWChar>();
}

ILuApplication *getLuApp()
{
    return hostApplication;
}
