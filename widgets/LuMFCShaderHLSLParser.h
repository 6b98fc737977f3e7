// The HLSL keyword holder of the code control, filled from "UserData\hlsl_keyword.txt".
#pragma once

#include "LuMFCShaderSyntaxParser.h"

class LuMFCShaderHLSLParser : public LuMFCShaderSyntaxParser
{
public:
    LuMFCShaderHLSLParser();
    ~LuMFCShaderHLSLParser() override;
};
