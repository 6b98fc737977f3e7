/*
 * Registers the model, texture and render-target node classes with a test host, in one call made
 * before a test needs such nodes.
 */
#include "LuTestHostMediaClasses.h"

#include "Lu2DTextureVariable.h"
#include "Lu3DTextureVariable.h"
#include "LuCubemapVariable.h"
#include "LuModelData.h"
#include "LuModelReference.h"
#include "LuRenderTarget.h"
#include "LuRenderableTexture.h"
#include "LuTestHost.h"
#include "LuTextureObject.h"
#include "LuTextureReference.h"

// Each template argument picks the class and the string gives the name it is registered under, so
// a renamed class needs both changed.
void LuAddMediaNodeClasses(LuTestHost &host)
{
    host.AddNodeClass<LuModelData>(u"LuModelData");
    host.AddNodeClass<LuModelReference>(u"LuModelReference");
    host.AddNodeClass<Lu2DTextureVariable>(u"Lu2DTextureVariable");
    host.AddNodeClass<LuCubemapVariable>(u"LuCubemapVariable");
    host.AddNodeClass<Lu3DTextureVariable>(u"Lu3DTextureVariable");
    host.AddNodeClass<LuTextureReference>(u"LuTextureReference");
    host.AddNodeClass<LuTextureObject>(u"LuTextureObject");
    host.AddNodeClass<LuRenderableTexture>(u"LuRenderableTexture");
    host.AddNodeClass<LuRenderTarget>(u"LuRenderTarget");
}
