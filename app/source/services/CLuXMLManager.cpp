#include "CLuXMLManager.h"

#include "CLuXMLDocData.h"
#include "LuPath.h"
#include "LuUiServices.h"
#include "LuUnicode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Files larger than this are refused before parsing.
const long kMaxFileBytes = 512L * 1024 * 1024;
// Characters of the offending line shown in the parse-error box.
const size_t kMaxSourceText = 1024;

std::u16string Text(const LuWChar *text)
{
    return text ? std::u16string(text) : std::u16string();
}

// UTF-8 of a short text in a buffer on the stack: names and values of the usual calls need no
// allocation. Longer or non-ASCII text goes through the general conversion.
class Utf8
{
public:
    explicit Utf8(const LuWChar *text)
    {
        size_t n = 0;
        if (text) {
            for (; text[n] && n < sizeof(local) - 1; ++n) {
                if (text[n] >= 0x80)
                    break;
                local[n] = static_cast<char>(text[n]);
            }
            if (text[n]) {
                heap = LuUtf16ToUtf8(text);
                pointer = heap.c_str();
                length = heap.size();
                return;
            }
        }
        local[n] = 0;
        pointer = local;
        length = n;
    }
    Utf8(const Utf8 &) = delete;
    Utf8 &operator=(const Utf8 &) = delete;

    const char *c_str() const { return pointer; }
    size_t size() const { return length; }
    bool empty() const { return length == 0; }

private:
    char local[1024];
    std::string heap;
    const char *pointer;
    size_t length;
};

const xmlChar *X(const std::string &text)
{
    return reinterpret_cast<const xmlChar *>(text.c_str());
}

const xmlChar *X(const Utf8 &text)
{
    return reinterpret_cast<const xmlChar *>(text.c_str());
}

std::u16string FromXml(const xmlChar *text)
{
    return text ? LuUtf8ToUtf16(reinterpret_cast<const char *>(text)) : std::u16string();
}

void Assign(LuString<LuWChar> *out, const std::u16string &text)
{
    if (out)
        out->Assign(text.c_str(), 0, static_cast<int>(text.size()));
}

// UTF-8 from the tree into the caller's string; short ASCII text goes through a buffer on the
// stack, so a string the caller reuses is filled without any allocation.
void AssignUtf8(LuString<LuWChar> *out, const xmlChar *text)
{
    if (!out)
        return;
    char16_t local[513];
    size_t n = 0;
    if (text) {
        for (; text[n] && n < 512; ++n) {
            if (text[n] >= 0x80)
                break;
            local[n] = static_cast<char16_t>(text[n]);
        }
        if (text[n]) {
            Assign(out, FromXml(text));
            return;
        }
    }
    local[n] = 0;
    out->Assign(local, 0, static_cast<int>(n));
}

