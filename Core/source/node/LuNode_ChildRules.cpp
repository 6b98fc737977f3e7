// Type chains, the per-class child rules and their lookup through the base classes, the
// validity test and the sort by node-type order.
#include "ILuApplication.h"
#include "LuNode.h"
#include "LuNodeText.h"
#include "LuStringToPtrMap.h"

#include <map>
#include <new>
#include <string>
#include <vector>

using namespace LuNodeText;

LuNodeTypeChildRuleList *LuNode::m_pLuNodeChildRuleList = nullptr;
LuLinkedList<LuNodeTypeChildRuleList *> *LuNode::m_pLuListOfNodeTypeChildRuleLists = nullptr;

namespace {

LuStringToPtrMap *nodeTypeOrderMap = nullptr;

// Where each class keeps its list pointer, so that tear-down leaves every class without one.
std::vector<LuNodeTypeChildRuleList **> &RuleListSlots()
{
    // A function-local static is built on first use, so rules declared by a static initialiser in
    // another source file already find it constructed.
    static std::vector<LuNodeTypeChildRuleList **> slots;
    return slots;
}

// Type chain -> rule list of the class the host's factory makes for it.
std::map<std::u16string, LuNodeTypeChildRuleList *, std::less<>> &RuleListCache()
{
    static std::map<std::u16string, LuNodeTypeChildRuleList *, std::less<>> cache;
    return cache;
}

// What IsNodeValid checks for one class: the effective rules with a minimum, by the class's own
// rule list and its type chain. Working them out walks the base classes and their rule lists;
// the tree asks every node it shows. Rule changes forget them (ResetNodeTypeChildRuleCache).
struct ValidityRule
{
    // Borrowed from the rule that owns the text, so cached entries must be dropped before that
    // rule is deleted.
    const LuWChar *typeChain;
    int minCount;
};
typedef std::pair<LuNodeTypeChildRuleList *, std::u16string> ValidityKey;
typedef std::pair<LuNodeTypeChildRuleList *, TextView> ValidityProbe;
// Orders keys and probes alike, so that a lookup needs no copy of the chain.
struct ValidityLess
{
    typedef void is_transparent;
    template <typename A, typename B> bool operator()(const A &a, const B &b) const
    {
        // List pointers are ordered through std::less, which gives a total order even for
        // unrelated objects; the chain text decides only between entries of the same list.
        if (a.first != b.first)
            return std::less<LuNodeTypeChildRuleList *>()(a.first, b.first);
        return TextView(a.second) < TextView(b.second);
    }
};
std::map<ValidityKey, std::vector<ValidityRule>, ValidityLess> &ValidityRuleCache()
{
    static std::map<ValidityKey, std::vector<ValidityRule>, ValidityLess> cache;
    return cache;
}

// A rule names a class and everything derived from it: the child chain is shortened from the
// end until it is no longer than the rule's chain (or has no "." left), then compared exactly.
bool RuleGoverns(TextView ruleChain, TextView childChain)
{
    TextView candidate = childChain;
    while (ruleChain.size() < candidate.size() && candidate.find(u'.') != TextView::npos)
        candidate = DropLastComponent(candidate);
    return candidate == ruleChain;
}

// Looks at direct children only. The type may be a full chain, since IsKindOf tests its last
// component: "LuNode.LuA" counts each child that has LuA anywhere in its chain.
int CountChildrenOfKind(LuNode *node, const LuWChar *type)
{
    int count = 0;
    for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
        if ((*it)->IsKindOf(type))
            ++count;
    return count;
}

} // namespace

// The chain runs from the base class to the most derived one: "LuA.LuB" passed up by a derived
// class becomes "LuNode.LuA.LuB". Dropping the last component therefore gives the base class,
// which the rule lookups rely on.
void LuNode::SetType(const LuWChar *typeText)
{
    std::u16string chain = u"LuNode.";
    chain += View(typeText);
    typeChain = chain.c_str();
    GetType();
}

LuNodeTypeChildRuleList *LuNode::GetNodeTypeChildRuleList()
{
    return m_pLuNodeChildRuleList;
}

