// Shader code of the example workspaces and of the default workspace's templates.
#pragma once

// Direct3D HLSL (vs_2_0 / ps_2_0, entry points vs_main and ps_main).
extern const char16_t *const LU_HLSL_TEXTURED_VS;
extern const char16_t *const LU_HLSL_TEXTURED_PS;
extern const char16_t *const LU_HLSL_REFLECT_VS;
extern const char16_t *const LU_HLSL_REFLECT_PS;
extern const char16_t *const LU_HLSL_WOOD_VS;
extern const char16_t *const LU_HLSL_WOOD_PS;
extern const char16_t *const LU_HLSL_COLOR_VS;
extern const char16_t *const LU_HLSL_COLOR_PS;
// Direct3D assembly (vs_2_0 / ps_2_0).
extern const char16_t *const LU_ASM_TEXTURED_VS;
extern const char16_t *const LU_ASM_TEXTURED_PS;
// OpenGL GLSL (version 1.10 with the compatibility built-ins the OpenGL preview feeds).
extern const char16_t *const LU_GLSL_TEXTURED_VS;
extern const char16_t *const LU_GLSL_TEXTURED_FS;
extern const char16_t *const LU_GLSL_REFLECT_VS;
extern const char16_t *const LU_GLSL_REFLECT_FS;
extern const char16_t *const LU_GLSL_COLOR_VS;
extern const char16_t *const LU_GLSL_COLOR_FS;
