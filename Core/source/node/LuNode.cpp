#include "LuNode.h"

#include "ILuApplication.h"
#include "LuNodeText.h"
#include "LuUnicode.h"
#include "LuUnicodeLetter.h"

#include <string>
#include <string_view>
#include <vector>

using namespace LuNodeText;

namespace {

// How many numbered candidates AddChild tests before it takes the next one untested.
const int kMaxNameCandidates = 1000;

bool IsAsciiIdentifierCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

// Names of these kinds become shader identifiers (texture variables excepted): a new node of
// one of them loses its blanks when it is named, and naming and checking share the list.
bool NeedsIdentifierName(TextView chain)
{
    const bool identifier = Contains(chain, u"LuVariable") || Contains(chain, u"LuTextureObject") ||
                            Contains(chain, u"LuLightObject") ||
                            Contains(chain, u"LuMaterialObject") ||
                            Contains(chain, u"LuRenderTarget");
    return identifier && !Contains(chain, u"LuTextureVariable");
}

// True when no node of the subtree names an API other than api (an empty API fits any). A node
// without an API of its own takes the one of the effect above it later, so a subtree built on
// its own must already agree with where it is put, or the tree saves a file that cannot be read
// back.
bool SubtreeFitsAPI(const LuNode *node, std::u16string_view api)
{
    std::u16string_view own(node->GetAPI().GetBuffer(), node->GetAPI().GetLength());
    if (!own.empty() && own != api)
        return false;
    for (auto it = node->BeginChildren(); it != node->EndChildren(); ++it)
        if (!SubtreeFitsAPI(*it, api))
            return false;
    return true;
}

} // namespace

// --- construction and destruction ---

LuNode::LuNode()
{
    Construct(nullptr, nullptr, false);
    name = type;
}

LuNode::LuNode(const LuWChar *nodeName, bool hiddenFlag)
{
    Construct(nullptr, nodeName, hiddenFlag);
}

LuNode::LuNode(LuNode *parentNode, const LuWChar *nodeName, bool hiddenFlag)
{
    Construct(parentNode, nodeName, hiddenFlag);
}

void LuNode::Construct(LuNode *parentNode, const LuWChar *nodeName, bool hiddenFlag)
{
    typeChain = u"LuNode";
    GetType();
    name = nodeName;
    hidden = hiddenFlag;
    parent = parentNode;
    if (ILuApplication *app = getLuApp()) {
        nodeID = app->CreateNodeID();
        app->RegisterNode(this, false);
    }
}

LuNode::~LuNode()
{
    for (iterator it = children.Begin(); it != children.End(); ++it)
        delete *it;
    children.RemoveAll();
    if (ILuApplication *app = getLuApp())
        app->UnregisterNode(this, false);
}

// --- virtual operations with base behaviour here ---

void LuNode::Update(LuNodeUpdateType, LuNode *)
{}

const LuWChar *LuNode::GetDescription()
{
    std::u16string text(View(GetType()));
    text += u": ";
    text += View(name);
    descriptionText = text.c_str();
    return descriptionText.GetBuffer();
}

void LuNode::SetDescription(const LuWChar *text)
{
    description = text;
}

void LuNode::SetName(const LuWChar *newName)
{
    name = newName;
    ILuApplication *app = getLuApp();
    if (app && app->IsBusy())
        return;
    LuNode *target = parent ? parent : this;
    target->UpdateAllChildren(LU_NODE_UPDATE_RENAME, this);
    target->Update(LU_NODE_UPDATE_RENAME, this);
}

bool LuNode::AddChild(LuNode *child, LuNode *before)
{
    if (!child)
        return false;
    if (children.Find(child) != children.End())
        return true;
    // The node itself or one of its ancestors would make the tree a loop, and a node that
    // another parent still lists would have two owners (RemoveChild keeps the parent pointer,
    // so the list decides, not the pointer).
    if (child->IsParentOf(this))
        return false;
    if (child->parent && child->parent->children.Find(child) != child->parent->children.End())
        return false;
    if (!IsValidOwner(child->typeChain.GetBuffer(), child->api.GetBuffer(), nullptr))
        return false;
    for (const LuNode *owner = this; owner; owner = owner->parent)
        if (owner->api.GetLength() > 0) {
            if (!SubtreeFitsAPI(
                    child, std::u16string_view(owner->api.GetBuffer(), owner->api.GetLength())))
                return false;
            break;
        }
    iterator position = children.End();
    if (before) {
        position = children.Find(before);
        if (position == children.End())
            return false;
    }

    child->parent = this;
    ILuApplication *app = getLuApp();
    bool busy = app && app->IsBusy();
    if (!busy && !child->IsHidden())
        child->name = NameNewChild(child);
    children.Insert(position, child);
    if (busy)
        return true;

    LuNodeUpdateType kind =
        child->GetNumChildren() == 0 ? LU_NODE_UPDATE_CHILD_ADDED : LU_NODE_UPDATE_GENERAL;
    UpdateAllChildren(kind, child);
    Update(kind, child);
    return true;
}

