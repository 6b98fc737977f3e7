// Loads arbitrary bytes as a workspace file: first with validation, as the workspace reader does
// (a failure answers the parse-error box), then without, so that every well-formed document is
// walked through the XML manager and its first node built with LoadXMLNode by the test host's
// factory and saved; the saved file must load again and save to the same bytes. The document type is part of the file, so validation promises the
// node classes nothing.
//
// Seed corpus: run with -seed_dir=<dir> once to write a few small workspaces there (the target
// then exits), for example
//   build-fuzz/fuzz/LuFuzzWorkspaceXML -seed_dir=corpus-xml
//   build-fuzz/fuzz/LuFuzzWorkspaceXML corpus-xml -max_total_time=120
#include "CLuXMLManager.h"
#include "LuClipboardNode.h"
#include "LuPlugInData.h"
#include "LuRegistryBranch.h"
#include "LuScriptedUiServices.h"
#include "LuTestHost.h"
#include "LuTestHostEffectClasses.h"
#include "LuTestHostMediaClasses.h"
#include "LuTestHostShaderClasses.h"
#include "LuTestHostVariables.h"
#include "LuTestStateManager.h"
#include "LuUnicode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

struct Fixture
{
    Fixture()
    {
        LuSetUiServices(&ui);
        if (!LuEffectInit())
            std::abort();
        LuAddEffectNodeClasses(&host);
        LuAddVariableNodeClasses(host);
        LuAddShaderNodeClasses(host);
        LuAddMediaNodeClasses(host);
        host.AddNodeClass<LuNode>(u"LuNode");
        host.AddNodeClass<LuRegistryBranch>(u"LuRegistryBranch");
        host.AddNodeClass<LuPlugInData>(u"LuPlugInData");
        host.AddNodeClass<LuClipboardNode>(u"LuClipboardNode");
        std::vector<LuTestHost::ChildRule> rules;
        for (const LuTestHost::ChildRule &rule : LuTestHost::StandardChildRules())
            if (host.factory.count(rule.ownerClass))
                rules.push_back(rule);
        host.DeclareChildRules(rules);
        host.FillNodeTypeOrderMap(LuTestHost::StandardNodeTypeOrder());
        host.xmlManager = &xml;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lufuzzxml-XXXXXX").string();
        if (!mkdtemp(&pattern[0]))
            std::abort();
        dir = pattern;
        input = LuUtf8ToUtf16(dir + "/input.luw");
        output = LuUtf8ToUtf16(dir + "/output.luw");
        again = LuUtf8ToUtf16(dir + "/again.luw");
    }
    LuScriptedUiServices ui;
    LuTestHost host;
    LuTestStateManager states;
    CLuXMLManager xml;
    std::string dir;
    std::u16string input;
    std::u16string output;
    std::u16string again;
};

Fixture *fixture = nullptr;

const std::u16string kHeader = LuUtf8ToUtf16(LU_FUZZ_DATA_DIR "/LuDTDHeader.luw");

// Asks the manager everything a reader asks of each node, depth first over the elements.
void Walk(CLuXMLManager &xml, LuXMLDocHandle doc, const LuString<LuWChar> &path, int depth)
{
    LuString<LuWChar> text;
    xml.GetNodeName(doc, path.GetBuffer(), &text);
    for (const LuWChar *attribute : {u"NAME", u"API", u"XML_VERSION", u"TYPE"})
        xml.GetAttribute(doc, path.GetBuffer(), attribute, &text);
    xml.GetText(doc, path.GetBuffer(), &text);
    const int children = xml.GetNumChildren(doc, path.GetBuffer());
    for (int i = 0; i < children && depth < 300; ++i) {
        LuString<LuWChar> child;
        if (!xml.GetChildPath(doc, path.GetBuffer(), i, &child))
            std::abort(); // every counted child has a path
        if (std::u16string(child.GetBuffer()) != path.GetBuffer())
            Walk(xml, doc, child, depth + 1);
    }
}

