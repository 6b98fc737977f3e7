// Loading and saving generated workspaces of about 1,000, 10,000 and 100,000 nodes through the
// XML manager, the way node loading and saving drive it (one call per element, attribute, text block and
// indentation text), beside two libxml2 baselines on the same file: the same work done with
// libxml2's own tree calls, and a bare parse and serialise. BM_ManagerAgainstLibxml2 reports
// both ratios. Every benchmark checks the results of its calls and stops with an error on the
// first failure, so a failing call cannot time as fast.
#include "CLuXMLManager.h"
#include "LuPath.h"
#include "LuScriptedUiServices.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <map>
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

// Whether two record trees hold the same classes, attributes (in order), texts and children.
bool SameRecords(const Record &a, const Record &b)
{
    if (a.type != b.type || a.attributes != b.attributes || a.text != b.text ||
        a.children.size() != b.children.size())
        return false;
    for (size_t i = 0; i < a.children.size(); ++i)
        if (!SameRecords(*a.children[i], *b.children[i]))
            return false;
    return true;
}

// 1 workspace, groups of 10 effects, each effect with a string variable and 4 passes of 11
// float variables (501 nodes a group): 20 groups make 10,021 nodes. Valid against the workspace
// DTD.
std::unique_ptr<Record> GenerateWorkspace(int groups)
{
    auto workspace = Make(u"LuEffectWorkspace", {{u"NAME", u"Bench"},
                                                 {u"API", u""},
                                                 {u"ACTIVE_EFFECT", u""},
                                                 {u"VALIDATION_STRING", u""},
                                                 {u"XML_VERSION", u"Lumora 1.6"}});
    for (int g = 0; g < groups; ++g) {
        auto group = Make(u"LuEffectGroup", {{u"NAME", u"Group" + Num(g)}, {u"API", u""}});
        for (int e = 0; e < 10; ++e) {
            auto effect =
                Make(u"LuDirectXEffect",
                     {{u"NAME", u"Effect" + Num(e)}, {u"API", u"D3D"}, {u"ACTIVE_CAMERA", u""}});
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
                    pass->children.push_back(
                        Make(u"LuFloatVariable", {{u"NAME", u"Float" + Num(v)},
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
    LuString<LuWChar> path;
    if (!xml.AddTextNode(doc, parentPath.GetBuffer(), indent.c_str()) ||
        !xml.AddElement(doc, parentPath.GetBuffer(), record.type.c_str(), &path))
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
    return record.children.empty() || xml.AddTextNode(doc, path.GetBuffer(), indent.c_str());
}

// The attributes each class reads back, as its LoadXMLData would.
const std::vector<const char16_t *> &AttributesOf(const std::u16string &type)
{
    static const std::vector<const char16_t *> workspace = {u"NAME", u"API", u"ACTIVE_EFFECT",
                                                            u"VALIDATION_STRING", u"XML_VERSION"};
    static const std::vector<const char16_t *> group = {u"NAME", u"API"};
    static const std::vector<const char16_t *> effect = {u"NAME", u"API", u"ACTIVE_CAMERA"};
    static const std::vector<const char16_t *> pass = {u"NAME", u"API", u"PASS_INDEX", u"ENABLED"};
    static const std::vector<const char16_t *> text = {u"NAME", u"API", u"ARTIST_EDITABLE",
                                                       u"VARIABLE_SEMANTIC"};
    static const std::vector<const char16_t *> number = {
        u"NAME", u"API",  u"ARTIST_EDITABLE", u"VARIABLE_SEMANTIC", u"VALUE", u"MIN",
        u"MAX",  u"CLAMP"};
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

// The generated file of one size, written once through the manager.
struct Fixture
{
    explicit Fixture(int groups)
    {
        char pattern[] = "/tmp/luxmlbenchXXXXXX";
        if (!mkdtemp(pattern)) {
            std::fprintf(stderr, "LuXmlBench: no temporary folder\n");
            std::abort();
        }
        dir = pattern;
        file = dir + "/workspace.luw";
        out = dir + "/saved.luw";
        LuSetUiServices(&ui);
        workspace = GenerateWorkspace(groups);
        nodes = CountRecords(*workspace);
        if (!Save(*workspace, file)) {
            std::fprintf(stderr, "LuXmlBench: the generated workspace could not be saved\n");
            std::abort();
        }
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
        bool ok = xml.InitDocument(doc, u"LUMORA", LuUtf8ToUtf16(header).c_str()) &&
                  SaveRecord(xml, doc, record, LuString<LuWChar>(u"/LUMORA")) &&
                  xml.AddTextNode(doc, u"/LUMORA", u"\n") &&
                  xml.SaveFile(doc, LuUtf8ToUtf16(path).c_str());
        xml.ReleaseDocument(doc);
        bool quiet = ui.GetMessageBoxes().empty();
        ui.ClearCalls();
        return ok && quiet;
    }

    std::unique_ptr<Record> Load(const std::string &path)
    {
        auto record = std::make_unique<Record>();
        record->type = u"LuEffectWorkspace";
        LuXMLDocHandle doc = xml.CreateDocument();
        bool ok = xml.SetValidateOnParse(doc, true) &&
                  xml.LoadFile(doc, LuUtf8ToUtf16(path).c_str()) &&
                  LoadRecord(xml, doc, u"/LUMORA/LuEffectWorkspace", *record);
        xml.ReleaseDocument(doc);
        return ok ? std::move(record) : nullptr;
    }

    CLuXMLManager xml;
    LuScriptedUiServices ui;
    std::unique_ptr<Record> workspace;
    int nodes = 0;
    std::string header = Header();
    std::string dir, file, out;
};

// The workspace sizes of the benchmarks, by their argument: about 1,000, 10,000 and 100,000
// nodes. Each is generated once per process.
Fixture &Shared(const benchmark::State &state)
{
    static std::map<int64_t, std::unique_ptr<Fixture>> fixtures;
    std::unique_ptr<Fixture> &fixture = fixtures[state.range(0)];
    if (!fixture)
        fixture = std::make_unique<Fixture>(static_cast<int>((state.range(0) + 500) / 501));
    return *fixture;
}

void Sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

// The whole round trip through the manager: load (validating parse, every attribute, text
// blocks, children by index) and save (every element, attribute and indentation text, then
// the file).
void BM_ManagerLoadAndSave(benchmark::State &state)
{
    Fixture &f = Shared(state);
    for (auto _ : state) {
        std::unique_ptr<Record> loaded = f.Load(f.file);
        bool saved = loaded && f.Save(*loaded, f.out);
        // Checking, and freeing what stands in for the node tree, is not the manager's cost.
        state.PauseTiming();
        bool ok = saved && SameRecords(*loaded, *f.workspace);
        loaded.reset();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("manager round trip failed");
            break;
        }
    }
    state.counters["nodes"] = f.nodes;
}
BENCHMARK(BM_ManagerLoadAndSave)->Apply(Sizes);

void BM_ManagerLoad(benchmark::State &state)
{
    Fixture &f = Shared(state);
    for (auto _ : state) {
        std::unique_ptr<Record> loaded = f.Load(f.file);
        state.PauseTiming();
        bool ok = loaded && SameRecords(*loaded, *f.workspace);
        loaded.reset();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("manager load failed");
            break;
        }
    }
}
BENCHMARK(BM_ManagerLoad)->Apply(Sizes);

void BM_ManagerSave(benchmark::State &state)
{
    Fixture &f = Shared(state);
    for (auto _ : state)
        if (!f.Save(*f.workspace, f.out)) {
            state.SkipWithError("manager save failed");
            break;
        }
}
BENCHMARK(BM_ManagerSave)->Apply(Sizes);

// A validating parse without network access, as the manager parses; null unless the file is
// well-formed and valid.
xmlDocPtr ParseValid(const std::string &path)
{
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context)
        return nullptr;
    xmlDocPtr doc = xmlCtxtReadFile(context, path.c_str(), nullptr,
                                    XML_PARSE_NONET | XML_PARSE_DTDVALID | XML_PARSE_NOWARNING);
    if (doc && (!context->wellFormed || !context->valid)) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    xmlFreeParserCtxt(context);
    return doc;
}

// The bare baseline: the file parsed (validating) and serialised to a file by libxml2 alone,
// with no walk of the tree.
bool PlainParseAndSerialise(const Fixture &f)
{
    xmlDocPtr doc = ParseValid(f.file);
    bool ok = doc && xmlSaveFileEnc(f.out.c_str(), doc, "UTF-8") > 0;
    xmlFreeDoc(doc);
    return ok;
}

void BM_PlainLibxml2ParseAndSerialise(benchmark::State &state)
{
    Fixture &f = Shared(state);
    for (auto _ : state)
        if (!PlainParseAndSerialise(f)) {
            state.SkipWithError("libxml2 parse and serialise failed");
            break;
        }
}
BENCHMARK(BM_PlainLibxml2ParseAndSerialise)->Apply(Sizes);

// The same work as the manager's round trip done with libxml2 directly: a validating parse,
// every attribute and text block read into the records (text blocks removed from the tree),
// then a new tree built under the parsed header and serialised. Against this, the manager's
// figure shows what its interface (UTF-16 text, paths, one call per item, the CR LF file)
// costs.
bool ReadElement(xmlNodePtr element, Record &record)
{
    for (xmlAttrPtr attribute = element->properties; attribute; attribute = attribute->next) {
        xmlChar *value = xmlNodeListGetString(element->doc, attribute->children, 1);
        if (!value && attribute->children)
            return false;
        record.attributes.emplace_back(
            LuUtf8ToUtf16(reinterpret_cast<const char *>(attribute->name)),
            LuUtf8ToUtf16(reinterpret_cast<const char *>(value)));
        xmlFree(value);
    }
    for (xmlNodePtr child = element->children; child;) {
        xmlNodePtr next = child->next;
        if (child->type == XML_ELEMENT_NODE) {
            if (xmlStrEqual(child->name, reinterpret_cast<const xmlChar *>("LuTextDataBlock"))) {
                xmlChar *text = xmlNodeGetContent(child);
                if (!text)
                    return false;
                record.text = LuUtf8ToUtf16(reinterpret_cast<const char *>(text));
                xmlFree(text);
                xmlUnlinkNode(child);
                xmlFreeNode(child);
            } else {
                auto sub = std::make_unique<Record>();
                sub->type = LuUtf8ToUtf16(reinterpret_cast<const char *>(child->name));
                if (!ReadElement(child, *sub))
                    return false;
                record.children.push_back(std::move(sub));
            }
        }
        child = next;
    }
    return true;
}

bool AppendText(xmlNodePtr parent, const std::string &text)
{
    xmlNodePtr node = xmlNewDocText(parent->doc, reinterpret_cast<const xmlChar *>(text.c_str()));
    if (node && !xmlAddChild(parent, node)) {
        xmlFreeNode(node);
        return false;
    }
    return node != nullptr;
}

bool WriteElement(xmlNodePtr parent, const Record &record, int depth)
{
    std::string indent = "\n" + std::string(static_cast<size_t>(depth), ' ');
    if (!AppendText(parent, indent))
        return false;
    std::string type = LuUtf16ToUtf8(record.type);
    xmlNodePtr element =
        xmlNewChild(parent, nullptr, reinterpret_cast<const xmlChar *>(type.c_str()), nullptr);
    if (!element)
        return false;
    for (const auto &attribute : record.attributes)
        if (!xmlNewProp(element,
                        reinterpret_cast<const xmlChar *>(LuUtf16ToUtf8(attribute.first).c_str()),
                        reinterpret_cast<const xmlChar *>(LuUtf16ToUtf8(attribute.second).c_str())))
            return false;
    if (!record.text.empty()) {
        xmlNodePtr block = xmlNewChild(
            element, nullptr, reinterpret_cast<const xmlChar *>("LuTextDataBlock"), nullptr);
        if (!block || !xmlNewProp(block, reinterpret_cast<const xmlChar *>("TYPE"),
                                  reinterpret_cast<const xmlChar *>("TEXT")))
            return false;
        std::string text = LuUtf16ToUtf8(record.text);
        xmlNodePtr section =
            xmlNewCDataBlock(element->doc, reinterpret_cast<const xmlChar *>(text.c_str()),
                             static_cast<int>(text.size()));
        if (!section || !xmlAddChild(block, section)) {
            xmlFreeNode(section);
            return false;
        }
    }
    for (const auto &child : record.children)
        if (!WriteElement(element, *child, depth + 1))
            return false;
    return record.children.empty() || AppendText(element, indent);
}

// The record tree read from the file is handed back for the caller to check and free outside
// the timing, like the manager's.
bool PlainSameWork(const Fixture &f, Record &record)
{
    xmlDocPtr doc = ParseValid(f.file);
    xmlNodePtr workspace = doc ? xmlFirstElementChild(xmlDocGetRootElement(doc)) : nullptr;
    record.type = u"LuEffectWorkspace";
    bool ok = workspace && ReadElement(workspace, record);
    xmlFreeDoc(doc);
    if (!ok)
        return false;

    xmlDocPtr out = ParseValid(f.header);
    xmlNodePtr root = out ? xmlDocGetRootElement(out) : nullptr;
    ok = root && WriteElement(root, record, 1) && AppendText(root, "\n") &&
         xmlSaveFileEnc(f.out.c_str(), out, "UTF-8") > 0;
    xmlFreeDoc(out);
    return ok;
}

void BM_PlainLibxml2SameWork(benchmark::State &state)
{
    Fixture &f = Shared(state);
    for (auto _ : state) {
        Record record;
        bool done = PlainSameWork(f, record);
        state.PauseTiming();
        bool ok = done && SameRecords(record, *f.workspace);
        record.children.clear();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("libxml2 same work failed");
            break;
        }
    }
}
BENCHMARK(BM_PlainLibxml2SameWork)->Apply(Sizes);

// The manager's load + save beside both libxml2 baselines, all three timed in the same
// iterations so that they see the same machine load. Counters:
//   ratio_vs_libxml2_same_work       manager / libxml2 doing the same work (validating parse,
//                                    walk into records, rebuild a tree, serialise)
//   ratio_vs_libxml2_parse_serialise manager / libxml2's bare validating parse + serialise
//   same_work_ms, parse_serialise_ms the two baselines per iteration
// The reported time is the manager's.
//
// The allocator defers part of the cost of freeing to a later large allocation, which would
// bill one side for another's frees (and the manager for the record tree standing in for the
// nodes). So each timed part ends by settling its own frees (one allocation larger than the
// allocator's small sizes makes it merge the chunks freed so far), and the record trees are
// freed and settled outside the timing.
void SettleFrees()
{
    void *block = std::malloc(4096);
    benchmark::DoNotOptimize(block);
    std::free(block);
}

void BM_ManagerAgainstLibxml2(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    auto Since = [](Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    Fixture &f = Shared(state);
    double managerSeconds = 0;
    double sameWorkSeconds = 0;
    double bareSeconds = 0;
    SettleFrees();
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        std::unique_ptr<Record> loaded = f.Load(f.file);
        bool managerOk = loaded && f.Save(*loaded, f.out);
        SettleFrees();
        double manager = Since(start);
        managerOk = managerOk && SameRecords(*loaded, *f.workspace);
        loaded.reset();
        SettleFrees();

        start = Clock::now();
        Record record;
        bool sameWorkOk = PlainSameWork(f, record);
        SettleFrees();
        double sameWork = Since(start);
        sameWorkOk = sameWorkOk && SameRecords(record, *f.workspace);
        record.children.clear();
        SettleFrees();

        start = Clock::now();
        bool bareOk = PlainParseAndSerialise(f);
        SettleFrees();
        double bare = Since(start);

        if (!managerOk || !sameWorkOk || !bareOk) {
            state.SkipWithError(!managerOk    ? "manager round trip failed"
                                : !sameWorkOk ? "libxml2 same work failed"
                                              : "libxml2 parse and serialise failed");
            break;
        }
        state.SetIterationTime(manager);
        managerSeconds += manager;
        sameWorkSeconds += sameWork;
        bareSeconds += bare;
    }
    double iterations = static_cast<double>(state.iterations());
    if (sameWorkSeconds > 0 && bareSeconds > 0 && iterations > 0) {
        state.counters["ratio_vs_libxml2_same_work"] = managerSeconds / sameWorkSeconds;
        state.counters["ratio_vs_libxml2_parse_serialise"] = managerSeconds / bareSeconds;
        state.counters["same_work_ms"] = 1000.0 * sameWorkSeconds / iterations;
        state.counters["parse_serialise_ms"] = 1000.0 * bareSeconds / iterations;
    }
}
BENCHMARK(BM_ManagerAgainstLibxml2)->Apply(Sizes)->UseManualTime();

} // namespace
