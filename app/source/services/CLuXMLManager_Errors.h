// What the XML manager captures of libxml2's errors during a parse, and the parse-error box
// that shows them; for the manager's own sources only.
//
// libxml2 reports through process-wide handlers, so a capture is installed for the length of
// one parse by a ParseGuard and the first error lands in the ErrorCapture it names. One parse
// runs at a time, on the user-interface thread.
#pragma once

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <string>

namespace LuXML {

// What a failed load reports in the parse-error box.
struct ParseFailure
{
    int code = -1;
    std::u16string reason;
    int line = -1;
    int linePosition = -1;
    std::u16string sourceText;
};

// The first error (not warning) the parser or the validator reports during one parse.
struct ErrorCapture
{
    bool any = false;
    int code = -1;
    std::string message;
    int line = -1;
    int column = -1;
};

// Structured error handler for a parser context: records into the capture of the current
// ParseGuard. A document without a DTD is not validated at all, so "no DTD" is not an error.
void CaptureStructuredError(void *, xmlErrorPtr error);
// Swallows libxml2's generic and validity messages (they go to standard error otherwise).
void IgnoreGenericError(void *, const char *, ...);

// Installs the error capture, the silent generic handler and an external entity loader that
// refuses everything (nothing outside the document itself is ever read) for one parse, and
// restores the previous ones afterwards.
class ParseGuard
{
public:
    explicit ParseGuard(ErrorCapture *capture);
    ~ParseGuard();
    ParseGuard(const ParseGuard &) = delete;
    ParseGuard &operator=(const ParseGuard &) = delete;

private:
    xmlExternalEntityLoader previousLoader;
    xmlGenericErrorFunc previousGeneric;
    void *previousGenericContext;
    ErrorCapture *previousCapture;
};

// The text of line `line` (from 1) of the buffer, cut to what the box shows.
std::u16string SourceLine(const std::string &bytes, int line);

// Shows the parse-error box for the file (empty: "(none)").
// The parse-error box's text: the file, the parser's code, reason and place, and the line.
std::u16string ParseErrorText(const std::u16string &file, const ParseFailure &failure);
// One line: the reason and the place, without text of the file.
std::u16string ParseFailureReason(const ParseFailure &failure);
void ShowParseError(const std::u16string &file, const ParseFailure &failure);

} // namespace LuXML
