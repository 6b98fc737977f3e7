// Shader code of the fur template's two effects: the skin pass (whose vertex shader the shell
// passes reuse), the shell pixel shader and the fin pass, in HLSL (vs_3_0 / ps_3_0, entry points
// vs_main and ps_main) and GLSL (version 1.10 with the compatibility built-ins).
#pragma once

extern const char16_t *const LU_HLSL_FUR_SKIN_VS;
extern const char16_t *const LU_HLSL_FUR_SKIN_PS;
extern const char16_t *const LU_HLSL_FUR_SHELL_PS;
extern const char16_t *const LU_HLSL_FUR_FIN_VS;
extern const char16_t *const LU_HLSL_FUR_FIN_PS;
extern const char16_t *const LU_GLSL_FUR_SKIN_VS;
extern const char16_t *const LU_GLSL_FUR_SKIN_FS;
extern const char16_t *const LU_GLSL_FUR_SHELL_FS;
extern const char16_t *const LU_GLSL_FUR_FIN_VS;
extern const char16_t *const LU_GLSL_FUR_FIN_FS;
