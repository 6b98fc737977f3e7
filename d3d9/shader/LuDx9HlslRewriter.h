// The source glslang's HLSL front end is given: the shader's own text with what the Direct3D 9
// compiler accepts and glslang does not written in a form glslang takes, every line where it
// was so that messages keep their line numbers. Internal to the shader library.
//
// - register(...) bindings are blanked: the constant table assigns the registers and the
//   uniform copies bridge them;
// - effect syntax is blanked: sampler state blocks ("sampler s { ... }", "= sampler_state
//   { ... }"), texture object declarations (the workspace binds textures to samplers) and
//   technique blocks (the workspace holds the passes);
// - a texture object's Sample(s, uv) becomes tex2D(s, uv) (tex1D, tex3D, texCUBE by the
//   object's kind; SampleLevel, SampleBias and SampleGrad the lod, bias and grad forms), and
//   samplers declared without a kind (sampler, SamplerState) get the kind their uses give them,
//   so the sampler is the sampler register it stands for;
// - the entry point's uniform parameters (and its samplers, uniform or not) leave the parameter
//   list and become globals declared in front of the function; a value parameter's global is
//   LuDx9EntryParameterGlobal(name) and the body starts with a local copy under the
//   parameter's name, so the function may modify it; other functions' parameters lose
//   "uniform";
// - "const" on a global without "static" goes: such a global is a constant the application
//   sets, which glslang would fold into the code;
// - a flat list of scalars that fills an array of vectors or matrices gets one brace group per
//   element;
// - Direct3D 9 has no doubles: double types are float types and double literals (1.0lf) float
//   ones;
// - a matrix of one row or one column (float3x1, float1x4, matrix<float, 3, 1>), which SPIR-V
//   cannot hold, is a vector of its scalars (the constant table keeps the matrix and its
//   registers); the type check (LuDx9HlslTypeCheck.h) found the matrix swizzles and indices of
//   such values, which become vector ones, as the scan's token edits;
// - overloads told apart by float, half and double take the names the type check gave them,
//   and so do the calls that pick them;
// - an array size glslang would not take as an integer constant ([4.1], [true]) is the
//   integer Direct3D 9 folds it to;
// - a static global whose initialiser calls a function of the shader is assigned at the start
//   of the entry point instead (see LuDx9HlslScan::deferredStatics).
#pragma once

#include "LuDx9HlslDeclarations.h"

#include <string>

// scan is the scan of the whole preprocessed source (it knows the uses across include files);
// file names the text as the preprocessed source's #line directives name it ("" for the main
// source, the include's name for an include file).
std::string LuDx9RewriteHlslForGlslang(const std::string &text, const LuDx9HlslScan &scan,
                                       const std::string &entryPoint, const std::string &file);