std::u16string Number(int value)
{
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Appends "[position]" without a temporary string.
void AppendPosition(std::u16string &out, int value)
{
    char16_t digits[16];
    int n = 0;
    unsigned int v = value < 0 ? 0u : static_cast<unsigned int>(value);
    do {
        digits[n++] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    } while (v);
    out += u'[';
    while (n)
        out += digits[--n];
    out += u']';
}

// Appends a name from the tree; ASCII names (nearly all) are copied unit by unit.
void AppendName(std::u16string &out, const xmlChar *name)
{
    if (!name)
        return;
    size_t n = 0;
    while (name[n] && name[n] < 0x80)
        ++n;
    if (name[n]) {
        out += FromXml(name);
        return;
    }
    out.append(name, name + n);
}

bool IsAsciiNameStart(xmlChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool IsAsciiNameChar(xmlChar c)
{
    return IsAsciiNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Names made of ASCII name characters (nearly all of them) are checked here; any other name
// is left to libxml2, which knows the full character classes.
bool IsValidName(const xmlChar *name)
{
    if (!name || !*name)
        return false;
    if (IsAsciiNameStart(*name)) {
        const xmlChar *c = name + 1;
        while (IsAsciiNameChar(*c))
            ++c;
        if (!*c)
            return true;
    }
    return xmlValidateName(name, 0) == 0;
}

// What a failed load reports in the parse-error box.
struct ParseFailure
{
    int code = -1;
    std::u16string reason;
    int line = -1;
    int linePosition = -1;
    std::u16string sourceText;
};

// The first error (not warning) the parser or the validator reports during one load.
struct ErrorCapture
{
    bool any = false;
    int code = -1;
    std::string message;
    int line = -1;
    int column = -1;
};

ErrorCapture *g_capture = nullptr;

void CaptureStructuredError(void *, xmlErrorPtr error)
{
    // A document without a DTD is not validated at all; see ParseBytes.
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

// Nothing outside the document itself is ever read: no external DTD, entity or include.
xmlParserInputPtr RefuseExternalEntity(const char *, const char *, xmlParserCtxtPtr)
{
    return nullptr;
}

// Installs the error capture, the silent generic handler and the refusing entity loader for
// one parse, and restores the previous ones afterwards.
class ParseGuard
{
public:
    explicit ParseGuard(ErrorCapture *capture)
        : previousLoader(xmlGetExternalEntityLoader())
        , previousGeneric(xmlGenericError)
        , previousGenericContext(xmlGenericErrorContext)
        , previousCapture(g_capture)
    {
        g_capture = capture;
        xmlSetExternalEntityLoader(RefuseExternalEntity);
        xmlSetGenericErrorFunc(nullptr, IgnoreGenericError);
    }
    ~ParseGuard()
    {
        xmlSetGenericErrorFunc(previousGenericContext, previousGeneric);
        xmlSetExternalEntityLoader(previousLoader);
        g_capture = previousCapture;
    }
    ParseGuard(const ParseGuard &) = delete;
    ParseGuard &operator=(const ParseGuard &) = delete;

private:
    xmlExternalEntityLoader previousLoader;
    xmlGenericErrorFunc previousGeneric;
    void *previousGenericContext;
    ErrorCapture *previousCapture;
};

bool IsBlank(const xmlChar *text)
{
    if (!text)
        return true;
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n')
            return false;
    return true;
}

// Drops whitespace-only text, comments and processing instructions below the root element.
void StripLoadedTree(xmlDocPtr doc)
{
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (!root)
        return;
    std::vector<xmlNodePtr> pending{root};
    while (!pending.empty()) {
        xmlNodePtr element = pending.back();
        pending.pop_back();
        xmlNodePtr child = element->children;
        while (child) {
            xmlNodePtr next = child->next;
            bool drop = child->type == XML_COMMENT_NODE || child->type == XML_PI_NODE ||
                        (child->type == XML_TEXT_NODE && IsBlank(child->content));
            if (drop) {
                xmlUnlinkNode(child);
                xmlFreeNode(child);
            } else if (child->type == XML_ELEMENT_NODE) {
                pending.push_back(child);
            }
            child = next;
        }
    }
}

// The text of line `line` (from 1) of the buffer, cut at kMaxSourceText characters.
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
    return text;
}

bool ReadWholeFile(const std::u16string &path, std::string &bytes, ParseFailure &failure)
{
    FILE *file = LuPathOpenFile(path, "rb");
    if (!file) {
        failure.reason = u"The file could not be opened.";
        return false;
    }
    // The size from the open file itself: seeking to the end and back costs a buffer refill.
    struct stat info;
    long size = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode)
                    ? static_cast<long>(std::min<off_t>(info.st_size, kMaxFileBytes + 1L))
                    : -1;
    if (size < 0) {
        std::fclose(file);
        failure.reason = u"The file could not be read.";
        return false;
    }
    if (size > kMaxFileBytes) {
        std::fclose(file);
        failure.reason = u"The file is too large.";
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    size_t got = size ? std::fread(&bytes[0], 1, bytes.size(), file) : 0;
    std::fclose(file);
    if (got != bytes.size()) {
        failure.reason = u"The file could not be read.";
        return false;
    }
    return true;
}

// Where the parser stands once it has read the document type declaration.
struct DoctypeCapture
{
    internalSubsetSAXFunc next = nullptr;
    bool seen = false;
    size_t end = 0;
};

DoctypeCapture *g_doctype = nullptr;

// Called right after the internal subset, with the parser just past its closing "]>".
void CaptureDoctypeEnd(void *context, const xmlChar *name, const xmlChar *externalID,
                       const xmlChar *systemID)
{
    xmlParserCtxtPtr parser = static_cast<xmlParserCtxtPtr>(context);
    if (g_doctype && parser && parser->input && parser->input->base && parser->input->cur) {
        g_doctype->seen = true;
        g_doctype->end = static_cast<size_t>(parser->input->consumed) +
                         static_cast<size_t>(parser->input->cur - parser->input->base);
    }
    if (g_doctype && g_doctype->next)
        g_doctype->next(context, name, externalID, systemID);
}

// Offset of "<!DOCTYPE" after the declaration, comments, processing instructions and blanks
// that may precede it; npos when the document does not begin that way.
size_t DoctypeStart(const std::string &bytes)
{
    size_t at = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (at < bytes.size()) {
        char c = bytes[at];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++at;
        } else if (bytes.compare(at, 2, "<?") == 0) {
            size_t close = bytes.find("?>", at + 2);
            if (close == std::string::npos)
                return std::string::npos;
            at = close + 2;
        } else if (bytes.compare(at, 4, "<!--") == 0) {
            size_t close = bytes.find("-->", at + 4);
            if (close == std::string::npos)
                return std::string::npos;
            at = close + 3;
        } else {
            return bytes.compare(at, 9, "<!DOCTYPE") == 0 ? at : std::string::npos;
        }
    }
    return std::string::npos;
}

// The document type declaration as the file wrote it, so that saving the document keeps its
// declarations word for word (libxml2 would write them in its own layout). Only for UTF-8
// input, where parser offsets are file offsets.
std::string DoctypeText(const std::string &bytes, const DoctypeCapture &capture, xmlDocPtr doc)
{
    if (!capture.seen || !doc->intSubset || capture.end > bytes.size() ||
        (doc->encoding && xmlStrcasecmp(doc->encoding, reinterpret_cast<const xmlChar *>("UTF-8"))))
        return std::string();
    size_t start = DoctypeStart(bytes);
    if (start == std::string::npos || start >= capture.end || bytes[capture.end - 1] != '>')
        return std::string();
    return bytes.substr(start, capture.end - start);
}

// Parses bytes into a tree; validation against the document's DTD when asked. A document
// without any DTD is not checked (there is nothing to validate against). doctype (may be
// null) receives the document type declaration's text when the document has one.
xmlDocPtr ParseBytes(const std::string &bytes, const std::string &url, bool validate,
                     ParseFailure &failure, std::string *doctype = nullptr)
{
    if (bytes.size() > static_cast<size_t>(kMaxFileBytes)) {
        failure.reason = u"The file is too large.";
        return nullptr;
    }
    ErrorCapture capture;
    ParseGuard guard(&capture);
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context) {
        failure.reason = u"Out of memory.";
        return nullptr;
    }
    context->sax->serror = CaptureStructuredError;
    DoctypeCapture doctypeCapture;
    doctypeCapture.next = context->sax->externalSubset;
    context->sax->externalSubset = CaptureDoctypeEnd;
    DoctypeCapture *previousDoctype = g_doctype;
    g_doctype = &doctypeCapture;
    context->vctxt.error = IgnoreGenericError;
    context->vctxt.warning = IgnoreGenericError;
    int options = XML_PARSE_NONET | XML_PARSE_NOWARNING;
    if (validate)
        options |= XML_PARSE_DTDVALID;
    xmlDocPtr doc = xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()),
                                      url.empty() ? nullptr : url.c_str(), nullptr, options);
    g_doctype = previousDoctype;
    bool ok = doc && context->wellFormed;
    if (ok && validate && !context->valid)
        ok = !doc->intSubset && !doc->extSubset;
    xmlFreeParserCtxt(context);
    if (!ok) {
        if (doc)
            xmlFreeDoc(doc);
        failure.code = capture.code;
        failure.reason = LuUtf8ToUtf16(capture.message);
        failure.line = capture.line;
        failure.linePosition = capture.column;
        failure.sourceText = SourceLine(bytes, capture.line);
        return nullptr;
    }
    if (doctype)
        *doctype = DoctypeText(bytes, doctypeCapture, doc);
    StripLoadedTree(doc);
    return doc;
}