void LuNode::SetNodeTypeChildRuleList(LuNodeTypeChildRuleList *list)
{
    ValidityRuleCache().clear();
    m_pLuNodeChildRuleList = list;
    TrackNodeTypeChildRuleListSlot(&m_pLuNodeChildRuleList);
}

// Slots are compared by address, so setting a class's list again does not enter its slot twice.
void LuNode::TrackNodeTypeChildRuleListSlot(LuNodeTypeChildRuleList **slot)
{
    std::vector<LuNodeTypeChildRuleList **> &slots = RuleListSlots();
    for (LuNodeTypeChildRuleList **known : slots)
        if (known == slot)
            return;
    slots.push_back(slot);
}

void LuNode::ResetNodeTypeChildRuleCache()
{
    RuleListCache().clear();
    ValidityRuleCache().clear();
}

// Child rule lists belong to classes but are reached through a virtual method, so a temporary node
// is made just to ask for the pointer. The list outlives that node. A null list is remembered too,
// whereas a missing host or a failed creation is not, and the next call tries again.
LuNodeTypeChildRuleList *LuNode::ClassRuleList(TextView chain)
{
    auto &cache = RuleListCache();
    auto found = cache.find(chain);
    if (found != cache.end())
        return found->second;
    ILuApplication *app = getLuApp();
    if (!app)
        return nullptr;
    std::u16string text(chain);
    LuNode *prototype = app->CreateNode(text.c_str(), nullptr);
    if (!prototype)
        return nullptr;
    LuNodeTypeChildRuleList *list = prototype->GetNodeTypeChildRuleList();
    delete prototype;
    cache.emplace(std::move(text), list);
    return list;
}

void LuNode::AddNodeTypeChildRule(const LuWChar *ruleChain, int minCount, int maxCount)
{
    // Counts and chain pointers in the validity cache come straight from the rules, so they are
    // forgotten before any rule changes.
    ValidityRuleCache().clear();
    LuNodeTypeChildRuleList *list = GetNodeTypeChildRuleList();
    if (!list) {
        list = new LuNodeTypeChildRuleList;
        SetNodeTypeChildRuleList(list);
        // Lookups may have remembered that this class had no list.
        ResetNodeTypeChildRuleCache();
    }
    // A null chain adds no rule, but the class still ends up with a registered, possibly empty
    // list.
    if (ruleChain) {
        LuNodeTypeChildRuleStruct *existing = nullptr;
        for (LuNodeTypeChildRuleList::iterator it = list->Begin(); it != list->End(); ++it)
            if (View((*it)->typeChain) == View(ruleChain)) {
                existing = *it;
                break;
            }
        if (existing) {
            // Changing the rule in place keeps its position, and with it its precedence, because
            // lookup takes the first rule that governs a child.
            existing->minCount = minCount;
            existing->maxCount = maxCount;
        } else {
            size_t length = View(ruleChain).size();
            LuNodeTypeChildRuleStruct *rule = new LuNodeTypeChildRuleStruct;
            rule->typeChain = new LuWChar[length + 1];
            View(ruleChain).copy(rule->typeChain, length);
            rule->typeChain[length] = 0;
            rule->minCount = minCount;
            rule->maxCount = maxCount;
            list->PushBack(rule);
        }
    }
    // Rules declared before the tables exist would otherwise never be freed.
    if (!m_pLuListOfNodeTypeChildRuleLists)
        LuInitNodeTypeChildRuleLists();
    // Each list may be entered only once: tear-down deletes every entry, so a duplicate would be
    // freed twice.
    if (m_pLuListOfNodeTypeChildRuleLists->Find(list) == m_pLuListOfNodeTypeChildRuleLists->End())
        m_pLuListOfNodeTypeChildRuleLists->PushBack(list);
}

void LuNode::RemoveNodeTypeChildRule(const LuWChar *ruleChain)
{
    LuNodeTypeChildRuleList *list = GetNodeTypeChildRuleList();
    if (!list || !ruleChain)
        return;
    ValidityRuleCache().clear();
    for (LuNodeTypeChildRuleList::iterator it = list->Begin(); it != list->End(); ++it)
        if (View((*it)->typeChain) == View(ruleChain)) {
            // The pointer is saved first because the iterator cannot be used once its element is
            // erased. The list stays registered even when its last rule goes.
            LuNodeTypeChildRuleStruct *rule = *it;
            list->Erase(it);
            delete[] rule->typeChain;
            delete rule;
            return;
        }
}

