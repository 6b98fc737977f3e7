/*
 * Adds no behaviour to its base class, only defaulted special members.
 */
#include "LuMFCShaderGLSLParser.h"

LuMFCShaderGLSLParser::LuMFCShaderGLSLParser() = default;

LuMFCShaderGLSLParser::~LuMFCShaderGLSLParser() = default;
