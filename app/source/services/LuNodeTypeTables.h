// The host's knowledge of the node classes, as data: the class names the node factory makes,
// the child rules each class declares at start-up, and the two node-type order tables (the
// core's, which orders children when a tree is sorted, and the host's, which CompareNodes and
// GetNodeTypeOrder read). The program sets them up once after the node database exists; test
// hosts declare the same tables, so there is only this one copy of them.
#pragma once

#include "LuCoreAPI.h"

#include <string>
#include <utility>
#include <vector>

class LuNode;

// One child rule: nodes of ownerClass may hold children of typeChain, at least minCount and at
// most maxCount of them (negative: unlimited; 0: not allowed).
struct LuNodeTypeChildRuleEntry
{
    std::u16string ownerClass;
    std::u16string typeChain;
    int minCount;
    int maxCount;
};

typedef std::vector<std::pair<std::u16string, int>> LuNodeTypeRankTable;

// The 50 class names of the factory, in the order they are compared.
const std::vector<std::u16string> &LuNodeFactoryClassNames();
// A new default-constructed node of the class named by the text after the last '.' (a '.' as
// the first character is kept), compared case-sensitively; null for no such class. The caller
// owns the node.
LuNode *LuCreateNodeByClassName(const LuWChar *typeName);

// The 61 rules, grouped by owner class in declaration order.
const std::vector<LuNodeTypeChildRuleEntry> &LuStandardNodeTypeChildRules();
// The core's order table (44 names) and the host's (45 names); equal ranks share a place.
const LuNodeTypeRankTable &LuCoreNodeTypeOrder();
const LuNodeTypeRankTable &LuHostNodeTypeOrder();

// Declares every standard rule on a temporary node of its owner class made by the factory.
// Returns the number declared.
int LuDeclareStandardChildRules();
// Empties the core's order table (LuNode::GetNodeTypeOrderMap) and fills it from
// LuCoreNodeTypeOrder; false when the table does not exist (outside LuEffectInit ..
// LuEffectUninitialize).
bool LuFillCoreNodeTypeOrder();