std::string ReadBytes(const std::u16string &path)
{
    std::ifstream file(LuUtf16ToUtf8(path), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

// Builds the first node under the root element with the host's factory, loads it and saves it
// as the workspace writer does. Returns false when there is nothing to save.
bool BuildAndSave(Fixture &f, LuXMLDocHandle doc, const std::u16string &target)
{
    LuString<LuWChar> root;
    LuString<LuWChar> first;
    LuString<LuWChar> className;
    // The root element, after the document type when there is one.
    const int top = f.xml.GetNumChildren(doc, u"/");
    for (int i = 0; i < top && std::u16string(root.GetBuffer()).size() < 2; ++i)
        f.xml.GetChildPath(doc, u"/", i, &root);
    if (std::u16string(root.GetBuffer()).size() < 2 ||
        !f.xml.GetChildPath(doc, root.GetBuffer(), 0, &first) ||
        !f.xml.GetNodeName(doc, first.GetBuffer(), &className))
        return false;
    std::unique_ptr<LuNode> node(f.host.CreateNode(className.GetBuffer()));
    if (!node)
        return false;
    f.host.SetBusy(true);
    const bool loaded = node->LoadXMLNode(doc, first.GetBuffer(), u"Lumora 1.6");
    f.host.SetBusy(false);
    if (!loaded)
        return false;
    node->UpdateAll(LU_NODE_UPDATE_GENERAL, node.get());
    LuXMLDocHandle saved = f.xml.CreateDocument();
    const bool written = f.xml.InitDocument(saved, u"LUMORA", kHeader.c_str()) &&
                         node->SaveXMLNode(saved, u"/LUMORA") &&
                         f.xml.SaveFile(saved, target.c_str());
    f.xml.ReleaseDocument(saved);
    return written;
}

// A few small workspaces: the header's document type and a body each.
void WriteSeeds(const std::string &seedDir)
{
    std::ifstream headerFile(LU_FUZZ_DATA_DIR "/LuDTDHeader.luw", std::ios::binary);
    std::string header((std::istreambuf_iterator<char>(headerFile)), {});
    header.resize(header.find("]>") + 4);
    const char *bodies[] = {
        "<LUMORA>\r\n <LuEffectWorkspace NAME=\"W\" API=\"\" ACTIVE_EFFECT=\"W.G.E\" "
        "VALIDATION_STRING=\"\" XML_VERSION=\"Lumora 1.6\">\r\n"
        "  <LuEffectGroup NAME=\"G\" API=\"\">\r\n"
        "   <LuDirectXEffect NAME=\"E\" API=\"D3D\" ACTIVE_CAMERA=\"\">\r\n"
        "    <LuPass NAME=\"P\" API=\"D3D\" PASS_INDEX=\"0\" ENABLED=\"TRUE\">\r\n"
        "     <LuRenderStateBlock NAME=\"R\" API=\"D3D\">\r\n"
        "      <LuState NAME=\"ZENABLE\" API=\"D3D\" STATE=\"7\" VALUE=\"1\" "
        "USAGE=\"RENDER_STATE\"/>\r\n"
        "     </LuRenderStateBlock>\r\n    </LuPass>\r\n   </LuDirectXEffect>\r\n"
        "   <LuOpenGLEffect NAME=\"T\" API=\"OpenGL\" ACTIVE_CAMERA=\"\">\r\n"
        "    <LuGLPass NAME=\"O\" API=\"OpenGL\" PASS_INDEX=\"0\" ENABLED=\"FALSE\"/>\r\n"
        "   </LuOpenGLEffect>\r\n  </LuEffectGroup>\r\n </LuEffectWorkspace>\r\n</LUMORA>\r\n",
        "<LUMORA>\r\n <LuRegistryBranch NAME=\"LU_REGISTRY\" API=\"\" XML_VERSION=\"Lumora 1.6\">"
        "<LuTextDataBlock TYPE=\"TEXT\"><![CDATA[\r\nline]]></LuTextDataBlock>\r\n"
        "  <LuRegistryBranch NAME=\"LU_LOCAL\" API=\"\" XML_VERSION=\"Lumora 1.6\"/>\r\n"
        " </LuRegistryBranch>\r\n</LUMORA>\r\n",
        "<LUMORA>\r\n <LuClipboardNode NAME=\"Clipboard\" API=\"\" XML_VERSION=\"Lumora 1.6\">"
        "<LuTextDataBlock TYPE=\"TEXT\"><![CDATA[x]]></LuTextDataBlock>\r\n"
        "  <LuPlugInData NAME=\"D\" API=\"\" "
        "PLUGIN_GUID=\"{A1B2C3D4-E5F6-0718-293A-4B5C6D7E8F90}\"/>\r\n"
        "  <LuEffectGroup NAME=\"G\" API=\"\"/>\r\n"
        " </LuClipboardNode>\r\n</LUMORA>\r\n",
    };
    std::filesystem::create_directories(seedDir);
    int n = 0;
    for (const char *body : bodies) {
        ++n;
        // Each with its document type (validated) and without (a bare, smaller input).
        std::ofstream(seedDir + "/workspace" + std::to_string(n) + ".luw", std::ios::binary)
            << header << body;
        std::ofstream(seedDir + "/bare" + std::to_string(n) + ".luw", std::ios::binary) << body;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-seed_dir=", 10) == 0) {
            WriteSeeds((*argv)[i] + 10);
            std::exit(0);
        }
    // The fixture lives as long as the process; only its scratch folder is removed at exit.
    fixture = new Fixture;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(fixture->dir, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fixture &f = *fixture;
    {
        std::ofstream file(f.dir + "/input.luw", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    }
    LuXMLDocHandle doc = f.xml.CreateDocument();
    f.xml.SetValidateOnParse(doc, true);
    if (!f.xml.LoadFile(doc, f.input.c_str())) {
        if (f.ui.GetMessageBoxes().size() != 1)
            std::abort(); // a failed validating load tells the user once
        f.xml.SetValidateOnParse(doc, false);
        if (!f.xml.LoadFile(doc, f.input.c_str())) {
            f.xml.ReleaseDocument(doc);
            f.ui.ClearCalls();
            return 0;
        }
    }
    f.ui.ClearCalls();
    LuString<LuWChar> top(u"/");
    Walk(f.xml, doc, top, 0);
    const bool saved = BuildAndSave(f, doc, f.output);
    f.xml.ReleaseDocument(doc);
    if (saved) {
        // What was saved reads back into the same tree: saving that again writes the same file.
        // The tree need not fit the header's document type, so no validation here.
        LuXMLDocHandle again = f.xml.CreateDocument();
        f.xml.SetValidateOnParse(again, false);
        if (!f.xml.LoadFile(again, f.output.c_str()) || !BuildAndSave(f, again, f.again) ||
            ReadBytes(f.output) != ReadBytes(f.again))
            std::abort();
        f.xml.ReleaseDocument(again);
    }
    f.ui.ClearCalls();
    if (f.xml.GetNumDocuments() != 0)
        std::abort();
    return 0;
}
