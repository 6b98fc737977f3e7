/*
 * Implements a target whose own name is its link to a texture. SetRenderableTexture only changes
 * that name; Update then searches back through the tree for a renderable texture so named and
 * stores the pointer. When the bound texture is renamed, the target takes the new name and keeps
 * its pointer. Cloning and loading drop the pointer and the handle, so a later update has to bind
 * the target again.
 */
#include "LuRenderTarget.h"

#include "LuNodeXMLValues.h"
#include "LuRenderableTexture.h"

#include <new>

using namespace LuNodeXMLValues;

LU_DEFINE_NODE_CHILD_RULE_LIST(LuRenderTarget);

LuRenderTarget::LuRenderTarget()
{
    Construct(u"", 0);
}

LuRenderTarget::LuRenderTarget(int targetIndex)
{
    Construct(u"", targetIndex);
}

LuRenderTarget::LuRenderTarget(const LuWChar *nodeName, int targetIndex, uint32_t color,
                               bool colorClearOn, bool depthClearOn, float depthValue,
                               LuRenderableTexture *texture)
{
    // Construct gives each field its default, a null texture among them, so it has to run before
    // the arguments are stored.
    Construct(nodeName, targetIndex);
    clearColor = color;
    colorClear = colorClearOn;
    depthClear = depthClearOn;
    depthClearValue = depthValue;
    renderableTexture = texture;
}

void LuRenderTarget::Construct(const LuWChar *nodeName, int targetIndex)
{
    renderableTexture = nullptr;
    index = targetIndex;
    renderToScreen = false;
    colorClear = true;
    depthClear = true;
    clearColor = 0xFF000000u;
    depthClearValue = 1.0f;
    handle = 0;
    LuNode::SetType(u"LuRenderTarget");
    SetName(nodeName ? nodeName : u"");
}

LuRenderTarget::~LuRenderTarget() = default;

void LuRenderTarget::SetRenderableTexture(LuRenderableTexture *texture)
{
    // The pointer is not assigned here; it is Update that looks the texture up under the new name.
    if (texture)
        SetName(texture->GetName().GetBuffer());
}

void LuRenderTarget::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    // This case must come before the search below. If bound texture "A" becomes "B", the target is
    // still called "A" and a search for that name would miss the texture.
    if (updateType == LU_NODE_UPDATE_RENAME && sender &&
        sender == static_cast<LuNode *>(renderableTexture)) {
        SetName(sender->GetName().GetBuffer());
        LuNode::Update(updateType, sender);
        return;
    }
    // A message from a renderable texture starts a search even if it is not the bound one, so a
    // texture that newly carries the wanted name can be picked up.
    if (updateType == LU_NODE_UPDATE_GENERAL || sender == this ||
        (sender && sender->IsKindOf(u"LuRenderableTexture"))) {
        // The result replaces the old pointer even when nothing is found, which leaves the target
        // unbound.
        renderableTexture = dynamic_cast<LuRenderableTexture *>(
            SearchBackForNodeTypeNamed(u"LuRenderableTexture", name.GetBuffer()));
    }
    LuNode::Update(updateType, sender);
}

bool LuRenderTarget::IsNodeValid()
{
    return (renderToScreen || renderableTexture) && LuNode::IsNodeValid();
}

const LuWChar *LuRenderTarget::GetDescription()
{
    // Each enabled clear adds its part; with both off the brackets are left out as well.
    LuString<LuWChar> clearText;
    if (colorClear)
        clearText.AppendFormat(u"clear color = (%x)", clearColor);
    if (depthClear)
        clearText.AppendFormat(u"depth value = (%f)", static_cast<double>(depthClearValue));
    if (colorClear || depthClear)
        descriptionText.Format(u"Render Target[%d]: %s [%s]", index, name.GetBuffer(),
                               clearText.GetBuffer());
    else
        descriptionText.Format(u"Render Target[%d]: %s", index, name.GetBuffer());
    return descriptionText.GetBuffer();
}

LuNode *LuRenderTarget::Clone(bool copyDescription)
{
    return CloneAs<LuRenderTarget>(copyDescription);
}

void LuRenderTarget::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuNode::CopyNodeData(dest, copyDescription);
    // A dest of another type gets the base data only. Copying onto itself stops here, since the
    // lines below would wipe the target's own handle and texture.
    LuRenderTarget *copy = dynamic_cast<LuRenderTarget *>(dest);
    if (!copy || copy == this)
        return;
    copy->index = index;
    copy->renderToScreen = renderToScreen;
    copy->colorClear = colorClear;
    copy->depthClear = depthClear;
    copy->clearColor = clearColor;
    copy->depthClearValue = depthClearValue;
    copy->handle = 0;
    copy->renderableTexture = nullptr;
}

bool LuRenderTarget::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    // Cleared before anything can fail, so a failed load leaves no binding from before.
    handle = 0;
    renderableTexture = nullptr;
    if (!LuNode::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = Manager();
    if (!xml)
        return false;
    // The default is set first because the result of GetInt is ignored: without INDEX the target
    // ends up at 0, not at its former index. The screen flag works the same way.
    index = 0;
    GetInt(xml, doc, path, u"INDEX", &index);
    renderToScreen = false;
    GetBool(xml, doc, path, u"RENDER_TO_SCREEN", &renderToScreen);
    // Reading stops at the first value that fails. Values read before it are already stored, so
    // the target may be partly loaded when this returns false.
    return GetBool(xml, doc, path, u"COLOR_CLEAR", &colorClear) &&
           GetBool(xml, doc, path, u"DEPTH_CLEAR", &depthClear) &&
           GetBits(xml, doc, path, u"CLEAR_COLOR_VALUE", &clearColor) &&
           GetFloat(xml, doc, path, u"DEPTH_CLEAR_VALUE", &depthClearValue);
}

bool LuRenderTarget::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    // Writing stops at the first failure, so false can leave some attributes already in the
    // document.
    if (!LuNode::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = Manager();
    // The colour's 32 bits as a signed decimal: opaque black is written -16777216.
    return xml && AddInt(xml, doc, path, u"INDEX", index) &&
           AddBool(xml, doc, path, u"RENDER_TO_SCREEN", renderToScreen) &&
           AddBool(xml, doc, path, u"COLOR_CLEAR", colorClear) &&
           AddBool(xml, doc, path, u"DEPTH_CLEAR", depthClear) &&
           AddInt(xml, doc, path, u"CLEAR_COLOR_VALUE", static_cast<int>(clearColor)) &&
           AddFloat(xml, doc, path, u"DEPTH_CLEAR_VALUE", depthClearValue);
}
