/*
 * Holds the section names; the header's extern gives them external linkage.
 */
#include "LuPreviewGLSettings.h"

const char16_t kLuGLWindowSection[] = u"LuPreviewGLWindow";
const char16_t kLuGLPreviewSection[] = u"LuPreviewGLPreview";
