/*
 * Reads and writes one program path per node type in the global plug-in branch of the registry.
 * Reading never creates a branch, while writing adds the missing levels and leaves a single value
 * under the type.
 */
#include "LuExternalFileSettings.h"

#include "ILuRegistryManager.h"
#include "LuEditorSettings.h"
#include "LuRegistryBranch.h"
#include "LuStringVariable.h"

#include <new>

namespace {

const char16_t kSection[] = u"LuExternalFileEditor";
const char16_t kRepository[] = u"NodeTypeRepository";
const char16_t kValue[] = u"ExternalEditorApplicationPath";

LuRegistryBranch *GlobalPlugIns()
{
    ILuRegistryManager *registry = LuEditorRegistry();
    return registry ? registry->GetGlobalPlugInBranch() : nullptr;
}

} // namespace

bool LuReadExternalProgram(const std::u16string &nodeType, std::u16string *path)
{
    // The lookups are nested without checks between them, so LuFindRegistryBranch has to accept a
    // null branch when a level is missing.
    LuRegistryBranch *type = LuFindRegistryBranch(
        LuFindRegistryBranch(LuFindRegistryBranch(GlobalPlugIns(), kSection), kRepository),
        nodeType.c_str());
    auto *value = type ? dynamic_cast<LuStringVariable *>(
                             type->GetFirstChildOfTypeNamed(u"LuStringVariable", kValue))
                       : nullptr;
    // On failure path is left untouched; a value with a null buffer reads as an empty path and
    // still succeeds.
    if (!value || !path)
        return false;
    *path = value->GetValue().GetBuffer() ? value->GetValue().GetBuffer() : u"";
    return true;
}

bool LuWriteExternalProgram(const std::u16string &nodeType, const std::u16string &path)
{
    // The application's settings, not the workspace's: nothing is announced.
    LuRegistryBranch *section =
        LuFindOrAddRegistryBranch(GlobalPlugIns(), kSection, LU_REGISTRY_ADD_SILENTLY);
    LuRegistryBranch *repository =
        LuFindOrAddRegistryBranch(section, kRepository, LU_REGISTRY_ADD_SILENTLY);
    LuRegistryBranch *type =
        LuFindOrAddRegistryBranch(repository, nodeType.c_str(), LU_REGISTRY_ADD_SILENTLY);
    if (!type)
        return false;
    // Clearing first keeps one value per type: after writing "/usr/bin/gimp" and then
    // "/usr/bin/krita", only the second is left to be read.
    type->DeleteAllChildren();
    auto *value = new (std::nothrow) LuStringVariable;
    if (!value)
        return false;
    value->SetValue(path.c_str());
    value->SetName(kValue);
    // The branch owns the value only once AddChild accepts it; a refused one is still ours to
    // delete.
    if (!type->AddChild(value)) {
        delete value;
        return false;
    }
    return true;
}
