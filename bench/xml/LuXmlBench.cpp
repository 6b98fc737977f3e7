// Loading and saving a generated workspace of about 10,000 nodes through the XML manager, the
// way node loading and saving drive it (one call per element, attribute, text block and
// indentation text), beside a plain libxml2 parse and serialise of the same file.
#include "CLuXMLManager.h"
#include "LuPath.h"
#include "LuScriptedUiServices.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// What a node keeps of its element: the class, the attributes in order, the text block.
struct Record
{
    std::u16string type;
    std::vector<std::pair<std::u16string, std::u16string>> attributes;
    std::u16string text;
    std::vector<std::unique_ptr<Record>> children;
};

std::u16string Num(int value)
{
    std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

std::unique_ptr<Record> Make(const char16_t *type,
                             std::vector<std::pair<std::u16string, std::u16string>> attributes)
{
    auto record = std::make_unique<Record>();
    record->type = type;
    record->attributes = std::move(attributes);
    return record;
}

int CountRecords(const Record &record)
{
    int count = 1;
    for (const auto &child : record.children)
        count += CountRecords(*child);
    return count;
}

// 1 workspace, 20 groups of 10 effects, each effect with a string variable and 4 passes of 11
// float variables: 10,021 nodes, valid against the workspace DTD.
std::unique_ptr<Record> GenerateWorkspace()
{
    auto workspace = Make(u"LuEffectWorkspace", {{u"NAME", u"Bench"},
                                                 {u"API", u""},
                                                 {u"ACTIVE_EFFECT", u""},
                                                 {u"VALIDATION_STRING", u""},
                                                 {u"XML_VERSION", u"Lumora 1.6"}});
    for (int g = 0; g < 20; ++g) {
        auto group = Make(u"LuEffectGroup", {{u"NAME", u"Group" + Num(g)}, {u"API", u""}});
        for (int e = 0; e < 10; ++e) {
            auto effect = Make(u"LuDirectXEffect", {{u"NAME", u"Effect" + Num(e)},
                                                    {u"API", u"D3D"},
                                                    {u"ACTIVE_CAMERA", u""}});
            auto note = Make(u"LuStringVariable", {{u"NAME", u"Notes"},
                                                   {u"API", u""},
                                                   {u"ARTIST_EDITABLE", u"FALSE"},
                                                   {u"VARIABLE_SEMANTIC", u""}});
            note->text = u"\nA note about effect " + Num(e) + u"\nwith two lines";
            effect->children.push_back(std::move(note));
            for (int p = 0; p < 4; ++p) {
                auto pass = Make(u"LuPass", {{u"NAME", u"Pass" + Num(p)},
                                             {u"API", u"D3D"},
                                             {u"PASS_INDEX", Num(p)},
                                             {u"ENABLED", u"TRUE"}});
                for (int v = 0; v < 11; ++v)
                    pass->children.push_back(Make(u"LuFloatVariable",
                                                  {{u"NAME", u"Float" + Num(v)},
                                                   {u"API", u""},
                                                   {u"ARTIST_EDITABLE", u"TRUE"},
                                                   {u"VARIABLE_SEMANTIC", u""},
                                                   {u"VALUE", u"0.500000"},
                                                   {u"MIN", u"0.000000"},
                                                   {u"MAX", u"1.000000"},
                                                   {u"CLAMP", u"FALSE"}}));
                effect->children.push_back(std::move(pass));
            }
            group->children.push_back(std::move(effect));
        }
        workspace->children.push_back(std::move(group));
    }
    return workspace;
}

// The calls node saving makes for one node and its subtree.
bool SaveRecord(ILuXMLManager &xml, LuXMLDocHandle doc, const Record &record,
                const LuString<LuWChar> &parentPath)
{
    std::u16string indent = u"\n";
    for (const LuWChar *c = parentPath.GetBuffer(); *c; ++c)
        if (*c == u'/')
            indent += u' ';
    xml.AddTextNode(doc, parentPath.GetBuffer(), indent.c_str());
    LuString<LuWChar> path;
    if (!xml.AddElement(doc, parentPath.GetBuffer(), record.type.c_str(), &path))
        return false;
    for (const auto &attribute : record.attributes)
        if (!xml.AddAttribute(doc, path.GetBuffer(), attribute.first.c_str(),
                              attribute.second.c_str()))
            return false;
    if (!record.text.empty()) {
        LuString<LuWChar> block;
        if (!xml.AddElement(doc, path.GetBuffer(), u"LuTextDataBlock", &block) ||
            !xml.AddAttribute(doc, block.GetBuffer(), u"TYPE", u"TEXT") ||
            !xml.AddCDATASection(doc, block.GetBuffer()) ||
            !xml.SetText(doc, block.GetBuffer(), record.text.c_str()))
            return false;
    }
    for (const auto &child : record.children)
        if (!SaveRecord(xml, doc, *child, path))
            return false;
    if (!record.children.empty())
        xml.AddTextNode(doc, path.GetBuffer(), indent.c_str());
    return true;
}

// The attributes each class reads back, as its LoadXMLData would.
const std::vector<const char16_t *> &AttributesOf(const std::u16string &type)
{
    static const std::vector<const char16_t *> workspace = {
        u"NAME", u"API", u"ACTIVE_EFFECT", u"VALIDATION_STRING", u"XML_VERSION"};
    static const std::vector<const char16_t *> group = {u"NAME", u"API"};
    static const std::vector<const char16_t *> effect = {u"NAME", u"API", u"ACTIVE_CAMERA"};
    static const std::vector<const char16_t *> pass = {u"NAME", u"API", u"PASS_INDEX",
                                                       u"ENABLED"};
    static const std::vector<const char16_t *> text = {u"NAME", u"API", u"ARTIST_EDITABLE",
                                                       u"VARIABLE_SEMANTIC"};
    static const std::vector<const char16_t *> number = {
        u"NAME", u"API", u"ARTIST_EDITABLE", u"VARIABLE_SEMANTIC",
        u"VALUE", u"MIN", u"MAX",         u"CLAMP"};
    if (type == u"LuFloatVariable")
        return number;
    if (type == u"LuPass")
        return pass;
    if (type == u"LuStringVariable")
        return text;
    if (type == u"LuDirectXEffect")
        return effect;
    if (type == u"LuEffectGroup")
        return group;
    return workspace;
}

// The calls node loading makes: the node's attributes (each class asks for its own; here every
// name is asked for), its text block taken out of the document, then its children.
bool LoadRecord(ILuXMLManager &xml, LuXMLDocHandle doc, const LuWChar *path, Record &record)
{
    LuString<LuWChar> value;
    const std::vector<const char16_t *> &names = AttributesOf(record.type);
    record.attributes.reserve(names.size());
    for (const char16_t *name : names)
        if (xml.GetAttribute(doc, path, name, &value))
            record.attributes.emplace_back(name, value.GetBuffer());
    LuString<LuWChar> block(path);
    block += u"/LuTextDataBlock[1]";
    if (xml.GetText(doc, block.GetBuffer(), &value)) {
        record.text = value.GetBuffer();
        if (!xml.RemoveNode(doc, block.GetBuffer()))
            return false;
    }
    int count = xml.GetNumChildren(doc, path);
    for (int i = 0; i < count; ++i) {
        LuString<LuWChar> childPath;
        LuString<LuWChar> name;
        if (!xml.GetChildPath(doc, path, i, &childPath) ||
            !xml.GetNodeName(doc, childPath.GetBuffer(), &name))
            return false;
        auto child = std::make_unique<Record>();
        child->type = name.GetBuffer();
        if (!LoadRecord(xml, doc, childPath.GetBuffer(), *child))
            return false;
        record.children.push_back(std::move(child));
    }
    return true;
}

std::string Header()
{
    const char *dir = std::getenv("LU_DATA_DIR");
    return std::string(dir ? dir : LU_BENCH_DATA_DIR) + "/LuDTDHeader.luw";
}

// The generated file, written once through the manager.
struct Fixture
{
    Fixture()
    {
        char pattern[] = "/tmp/luxmlbenchXXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        dir = pattern;
        file = dir + "/workspace.luw";
        out = dir + "/saved.luw";
        LuSetUiServices(&ui);
        workspace = GenerateWorkspace();
        nodes = CountRecords(*workspace);
        if (!Save(*workspace, file))
            std::abort();
    }
    ~Fixture()
    {
        LuSetUiServices(nullptr);
        std::remove(file.c_str());
        std::remove(out.c_str());
        rmdir(dir.c_str());
    }

    bool Save(const Record &record, const std::string &path)
    {
        LuXMLDocHandle doc = xml.CreateDocument();
        bool ok = xml.InitDocument(doc, u"LUMORA", LuUtf8ToUtf16(Header()).c_str()) &&
                  SaveRecord(xml, doc, record, LuString<LuWChar>(u"/LUMORA")) &&
                  xml.AddTextNode(doc, u"/LUMORA", u"\n") &&
                  xml.SaveFile(doc, LuUtf8ToUtf16(path).c_str());
        xml.ReleaseDocument(doc);
        return ok && ui.GetMessageBoxes().empty();
    }

    std::unique_ptr<Record> Load(const std::string &path)
    {
        auto record = std::make_unique<Record>();
        record->type = u"LuEffectWorkspace";
        LuXMLDocHandle doc = xml.CreateDocument();
        xml.SetValidateOnParse(doc, true);
        bool ok = xml.LoadFile(doc, LuUtf8ToUtf16(path).c_str()) &&
                  LoadRecord(xml, doc, u"/LUMORA/LuEffectWorkspace", *record);
        xml.ReleaseDocument(doc);
        return ok ? std::move(record) : nullptr;
    }

    CLuXMLManager xml;
    LuScriptedUiServices ui;
    std::unique_ptr<Record> workspace;
    int nodes = 0;
    std::string dir, file, out;
};

Fixture &Shared()
{
    static Fixture fixture;
    return fixture;
}

// The whole round trip through the manager: load (validating parse, every attribute, text
// blocks, children by index) and save (every element, attribute and indentation text, then
// the file).
void BM_ManagerLoadAndSave(benchmark::State &state)
{
    Fixture &f = Shared();
    for (auto _ : state) {
        std::unique_ptr<Record> loaded = f.Load(f.file);
        if (!loaded || CountRecords(*loaded) != f.nodes || !f.Save(*loaded, f.out)) {
            state.SkipWithError("round trip failed");
            break;
        }
        // What stands in for the node tree is not the manager's cost.
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = f.nodes;
}
BENCHMARK(BM_ManagerLoadAndSave)->Unit(benchmark::kMillisecond);

void BM_ManagerLoad(benchmark::State &state)
{
    Fixture &f = Shared();
    for (auto _ : state) {
        std::unique_ptr<Record> loaded = f.Load(f.file);
        if (!loaded) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(loaded.get());
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ManagerLoad)->Unit(benchmark::kMillisecond);

void BM_ManagerSave(benchmark::State &state)
{
    Fixture &f = Shared();
    for (auto _ : state)
        if (!f.Save(*f.workspace, f.out)) {
            state.SkipWithError("save failed");
            break;
        }
}
BENCHMARK(BM_ManagerSave)->Unit(benchmark::kMillisecond);

// The same file parsed (validating, no network) and serialised to a file by libxml2 alone.
void BM_PlainLibxml2ParseAndSerialise(benchmark::State &state)
{
    Fixture &f = Shared();
    for (auto _ : state) {
        xmlDocPtr doc =
            xmlReadFile(f.file.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_DTDVALID);
        if (!doc || xmlSaveFileEnc(f.out.c_str(), doc, "UTF-8") < 0) {
            state.SkipWithError("libxml2 failed");
            xmlFreeDoc(doc);
            break;
        }
        xmlFreeDoc(doc);
    }
}
BENCHMARK(BM_PlainLibxml2ParseAndSerialise)->Unit(benchmark::kMillisecond);

} // namespace
