// The node factory, the host's node ordering, the plug-ins that handle a node, and the nodes
// that refer to a node.
#include "CLuApplication.h"
#include "CLuPlugInManager.h"
#include "LuDynamicVariable.h"
#include "LuEffectWorkspace.h"
#include "LuLightObject.h"
#include "LuMaterialObject.h"
#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuNodeTypeTables.h"
#include "LuPass.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuSampler.h"
#include "LuShader.h"
#include "LuShaderConstant.h"
#include "LuStreamMap.h"
#include "LuStreamMapReference.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"

#include <cstring>

namespace {

std::u16string TypeOf(const LuNode *node)
{
    // A type without a buffer becomes an empty string, because building a std::u16string from a
    // null pointer is undefined.
    const LuString<LuWChar> &type = node->GetType();
    return std::u16string(type.GetBuffer() ? type.GetBuffer() : u"");
}

int Depth(const LuNode *node)
{
    // Counts the parents above the node: 0 for a root, 1 for its children.
    int depth = 0;
    for (const LuNode *p = node->GetParent(); p; p = p->GetParent())
        ++depth;
    return depth;
}

bool IsValueVariable(const std::u16string &type)
{
    // Compares exact type names and not IsKindOf, so a type derived from one of these does not
    // count. ValueKindCode relies on this list: whatever is none of the five fixed types is cast
    // to LuDynamicVariable there.
    return type == u"LuBooleanVariable" || type == u"LuIntegerVariable" ||
           type == u"LuFloatVariable" || type == u"LuVectorVariable" ||
           type == u"LuMatrixVariable" || type == u"LuDynamicVariable";
}

// The value-kind code that orders value variables among themselves.
int ValueKindCode(LuNode *node, const std::u16string &type)
{
    if (type == u"LuBooleanVariable")
        return 0;
    if (type == u"LuIntegerVariable")
        return 1;
    if (type == u"LuFloatVariable")
        return 2;
    if (type == u"LuVectorVariable")
        return 11;
    if (type == u"LuMatrixVariable")
        return 20;
    // Dynamic variables share one scale with the fixed types. The shape gives a base and the
    // element type adds 0, 1 or 2. A fixed-size float of 1 x 1 gets 0 + 2 = 2, like
    // LuFloatVariable; 1 x 4 gets 9 + 2 = 11, like LuVectorVariable; 4 x 4 gets 18 + 2 = 20, like
    // LuMatrixVariable.
    LuDynamicVariable *dynamic = static_cast<LuDynamicVariable *>(node);
    int offset = 0;
    switch (dynamic->GetDynamicVariableType()) {
    case LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT:
        offset = 2;
        break;
    case LuDynamicVariable::LU_DYNAMIC_VARIABLE_INTEGER:
        offset = 1;
        break;
    default:
        offset = 0;
        break;
    }
    int rows = dynamic->GetNumRows();
    int columns = dynamic->GetNumColumns();
    int base;
    // Variables without a fixed size, and matrices that are not square, start at 21 and so sort
    // after the fixed types, whose highest code is 20.
    if (!dynamic->IsFixedSize()) {
        base = 21;
    } else if (rows == 1 || columns == 1) {
        // A row and a column of equal length get the same base: 1 x 3 and 3 x 1 both give (3 - 1)
        // * 3 = 6.
        int length = rows == 1 ? columns : rows;
        base = length >= 1 && length <= 4 ? (length - 1) * 3 : 0;
    } else if (rows == columns) {
        base = rows == 2 ? 12 : rows == 3 ? 15 : rows == 4 ? 18 : 0;
    } else {
        base = 21;
    }
    return base + offset;
}

int Sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// The list must own IDs made with new. They are deleted first and the list is emptied afterwards,
// so no dangling pointers stay in it.
void ClearIDs(LuLinkedList<LuNodeID *> *ids)
{
    for (LuLinkedList<LuNodeID *>::iterator it = ids->Begin(); it != ids->End(); ++it)
        delete *it;
    ids->RemoveAll();
}

} // namespace

LuNode *CLuApplication::CreateNode(const LuWChar *typeName, const LuWChar *)
{
    // The second argument is ignored; the type name alone decides what is created.
    return LuCreateNodeByClassName(typeName);
}

