/*
 * Copies the caller's plug-in pointers into a file-level list and gives the manager a hand-filled
 * library record whose function pointers read that list.
 */
#include "LuInProcessPlugIns.h"

#include "CLuApplication.h"

#include <string>

namespace {

std::vector<ILuPlugIn *> registered;

int Count()
{
    return static_cast<int>(registered.size());
}

// The index is not checked, so it must lie between 0 and Count() - 1.
void Get(int index, ILuPlugIn **out)
{
    *out = registered[static_cast<size_t>(index)];
}

// The test owns its plug-ins.
void Free(ILuPlugIn *)
{}

} // namespace

LuInProcessPlugIns::~LuInProcessPlugIns()
{
    // An object that never registered leaves the list alone, as another may have filled it.
    if (m_library)
        registered.clear();
}

bool LuInProcessPlugIns::CreateManagerWith(CLuApplication &app,
                                           const std::vector<ILuPlugIn *> &plugIns)
{
    std::u16string none = u"/nonexistent-plugin-folder";
    if (!app.CreatePlugInManager(&none))
        return false;
    Register(app, plugIns);
    return true;
}

void LuInProcessPlugIns::Register(CLuApplication &app, const std::vector<ILuPlugIn *> &plugIns)
{
    // Filled before the manager gets the record, so calls during registration already find the
    // plug-ins.
    registered = plugIns;
    m_library.reset(new CLuPlugInDLLData);
    m_library->getNumPlugIns = Count;
    m_library->getPlugIn = Get;
    m_library->freePlugIn = Free;
    m_library->fileName = u"InProcess.so";
    app.GetPlugInManager()->RegisterPlugIns(m_library.get());
}