LuString<LuWChar> LuNode::NameNewChild(LuNode *child)
{
    std::u16string work(View(child->name));
    // Names that must be identifiers lose their blanks and get a letter in front, so that the
    // validity check below can accept them.
    if (NeedsIdentifierName(View(child->typeChain))) {
        std::u16string compact;
        for (char16_t c : work)
            if (c != u' ')
                compact += c;
        work = compact;
        if (!work.empty() && !LuIsUnicodeLetter(LuDecodeUtf16(
                                 work.c_str(), static_cast<int>(work.size()), 0, nullptr)))
            work = u"m_" + work;
    }
    if (child->IsNodeNameValid(this, work.c_str(), nullptr))
        return LuString<LuWChar>(work.c_str());

    // Split off the trailing decimal digits: Effect -> Effect_1, Texture2 -> Texture3,
    // Pass02 -> Pass1 (02 is not a number as printed), 123 -> 124.
    int length = static_cast<int>(work.size());
    int last = length - 1;
    while (last >= 0 && work[last] >= u'0' && work[last] <= u'9')
        --last;
    const char16_t *separator = (length > 0 && last == length - 1) ? u"_" : u"";
    if (last < 0)
        last = 0;
    if (last > length - 1)
        last = length - 1;
    std::u16string base = work.substr(0, static_cast<size_t>(last + 1));
    std::u16string digits = length > 0 ? work.substr(static_cast<size_t>(last + 1)) : u"";

    long long n = 1;
    // The digits count only when they print back the same as a number ("%d"): not empty, no
    // leading zero, within the int range.
    if (!digits.empty() && digits.size() <= 10 && digits[0] != u'0') {
        long long value = 0;
        for (char16_t c : digits)
            value = value * 10 + (c - u'0');
        if (value <= 2147483647LL)
            n = value + 1;
    }
    for (int attempt = 0; attempt < kMaxNameCandidates; ++attempt, ++n) {
        std::u16string candidate = base + separator + LuIntToUtf16(n);
        if (child->IsNodeNameValid(this, candidate.c_str(), nullptr))
            return LuString<LuWChar>(candidate.c_str());
    }
    // A name that no number can make valid (a character that is never allowed) stays as it
    // is: a node loaded with it and put back by an undo keeps its own name, which the name
    // checks then report, rather than coming back as the thousand-and-first candidate.
    return child->name;
}

bool LuNode::IsArtistEditable()
{
    return false;
}

bool LuNode::IsNodeNameValid(LuNode *parentNode, const LuWChar *nameText, const LuWChar *chainText)
{
    TextView testName = nameText ? View(nameText) : View(name);
    if (testName.empty())
        return false;
    // Beyond ASCII only letters, combining marks and digits of any script may appear.
    int length = static_cast<int>(testName.size());
    for (int i = 0; i < length;) {
        int units = 1;
        uint32_t c = LuDecodeUtf16(testName.data(), length, i, &units);
        if (c >= 128 && !LuIsUnicodeWordCharacter(c))
            return false;
        i += units;
    }

    TextView chain = chainText ? View(chainText) : View(typeChain);
    std::u16string kind(LastComponent(chain));
    if (Contains(chain, u"LuVariable") && !Contains(chain, u"LuTextureVariable"))
        kind = u"LuVariable";
    else if (Contains(chain, u"LuShader"))
        kind = u"LuShader";
    else if (Contains(chain, u"LuEffect."))
        kind = u"LuEffect";

    // A string variable is named like the others but holds text no shader declares, so the
    // names it is loaded with are not checked.
    if (NeedsIdentifierName(chain) && !Contains(chain, u"LuStringVariable")) {
        for (char16_t c : testName)
            if (!IsAsciiIdentifierCharacter(c))
                return false;
    }

    if (!parentNode)
        return true;
    for (iterator it = parentNode->BeginChildren(); it != parentNode->EndChildren(); ++it) {
        LuNode *sibling = *it;
        if (sibling == this || View(sibling->name) != testName)
            continue;
        if (kind.empty() || sibling->IsKindOf(kind.c_str()))
            return false;
    }
    return true;
}

// --- names, type and flags ---

const LuString<LuWChar> &LuNode::GetNameChain() const
{
    std::u16string chain(View(name));
    for (const LuNode *ancestor = parent; ancestor; ancestor = ancestor->parent)
        chain = std::u16string(View(ancestor->name)) + u"." + chain;
    nameChain = chain.c_str();
    return nameChain;
}

const LuString<LuWChar> &LuNode::GetType() const
{
    type = std::u16string(LastComponent(View(typeChain))).c_str();
    return type;
}