void ShowParseError(const std::u16string &file, const ParseFailure &failure)
{
    std::u16string text = u"XML Parse Error:\n\nFile: ";
    text += file.empty() ? u"(none)" : file;
    text += u"\n\nError Code: " + Number(failure.code);
    text += u"\n\nReason: " + failure.reason;
    text += u"\nLine Number: " + Number(failure.line);
    text += u"\n\nLine Position: " + Number(failure.linePosition);
    text += u"\n\nSource Text: " + failure.sourceText;
    LuGetUiServices()->MessageBox(text, u"Lumora", LU_MB_OK | LU_MB_ICONERROR);
}

// Output sink of a save: every line feed not already preceded by a carriage return becomes
// CR LF on its way into the file. The text between line feeds is copied in runs found with
// memchr, through one buffer that is handed to the file only when it is full.
struct CrLfFileWriter
{
    FILE *file = nullptr;
    bool lastWasCr = false;
    bool failed = false;
    size_t used = 0;
    char out[64 * 1024];

    void Flush()
    {
        if (used && std::fwrite(out, 1, used, file) != used)
            failed = true;
        used = 0;
    }

    void Put(const char *bytes, size_t length)
    {
        while (length) {
            if (used == sizeof out)
                Flush();
            size_t n = std::min(length, sizeof out - used);
            std::memcpy(out + used, bytes, n);
            used += n;
            bytes += n;
            length -= n;
        }
    }