int CLuApplication::GetNodeTypeOrder(const LuWChar *typeName)
{
    // The map is keyed by strings, and a null pointer cannot be turned into one. An unlisted type
    // also gives 0, so a caller cannot tell it from a type with rank 0; CompareNodes searches the
    // map itself for that reason.
    if (!typeName)
        return 0;
    auto found = nodeTypeOrder.find(typeName);
    return found == nodeTypeOrder.end() ? 0 : found->second;
}

int CLuApplication::CompareNodes(LuNode *a, LuNode *b)
{
    // Returns a negative, zero or positive value. The tests run from coarse to fine: type rank,
    // place in the tree, an index or kind specific to the type, and last the order among siblings.
    // Only the sign counts, since some branches return plain differences.
    if (!a || !b)
        return 0;
    auto rankOf = [this](LuNode *node, int &rank) {
        auto found = nodeTypeOrder.find(TypeOf(node));
        if (found == nodeTypeOrder.end())
            return false;
        rank = found->second;
        return true;
    };
    int rankA = 0, rankB = 0;
    bool listedA = rankOf(a, rankA);
    bool listedB = rankOf(b, rankB);
    // Nodes of unlisted types come before those of listed types, and two unlisted ones compare as
    // equal without any further test.
    if (!listedA)
        return listedB ? -1 : 0;
    if (!listedB)
        return 1;
    if (rankA != rankB)
        return rankA < rankB ? -1 : 1;

    if (a->GetParent() != b->GetParent()) {
        // Nodes of equal rank where one contains the other: the container goes first. This must be
        // settled before the climb below, which assumes that neither is above the other.
        if (a->IsParentOf(b))
            return -1;
        if (b->IsParentOf(a))
            return 1;
        int depthA = Depth(a);
        int depthB = Depth(b);
        // Climbs until both nodes have the same parent or one of them is a root. The deeper one
        // goes first: with depths 4 and 2, a rises twice and then both rise together. The climb
        // overwrites a and b, so everything below compares these ancestors, not the nodes passed
        // in.
        while (a->GetParent() && b->GetParent() && a->GetParent() != b->GetParent()) {
            if (depthA > depthB) {
                a = a->GetParent();
                --depthA;
            } else if (depthB > depthA) {
                b = b->GetParent();
                --depthB;
            } else {
                a = a->GetParent();
                b = b->GetParent();
                --depthA;
                --depthB;
            }
        }
        // The ancestors may be of different types, so their ranks are looked up again. If one is
        // unlisted or the ranks are equal, the finer tests below decide.
        if (a->GetParent() && a->GetParent() == b->GetParent() && rankOf(a, rankA) &&
            rankOf(b, rankB) && rankA != rankB)
            return rankA < rankB ? -1 : 1;
    }

    // Read only now because the climb may have replaced a and b; names taken earlier could lead
    // ValueKindCode to a wrong cast.
    std::u16string typeA = TypeOf(a);
    std::u16string typeB = TypeOf(b);
    if (a->IsKindOf(u"LuPass") && b->IsKindOf(u"LuPass"))
        return Sign(static_cast<LuPass *>(a)->GetPassIndex() -
                    static_cast<LuPass *>(b)->GetPassIndex());
    if (a->IsKindOf(u"LuTextureObject") && b->IsKindOf(u"LuTextureObject")) {
        LuTextureObject *ta = static_cast<LuTextureObject *>(a);
        LuTextureObject *tb = static_cast<LuTextureObject *>(b);
        // Vertex textures go before the others, and the stage index counts only within the same
        // group.
        if (ta->IsVertexTexture() != tb->IsVertexTexture())
            return ta->IsVertexTexture() ? -1 : 1;
        return Sign(ta->GetStageIndex() - tb->GetStageIndex());
    }
    if ((a->IsKindOf(u"LuLightObject") && b->IsKindOf(u"LuLightObject")) ||
        (a->IsKindOf(u"LuMaterialObject") && b->IsKindOf(u"LuMaterialObject")))
        return Sign(static_cast<LuSlotObject *>(a)->GetIndex() -
                    static_cast<LuSlotObject *>(b)->GetIndex());
    if (a->IsKindOf(u"LuRenderTarget") && b->IsKindOf(u"LuRenderTarget"))
        return Sign(static_cast<LuRenderTarget *>(a)->GetIndex() -
                    static_cast<LuRenderTarget *>(b)->GetIndex());
    if (a->IsKindOf(u"LuShader") && b->IsKindOf(u"LuShader")) {
        bool vertexA = static_cast<LuShader *>(a)->IsVertexShader();
        bool vertexB = static_cast<LuShader *>(b)->IsVertexShader();
        // Two shaders of the same kind are equal here and return at once, so their order among
        // siblings is not consulted.
        if (vertexA == vertexB)
            return 0;
        return vertexA ? -1 : 1;
    }
    if (IsValueVariable(typeA) && IsValueVariable(typeB)) {
        int codeA = ValueKindCode(a, typeA);
        int codeB = ValueKindCode(b, typeB);
        // Equal codes do not end the comparison; such variables fall through to the sibling order.
        if (codeA != codeB)
            return codeA - codeB;
    }
    // Siblings keep their child order (the difference of their positions), found in one walk
    // that stops as soon as both are met.
    LuNode *parent = a->GetParent();
    if (parent && parent == b->GetParent() && a != b) {
        int index = 0, indexA = -1, indexB = -1;
        for (LuNode::iterator it = parent->BeginChildren();
             it != parent->EndChildren() && (indexA < 0 || indexB < 0); ++it, ++index) {
            if (*it == a)
                indexA = index;
            else if (*it == b)
                indexB = index;
        }
        // Both nodes are children of this parent, so the walk finds both positions. With a at 1
        // and b at 4 the result is -3, and a goes first.
        return indexA - indexB;
    }
    return 0;
}

