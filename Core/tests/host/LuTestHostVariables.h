// Factory entries of the test host for the variable, camera, light and material node classes.
#pragma once

class LuTestHost;

// Adds LuVariable, the value variables, LuDynamicVariable, LuCamera, LuCameraReference and the
// light and material variables, objects and references to the host's factory.
void LuAddVariableNodeClasses(LuTestHost &host);