    static int Write(void *context, const char *bytes, int length)
    {
        CrLfFileWriter *writer = static_cast<CrLfFileWriter *>(context);
        if (length <= 0)
            return writer->failed ? -1 : 0;
        const char *at = bytes;
        const char *end = bytes + length;
        while (at < end) {
            const char *feed = static_cast<const char *>(std::memchr(at, '\n', end - at));
            const char *runEnd = feed ? feed : end;
            if (runEnd > at) {
                writer->Put(at, static_cast<size_t>(runEnd - at));
                writer->lastWasCr = runEnd[-1] == '\r';
            }
            if (!feed)
                break;
            if (writer->lastWasCr)
                writer->Put("\n", 1);
            else
                writer->Put("\r\n", 2);
            writer->lastWasCr = false;
            at = feed + 1;
        }
        return writer->failed ? -1 : length;
    }
};

// The document as libxml2 writes it, except that the document type declaration is the text it
// was read from.
int SaveWithDoctype(xmlOutputBufferPtr output, xmlDocPtr doc, const std::string &doctype)
{
    std::string head = "<?xml version=\"";
    head += doc->version ? reinterpret_cast<const char *>(doc->version) : "1.0";
    head += "\" encoding=\"UTF-8\"";
    if (doc->standalone == 1)
        head += " standalone=\"yes\"";
    else if (doc->standalone == 0)
        head += " standalone=\"no\"";
    head += "?>\n";
    xmlOutputBufferWrite(output, static_cast<int>(head.size()), head.c_str());
    for (xmlNodePtr child = doc->children; child; child = child->next) {
        if (child->type == XML_DTD_NODE)
            xmlOutputBufferWrite(output, static_cast<int>(doctype.size()), doctype.c_str());
        else
            xmlNodeDumpOutput(output, doc, child, 0, 0, "UTF-8");
        xmlOutputBufferWrite(output, 1, "\n");
    }
    return xmlOutputBufferClose(output);
}

