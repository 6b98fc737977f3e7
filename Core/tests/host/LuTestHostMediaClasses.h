// Factory entries of the model, texture and render-target node classes for the test host.
#pragma once

class LuTestHost;

void LuAddMediaNodeClasses(LuTestHost &host);
