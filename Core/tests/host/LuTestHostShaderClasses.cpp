/*
 * Registers the shader, stream and sampler node classes with a test host, together with the base
 * classes they build on.
 */
#include "LuTestHostShaderClasses.h"

#include "LuGLShader.h"
#include "LuHLSLShader.h"
#include "LuSampler.h"
#include "LuShaderConstant.h"
#include "LuStream.h"
#include "LuStreamChannel.h"
#include "LuStreamMap.h"
#include "LuStreamMapReference.h"

// LuNode, LuShader and LuHLShader have no include of their own here and come in through the
// headers of the other classes.
void LuAddShaderNodeClasses(LuTestHost &host)
{
    host.AddNodeClass<LuNode>(u"LuNode");
    host.AddNodeClass<LuStreamChannel>(u"LuStreamChannel");
    host.AddNodeClass<LuStream>(u"LuStream");
    host.AddNodeClass<LuStreamMap>(u"LuStreamMap");
    host.AddNodeClass<LuStreamMapReference>(u"LuStreamMapReference");
    host.AddNodeClass<LuShaderConstant>(u"LuShaderConstant");
    host.AddNodeClass<LuSampler>(u"LuSampler");
    host.AddNodeClass<LuShader>(u"LuShader");
    host.AddNodeClass<LuHLShader>(u"LuHLShader");
    host.AddNodeClass<LuHLSLShader>(u"LuHLSLShader");
    host.AddNodeClass<LuGLShader>(u"LuGLShader");
}