// Serialises the document into a new file.
bool WriteDocument(xmlDocPtr doc, const std::string &doctype, const std::u16string &path)
{
    std::unique_ptr<CrLfFileWriter> owner(new CrLfFileWriter);
    CrLfFileWriter &writer = *owner;
    writer.file = LuPathOpenFile(path, "wb");
    if (!writer.file)
        return false;
    xmlOutputBufferPtr output =
        xmlOutputBufferCreateIO(CrLfFileWriter::Write, nullptr, &writer, nullptr);
    bool ok = output && !writer.failed;
    if (output)
        ok = (doctype.empty() || !doc->intSubset ? xmlSaveFileTo(output, doc, "UTF-8")
                                                 : SaveWithDoctype(output, doc, doctype)) >= 0 &&
             ok && !writer.failed;
    writer.Flush();
    ok = !writer.failed && ok;
    ok = std::fflush(writer.file) == 0 && ok;
    ok = std::fclose(writer.file) == 0 && ok;
    return ok;
}

// Sets an attribute without namespace on an element, as xmlSetProp does. A new attribute is
// linked here directly: xmlSetProp asks the DTD about every attribute it creates whether it is
// of type ID, which costs more than the rest of the work, and a workspace DTD declares none.
bool SetElementAttribute(CLuXMLDocData *data, xmlNodePtr element, const xmlChar *name,
                         const Utf8 &value)
{
    for (const xmlChar *c = name; *c; ++c)
        if (*c == ':') // a prefixed name is looked up among the namespaces in scope
            return xmlSetProp(element, name, X(value)) != nullptr;
    xmlAttrPtr last = nullptr;
    for (xmlAttrPtr a = element->properties; a; a = a->next) {
        if (!a->ns && xmlStrEqual(a->name, name))
            return xmlSetProp(element, name, X(value)) != nullptr;
        last = a;
    }
    xmlDocPtr doc = element->doc;
    xmlAttrPtr attribute = static_cast<xmlAttrPtr>(xmlMalloc(sizeof(xmlAttr)));
    if (!attribute)
        return false;
    std::memset(attribute, 0, sizeof(xmlAttr));
    attribute->type = XML_ATTRIBUTE_NODE;
    attribute->parent = element;
    attribute->doc = doc;
    attribute->name = doc && doc->dict ? xmlDictLookup(doc->dict, name, -1) : xmlStrdup(name);
    xmlNodePtr text =
        attribute->name ? xmlNewDocTextLen(doc, X(value), static_cast<int>(value.size())) : nullptr;
    if (!text) {
        xmlFreeProp(attribute);
        return false;
    }
    text->parent = reinterpret_cast<xmlNodePtr>(attribute);
    attribute->children = text;
    attribute->last = text;
    if (last) {
        last->next = attribute;
        attribute->prev = last;
    } else {
        element->properties = attribute;
    }
    if (xmlRegisterNodeFunc registered = xmlRegisterNodeDefaultValue)
        registered(reinterpret_cast<xmlNodePtr>(attribute));
    if (data->DeclaresIdAttributes() && xmlIsID(doc, element, attribute) == 1)
        xmlAddID(nullptr, doc, X(value), attribute);
    return true;
}

xmlNodePtr CreateElement(CLuXMLDocData *data, xmlNodePtr parent, const xmlChar *name)
{
    if (!parent || !IsValidName(name))
        return nullptr;
    if (parent->type == XML_DOCUMENT_NODE) {
        // A document holds one element.
        if (xmlDocGetRootElement(data->GetDocument()))
            return nullptr;
    } else if (parent->type != XML_ELEMENT_NODE) {
        return nullptr;
    }
    xmlNodePtr element = xmlNewDocNode(data->GetDocument(), nullptr, name, nullptr);
    if (!element)
        return nullptr;
    data->AppendChild(parent, element);
    return element;
}

} // namespace

CLuXMLManager::CLuXMLManager() = default;

CLuXMLManager::~CLuXMLManager()
{
    ReleaseAllDocuments();
}

bool CLuXMLManager::Initialize()
{
    return true;
}

void CLuXMLManager::ReleaseAllDocuments()
{
    for (CLuXMLDocData *data : documents)
        delete data;
    documents.clear();
}

std::u16string CLuXMLManager::GetDefaultHeaderPath()
{
    return LuPathGetModuleDirectory() + u"data/LuDTDHeader.luw";
}

CLuXMLDocData *CLuXMLManager::Find(LuXMLDocHandle doc) const
{
    for (CLuXMLDocData *data : documents)
        if (reinterpret_cast<LuXMLDocHandle>(data) == doc)
            return data;
    return nullptr;
}

