/*
 * Carries the editor settings between their struct and a registry branch, and converts the font
 * height between pixels and points. Loading passes the struct's present values as defaults for
 * most entries and changes nothing when the section is missing. Saving finds or makes the section,
 * empties it and writes the entries again.
 */
#include "LuShaderEditorSettings.h"

#include "ILuApplication.h"
#include "ILuRegistryManager.h"
#include "LuRegistryBranch.h"

#include <QFont>
#include <cmath>
#include <cstdint>

const char16_t *const LU_SHADER_EDITOR_SECTION = u"LuShaderEditor";

namespace {

const char16_t *const kPlugInSection = u"LU_PLUGIN";
const char16_t *const kTabSize = u"Tab Size";
const char16_t *const kUseSpaces = u"Use Spaces for Tab";
const char16_t *const kIndentSize = u"Indent Size";
const char16_t *const kFont = u"Font";
const char16_t *const kFontSize = u"Font Size";
const char16_t *const kItalic = u"Italic";
const char16_t *const kBold = u"Bold";

// The lookup asks for the type by name, which is what the static cast relies on. A null parent
// gives null, so callers can pass on a failed lookup unchecked.
LuRegistryBranch *ChildBranch(LuNode *parent, const char16_t *name)
{
    LuNode *child = parent ? parent->GetFirstChildOfTypeNamed(u"LuRegistryBranch", name) : nullptr;
    return static_cast<LuRegistryBranch *>(child);
}

int MulDiv(int a, int b, int c)
{
    // The product is formed in double, so large factors do not overflow int. Halves round away
    // from zero, and a zero divisor gives -1.
    if (c == 0)
        return -1;
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

} // namespace

LuShaderFontSpec LuShaderFontSpec::Default(int pixelsPerInch)
{
    LuShaderFontSpec spec;
    // At 96 pixels per inch this is 10 * 96 / 72 = 13.33, so the height becomes -13.
    spec.height = -MulDiv(10, pixelsPerInch, 72);
    return spec;
}

int LuShaderFontSpec::PointSize(int pixelsPerInch) const
{
    // A height of -13 at 96 pixels per inch gives -9.75, rounded to -10 and returned as 10.
    return -MulDiv(height, 72, pixelsPerInch);
}

QFont LuShaderFontSpec::ToFont(int pixelsPerInch) const
{
    QFont font(QString::fromStdU16String(faceName));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // The sign is dropped, and a height of 0 falls back to 13 pixels. The point size stays
    // fractional: 13 pixels at 96 per inch are 9.75 points, which FromFont turns back into exactly
    // 13.
    int pixels = height < 0 ? -height : (height > 0 ? height : 13);
    font.setPointSizeF(pixels * 72.0 / (pixelsPerInch > 0 ? pixelsPerInch : 96));
    font.setItalic(italic);
    // Weight 0 leaves the weight Qt chose for the face.
    if (weight > 0)
        font.setWeight(static_cast<QFont::Weight>(weight < 1000 ? weight : 1000));
    return font;
}

LuShaderFontSpec LuShaderFontSpec::FromFont(const QFont &font, int pixelsPerInch)
{
    LuShaderFontSpec spec;
    // The cut keeps the name within the buffer that loading reads it into.
    spec.faceName = font.family().toStdU16String().substr(0, kMaxFaceName);
    // Qt reports a pixel size of -1 for a font set in points, so such a font is converted from its
    // point size.
    if (font.pixelSize() > 0)
        spec.height = -font.pixelSize();
    else
        spec.height = -static_cast<int>(std::lround(font.pointSizeF() * pixelsPerInch / 72.0));
    spec.italic = font.italic();
    // Normal is recorded as 0, the value for which ToFont sets no weight.
    spec.weight = font.weight() == QFont::Normal ? 0 : static_cast<int>(font.weight());
    return spec;
}

bool LuLoadShaderEditorSettings(ILuRegistryManager &registry, LuShaderEditorSettings &settings)
{
    LuRegistryBranch *plugIns = registry.GetGlobalPlugInBranch();
    LuRegistryBranch *branch = ChildBranch(plugIns, LU_SHADER_EDITOR_SECTION);
    if (!branch)
        return false;
    settings.tabSize =
        LuShaderEditorSettings::ValidSize(registry.GetInt(branch, kTabSize, settings.tabSize));
    settings.useSpaces = registry.GetInt(branch, kUseSpaces, settings.useSpaces ? 1 : 0) >= 1;
    settings.indentSize = LuShaderEditorSettings::ValidSize(
        registry.GetInt(branch, kIndentSize, settings.indentSize));

    LuShaderFontSpec font;
    // The extra element holds the terminating null after a name of full length.
    LuWChar face[LuShaderFontSpec::kMaxFaceName + 1] = {};
    registry.GetString(branch, kFont, settings.font.faceName.c_str(), face,
                       LuShaderFontSpec::kMaxFaceName + 1);
    font.faceName = face;
    font.height = registry.GetInt(branch, kFontSize, -13);
    font.italic = registry.GetInt(branch, kItalic, 0) != 0;
    // The entry is a flag, so loading yields only 700 or 0.
    font.weight = registry.GetInt(branch, kBold, 0) != 0 ? 700 : 0;
    settings.font = font;
    return true;
}

bool LuSaveShaderEditorSettings(ILuApplication &app, ILuRegistryManager &registry,
                                const LuShaderEditorSettings &settings)
{
    LuRegistryBranch *plugIns = registry.GetGlobalSection(kPlugInSection);
    if (!plugIns)
        return false;
    LuRegistryBranch *branch = ChildBranch(plugIns, LU_SHADER_EDITOR_SECTION);
    if (!branch) {
        branch = new LuRegistryBranch;
        branch->SetName(LU_SHADER_EDITOR_SECTION);
        // A refused branch has no parent to own it and is deleted here; an accepted one belongs to
        // the tree.
        if (!plugIns->AddChild(branch)) {
            delete branch;
            return false;
        }
        app.Broadcast(LU_MSG_NODE_ADDED, reinterpret_cast<intptr_t>(branch), 0, nullptr);
    }
    // Emptying comes before the writes, so entries not written below do not survive a save.
    branch->DeleteAllChildren();
    app.Broadcast(LU_MSG_NODE_UPDATED, reinterpret_cast<intptr_t>(branch), 0, nullptr);
    registry.SetInt(branch, kTabSize, settings.tabSize);
    registry.SetInt(branch, kUseSpaces, settings.useSpaces ? 1 : 0);
    registry.SetInt(branch, kIndentSize, settings.indentSize);
    registry.SetString(branch, kFont, settings.font.faceName.c_str());
    registry.SetInt(branch, kFontSize, settings.font.height);
    registry.SetInt(branch, kItalic, settings.font.italic ? 1 : 0);
    registry.SetInt(branch, kBold, settings.font.IsBold() ? 1 : 0);
    return true;
}
