/*
 * Takes shader text from the save dialog to a file on disk. The dialog's path is completed with
 * the kind's extension, then the text is fetched, converted to UTF-8 and written, and the result
 * code decides whether a message appears.
 */
#include "LuShaderFileSave.h"

#include "LuPath.h"
#include "LuUiServices.h"
#include "LuUnicode.h"

LuShaderSaveKind LuShaderSaveKindOf(bool highLevel, bool openGL, bool pixelShader)
{
    if (highLevel)
        return openGL ? LuShaderSaveKind{u"GLSL File (*.glsl)|*.glsl|AllFiles(*.*)|*.*||", u"glsl"}
                      : LuShaderSaveKind{u"HLSL File (*.hlsl)|*.hlsl|AllFiles(*.*)|*.*||", u"hlsl"};
    return pixelShader
               ? LuShaderSaveKind{u"PixelShader File (*.psh)|*.psh|AllFiles(*.*)|*.*||", u"psh"}
               : LuShaderSaveKind{u"VertexShader File (*.vsh)|*.vsh|AllFiles(*.*)|*.*||", u"vsh"};
}

std::u16string LuWithDefaultExtension(const std::u16string &path, const char16_t *extension)
{
    // Only a dot after the first character of the file name counts. "a.b/main" has its last dot in
    // the folder and gets the extension, and so does ".hlsl"; "main.txt" stays as it is.
    size_t slash = path.find_last_of(u"/\\");
    size_t nameStart = slash == std::u16string::npos ? 0 : slash + 1;
    size_t dot = path.find_last_of(u'.');
    if (dot != std::u16string::npos && dot > nameStart)
        return path;
    return path + u"." + extension;
}

LuShaderSaveResult LuWriteShaderText(const std::u16string &path, const std::u16string &text)
{
    // Empty text returns before the path is touched, so a file already there keeps its content.
    if (text.empty())
        return LU_SAVE_NO_CODE;
    std::string bytes = LuUtf16ToUtf8(text);
    return LuPathWriteFileReplacing(path, bytes.data(), bytes.size()) ? LU_SAVE_DONE
                                                                      : LU_SAVE_FAILED;
}

LuShaderSaveResult LuSaveShaderTextAs(const LuShaderSaveKind &kind,
                                      const std::function<std::u16string()> &text)
{
    ILuUiServices *ui = LuGetUiServices();
    std::u16string chosen;
    // Cancelling ends here without a message and without asking for the text.
    if (!ui->GetSaveFileName(u"Save As", kind.filter, std::u16string(), chosen))
        return LU_SAVE_CANCELLED;
    std::u16string path = LuWithDefaultExtension(chosen, kind.extension);
    // An unset callback counts as empty text and leads to the "no code" message.
    LuShaderSaveResult result = LuWriteShaderText(path, text ? text() : std::u16string());
    if (result == LU_SAVE_NO_CODE)
        ui->MessageBox(u"Shader does not contain any code", u"Error saving file", LU_MB_OK);
    else if (result == LU_SAVE_FAILED)
        ui->MessageBox(u"Can not save this file", u"Error saving file", LU_MB_OK);
    return result;
}