LuXMLDocHandle CLuXMLManager::CreateDocument()
{
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0"));
    if (!doc) {
        LuGetUiServices()->MessageBox(
            u"Lumora is unable to initialize MSXML.\n\nMSXML is necessary for importing and "
            u"exporting Lumora Workspaces,\nplease re-install Lumora.",
            u"Lumora", LU_MB_OK | LU_MB_ICONERROR);
        return 0;
    }
    CLuXMLDocData *data = new CLuXMLDocData;
    data->SetDocument(doc);
    documents.push_back(data);
    return reinterpret_cast<LuXMLDocHandle>(data);
}

bool CLuXMLManager::ReleaseDocument(LuXMLDocHandle doc)
{
    CLuXMLDocData *data = Find(doc);
    if (!data)
        return false;
    documents.erase(std::remove(documents.begin(), documents.end(), data), documents.end());
    delete data;
    return true;
}

bool CLuXMLManager::LoadFile(LuXMLDocHandle doc, const LuWChar *filePath)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !filePath)
        return false;
    std::u16string path = filePath;
    ParseFailure failure;
    std::string bytes;
    xmlDocPtr parsed = nullptr;
    std::string doctype;
    if (ReadWholeFile(path, bytes, failure))
        parsed =
            ParseBytes(bytes, LuPathToNative(path), data->GetValidateOnParse(), failure, &doctype);
    if (!parsed) {
        // As with any load, the previous content is gone.
        data->SetDocument(xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0")));
        if (data->GetValidateOnParse())
            ShowParseError(path, failure);
        return false;
    }
    data->SetDocument(parsed, doctype);
    return true;
}

bool CLuXMLManager::SaveFile(LuXMLDocHandle doc, const LuWChar *filePath)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !data->GetDocument() || !filePath || !*filePath)
        return false;
    // The old file is replaced only by a complete new one.
    std::u16string target = filePath;
    std::u16string temporary = target + u".saving";
    if (!WriteDocument(data->GetDocument(), data->GetDoctypeText(), temporary) ||
        !LuPathRename(temporary, target)) {
        LuPathDeleteFile(temporary);
        return false;
    }
    return true;
}

bool CLuXMLManager::GetAttribute(LuXMLDocHandle doc, const LuWChar *elementPath,
                                 const LuWChar *attribute, LuString<LuWChar> *value)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !elementPath || !attribute)
        return false;
    xmlAttrPtr found = data->SelectAttribute(elementPath, Utf8(attribute).c_str());
    if (!found)
        return false;
    xmlNodePtr only = found->children;
    if (!only || (only->type == XML_TEXT_NODE && !only->next)) {
        AssignUtf8(value, only ? only->content : nullptr);
        return true;
    }
    xmlChar *text = xmlNodeListGetString(data->GetDocument(), found->children, 1);
    Assign(value, FromXml(text));
    xmlFree(text);
    return true;
}

bool CLuXMLManager::SetAttribute(LuXMLDocHandle doc, const LuWChar *elementPath,
                                 const LuWChar *attribute, const LuWChar *value)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !elementPath || !attribute)
        return false;
    xmlAttrPtr found = data->SelectAttribute(elementPath, Utf8(attribute).c_str());
    if (!found || !found->parent)
        return false;
    return xmlSetProp(found->parent, found->name, X(Utf8(value))) != nullptr;
}

bool CLuXMLManager::GetNodeName(LuXMLDocHandle doc, const LuWChar *path, LuString<LuWChar> *name)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !path)
        return false;
    xmlNodePtr node = data->Select(path);
    if (!node)
        return false;
    std::u16string text;
    switch (node->type) {
    case XML_TEXT_NODE:
        text = u"#text";
        break;
    case XML_CDATA_SECTION_NODE:
        text = u"#cdata-section";
        break;
    case XML_COMMENT_NODE:
        text = u"#comment";
        break;
    case XML_DOCUMENT_NODE:
        text = u"#document";
        break;
    default:
        if (!node->ns || !node->ns->prefix) {
            AssignUtf8(name, node->name);
            return true;
        }
        text = FromXml(node->ns->prefix) + u":";
        text += FromXml(node->name);
        break;
    }
    Assign(name, text);
    return true;
}

