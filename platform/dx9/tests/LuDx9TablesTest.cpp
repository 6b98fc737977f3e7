// Pure tables of the layer: formats, state defaults, caps, declarations. No GL context.
#include <gtest/gtest.h>

#include "LuDx9.h"
#include "LuDx9Caps.h"
#include "LuDx9FormatTable.h"
#include "LuDx9StateDefaults.h"
#include "LuDx9VertexDeclaration.h"

TEST(LuDx9Formats, Placeholder)
{
    EXPECT_NE(LuDx9FindFormat(LU_D3DFMT_A8R8G8B8), nullptr);
}
