/*
 * Reads and writes one settings entry per node, reached through the section, a fixed repository
 * name and the node itself. Reading only looks the entry up and gives up at the first missing
 * value, while writing makes sure the entry exists, empties it and adds fresh values. Each change
 * made here is broadcast after the tree already holds it, with the sender the caller chose.
 */
#include "LuDockPaneSettings.h"

#include "ILuApplication.h"
#include "LuBooleanVariable.h"
#include "LuEditorSettings.h"
#include "LuIntegerVariable.h"
#include "LuRegistryBranch.h"

#include <new>

namespace {

const LuWChar kRepository[] = u"NodeRepository";
const LuWChar kPaneID[] = u"DockPaneID";
const LuWChar kShowSetup[] = u"ShowSetup";

void Announce(int message, LuNode *node, const LuPlugInID *sender)
{
    if (ILuApplication *app = getLuApp())
        app->Broadcast(message, reinterpret_cast<intptr_t>(node), 0, sender);
}

// Names the value, adds it to the entry and announces it; false (the value deleted) when the
// entry refuses it.
bool AddValue(LuNode *entry, LuNode *value, const LuWChar *name, const LuPlugInID *sender)
{
    if (!value)
        return false;
    // Named before it is added, so that receivers of the node added message already see the final
    // name.
    value->SetName(name);
    if (!entry->AddChild(value)) {
        delete value;
        return false;
    }
    Announce(LU_MSG_NODE_ADDED, value, sender);
    return true;
}

} // namespace

bool LuFindDockPaneRecord(const LuWChar *section, const LuNode *node, bool withShowSetup,
                          LuDockPaneRecord *record)
{
    LuRegistryBranch *entry = LuEditorFindNodeEntry(section, kRepository, node);
    if (!entry || !record)
        return false;
    // A missing value and one of another class both end as null here, so the single test below
    // covers them.
    auto *paneID = dynamic_cast<LuIntegerVariable *>(
        entry->GetFirstChildOfTypeNamed(u"LuIntegerVariable", kPaneID));
    if (!paneID)
        return false;
    LuBooleanVariable *showSetup = nullptr;
    if (withShowSetup) {
        showSetup = dynamic_cast<LuBooleanVariable *>(
            entry->GetFirstChildOfTypeNamed(u"LuBooleanVariable", kShowSetup));
        if (!showSetup)
            return false;
    }
    // Written only once everything was found: a false return leaves the caller's record as it was.
    // Without withShowSetup, its showSetup keeps the value it came with.
    record->paneID = paneID->GetValue();
    if (showSetup)
        record->showSetup = showSetup->GetValue();
    return true;
}

bool LuSaveDockPaneRecord(const LuWChar *section, const LuNode *node,
                          const LuDockPaneRecord &record, bool withShowSetup,
                          const LuPlugInID *sender)
{
    LuRegistryBranch *entry = LuEditorEnsureNodeEntry(section, kRepository, node, sender);
    if (!entry)
        return false;
    // Emptying the entry first keeps a second save from leaving two pane ids side by side, and it
    // drops an old ShowSetup when withShowSetup is false.
    entry->DeleteAllChildren();
    Announce(LU_MSG_NODE_UPDATED, entry, sender);
    if (!AddValue(entry, new (std::nothrow) LuIntegerVariable(record.paneID), kPaneID, sender))
        return false;
    if (withShowSetup && !AddValue(entry, new (std::nothrow) LuBooleanVariable(record.showSetup),
                                   kShowSetup, sender))
        return false;
    return true;
}
