/*
 * Binds a texture by name: Update searches back through the tree for a texture variable, then for
 * a renderable texture, that bears this node's name. SetReference stores a name and triggers that
 * search, and a rename of the bound texture is copied into this node. Validity and description
 * both depend on the pointer last found.
 */
#include "LuTextureReference.h"

#include "ILuApplication.h"
#include "LuRenderableTexture.h"

#include <new>

LU_DEFINE_NODE_CHILD_RULE_LIST(LuTextureReference);

LuTextureReference::LuTextureReference()
    : reference(nullptr)
    , handle(0)
{
    LuNode::SetType(u"LuTextureReference");
    name = u"basemap";
}

LuTextureReference::LuTextureReference(const LuWChar *nodeName)
    : LuTextureReference()
{
    if (nodeName)
        name = nodeName;
}

LuTextureReference::~LuTextureReference() = default;

void LuTextureReference::SetReference(LuNode *node)
{
    if (node)
        SetName(node->GetName().GetBuffer());
    // Sent explicitly so that the search also runs when node is null and the name stays as it was.
    // The search decides the binding, so the result is the nearest texture of that name, which
    // need not be node itself.
    Update(LU_NODE_UPDATE_GENERAL, this);
}

void LuTextureReference::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    // The texture already has its new name here, so a search by this node's old name would miss
    // it; the name is copied first.
    if (updateType == LU_NODE_UPDATE_RENAME && sender && sender == reference) {
        SetName(sender->GetName().GetBuffer());
        LuNode::Update(updateType, sender);
        return;
    }
    if (updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
        (sender && sender->IsKindOf(u"LuTextureVariable"))) {
        // Cleared before the checks, so the node ends up unbound when there is no application, no
        // workspace or no match.
        reference = nullptr;
        ILuApplication *app = getLuApp();
        if (app && app->GetWorkspace()) {
            // The kinds are tried in turn, so a texture variable found anywhere on the search path
            // wins over a renderable texture of the same name, even a nearer one.
            reference = SearchBackForNodeTypeNamed(u"LuTextureVariable", name.GetBuffer());
            if (!reference)
                reference = SearchBackForNodeTypeNamed(u"LuRenderableTexture", name.GetBuffer());
        }
    }
    LuNode::Update(updateType, sender);
}

bool LuTextureReference::IsNodeValid()
{
    // Being bound is not enough: an invalid texture makes this node invalid, and with it the
    // texture object that holds it.
    return reference && reference->IsNodeValid() && LuNode::IsNodeValid();
}

const LuWChar *LuTextureReference::GetDescription()
{
    if (!reference) {
        descriptionText.Format(u"%s: invalid texture reference", name.GetBuffer());
    } else if (LuRenderableTexture *target = dynamic_cast<LuRenderableTexture *>(reference)) {
        // A target that follows the viewport is described without numbers; otherwise its size is
        // shown, as in "basemap: Renderable Texture (256 x 128)".
        if (target->UseViewportDimensions())
            descriptionText.Format(u"%s: Renderable Texture (using viewport size)",
                                   name.GetBuffer());
        else
            descriptionText.Format(u"%s: Renderable Texture (%d x %d)", name.GetBuffer(),
                                   target->GetWidth(), target->GetHeight());
    } else if (LuTextureVariable *texture = dynamic_cast<LuTextureVariable *>(reference)) {
        if (texture->GetFileName().GetLength() == 0)
            descriptionText.Format(u"%s: No associated file", name.GetBuffer());
        else
            descriptionText.Format(u"%s: \"%s\"", name.GetBuffer(),
                                   texture->GetFileName().GetBuffer());
    }
    return descriptionText.GetBuffer();
}

LuNode *LuTextureReference::Clone(bool copyDescription)
{
    return CloneAs<LuTextureReference>(copyDescription);
}

void LuTextureReference::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    if (LuTextureReference *copy = dynamic_cast<LuTextureReference *>(dest)) {
        // The pointer was found from this node's place in the tree; the copy must search from its
        // own.
        copy->reference = nullptr;
        copy->handle = 0;
    }
}

bool LuTextureReference::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path,
                                     const LuWChar *version)
{
    // Both are cleared before the base load, so even a failed load leaves no binding or handle
    // from the earlier content.
    reference = nullptr;
    handle = 0;
    return LuNode::LoadXMLData(doc, path, version);
}

bool LuTextureReference::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    return LuNode::SaveXMLData(doc, path);
}