// --- plug-ins for a node ---

LuLinkedList<ILuPlugIn *> CLuApplication::PlugInsForNode(int plugInType, LuNode *node)
{
    // A null node or a missing plug-in manager gives an empty list. The result holds plain
    // pointers to the plug-ins and does not own them.
    LuLinkedList<ILuPlugIn *> result;
    if (!node || !plugInManager)
        return result;
    // A copy: a handler may change the lists while the caller walks the result.
    CLuPlugInList list = plugInManager->GetTypeList(plugInType);
    for (CLuPlugInData *data : list)
        if (data && data->HandlesNode(node))
            result.PushBack(data->plugIn);
    return result;
}

LuLinkedList<ILuPlugIn *> CLuApplication::GetGenericPlugInsForNode(LuNode *node)
{
    return PlugInsForNode(LU_PLUGIN_TYPE_GENERIC, node);
}

LuLinkedList<ILuPlugIn *> CLuApplication::GetEditorsForNode(LuNode *node)
{
    return PlugInsForNode(LU_PLUGIN_TYPE_EDITOR, node);
}

LuLinkedList<ILuPlugIn *> CLuApplication::GetImportersForNode(LuNode *node)
{
    return PlugInsForNode(LU_PLUGIN_TYPE_IMPORTER, node);
}

LuLinkedList<ILuPlugIn *> CLuApplication::GetExportersForNode(LuNode *node)
{
    return PlugInsForNode(LU_PLUGIN_TYPE_EXPORTER, node);
}

LuLinkedList<ILuPlugIn *> CLuApplication::GetGeneratorsForNode(LuNode *node)
{
    return PlugInsForNode(LU_PLUGIN_TYPE_GENERATOR, node);
}

ILuPlugIn *CLuApplication::FindPlugIn(const LuPlugInID *id)
{
    if (!id || !plugInManager)
        return nullptr;
    // Searches the master list, so the plug-in may be of any type. IDs are compared byte by byte
    // over the whole structure, and the first match wins.
    for (CLuPlugInData *data : plugInManager->GetMasterList())
        if (std::memcmp(&data->info.plugInID, id, sizeof(LuPlugInID)) == 0)
            return data->plugIn;
    return nullptr;
}

// --- referencing nodes ---

