/*
 * Registers the variable node classes with a test host, from plain values to cameras, lights and
 * materials. It is a single run of registrations that keeps no state of its own, so whatever it
 * adds lives in the host that was passed in.
 */
#include "LuTestHostVariables.h"

#include "LuBooleanVariable.h"
#include "LuCamera.h"
#include "LuCameraReference.h"
#include "LuColorVariable.h"
#include "LuDynamicVariable.h"
#include "LuFloatVariable.h"
#include "LuIntegerVariable.h"
#include "LuLightObject.h"
#include "LuLightReference.h"
#include "LuLightVariable.h"
#include "LuMaterialObject.h"
#include "LuMaterialReference.h"
#include "LuMaterialVariable.h"
#include "LuMatrixVariable.h"
#include "LuStringVariable.h"
#include "LuTestHost.h"
#include "LuVectorVariable.h"

// LuVariable has no include of its own here and comes in through the headers of the other
// variables. A new variable class needs its header above and a line below before tests can make it
// by name.
void LuAddVariableNodeClasses(LuTestHost &host)
{
    host.AddNodeClass<LuVariable>(u"LuVariable");
    host.AddNodeClass<LuDynamicVariable>(u"LuDynamicVariable");
    host.AddNodeClass<LuVectorVariable>(u"LuVectorVariable");
    host.AddNodeClass<LuMatrixVariable>(u"LuMatrixVariable");
    host.AddNodeClass<LuFloatVariable>(u"LuFloatVariable");
    host.AddNodeClass<LuIntegerVariable>(u"LuIntegerVariable");
    host.AddNodeClass<LuStringVariable>(u"LuStringVariable");
    host.AddNodeClass<LuBooleanVariable>(u"LuBooleanVariable");
    host.AddNodeClass<LuColorVariable>(u"LuColorVariable");
    host.AddNodeClass<LuLightVariable>(u"LuLightVariable");
    host.AddNodeClass<LuLightObject>(u"LuLightObject");
    host.AddNodeClass<LuLightReference>(u"LuLightReference");
    host.AddNodeClass<LuMaterialVariable>(u"LuMaterialVariable");
    host.AddNodeClass<LuMaterialObject>(u"LuMaterialObject");
    host.AddNodeClass<LuMaterialReference>(u"LuMaterialReference");
    host.AddNodeClass<LuCamera>(u"LuCamera");
    host.AddNodeClass<LuCameraReference>(u"LuCameraReference");
}
