// The core library's math types in one include.
#pragma once

#include "LuAngle.h"
#include "LuBoundBox.h"
#include "LuMatrix4x4.h"
#include "LuPow2.h"
#include "LuVector2D.h"
#include "LuVector3D.h"
#include "LuVector4D.h"