void CLuApplication::CollectReferencingNodes(LuNode *node, LuLinkedList<LuNodeID *> *out)
{
    if (!node || !out)
        return;
    // The IDs already in the list are deleted, even if nothing is found afterwards. The new ones
    // are allocated here and belong to the list, so the caller must delete them in the end.
    ClearIDs(out);
    // Without an active workspace nothing can refer to the node.
    if (!workspace)
        return;
    auto collect = [&](const LuWChar *type, auto refersTo) {
        LuLinkedList<LuNode *> candidates = workspace->GetDescendantListByType(type);
        for (LuLinkedList<LuNode *>::iterator it = candidates.Begin(); it != candidates.End();
             ++it) {
            LuNode *candidate = *it;
            // Candidates that the node is itself a parent of are left out. IDs are stored instead
            // of pointers, so the list can outlive the nodes; BroadcastNodesChanged looks each one
            // up again.
            if (refersTo(candidate) && !node->IsParentOf(candidate))
                out->PushBack(new LuNodeID(candidate->GetNodeID()));
        }
    };
    // The tests are not exclusive: a node that passes several of them gets the results of every
    // matching search, appended in this order.
    if (node->IsKindOf(u"LuModelData"))
        collect(u"LuModelReference", [node](LuNode *n) {
            return static_cast<LuModelReference *>(n)->GetReference() == node;
        });
    if (node->IsKindOf(u"LuTextureVariable") || node->IsKindOf(u"LuRenderableTexture")) {
        collect(u"LuTextureReference", [node](LuNode *n) {
            return static_cast<LuTextureReference *>(n)->GetReference() == node;
        });
        collect(u"LuRenderTarget", [node](LuNode *n) {
            // The target's texture is cast to LuNode before the comparison so that both sides are
            // pointers of the same base type.
            return static_cast<LuNode *>(
                       static_cast<LuRenderTarget *>(n)->GetRenderableTexture()) == node;
        });
    }
    if (node->IsKindOf(u"LuStreamMap"))
        collect(u"LuStreamMapReference", [node](LuNode *n) {
            return static_cast<LuNode *>(static_cast<LuStreamMapReference *>(n)->GetReference()) ==
                   node;
        });
    if (node->IsKindOf(u"LuVariable"))
        collect(u"LuShaderConstant", [node](LuNode *n) {
            return static_cast<LuShaderConstant *>(n)->GetParameterNode() == node;
        });
    if (node->IsKindOf(u"LuTextureObject"))
        collect(u"LuSampler", [node](LuNode *n) {
            return static_cast<LuSampler *>(n)->GetTextureObject() == node;
        });
}

void CLuApplication::BroadcastNodesChanged(LuLinkedList<LuNodeID *> *ids)
{
    if (!ids)
        return;
    // Each ID is resolved just before its own message, so a node that can no longer be found,
    // perhaps because an earlier message led to its removal, is skipped. The list is only read and
    // stays with the caller.
    for (LuLinkedList<LuNodeID *>::iterator it = ids->Begin(); it != ids->End(); ++it)
        if (LuNode *node = FindNode(*it))
            Broadcast(LU_MSG_NODE_VALUE_CHANGED, reinterpret_cast<intptr_t>(node), 0, nullptr);
}

void CLuApplication::BroadcastReferenceChanges(LuLinkedList<LuNodeID *> *before,
                                               LuLinkedList<LuNodeID *> *after)
{
    // Notifies the nodes found in just one of the two lists. With before = A, B and after = B, C,
    // the nodes A and C get a message and B does not. Both lists stay with the caller.
    if (!before || !after)
        return;
    auto resolve = [this](LuLinkedList<LuNodeID *> *ids) {
        std::vector<LuNode *> nodes;
        for (LuLinkedList<LuNodeID *>::iterator it = ids->Begin(); it != ids->End(); ++it)
            if (LuNode *node = FindNode(*it))
                nodes.push_back(node);
        return nodes;
    };
    std::vector<LuNode *> nodesBefore = resolve(before);
    std::vector<LuNode *> nodesAfter = resolve(after);
    auto contains = [](const std::vector<LuNode *> &nodes, LuNode *node) {
        for (LuNode *n : nodes)
            if (n == node)
                return true;
        return false;
    };
    // The changes are gathered as IDs before the first message goes out, so handlers cannot
    // disturb the comparison, and a node that vanishes in the meantime is dropped by the lookup in
    // BroadcastNodesChanged.
    LuLinkedList<LuNodeID *> changed;
    for (LuNode *node : nodesBefore)
        if (!contains(nodesAfter, node))
            changed.PushBack(new LuNodeID(node->GetNodeID()));
    for (LuNode *node : nodesAfter)
        if (!contains(nodesBefore, node))
            changed.PushBack(new LuNodeID(node->GetNodeID()));
    BroadcastNodesChanged(&changed);
    // The IDs in this local list were made above, so they are freed here once the messages are
    // sent.
    ClearIDs(&changed);
}
