// The GLSL keyword holder of the code control, filled from "UserData\glsl_keyword.txt".
#pragma once

#include "LuMFCShaderSyntaxParser.h"

class LuMFCShaderGLSLParser : public LuMFCShaderSyntaxParser
{
public:
    LuMFCShaderGLSLParser();
    ~LuMFCShaderGLSLParser() override;
};
