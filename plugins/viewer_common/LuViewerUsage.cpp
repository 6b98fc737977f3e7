/*
 * Answers whether a viewer has to react to a change, by walking the passes that LuViewerPasses
 * returns for an effect and comparing node pointers with what each pass samples, draws into or
 * streams from. LuViewerNodeMatters first rejects nodes outside the effect's scope, then picks a
 * test by the kind of node. The texture questions rest on one chain: texture objects of a pass,
 * then their references, then the node each reference resolves to. Nothing is cached, so an answer
 * holds only until the effect changes again.
 */
#include "LuViewerUsage.h"

#include "LuEffect.h"
#include "LuPass.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuShader.h"
#include "LuStream.h"
#include "LuStreamChannel.h"
#include "LuStreamMap.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"
#include "LuViewerCamera.h"

#include <vector>

namespace {

bool SamplesTexture(LuPass *pass, LuNode *texture)
{
    for (LuTextureReference *reference : LuViewerTextureReferences(pass))
        if (reference->GetReference() == texture)
            return true;
    return false;
}

// A slot can be null and is skipped. A render target without a renderable texture yields null,
// which matches nothing because both callers reject a null texture first.
bool DrawsInto(LuPass *pass, LuNode *texture)
{
    for (auto it = pass->BeginRenderTargets(); it != pass->EndRenderTargets(); ++it)
        if (*it && static_cast<LuNode *>((*it)->GetRenderableTexture()) == texture)
            return true;
    return false;
}

// False for a node that is no part of a stream map; else true, with the map it belongs to (null
// for a stream or channel outside any map).
bool IsStreamMapPart(LuNode *node, LuStreamMap *&map)
{
    map = nullptr;
    if (node->IsKindOf(u"LuStreamMap"))
        map = static_cast<LuStreamMap *>(node);
    else if (node->IsKindOf(u"LuStream"))
        map = static_cast<LuStream *>(node)->GetParentStreamMap();
    else if (node->IsKindOf(u"LuStreamChannel")) {
        LuStream *stream = static_cast<LuStreamChannel *>(node)->GetParentStream();
        map = stream ? stream->GetParentStreamMap() : nullptr;
    } else
        return false;
    return true;
}

} // namespace

bool LuViewerNodeMatters(LuEffect *effect, LuNode *node)
{
    if (!effect || !node)
        return false;
    if (!effect->IsParentOf(node) && !effect->IsChildOfAncestor(node))
        return false;
    const std::vector<LuPass *> passes = LuViewerPasses(effect);
    if (node->IsKindOf(u"LuTextureVariable")) {
        // Only a renderable texture can be a render target, so for an ordinary texture sampling
        // alone decides.
        const bool renderable = node->IsKindOf(u"LuRenderableTexture");
        for (LuPass *pass : passes)
            if (SamplesTexture(pass, node) || (renderable && DrawsInto(pass, node)))
                return true;
        return false;
    }
    // Textures have been answered above, so they are never judged by a constant's name. The match
    // here is by name only, and a pass may lack either shader.
    if (node->IsKindOf(u"LuVariable")) {
        for (LuPass *pass : passes)
            for (LuShader *shader : {pass->GetActiveVertexShader(), pass->GetActivePixelShader()})
                if (shader && shader->GetConstant(node->GetName().GetBuffer()))
                    return true;
        return false;
    }
    LuStreamMap *map = nullptr;
    if (!IsStreamMapPart(node, map))
        return true;
    // A stream outside any map leaves map null. Without the null check it would match each pass
    // that has no stream map either.
    for (LuPass *pass : passes)
        if (map && pass->GetStreamMap() == map)
            return true;
    return false;
}

bool LuViewerIsShownState(LuEffect *shown, LuEffect *defaultEffect, LuNode *node)
{
    if (!shown || !node || !(node->IsKindOf(u"LuState") || node->IsKindOf(u"LuRenderStateBlock")))
        return false;
    return shown->IsParentOf(node) || (defaultEffect && defaultEffect->IsParentOf(node));
}

std::vector<LuTextureObject *> LuViewerTextureObjects(LuPass *pass)
{
    std::vector<LuTextureObject *> objects;
    if (!pass)
        return objects;
    for (auto it = pass->BeginTextureObjects(); it != pass->EndTextureObjects(); ++it)
        if (*it)
            objects.push_back(*it);
    for (auto it = pass->BeginVertexTextureObjects(); it != pass->EndVertexTextureObjects(); ++it)
        if (*it)
            objects.push_back(*it);
    return objects;
}

std::vector<LuTextureReference *> LuViewerTextureReferences(LuPass *pass)
{
    std::vector<LuTextureReference *> references;
    for (LuTextureObject *object : LuViewerTextureObjects(pass))
        if (LuTextureReference *reference = object->GetTextureReference())
            references.push_back(reference);
    return references;
}

// Passes are simply appended one after another, so the result keeps pass order and is not reduced
// to distinct textures.
std::vector<LuTextureReference *> LuViewerTextureReferences(LuEffect *effect)
{
    std::vector<LuTextureReference *> references;
    for (LuPass *pass : LuViewerPasses(effect))
        for (LuTextureReference *reference : LuViewerTextureReferences(pass))
            references.push_back(reference);
    return references;
}

// If references A and B both resolve to the texture and A is being moved away, passing A as except
// still gives true because of B. Once B has moved as well, only a pass drawing into the texture
// keeps it in use.
bool LuViewerTextureStillUsed(LuEffect *effect, LuTextureReference *except, LuNode *texture)
{
    if (!effect || !texture)
        return false;
    for (LuPass *pass : LuViewerPasses(effect)) {
        if (DrawsInto(pass, texture))
            return true;
        for (LuTextureReference *reference : LuViewerTextureReferences(pass))
            if (reference != except && reference->GetReference() == texture)
                return true;
    }
    return false;
}

// Both must match in the same pass: one pass with the map and another with the model do not count.
bool LuViewerDrawsModel(LuEffect *effect, LuStreamMap *streamMap, LuModelData *model)
{
    for (LuPass *pass : LuViewerPasses(effect))
        if (pass->GetStreamMap() == streamMap && pass->GetModel() == model)
            return true;
    return false;
}