LuNodeTypeChildRuleList::const_iterator LuNode::BeginNodeTypeChildRule()
{
    static const LuNodeTypeChildRuleList noRules;
    const LuNodeTypeChildRuleList *list = GetNodeTypeChildRuleList();
    return list ? list->Begin() : noRules.Begin();
}

LuNodeTypeChildRuleList::const_iterator LuNode::EndNodeTypeChildRule()
{
    static const LuNodeTypeChildRuleList noRules;
    const LuNodeTypeChildRuleList *list = GetNodeTypeChildRuleList();
    return list ? list->End() : noRules.End();
}

// For a node of chain "LuNode.LuA.LuB" the search covers its own list, then that of "LuNode.LuA",
// then that of "LuNode", and ends when the chain is empty. A rule in a derived class thus
// overrides a base rule for the same child. Without a host no rule is found, not even one of the
// node's own.
const LuNodeTypeChildRuleStruct *LuNode::GetNodeTypeChildRule(const LuWChar *childChain)
{
    if (!childChain || !getLuApp())
        return nullptr;
    LuNodeTypeChildRuleList *list = GetNodeTypeChildRuleList();
    TextView search = View(typeChain);
    for (;;) {
        if (list)
            for (LuNodeTypeChildRuleList::iterator it = list->Begin(); it != list->End(); ++it)
                if (RuleGoverns(View((*it)->typeChain), View(childChain)))
                    return *it;
        search = DropLastComponent(search);
        if (search.empty())
            return nullptr;
        list = ClassRuleList(search);
    }
}

bool LuNode::IsValidOwner(const LuWChar *childChain, const LuWChar *childAPI, int *maxCount)
{
    if (maxCount)
        *maxCount = 0;
    if (!childChain || !childAPI)
        return false;
    // An empty API on either side fits everything; only two different non-empty ones, such as
    // "D3D" and "OpenGL", are refused.
    TextView ownAPI = View(api);
    if (!View(childAPI).empty() && !ownAPI.empty() && View(childAPI) != ownAPI)
        return false;
    const LuNodeTypeChildRuleStruct *rule = GetNodeTypeChildRule(childChain);
    if (!rule)
        return false;
    // Set before the count is tested, so a caller refused because the node is full still learns
    // the limit.
    if (maxCount)
        *maxCount = rule->maxCount;
    if (rule->maxCount < 0)
        return true;
    // The test runs before the child is added: with a maximum of 1, no such child gives 0 < 1 and
    // is admitted, while one already present gives 1 < 1 and is refused. A maximum of 0 refuses at
    // once.
    return CountChildrenOfKind(this, childChain) < rule->maxCount;
}

bool LuNode::IsNodeValid()
{
    // Without a host the base classes' rules cannot be looked up, so the node counts as valid.
    if (!getLuApp())
        return true;
    auto &cache = ValidityRuleCache();
    // The key needs both parts because the rule lookup starts with the node's own list and then
    // follows its type chain. The probe only views the chain; a copy is made when a new entry is
    // stored.
    ValidityProbe probe(GetNodeTypeChildRuleList(), View(typeChain));
    auto found = cache.find(probe);
    if (found == cache.end()) {
        std::vector<ValidityRule> rules;
        for (TextView text = View(typeChain); !text.empty(); text = DropLastComponent(text))
            if (LuNodeTypeChildRuleList *list = ClassRuleList(text))
                for (LuNodeTypeChildRuleList::iterator it = list->Begin(); it != list->End();
                     ++it) {
                    // Each listed rule is looked up again from this node, so that a nearer class
                    // can override it: if a base class asks for at least 1 and the derived class
                    // sets 0 for the same chain, the lookup returns the derived rule and nothing
                    // is required. Classes sharing one list may add a rule twice, which merely
                    // repeats the same test.
                    const LuNodeTypeChildRuleStruct *effective =
                        GetNodeTypeChildRule((*it)->typeChain);
                    if (effective && effective->minCount > 0)
                        rules.push_back({effective->typeChain, effective->minCount});
                }
        found =
            cache.emplace(ValidityKey(probe.first, std::u16string(probe.second)), std::move(rules))
                .first;
    }
    for (const ValidityRule &rule : found->second)
        if (CountChildrenOfKind(this, rule.typeChain) < rule.minCount)
            return false;
    return true;
}