bool CLuXMLManager::AddAttribute(LuXMLDocHandle doc, const LuWChar *elementPath,
                                 const LuWChar *attribute, const LuWChar *value)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !elementPath || !attribute)
        return false;
    Utf8 name(attribute);
    if (!IsValidName(X(name)))
        return false;
    xmlNodePtr element = data->Select(elementPath);
    if (!element || element->type != XML_ELEMENT_NODE)
        return false;
    return SetElementAttribute(data, element, X(name), Utf8(value));
}

bool CLuXMLManager::RemoveAttribute(LuXMLDocHandle doc, const LuWChar *elementPath,
                                    const LuWChar *attribute)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !elementPath || !attribute)
        return false;
    xmlNodePtr element = data->Select(elementPath);
    if (!element || element->type != XML_ELEMENT_NODE)
        return false;
    Utf8 name(attribute);
    for (xmlAttrPtr a = element->properties; a; a = a->next)
        if (!a->ns && xmlStrEqual(a->name, X(name)))
            return xmlRemoveProp(a) == 0;
    return false;
}

int CLuXMLManager::GetNumChildren(LuXMLDocHandle doc, const LuWChar *path)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !path)
        return 0;
    xmlNodePtr node = data->Select(path);
    if (!node)
        return 0;
    int count = 0;
    for (xmlNodePtr child = node->children; child; child = child->next)
        ++count;
    return count;
}

bool CLuXMLManager::AddElement(LuXMLDocHandle doc, const LuWChar *parentPath, const LuWChar *name,
                               LuString<LuWChar> *newPath)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !parentPath || !name)
        return false;
    std::u16string_view parentText = parentPath;
    xmlNodePtr parent = data->Select(parentText);
    xmlNodePtr element = CreateElement(data, parent, X(Utf8(name)));
    if (!element)
        return false;
    if (newPath) {
        std::u16string path = parent->type == XML_DOCUMENT_NODE
                                  ? std::u16string()
                                  : data->PrefixPath(parentText, parent);
        path += u'/';
        path += name;
        AppendPosition(path, data->PositionOf(element));
        data->Remember(path, element);
        Assign(newPath, path);
    }
    return true;
}

bool CLuXMLManager::AddCDATASection(LuXMLDocHandle doc, const LuWChar *path)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !path)
        return false;
    xmlNodePtr element = data->Select(path);
    if (!element || element->type != XML_ELEMENT_NODE)
        return false;
    xmlNodePtr section = xmlNewCDataBlock(data->GetDocument(), X(""), 0);
    if (!section)
        return false;
    data->AppendChild(element, section);
    return true;
}

bool CLuXMLManager::RemoveNode(LuXMLDocHandle doc, const LuWChar *path)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !path)
        return false;
    xmlNodePtr node = data->Select(path);
    if (!node || !node->parent || node->type == XML_ATTRIBUTE_NODE ||
        node->type == XML_DOCUMENT_NODE)
        return false;
    data->RemoveNode(node);
    return true;
}

bool CLuXMLManager::GetChildPath(LuXMLDocHandle doc, const LuWChar *path, int index,
                                 LuString<LuWChar> *childPath)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !path)
        return false;
    std::u16string_view parentText = path;
    xmlNodePtr parent = data->Select(parentText);
    xmlNodePtr child = data->ChildAt(parent, index);
    if (!child)
        return false;
    std::u16string result;
    if (child->type == XML_ELEMENT_NODE) {
        if (parent->type != XML_DOCUMENT_NODE)
            result = data->PrefixPath(parentText, parent);
        result += u'/';
        if (child->ns && child->ns->prefix) {
            AppendName(result, child->ns->prefix);
            result += u':';
        }
        AppendName(result, child->name);
        AppendPosition(result, data->PositionOf(child));
        data->Remember(result, child);
    } else {
        // Any other child is reached through its element ancestors only.
        result = data->PathOf(parent);
    }
    Assign(childPath, result);
    return true;
}

