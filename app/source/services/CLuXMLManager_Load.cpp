#include "CLuXMLManager_Load.h"

#include "CLuXMLDocData.h"
#include "CLuXMLManager.h"
#include "CLuXMLManager_Characters.h"
#include "CLuXMLManager_Utf8.h"
#include "LuPath.h"
#include "LuUnicode.h"

#include <algorithm>
#include <cstdio>
#include <libxml/parserInternals.h>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace LuXML;

namespace {

// Files larger than this are refused before parsing.
const long kMaxFileBytes = 512L * 1024 * 1024;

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

// Where the parser stands once it has read the document type declaration, and, for bytes from
// outside the program, what in the declaration made the parse stop.
struct DoctypeCapture
{
    internalSubsetSAXFunc next = nullptr;
    bool seen = false;
    size_t end = 0;
    bool untrusted = false;
    const char16_t *refusal = nullptr;
};

// The capture of the parse under way (the SAX callback carries no context of ours).
DoctypeCapture *g_doctype = nullptr;

// Called right after the internal subset, with the parser just past its closing "]>".
void CaptureDoctypeEnd(void *context, const xmlChar *name, const xmlChar *externalID,
                       const xmlChar *systemID)
{
    xmlParserCtxtPtr parser = static_cast<xmlParserCtxtPtr>(context);
    if (g_doctype && g_doctype->untrusted && (externalID || systemID)) {
        g_doctype->refusal = u"The document type declaration names an external subset.";
        xmlStopParser(parser);
        return;
    }
    if (g_doctype && parser && parser->input && parser->input->base && parser->input->cur) {
        g_doctype->seen = true;
        g_doctype->end = static_cast<size_t>(parser->input->consumed) +
                         static_cast<size_t>(parser->input->cur - parser->input->base);
    }
    if (g_doctype && g_doctype->next)
        g_doctype->next(context, name, externalID, systemID);
}

// Untrusted bytes may declare no entity at all: nothing can then be expanded, however the
// declarations nest.
void RefuseEntityDecl(void *context, const xmlChar *, int, const xmlChar *, const xmlChar *,
                      xmlChar *)
{
    if (g_doctype && !g_doctype->refusal)
        g_doctype->refusal = u"The document declares an entity; entities are not accepted.";
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

void RefuseUnparsedEntityDecl(void *context, const xmlChar *, const xmlChar *, const xmlChar *,
                              const xmlChar *)
{
    RefuseEntityDecl(context, nullptr, 0, nullptr, nullptr, nullptr);
}

// Blank text between markup is layout, which StripLoadedTree would free right after the parse;
// most of it is never made into nodes at all. (The parser's own blank removal cannot be used:
// it also drops blank pieces of real text, next to character references.) A run of blanks
// that would start a text node is held back until the next event shows what it is: more text
// passes it on, anything else drops it, as StripLoadedTree would. Blanks in an element the DTD
// declares EMPTY stay, so that validation still refuses them.
struct BlankFilter
{
    charactersSAXFunc characters = nullptr;
    startElementNsSAX2Func startElement = nullptr;
    endElementNsSAX2Func endElement = nullptr;
    commentSAXFunc comment = nullptr;
    processingInstructionSAXFunc instruction = nullptr;
    cdataBlockSAXFunc cdata = nullptr;
    referenceSAXFunc reference = nullptr;
    std::string held; // blanks not passed on yet
    bool holding = false;
};

BlankFilter &FilterOf(void *context)
{
    return *static_cast<BlankFilter *>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

bool AllBlank(const xmlChar *text, int length)
{
    for (int i = 0; i < length; ++i)
        if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n')
            return false;
    return true;
}

bool DeclaredEmpty(xmlParserCtxtPtr parser, xmlNodePtr element)
{
    if (!parser->validate || !parser->myDoc)
        return false;
    for (xmlDtdPtr dtd : {parser->myDoc->intSubset, parser->myDoc->extSubset})
        if (xmlElementPtr declaration = dtd ? xmlGetDtdElementDesc(dtd, element->name) : nullptr)
            return declaration->etype == XML_ELEMENT_TYPE_EMPTY;
    return false;
}

void DropHeld(void *context)
{
    BlankFilter &filter = FilterOf(context);
    filter.holding = false;
    filter.held.clear();
}

void FilterCharacters(void *context, const xmlChar *text, int length)
{
    BlankFilter &filter = FilterOf(context);
    bool blank = AllBlank(text, length);
    if (filter.holding) {
        if (blank) {
            filter.held.append(reinterpret_cast<const char *>(text), static_cast<size_t>(length));
            return;
        }
        filter.holding = false;
        filter.characters(context, reinterpret_cast<const xmlChar *>(filter.held.c_str()),
                          static_cast<int>(filter.held.size()));
        filter.held.clear();
    } else if (blank) {
        xmlParserCtxtPtr parser = static_cast<xmlParserCtxtPtr>(context);
        xmlNodePtr parent = parser->node;
        bool startsText = parent && !(parent->last && parent->last->type == XML_TEXT_NODE);
        if (startsText && !DeclaredEmpty(parser, parent)) {
            filter.held.assign(reinterpret_cast<const char *>(text), static_cast<size_t>(length));
            filter.holding = true;
            return;
        }
    }
    filter.characters(context, text, length);
}

void FilterStartElement(void *context, const xmlChar *localname, const xmlChar *prefix,
                        const xmlChar *uri, int namespaceCount, const xmlChar **namespaces,
                        int attributeCount, int defaultedCount, const xmlChar **attributes)
{
    DropHeld(context);
    FilterOf(context).startElement(context, localname, prefix, uri, namespaceCount, namespaces,
                                   attributeCount, defaultedCount, attributes);
}

void FilterEndElement(void *context, const xmlChar *localname, const xmlChar *prefix,
                      const xmlChar *uri)
{
    DropHeld(context);
    FilterOf(context).endElement(context, localname, prefix, uri);
}

void FilterComment(void *context, const xmlChar *text)
{
    DropHeld(context);
    FilterOf(context).comment(context, text);
}

void FilterInstruction(void *context, const xmlChar *target, const xmlChar *data)
{
    DropHeld(context);
    FilterOf(context).instruction(context, target, data);
}

void FilterCData(void *context, const xmlChar *text, int length)
{
    DropHeld(context);
    FilterOf(context).cdata(context, text, length);
}

void FilterReference(void *context, const xmlChar *name)
{
    DropHeld(context);
    FilterOf(context).reference(context, name);
}

// Puts the filter between the parser and its tree builder (every handler it wraps is set).
void InstallBlankFilter(xmlParserCtxtPtr context, BlankFilter &filter)
{
    xmlSAXHandlerPtr sax = context->sax;
    if (!sax->characters || !sax->startElementNs || !sax->endElementNs || !sax->comment ||
        !sax->processingInstruction || !sax->cdataBlock || !sax->reference)
        return;
    filter.characters = sax->characters;
    filter.startElement = sax->startElementNs;
    filter.endElement = sax->endElementNs;
    filter.comment = sax->comment;
    filter.instruction = sax->processingInstruction;
    filter.cdata = sax->cdataBlock;
    filter.reference = sax->reference;
    context->_private = &filter;
    if (sax->ignorableWhitespace == sax->characters)
        sax->ignorableWhitespace = FilterCharacters;
    sax->characters = FilterCharacters;
    sax->startElementNs = FilterStartElement;
    sax->endElementNs = FilterEndElement;
    sax->comment = FilterComment;
    sax->processingInstruction = FilterInstruction;
    sax->cdataBlock = FilterCData;
    sax->reference = FilterReference;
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

} // namespace

namespace LuXML {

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

xmlDocPtr ParseBytes(const std::string &bytes, const std::string &url, bool validate,
                     ParseFailure &failure, std::string *doctype, bool untrusted)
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
    doctypeCapture.untrusted = untrusted;
    context->sax->externalSubset = CaptureDoctypeEnd;
    if (untrusted) {
        context->sax->entityDecl = RefuseEntityDecl;
        context->sax->unparsedEntityDecl = RefuseUnparsedEntityDecl;
    }
    BlankFilter blankFilter;
    InstallBlankFilter(context, blankFilter);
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
    if (doctypeCapture.refusal)
        ok = false;
    if (!ok) {
        if (doc)
            xmlFreeDoc(doc);
        failure.code = capture.code;
        failure.reason =
            doctypeCapture.refusal ? doctypeCapture.refusal : LuUtf8ToUtf16(capture.message);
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

} // namespace LuXML

bool CLuXMLManager::LoadFile(LuXMLDocHandle doc, const LuWChar *filePath)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !filePath)
        return false;
    std::u16string path = filePath;
    ParseFailure failure;
    if (LoadFileInto(doc, path, failure))
        return true;
    if (data->GetValidateOnParse())
        ShowParseError(path, failure);
    return false;
}

bool CLuXMLManager::LoadFileSilently(LuXMLDocHandle doc, const LuWChar *filePath,
                                     LuString<LuWChar> *message, LuString<LuWChar> *reason)
{
    if (!Find(doc) || !filePath)
        return false;
    std::u16string path = filePath;
    ParseFailure failure;
    if (LoadFileInto(doc, path, failure))
        return true;
    if (message)
        *message = ParseErrorText(path, failure).c_str();
    if (reason)
        *reason = ParseFailureReason(failure).c_str();
    return false;
}

bool CLuXMLManager::LoadFileInto(LuXMLDocHandle doc, const std::u16string &path,
                                 ParseFailure &failure)
{
    CLuXMLDocData *data = Find(doc);
    std::string bytes;
    xmlDocPtr parsed = nullptr;
    std::string doctype;
    if (ReadWholeFile(path, bytes, failure))
        parsed =
            ParseBytes(bytes, LuPathToNative(path), data->GetValidateOnParse(), failure, &doctype);
    if (!parsed) {
        // As with any load, the previous content is gone.
        data->SetDocument(xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0")));
        return false;
    }
    data->SetDocument(parsed, doctype);
    return true;
}

bool CLuXMLManager::LoadFromMemory(LuXMLDocHandle doc, const std::string &bytes,
                                   LuString<LuWChar> *error)
{
    CLuXMLDocData *data = Find(doc);
    if (!data) {
        if (error)
            *error = u"No such document.";
        return false;
    }
    ParseFailure failure;
    std::string doctype;
    xmlDocPtr parsed =
        ParseBytes(bytes, std::string(), data->GetValidateOnParse(), failure, &doctype, true);
    if (!parsed) {
        data->SetDocument(xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0")));
        if (error) {
            std::u16string text =
                failure.reason.empty() ? u"The XML is not valid." : failure.reason;
            while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r'))
                text.pop_back();
            if (failure.line > 0)
                text += u" (line " + LuUtf8ToUtf16(std::to_string(failure.line)) + u")";
            *error = text.c_str();
        }
        return false;
    }
    data->SetDocument(parsed, doctype);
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
