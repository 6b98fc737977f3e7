// The host's standard child rules and core node-type order for the system's node classes come
// from the program's own tables: tests that have the real classes in the factory declare them
// with DeclareChildRules and FillNodeTypeOrderMap.
#include "LuTestHost.h"

const std::vector<LuTestHost::ChildRule> &LuTestHost::StandardChildRules()
{
    return LuStandardNodeTypeChildRules();
}

const std::vector<std::pair<std::u16string, int>> &LuTestHost::StandardNodeTypeOrder()
{
    return LuCoreNodeTypeOrder();
}
