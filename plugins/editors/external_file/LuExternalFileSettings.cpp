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
    LuRegistryBranch *type = LuEditorFindBranch(
        LuEditorFindBranch(LuEditorFindBranch(GlobalPlugIns(), kSection), kRepository),
        nodeType.c_str());
    auto *value = type ? dynamic_cast<LuStringVariable *>(
                             type->GetFirstChildOfTypeNamed(u"LuStringVariable", kValue))
                       : nullptr;
    if (!value || !path)
        return false;
    *path = value->GetValue().GetBuffer() ? value->GetValue().GetBuffer() : u"";
    return true;
}

bool LuWriteExternalProgram(const std::u16string &nodeType, const std::u16string &path)
{
    // The application's settings, not the workspace's: nothing is announced.
    LuRegistryBranch *section = LuEditorEnsureBranch(GlobalPlugIns(), kSection, nullptr, false);
    LuRegistryBranch *repository = LuEditorEnsureBranch(section, kRepository, nullptr, false);
    LuRegistryBranch *type = LuEditorEnsureBranch(repository, nodeType.c_str(), nullptr, false);
    if (!type)
        return false;
    type->DeleteAllChildren();
    auto *value = new (std::nothrow) LuStringVariable;
    if (!value)
        return false;
    value->SetValue(path.c_str());
    value->SetName(kValue);
    if (!type->AddChild(value)) {
        delete value;
        return false;
    }
    return true;
}
