/*
 * Reads the node tree and turns an effect, its passes and their texture objects into plain data
 * for a tab control. LuStateTabPasses picks the passes, and for a given pass
 * LuChooseStateContainer settles which container is shown. That container can then be handed to
 * LuStateThumbnailMark, which recognises it among the strip items by pointer, and to
 * LuStateContainerHeader. Nothing is cached or changed here: results hold raw node pointers, so
 * they must be built again once nodes go away.
 */
#include "LuStateContainerTabs.h"

#include "LuEffect.h"
#include "LuPass.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuTextureVariable.h"

namespace {

std::u16string Cut(std::u16string text, int limit)
{
    if (static_cast<int>(text.size()) > limit)
        text.resize(limit);
    return text;
}

// A string without a buffer becomes an empty one, because constructing std::u16string from a null
// pointer is undefined.
std::u16string Text(const LuString<LuWChar> &text)
{
    return text.GetBuffer() ? std::u16string(text.GetBuffer()) : std::u16string();
}

// The object must not be null; LuStateThumbnails skips empty entries before calling. The early
// returns leave the kind at LU_STATE_THUMB_OTHER and the texture null, the defaults of the struct.
LuStateThumbnail Describe(LuTextureObject *object)
{
    LuStateThumbnail item;
    item.object = object;
    LuTextureReference *reference = object->GetTextureReference();
    if (!reference) {
        item.text = Text(object->GetName()) + u":\nNo Reference";
        return item;
    }
    item.text = Text(object->GetName()) + u":\n" + Text(reference->GetName());
    LuNode *target = reference->GetReference();
    if (!target)
        return item;
    // A renderable texture is a 2D texture too: it is asked first.
    if (target->IsKindOf(u"LuRenderableTexture"))
        item.kind = LU_STATE_THUMB_RENDERABLE;
    else if (target->IsKindOf(u"LuCubemapVariable"))
        item.kind = LU_STATE_THUMB_CUBE;
    else if (target->IsKindOf(u"Lu3DTextureVariable"))
        item.kind = LU_STATE_THUMB_VOLUME;
    else if (target->IsKindOf(u"Lu2DTextureVariable"))
        item.kind = LU_STATE_THUMB_2D;
    // Asked apart from the kind, so a texture variable of a type not listed above still gets its
    // picture while its kind stays LU_STATE_THUMB_OTHER.
    if (target->IsKindOf(u"LuTextureVariable"))
        item.texture = static_cast<LuTextureVariable *>(target);
    return item;
}

} // namespace

std::vector<LuPass *> LuStateTabPasses(LuNode *effect, const LuWChar *nodeType)
{
    std::vector<LuPass *> passes;
    if (!effect || !effect->IsKindOf(u"LuEffect") || !nodeType)
        return passes;
    LuEffect *owner = static_cast<LuEffect *>(effect);
    for (LuEffect::pass_iterator it = owner->BeginPasses(); it != owner->EndPasses(); ++it)
        if (*it && (*it)->GetFirstChildOfType(nodeType))
            passes.push_back(*it);
    return passes;
}

std::u16string LuStateTabName(LuPass *pass)
{
    return pass ? Cut(Text(pass->GetName()), LU_STATE_TAB_NAME_MAX) : std::u16string();
}

std::u16string LuStateTabTip(LuPass *pass)
{
    if (!pass)
        return std::u16string();
    return Cut(u"Full Node Name: " + Text(pass->GetNameChain()), LU_STATE_TIP_MAX);
}

LuNode *LuChooseStateContainer(LuNode *node, const LuWChar *nodeType, LuPass *pass,
                               LuTextureObject *picked)
{
    // A node of the type wins at once, without a look at the pass or the picked object.
    if (node && nodeType && node->IsKindOf(nodeType))
        return node;
    LuNode *container = nullptr;
    if (picked) {
        container = picked;
        // The picked object may belong to another pass: if it is a pixel texture of stage 1 there,
        // this pass answers with its own GetTextureObject(1).
        if (pass && !pass->IsParentOf(picked)) {
            int stage = picked->GetStageIndex();
            container = picked->IsVertexTexture() ? pass->GetVertexTextureObject(stage)
                                                  : pass->GetTextureObject(stage);
        }
    }
    // Also reached when the pass has no texture object at the picked stage, so the list falls back
    // to the pass's first container.
    if (!container && pass && nodeType)
        container = pass->GetFirstChildOfType(nodeType);
    return container;
}

std::vector<LuStateThumbnail> LuStateThumbnails(LuPass *pass)
{
    std::vector<LuStateThumbnail> items;
    if (!pass)
        return items;
    for (LuPass::texture_iterator it = pass->BeginVertexTextureObjects();
         it != pass->EndVertexTextureObjects(); ++it)
        if (*it)
            items.push_back(Describe(*it));
    for (LuPass::texture_iterator it = pass->BeginTextureObjects(); it != pass->EndTextureObjects();
         ++it)
        if (*it)
            items.push_back(Describe(*it));
    return items;
}

int LuStateThumbnailMark(const LuStateThumbnail &item, const LuNode *container)
{
    // Kinds run from 1 to 5, so adding 5 gives 6 to 10 and no two marks collide: a 2D texture is
    // 2, or 7 when current. An item without an object is never current, even when the container is
    // null too.
    return item.kind + (item.object && item.object == container ? LU_STATE_MARK_CURRENT : 0);
}

std::u16string LuStateContainerHeader(LuNode *container)
{
    if (!container)
        return std::u16string();
    if (!container->IsKindOf(u"LuTextureObject"))
        return Text(container->GetName()) + u": " + Text(container->GetType()) + u"?";

    LuTextureObject *object = static_cast<LuTextureObject *>(container);
    LuString<LuWChar> head;
    head.Format(u"%s: %s (Stage%d): ",
                object->IsVertexTexture() ? u"Current Vertex Texture Object"
                                          : u"Current Texture Object",
                object->GetName().GetBuffer(), object->GetStageIndex());
    LuTextureReference *reference = object->GetTextureReference();
    if (!reference)
        return Cut(Text(head) + u"No Reference", LU_STATE_TIP_MAX);
    LuNode *target = reference->GetReference();
    std::u16string name = Text(reference->GetName());
    if (!target)
        return Cut(Text(head) + name + u" [Invalid Reference]", LU_STATE_TIP_MAX);
    if (!target->IsKindOf(u"LuTextureVariable"))
        return std::u16string();
    return Cut(Text(head) + name + u" [" + Text(target->GetType()) + u"]", LU_STATE_TIP_MAX);
}
