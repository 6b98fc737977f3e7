#include "CLuXMLManager_Save.h"

#include "CLuXMLDocData.h"
#include "CLuXMLManager.h"
#include "CLuXMLManager_Characters.h"
#include "CLuXMLManager_Utf8.h"
#include "ILuApplication.h"
#include "LuPath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <libxml/xmlsave.h>
#include <memory>
#include <string>

using namespace LuXML;

namespace {

// Output sink of a save: every line feed not already preceded by a carriage return becomes
// CR LF on its way into the file (or the memory text). The text between line feeds is copied in
// runs found with memchr, through one buffer that is handed on only when it is full.
struct CrLfFileWriter
{
    FILE *file = nullptr;
    std::string *memory = nullptr; // used when there is no file
    bool lastWasCr = false;
    bool failed = false;
    size_t used = 0;
    char out[64 * 1024];

    void Flush()
    {
        if (used && file && std::fwrite(out, 1, used, file) != used)
            failed = true;
        else if (used && !file)
            memory->append(out, used);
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

// The first character in a tree that XML cannot carry, and where it stands.
struct ForbiddenCharacter
{
    char32_t code = 0;
    xmlNodePtr element = nullptr; // the element that holds it
    std::u16string place;         // "its attribute NAME", "its text", "its CDATA section"
};

// Looks through every attribute value, text and CDATA section of the tree in document order.
// Names need no look: the manager refuses names XML cannot carry when they are added, and
// the parser refuses them in what is loaded; comments and processing instructions come only
// from the parser.
bool FindForbidden(xmlDocPtr doc, ForbiddenCharacter &found)
{
    xmlNodePtr root = xmlDocGetRootElement(doc);
    for (xmlNodePtr node = root; node;) {
        if (node->type == XML_ELEMENT_NODE) {
            for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next)
                for (xmlNodePtr value = attribute->children; value; value = value->next)
                    if ((found.code = FindForbiddenCharacter(value->content))) {
                        found.element = node;
                        found.place = u"its attribute ";
                        if (attribute->ns && attribute->ns->prefix) {
                            AppendName(found.place, attribute->ns->prefix);
                            found.place += u':';
                        }
                        AppendName(found.place, attribute->name);
                        return true;
                    }
            if (node->children) {
                node = node->children;
                continue;
            }
        } else if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            if ((found.code = FindForbiddenCharacter(node->content))) {
                found.element = node->parent;
                found.place = node->type == XML_TEXT_NODE ? u"its text" : u"its CDATA section";
                return true;
            }
        }
        // The next node in document order below the root.
        while (node != root && !node->next)
            node = node->parent;
        node = node == root ? nullptr : node->next;
    }
    return false;
}

} // namespace

namespace LuXML {

namespace {

bool Serialise(xmlDocPtr doc, const std::string &doctype, CrLfFileWriter &writer)
{
    xmlOutputBufferPtr output =
        xmlOutputBufferCreateIO(CrLfFileWriter::Write, nullptr, &writer, nullptr);
    bool ok = output && !writer.failed;
    if (output)
        ok = (doctype.empty() || !doc->intSubset ? xmlSaveFileTo(output, doc, "UTF-8")
                                                 : SaveWithDoctype(output, doc, doctype)) >= 0 &&
             ok && !writer.failed;
    writer.Flush();
    return !writer.failed && ok;
}

} // namespace

bool WriteDocument(xmlDocPtr doc, const std::string &doctype, const std::u16string &path)
{
    std::unique_ptr<CrLfFileWriter> owner(new CrLfFileWriter);
    CrLfFileWriter &writer = *owner;
    writer.file = LuPathOpenFile(path, "wb");
    if (!writer.file)
        return false;
    bool ok = Serialise(doc, doctype, writer);
    ok = std::fflush(writer.file) == 0 && ok;
    ok = std::fclose(writer.file) == 0 && ok;
    return ok;
}

bool WriteDocumentToMemory(xmlDocPtr doc, const std::string &doctype, std::string &bytes)
{
    std::unique_ptr<CrLfFileWriter> owner(new CrLfFileWriter);
    bytes.clear();
    owner->memory = &bytes;
    return Serialise(doc, doctype, *owner);
}

} // namespace LuXML

namespace {

// A document that could not be read back is never written. The tree is looked through only
// when a text that went in may hold what XML cannot carry; once it holds none (the text was
// replaced or removed), it need not be looked through again. target names the destination in
// the output window's message.
bool IsWritable(CLuXMLDocData *data, const std::u16string &target)
{
    ForbiddenCharacter forbidden;
    if (data->MayHoldForbiddenText() && !FindForbidden(data->GetDocument(), forbidden))
        data->SetMayHoldForbiddenText(false);
    if (!data->MayHoldForbiddenText())
        return true;
    if (ILuApplication *app = getLuApp())
        app->OutputText(u"Saving %s failed: the element %s holds the character U+%04X in %s, "
                        u"which XML cannot store.\n",
                        LuPathForDisplay(target).c_str(), data->PathOf(forbidden.element).c_str(),
                        static_cast<unsigned int>(forbidden.code), forbidden.place.c_str());
    return false;
}

} // namespace

bool CLuXMLManager::SaveToMemory(LuXMLDocHandle doc, std::string *bytes)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !data->GetDocument() || !bytes || !IsWritable(data, u"a document in memory"))
        return false;
    return WriteDocumentToMemory(data->GetDocument(), data->GetDoctypeText(), *bytes);
}

bool CLuXMLManager::SaveFile(LuXMLDocHandle doc, const LuWChar *filePath)
{
    CLuXMLDocData *data = Find(doc);
    if (!data || !data->GetDocument() || !filePath || !*filePath)
        return false;
    std::u16string target = filePath;
    if (!IsWritable(data, target))
        return false;
    // The old file is replaced only by a complete new one.
    std::u16string temporary = target + u".saving";
    if (!WriteDocument(data->GetDocument(), data->GetDoctypeText(), temporary) ||
        !LuPathRename(temporary, target)) {
        LuPathDeleteFile(temporary);
        return false;
    }
    return true;
}