bool LuNode::IsKindOf(const LuWChar *typeText) const
{
    if (!typeText)
        return false;
    TextView target = LastComponent(View(typeText));
    TextView chain = View(typeChain);
    if (target.empty()) {
        // Only an empty component matches: compare them one by one.
        for (; !chain.empty(); chain = DropLastComponent(chain))
            if (LastComponent(chain).empty())
                return true;
        return false;
    }
    // Asked for every node the tree shows, several times: one search through the chain for
    // an occurrence that is a whole component.
    for (size_t at = chain.find(target); at != TextView::npos; at = chain.find(target, at + 1)) {
        size_t end = at + target.size();
        if ((at == 0 || chain[at - 1] == u'.') && (end == chain.size() || chain[end] == u'.'))
            return true;
    }
    return false;
}

bool LuNode::IsHidden() const
{
    for (const LuNode *node = this; node; node = node->parent)
        if (node->hidden)
            return true;
    return false;
}

void LuNode::SetAPI(const LuWChar *text, bool)
{
    api = text;
}

// --- children ---

void LuNode::RemoveChild(LuNode *child)
{
    if (!child)
        return;
    iterator it = children.Find(child);
    if (it == children.End())
        return;
    children.Erase(it);
    LuNode *target = parent ? parent : this;
    target->UpdateAllChildren(LU_NODE_UPDATE_CHILD_REMOVED, child);
    target->Update(LU_NODE_UPDATE_CHILD_REMOVED, child);
}

void LuNode::DeleteChild(LuNode *child)
{
    // A node that is not ours belongs to another tree (or to the caller): deleting it here would
    // leave a dangling pointer behind.
    if (!child || children.Find(child) == children.End())
        return;
    RemoveChild(child);
    delete child;
}

void LuNode::DeleteAllChildren()
{
    while (children.GetCount() > 0)
        DeleteChild(*children.Begin());
}

bool LuNode::IsParentOf(const LuNode *node) const
{
    for (const LuNode *n = node; n; n = n->parent)
        if (n == this)
            return true;
    return false;
}

bool LuNode::CheckAllNodeNames(LuLinkedList<LuString<LuWChar>> *messages)
{
    bool valid = true;
    if (!IsHidden() && !IsNodeNameValid(parent, name.GetBuffer(), typeChain.GetBuffer())) {
        valid = false;
        if (messages) {
            std::u16string path;
            for (LuNode *a = parent; a && !a->IsKindOf(u"LuEffectWorkspace"); a = a->parent)
                path = u"[ " + std::u16string(View(a->name)) + u" ]->" + path;
            std::u16string line = path + u"[ " + std::u16string(View(name)) + u" ]   ( " +
                                  std::u16string(View(GetType())) + u" )";
            bool listed = false;
            for (LuLinkedList<LuString<LuWChar>>::iterator it = messages->Begin();
                 it != messages->End() && !listed; ++it)
                listed = View(*it) == line;
            if (!listed)
                messages->PushBack(LuString<LuWChar>(line.c_str()));
        }
    }
    for (iterator it = children.Begin(); it != children.End(); ++it)
        if (!(*it)->CheckAllNodeNames(messages))
            valid = false;
    return valid;
}

// --- change notification ---

namespace {

// Depth of nested UpdateAllChildren calls, and what waits for the outermost one to end.
int g_updateWalkDepth = 0;
std::vector<void (*)()> g_afterUpdateWalk;

void RunAfterUpdateWalk()
{
    // An action may start walks of its own, and these may register further actions.
    while (!g_afterUpdateWalk.empty()) {
        std::vector<void (*)()> actions;
        actions.swap(g_afterUpdateWalk);
        for (void (*action)() : actions)
            action();
    }
}

} // namespace

void LuNode::UpdateAllChildren(LuNodeUpdateType updateType, LuNode *sender)
{
    ++g_updateWalkDepth;
    for (iterator it = children.Begin(); it != children.End(); ++it) {
        (*it)->UpdateAllChildren(updateType, sender);
        (*it)->Update(updateType, sender);
    }
    if (--g_updateWalkDepth == 0)
        RunAfterUpdateWalk();
}

bool LuNode::IsInUpdateWalk()
{
    return g_updateWalkDepth > 0;
}

void LuNode::RunWhenUpdateWalkEnds(void (*action)())
{
    if (!action)
        return;
    if (g_updateWalkDepth == 0) {
        action();
        return;
    }
    for (void (*queued)() : g_afterUpdateWalk)
        if (queued == action)
            return;
    g_afterUpdateWalk.push_back(action);
}

void LuNode::UpdateAll(LuNodeUpdateType updateType, LuNode *sender)
{
    UpdateAllChildren(updateType, sender);
    Update(updateType, sender);
}