bool CLuXMLManager::GetText(LuXMLDocHandle doc, const LuWChar *path, LuString<LuWChar> *text)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !path)
        return false;
    xmlNodePtr element = data->Select(path);
    if (!element)
        return false;
    bool found = false;
    std::string joined;
    for (xmlNodePtr child = element->children; child; child = child->next) {
        if (child->type != XML_TEXT_NODE && child->type != XML_CDATA_SECTION_NODE)
            continue;
        found = true;
        if (child->content)
            joined += reinterpret_cast<const char *>(child->content);
    }
    if (!found)
        return false;
    Assign(text, LuUtf8ToUtf16(joined));
    return true;
}

bool CLuXMLManager::SetText(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *text)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !path)
        return false;
    xmlNodePtr element = data->Select(path);
    if (!element)
        return false;
    xmlNodePtr first = nullptr;
    for (xmlNodePtr child = element->children; child;) {
        xmlNodePtr next = child->next;
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            if (!first)
                first = child;
            else
                data->RemoveNode(child);
        }
        child = next;
    }
    if (!first)
        return false;
    xmlNodeSetContent(first, X(Utf8(text)));
    return true;
}

bool CLuXMLManager::AddTextBlock(LuXMLDocHandle doc, const LuWChar *parentPath, const LuWChar *name,
                                 const LuWChar *text)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !parentPath || !name)
        return false;
    // The new element itself is filled, whatever other elements of that name the parent has.
    xmlNodePtr element = CreateElement(data, data->Select(parentPath), X(Utf8(name)));
    if (!element)
        return false;
    if (!xmlSetProp(element, X("TYPE"), X("TEXT")))
        return false;
    Utf8 content(text);
    xmlNodePtr section =
        xmlNewCDataBlock(data->GetDocument(), X(content), static_cast<int>(content.size()));
    if (!section)
        return false;
    data->AppendChild(element, section);
    return true;
}

bool CLuXMLManager::RemoveElement(LuXMLDocHandle doc, const LuWChar *path)
{
    return RemoveNode(doc, path);
}

bool CLuXMLManager::AddTextNode(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *text)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !path)
        return false;
    xmlNodePtr element = data->Select(path);
    if (!element || element->type != XML_ELEMENT_NODE)
        return false;
    xmlNodePtr node = xmlNewDocText(data->GetDocument(), X(Utf8(text)));
    if (!node)
        return false;
    data->AppendChild(element, node);
    return true;
}

bool CLuXMLManager::SetValidateOnParse(LuXMLDocHandle doc, bool validate)
{
    CLuXMLDocData *data = Find(doc);
    if (!data)
        return false;
    data->SetValidateOnParse(validate);
    return true;
}

bool CLuXMLManager::InitDocument(LuXMLDocHandle doc, const LuWChar *rootName,
                                 const LuWChar *headerFile)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !rootName)
        return false;
    std::u16string header = headerFile && *headerFile ? Text(headerFile) : GetDefaultHeaderPath();
    if (LuPathIsRelative(header)) {
        std::u16string besideProgram = LuPathCombine(LuPathGetModuleDirectory(), header);
        if (LuPathFileExists(besideProgram))
            header = besideProgram;
    }

    ParseFailure failure;
    std::string bytes;
    xmlDocPtr parsed = nullptr;
    std::string doctype;
    if (ReadWholeFile(header, bytes, failure))
        parsed = ParseBytes(bytes, LuPathToNative(header), data->GetValidateOnParse(), failure,
                            &doctype);
    if (parsed) {
        data->SetDocument(parsed, doctype);
        data->SetValidateOnParse(true);
        return true;
    }
    ShowParseError(header, failure);

    std::string root = LuUtf16ToUtf8(rootName);
    std::string bare = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + root + "></" + root + ">";
    ParseFailure ignored;
    parsed = IsValidName(X(root)) ? ParseBytes(bare, std::string(), false, ignored) : nullptr;
    data->SetDocument(parsed ? parsed : xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0")));
    data->SetValidateOnParse(false);
    return parsed != nullptr;
}