// Position a is compared with every later one and takes any lower rank: 3, 1, 2 becomes 1, 3, 2
// and then 1, 2, 3. Equal ranks are not exchanged directly, yet an exchange can carry one past
// another. Without the order table nothing moves, though the subtree is still walked.
void LuNode::SortChildren()
{
    LuStringToPtrMap *order = GetNodeTypeOrderMap();
    if (order) {
        // Exchange sort by rank: classes missing from the table never move.
        for (iterator a = children.Begin(); a != children.End(); ++a) {
            iterator b = a;
            ++b;
            while (b != children.End()) {
                void *rankA = nullptr;
                void *rankB = nullptr;
                // The rank is the pointer value itself, never dereferenced, and is compared as a
                // signed integer. Both classes must be in the table before an exchange is
                // considered.
                if (order->Lookup((*a)->GetType().GetBuffer(), rankA) &&
                    order->Lookup((*b)->GetType().GetBuffer(), rankB) &&
                    reinterpret_cast<intptr_t>(rankB) < reinterpret_cast<intptr_t>(rankA)) {
                    children.Swap(a, b);
                    // The iterators follow their nodes: a now stands at b's old position.
                    iterator moved = a;
                    a = b;
                    b = moved;
                }
                ++b;
            }
        }
    }
    for (iterator it = children.Begin(); it != children.End(); ++it)
        (*it)->SortChildren();
}

LuStringToPtrMap *LuNode::GetNodeTypeOrderMap()
{
    return nodeTypeOrderMap;
}

void LuNode::LuInitNodeTypeChildRuleLists()
{
    if (!m_pLuListOfNodeTypeChildRuleLists)
        m_pLuListOfNodeTypeChildRuleLists = new LuLinkedList<LuNodeTypeChildRuleList *>;
}

void LuNode::LuUninitializeNodeTypeChildRuleLists()
{
    if (m_pLuListOfNodeTypeChildRuleLists) {
        for (LuLinkedList<LuNodeTypeChildRuleList *>::iterator it =
                 m_pLuListOfNodeTypeChildRuleLists->Begin();
             it != m_pLuListOfNodeTypeChildRuleLists->End(); ++it) {
            // Lists own their rules and the rules own their chain text, so the text goes first,
            // then the rule, then the list.
            LuNodeTypeChildRuleList *list = *it;
            for (LuNodeTypeChildRuleList::iterator rule = list->Begin(); rule != list->End();
                 ++rule) {
                delete[](*rule)->typeChain;
                delete *rule;
            }
            list->RemoveAll();
            delete list;
        }
        delete m_pLuListOfNodeTypeChildRuleLists;
        m_pLuListOfNodeTypeChildRuleLists = nullptr;
    }
    // Every class pointer is cleared after its list is freed, so that a later AddNodeTypeChildRule
    // builds a new list instead of using the deleted one.
    for (LuNodeTypeChildRuleList **slot : RuleListSlots())
        *slot = nullptr;
    RuleListSlots().clear();
    // Both caches still hold freed list pointers here, and a new list could be allocated at an old
    // address and match a stale entry.
    ResetNodeTypeChildRuleCache();
}

bool LuEffectInit()
{
    // A repeated call keeps the existing table and its ranks.
    if (!nodeTypeOrderMap) {
        nodeTypeOrderMap = new (std::nothrow) LuStringToPtrMap;
        if (!nodeTypeOrderMap)
            return false;
    }
    LuNode::LuInitNodeTypeChildRuleLists();
    return true;
}

// Calling this twice is harmless: the list tear-down checks for null, deleting a null table does
// nothing, and LuEffectInit can build both again afterwards.
void LuEffectUninitialize()
{
    LuNode::LuUninitializeNodeTypeChildRuleLists();
    delete nodeTypeOrderMap;
    nodeTypeOrderMap = nullptr;
}
