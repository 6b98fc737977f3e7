#include "CLuXMLManager_Errors.h"

#include "CLuXMLManager_Utf8.h"
#include "LuPath.h"
#include "LuUiServices.h"
#include "LuUnicode.h"

#include <algorithm>

namespace LuXML {

namespace {

// Characters of the offending line shown in the parse-error box.
const size_t kMaxSourceText = 1024;

// The capture of the parse under way (libxml2's handlers carry no context of ours).
ErrorCapture *g_capture = nullptr;

// Nothing outside the document itself is ever read: no external DTD, entity or include.
xmlParserInputPtr RefuseExternalEntity(const char *, const char *, xmlParserCtxtPtr)
{
    return nullptr;
}

} // namespace

void CaptureStructuredError(void *, xmlErrorPtr error)
{
    if (!g_capture || !error || g_capture->any || error->level < XML_ERR_ERROR ||
        error->code == XML_DTD_NO_DTD)
        return;
    g_capture->any = true;
    g_capture->code = error->code;
    g_capture->message = error->message ? error->message : "";
    while (!g_capture->message.empty() &&
           (g_capture->message.back() == '\n' || g_capture->message.back() == '\r'))
        g_capture->message.pop_back();
    g_capture->line = error->line > 0 ? error->line : -1;
    g_capture->column = error->int2 > 0 ? error->int2 : -1;
}

void IgnoreGenericError(void *, const char *, ...)
{}

ParseGuard::ParseGuard(ErrorCapture *capture)
    : previousLoader(xmlGetExternalEntityLoader())
    , previousGeneric(xmlGenericError)
    , previousGenericContext(xmlGenericErrorContext)
    , previousCapture(g_capture)
{
    g_capture = capture;
    xmlSetExternalEntityLoader(RefuseExternalEntity);
    xmlSetGenericErrorFunc(nullptr, IgnoreGenericError);
}

ParseGuard::~ParseGuard()
{
    xmlSetGenericErrorFunc(previousGenericContext, previousGeneric);
    xmlSetExternalEntityLoader(previousLoader);
    g_capture = previousCapture;
}

std::u16string SourceLine(const std::string &bytes, int line)
{
    if (line < 1)
        return std::u16string();
    size_t start = 0;
    for (int current = 1; current < line; ++current) {
        size_t feed = bytes.find('\n', start);
        if (feed == std::string::npos)
            return std::u16string();
        start = feed + 1;
    }
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos)
        end = bytes.size();
    if (end > start && bytes[end - 1] == '\r')
        --end;
    std::u16string text =
        LuUtf8ToUtf16(bytes.substr(start, std::min(end - start, kMaxSourceText * 4)));
    if (text.size() > kMaxSourceText)
        text.resize(kMaxSourceText);
    // The line of a file that is no text at all is not shown as characters.
    for (char16_t c : text)
        if ((c < 0x20 && c != u'\t') || c == 0xFFFD)
            return u"(binary data)";
    return text;
}

std::u16string ParseErrorText(const std::u16string &file, const ParseFailure &failure)
{
    std::u16string text = u"XML Parse Error:\n\nFile: ";
    text += file.empty() ? u"(none)" : LuPathForDisplay(file);
    text += u"\n\nError Code: " + LuIntToUtf16(failure.code);
    text += u"\n\nReason: " + failure.reason;
    text += u"\nLine Number: " + LuIntToUtf16(failure.line);
    text += u"\n\nLine Position: " + LuIntToUtf16(failure.linePosition);
    text += u"\n\nSource Text: " + failure.sourceText;
    return text;
}

std::u16string ParseFailureReason(const ParseFailure &failure)
{
    std::u16string reason = failure.reason.empty() ? u"The file is not XML." : failure.reason;
    while (!reason.empty() && (reason.back() == u'\n' || reason.back() == u' '))
        reason.pop_back();
    if (failure.line > 0) {
        reason += u" (line " + LuIntToUtf16(failure.line);
        if (failure.linePosition > 0)
            reason += u", position " + LuIntToUtf16(failure.linePosition);
        reason += u")";
    }
    return reason;
}

void ShowParseError(const std::u16string &file, const ParseFailure &failure)
{
    LuGetUiServices()->MessageBox(ParseErrorText(file, failure), u"Lumora",
                                  LU_MB_OK | LU_MB_ICONERROR);
}

} // namespace LuXML
