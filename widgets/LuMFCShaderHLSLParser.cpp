/*
 * Construction and destruction are defaulted; everything else comes from the base.
 */
#include "LuMFCShaderHLSLParser.h"

LuMFCShaderHLSLParser::LuMFCShaderHLSLParser() = default;

LuMFCShaderHLSLParser::~LuMFCShaderHLSLParser() = default;
