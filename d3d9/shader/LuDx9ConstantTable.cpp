/*
 * Lays out a shader's global constants in registers, answers queries about them, turns caller
 * values into register writes and stores the table as bytes. Build picks the globals to list,
 * gives them registers and flattens each declaration into m_nodes through AddNode; Deserialize
 * rebuilds the same nodes from Serialize's output. Nodes link to one another by index and a parent
 * stands before its children, while m_top lists the top-level ones. Handles are pointers into
 * m_nodes, so that vector must not grow once a handle has been given out. The setters and
 * SetDefaults end in Write, which expands a node into scalars with CollectSlots, converts them and
 * passes runs of registers to the sink.
 */
#include "LuDx9ConstantTable.h"

#include "LuDx9ByteStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace {

const char kCreator[] = "Lumora HLSL (glslang)";

// A range test: it relies on the sampler types standing together in the enumeration, from
// LU_DX9_PT_SAMPLER to LU_DX9_PT_SAMPLERCUBE.
bool IsSamplerType(LuDx9ParameterType t)
{
    return t >= LU_DX9_PT_SAMPLER && t <= LU_DX9_PT_SAMPLERCUBE;
}

// Size as packed data, four bytes per scalar and no padding to whole registers: a float3 gives 12
// though it occupies a register of four components, and a float4x4[2] gives 128. An element count
// of 0 means "not an array" and counts as one.
unsigned BytesOf(const LuDx9HlslType &type)
{
    unsigned per = 0;
    if (type.cls == LU_DX9_PC_STRUCT) {
        for (const auto &m : type.members)
            per += BytesOf(m.type);
    } else if (type.cls == LU_DX9_PC_OBJECT) {
        per = 4;
    } else {
        per = static_cast<unsigned>(type.rows * type.columns * 4);
    }
    return per * static_cast<unsigned>(type.elements > 0 ? type.elements : 1);
}

// One scalar of a constant: where it goes and the type it is converted to first.
struct Slot
{
    LuDx9RegisterSetType set;
    LuDx9RegisterComponent place;
    // The declared type, which can differ from what the register set holds: an int constant often
    // lives in float registers.
    LuDx9ParameterType type;
};

// Appends the scalars below a node depth first, in declaration order and row by row. Slot k is
// therefore the k-th packed scalar of the caller's data and of a default block, an order that
// Write, Build and Deserialize all rely on.
void CollectSlots(const std::vector<LuDx9ConstantNode> &nodes, const LuDx9ConstantNode &n,
                  std::vector<Slot> &out)
{
    // This test must come before the class tests: an array node carries the class of its elements
    // and would otherwise be taken for a single one.
    if (n.isArray) {
        for (int i : n.items)
            CollectSlots(nodes, nodes[static_cast<size_t>(i)], out);
        return;
    }
    if (n.cls == LU_DX9_PC_STRUCT) {
        for (int i : n.members)
            CollectSlots(nodes, nodes[static_cast<size_t>(i)], out);
        return;
    }
    // A sampler yields no slots, so Write finds nothing to set for it and returns false.
    if (n.cls == LU_DX9_PC_OBJECT)
        return;
    // The order is by rows for both matrix classes; LuDx9ScalarRegister alone accounts for the
    // storage by rows or columns.
    for (unsigned i = 0; i < n.rows; ++i) {
        for (unsigned j = 0; j < n.columns; ++j) {
            Slot s;
            s.set = n.set;
            s.type = n.type;
            s.place = LuDx9ScalarRegister(n, i, j);
            out.push_back(s);
        }
    }
}

// A float scalar, vector or matrix outside arrays and structures in float registers takes at
// most four registers: those are filled here without the general path's lists, as constants
// set for every draw need. Writes the registers that receive a scalar (the other components
// 0, as in the general path); false when the node is not of that kind.
bool WriteFloatLeaf(ILuDx9ConstantSink *sink, const LuDx9ConstantNode &n, const float *src,
                    unsigned count, bool *ok)
{
    // Only float data for a float constant qualifies, since nothing is converted here, and the
    // limit of 4 by 4 keeps the indices below inside the sixteen floats.
    if (n.isArray || n.set != LU_DX9_RS_FLOAT4 || n.type != LU_DX9_PT_FLOAT ||
        (n.cls != LU_DX9_PC_SCALAR && n.cls != LU_DX9_PC_VECTOR && n.cls != LU_DX9_PC_MATRIX_ROWS &&
         n.cls != LU_DX9_PC_MATRIX_COLUMNS) ||
        n.rows == 0 || n.columns == 0 || n.rows > 4 || n.columns > 4)
        return false;
    float registers[16] = {};
    unsigned touched = 0;
    unsigned k = 0;
    for (unsigned i = 0; i < n.rows && k < count; ++i) {
        for (unsigned j = 0; j < n.columns && k < count; ++j, ++k) {
            // As LuDx9ScalarRegister places them: a column (or row) per register.
            const unsigned offset = n.cls == LU_DX9_PC_MATRIX_COLUMNS ? j
                                    : n.cls == LU_DX9_PC_MATRIX_ROWS  ? i
                                                                      : 0;
            // For a matrix of 4 rows and 3 columns stored by columns, scalar 5 is row 1, column 2.
            // It goes to register offset 2, component 1, which is registers[9].
            const unsigned component = n.cls == LU_DX9_PC_MATRIX_COLUMNS ? i : j;
            registers[4 * offset + component] = src[k];
            touched |= 1u << offset;
        }
    }
    // With a count of 0 the node is still handled here, but the write fails as it does in the
    // general path. Leaving now also keeps a zero mask from __builtin_clz, whose result is
    // undefined for 0.
    if (touched == 0) {
        *ok = false;
        return true;
    }
    // Row by row (or column by column) the registers written are always a run from the first.
    const unsigned used = 32u - unsigned(__builtin_clz(touched));
    *ok = sink->SetFloatRegisters(n.reg, registers, used);
    return true;
}

// Registers and table nodes of a type, in 64 bits and held at kHuge: a declaration of absurd
// size is measured, and refused, before anything is allocated for it.
constexpr uint64_t kHuge = 1ull << 40;

// A count cut off at kHuge needs no exact value: the limits Build compares with are all far below
// it.
uint64_t Saturate(uint64_t v)
{
    return v > kHuge ? kHuge : v;
}

// Registers for the whole declaration, array elements included. A scalar, vector or object takes
// one per element, a matrix one per stored column or row, a structure the sum of its members: two
// elements of { float4x4 m; float a[3]; } need (4 + 3) * 2 = 14.
uint64_t RegistersOf(const LuDx9HlslType &type)
{
    uint64_t per = 1;
    if (type.cls == LU_DX9_PC_STRUCT) {
        per = 0;
        for (const auto &m : type.members)
            per = Saturate(per + RegistersOf(m.type));
    } else if (type.cls == LU_DX9_PC_MATRIX_COLUMNS) {
        // A negative dimension counts as 0 instead of wrapping to a huge unsigned value.
        per = static_cast<uint64_t>(type.columns > 0 ? type.columns : 0);
    } else if (type.cls == LU_DX9_PC_MATRIX_ROWS) {
        per = static_cast<uint64_t>(type.rows > 0 ? type.rows : 0);
    }
    return Saturate(per * static_cast<uint64_t>(type.elements > 0 ? type.elements : 1));
}

// Nodes AddNode makes for a declaration of type: itself, its elements and their members.
uint64_t NodesOf(const LuDx9HlslType &type)
{
    // Must follow the way AddNode recurses. float a[3] makes 1 + 3 = 4 nodes, and an array of
    // three structures with two float members makes 1 + 3 * 3 = 10.
    uint64_t perElement = 1;
    if (type.cls == LU_DX9_PC_STRUCT)
        for (const auto &m : type.members)
            perElement = Saturate(perElement + NodesOf(m.type));
    if (type.elements <= 0)
        return perElement;
    return Saturate(1 + perElement * static_cast<uint64_t>(type.elements));
}

// More nodes than a table of the largest register file can use.
constexpr uint64_t kMaxNodes = 65536;

} // namespace

// Maps a row and column of a node that is not an array to its register and component. For a 4 by 4
// matrix at register 4, row 1, column 2 lands in register 6, component 1 when stored by columns,
// and in register 5, component 2 when stored by rows.
LuDx9RegisterComponent LuDx9ScalarRegister(const LuDx9ConstantNode &node, unsigned row,
                                           unsigned column)
{
    LuDx9RegisterComponent place;
    if (node.cls == LU_DX9_PC_MATRIX_COLUMNS) {
        place.reg = node.reg + column;
        place.component = row;
    } else if (node.cls == LU_DX9_PC_MATRIX_ROWS) {
        place.reg = node.reg + row;
        place.component = column;
    } else {
        place.reg = node.reg;
        place.component = column;
    }
    // A bool register holds a single value, so there is no component to choose.
    if (node.set == LU_DX9_RS_BOOL) {
        place.component = 0;
    }
    return place;
}

// Counts one element and ignores type.elements of the type itself; arrays among a structure's
// members are counted in full through RegistersOf. AddNode uses the result as the stride between
// elements.
unsigned LuDx9RegistersPerElement(const LuDx9HlslType &type)
{
    switch (type.cls) {
    case LU_DX9_PC_STRUCT: {
        uint64_t n = 0;
        for (const auto &m : type.members)
            n = Saturate(n + RegistersOf(m.type));
        // The 64-bit sum is clamped, not truncated, so a huge structure can't look like a small
        // one.
        return n > UINT32_MAX ? UINT32_MAX : static_cast<unsigned>(n);
    }
    case LU_DX9_PC_MATRIX_COLUMNS:
        return static_cast<unsigned>(type.columns);
    case LU_DX9_PC_MATRIX_ROWS:
        return static_cast<unsigned>(type.rows);
    default:
        return 1;
    }
}

// Appends a node and then its descendants, and returns the node's index. An array becomes one node
// for the whole plus one per element in items; a structure's members go to members. float a[3] at
// register 5 gives an array node at 5 and elements at 5, 6 and 7. isElement marks those element
// nodes so that they are not expanded as arrays again.
int LuDx9ConstantTable::AddNode(const std::string &name, const LuDx9HlslType &type,
                                LuDx9RegisterSetType set, unsigned reg, int parent, int top,
                                unsigned scalarOffset, bool isElement)
{
    LuDx9ConstantNode n;
    n.name = name;
    n.set = set;
    n.reg = reg;
    n.regsPerElement = LuDx9RegistersPerElement(type);
    n.isArray = !isElement && type.elements > 0;
    n.elements = n.isArray ? static_cast<unsigned>(type.elements) : 1;
    n.regCount = n.regsPerElement * n.elements;
    n.cls = type.cls;
    n.type = type.type;
    if (type.cls == LU_DX9_PC_STRUCT) {
        // A structure is described as a single row whose columns count the scalars of one element.
        n.rows = 1;
        n.columns = static_cast<unsigned>(LuDx9HlslScalarCount(type));
    } else {
        n.rows = static_cast<unsigned>(type.rows);
        n.columns = static_cast<unsigned>(type.columns);
    }
    LuDx9HlslType one = type;
    if (isElement || !n.isArray)
        one.elements = 0;
    n.bytes = n.isArray ? BytesOf(type) : BytesOf(one);
    n.parent = parent;
    n.scalarOffset = scalarOffset;
    // The index is the position the push_back below will fill, so no node may be added between the
    // two.
    n.index = static_cast<int>(m_nodes.size());
    // A top-level node passes -1 and becomes its own top. Its descendants inherit that index,
    // which leads them to the default values that only the top node holds.
    n.top = top < 0 ? n.index : top;
    m_nodes.push_back(n);
    // From here the node is reached by index: the recursive calls append to m_nodes and may move
    // it, which would leave a reference dangling.
    const int self = n.index;
    const int topIndex = m_nodes[static_cast<size_t>(self)].top;
    if (m_nodes[static_cast<size_t>(self)].isArray) {
        LuDx9HlslType elem = type;
        elem.elements = 0;
        const unsigned per = LuDx9RegistersPerElement(elem);
        const unsigned scalars = static_cast<unsigned>(LuDx9HlslScalarCount(elem));
        // Registers and packed scalars advance with separate strides: element 1 of a float4x4
        // array at register 0 starts at register 4 and scalar 16.
        for (int e = 0; e < type.elements; ++e) {
            int child = AddNode(name, elem, set, reg + per * static_cast<unsigned>(e), self,
                                topIndex, scalarOffset + scalars * static_cast<unsigned>(e), true);
            m_nodes[static_cast<size_t>(self)].items.push_back(child);
        }
    } else if (type.cls == LU_DX9_PC_STRUCT) {
        unsigned r = reg;
        unsigned s = scalarOffset;
        for (const auto &m : type.members) {
            int child = AddNode(m.name, m.type, set, r, self, topIndex, s, false);
            m_nodes[static_cast<size_t>(self)].members.push_back(child);
            // Each member starts on a new register while the scalar offset stays packed. In {
            // float3 a; float b; } at register 2, a has register 2 and offset 0, b has register 3
            // and offset 3.
            r += m_nodes[static_cast<size_t>(child)].regCount;
            s += static_cast<unsigned>(LuDx9HlslScalarCount(m.type) *
                                       (m.type.elements > 0 ? m.type.elements : 1));
        }
    }
    return self;
}

// Returns null on failure, with the message in *error when error is given. A null used keeps every
// global that passes the other tests; otherwise only the names in the set are listed.
std::unique_ptr<LuDx9ConstantTable>
LuDx9ConstantTable::Build(const std::vector<LuDx9HlslGlobal> &globals,
                          const std::set<std::string> *used, unsigned versionToken,
                          const Limits &limits, std::string *error)
{
    struct Candidate
    {
        const LuDx9HlslGlobal *g;
        LuDx9RegisterSetType set;
        unsigned count;
        // -1 until a register is assigned.
        int reg;
    };
    std::vector<Candidate> cands;
    for (const LuDx9HlslGlobal &g : globals) {
        if (g.isStatic)
            continue;
        // Of the object types only samplers get a register here.
        if (g.type.cls == LU_DX9_PC_OBJECT && !IsSamplerType(g.type.type))
            continue;
        if (g.type.cls != LU_DX9_PC_STRUCT && g.type.type == LU_DX9_PT_VOID)
            continue;
        // The set is searched by sourceName where there is one, although the table lists the
        // constant under name.
        if (used && used->find(g.sourceName.empty() ? g.name : g.sourceName) == used->end())
            continue;
        bool dup = false;
        for (const Candidate &c : cands)
            dup = dup || c.g->name == g.name;
        // The first declaration of a name wins and later ones are dropped.
        if (dup)
            continue;
        Candidate c;
        c.g = &g;
        // The class describes one element, so this also holds for arrays: bool b[4] goes to bool
        // registers, while an unbound bool vector goes to float registers.
        const bool scalarOrArray = g.type.cls == LU_DX9_PC_SCALAR;
        // The order decides: a sampler type beats any register letter, a letter beats the declared
        // type, and the type counts last. An unbound int reaches the int registers only when
        // loopCount is set and it is a scalar or vector; otherwise it is kept in float registers.
        if (IsSamplerType(g.type.type))
            c.set = LU_DX9_RS_SAMPLER;
        else if (g.registerKind == 'b')
            c.set = LU_DX9_RS_BOOL;
        else if (g.registerKind == 'i')
            c.set = LU_DX9_RS_INT4;
        else if (g.registerKind == 'c')
            c.set = LU_DX9_RS_FLOAT4;
        else if (g.type.type == LU_DX9_PT_BOOL && scalarOrArray)
            c.set = LU_DX9_RS_BOOL;
        else if (g.type.type == LU_DX9_PT_INT && g.loopCount &&
                 (g.type.cls == LU_DX9_PC_SCALAR || g.type.cls == LU_DX9_PC_VECTOR))
            c.set = LU_DX9_RS_INT4;
        else
            c.set = LU_DX9_RS_FLOAT4;
        // Checked against the register file before anything is allocated for it.
        const uint64_t registers = RegistersOf(g.type);
        const unsigned setLimit = c.set == LU_DX9_RS_BOOL     ? limits.boolRegisters
                                  : c.set == LU_DX9_RS_INT4   ? limits.intRegisters
                                  : c.set == LU_DX9_RS_FLOAT4 ? limits.floatRegisters
                                                              : limits.samplers;
        // A saturated count is no longer the true number, so the message then says "more" instead
        // of printing it.
        if (registers > setLimit || NodesOf(g.type) > kMaxNodes) {
            if (error)
                *error = g.file + "(" + std::to_string(g.line) +
                         "): error X4500: too many constants: '" + g.name + "' needs " +
                         (registers >= kHuge ? std::string("more") : std::to_string(registers)) +
                         " registers and no room is left in the " + std::to_string(setLimit) +
                         " registers of its set";
            return nullptr;
        }
        c.count = static_cast<unsigned>(registers);
        // A binding counts only when its letter suits the set. A sampler bound to a 'c' register,
        // or a float bound to an 's' register, gets -1 and is placed like an unbound constant.
        const bool kindMatches = (g.registerKind == 's') == (c.set == LU_DX9_RS_SAMPLER);
        c.reg = (g.registerKind != 0 && kindMatches) ? g.registerIndex : -1;
        cands.push_back(c);
    }

    // This array, prefix and taken are indexed by the register set, so their order must stay that
    // of LuDx9RegisterSetType: bool, int, float, sampler.
    const unsigned limitOf[4] = {limits.boolRegisters, limits.intRegisters, limits.floatRegisters,
                                 limits.samplers};
    const char prefix[4] = {'b', 'i', 'c', 's'};
    std::vector<bool> taken[4];
    for (int s = 0; s < 4; ++s)
        taken[s].assign(limitOf[s], false);
    auto fail = [&](const LuDx9HlslGlobal &g, const std::string &text) {
        if (error)
            *error = g.file + "(" + std::to_string(g.line) + "): error X4500: " + text;
        return nullptr;
    };
    // Bound constants first.
    for (Candidate &c : cands) {
        // Unbound constants wait for the next loop; otherwise one could take a register that a
        // later declaration asks for by number.
        if (c.reg < 0)
            continue;
        const unsigned lim = limitOf[c.set];
        // The sum is made in 64 bits so that a large register index can't wrap around and pass the
        // test.
        if (static_cast<uint64_t>(c.reg) + c.count > lim)
            return fail(*c.g, "constant '" + c.g->name + "' at register " + prefix[c.set] +
                                  std::to_string(c.reg) + " does not fit in the " +
                                  std::to_string(lim) + " registers of its set");
        for (unsigned r = 0; r < c.count; ++r) {
            if (taken[c.set][static_cast<size_t>(c.reg) + r])
                return fail(*c.g, "overlapping register semantics not yet implemented '" +
                                      std::string(1, prefix[c.set]) + std::to_string(c.reg) + "'");
            taken[c.set][static_cast<size_t>(c.reg) + r] = true;
        }
    }
    for (Candidate &c : cands) {
        if (c.reg >= 0)
            continue;
        const unsigned lim = limitOf[c.set];
        // First fit, from register 0 upwards. With registers 0 and 2 taken, a constant of four
        // registers fails at starts 0, 1 and 2 and gets 3 to 6. Placement thus depends on
        // declaration order.
        for (unsigned start = 0; start + c.count <= lim; ++start) {
            bool free = true;
            for (unsigned r = 0; r < c.count && free; ++r)
                free = !taken[c.set][start + r];
            if (free) {
                c.reg = static_cast<int>(start);
                break;
            }
        }
        if (c.reg < 0)
            return fail(*c.g, "too many constants: '" + c.g->name + "' needs " +
                                  std::to_string(c.count) +
                                  " registers and no room is left in the " + std::to_string(lim) +
                                  " registers of its set");
        for (unsigned r = 0; r < c.count; ++r)
            taken[c.set][static_cast<unsigned>(c.reg) + r] = true;
    }

    // The table is created only after every candidate has a register, so a failure above leaves
    // nothing half built.
    std::unique_ptr<LuDx9ConstantTable> table(new LuDx9ConstantTable());
    table->m_version = versionToken;
    for (const Candidate &c : cands) {
        const int idx = table->AddNode(c.g->name, c.g->type, c.set, static_cast<unsigned>(c.reg),
                                       -1, -1, 0, false);
        table->m_top.push_back(idx);
        if (!c.g->hasDefault || c.g->type.cls == LU_DX9_PC_OBJECT)
            continue;
        std::vector<Slot> slots;
        CollectSlots(table->m_nodes, table->m_nodes[static_cast<size_t>(idx)], slots);
        std::vector<double> values = c.g->defaultValues;
        // A single default value is spread over the constant: float4 v = 1 becomes 1, 1, 1, 1.
        // Structures are left out of this.
        if (values.size() == 1 && slots.size() > 1 && c.g->type.cls != LU_DX9_PC_STRUCT)
            values.assign(slots.size(), values[0]);
        // When the number of values doesn't match the scalars, the constant stays in the table but
        // has no defaults.
        if (values.size() != slots.size())
            continue;
        // Four bytes per scalar in slot order, each in its declared type. This is the SRC_NATIVE
        // layout, so SetDefaults can hand the block to Write as it is.
        std::vector<uint8_t> bytes(slots.size() * 4);
        for (size_t k = 0; k < slots.size(); ++k) {
            if (slots[k].type == LU_DX9_PT_FLOAT) {
                const float f = static_cast<float>(values[k]);
                memcpy(&bytes[k * 4], &f, 4);
            } else {
                const int v = slots[k].type == LU_DX9_PT_BOOL ? (values[k] != 0 ? 1 : 0)
                                                              : static_cast<int>(values[k]);
                memcpy(&bytes[k * 4], &v, 4);
            }
        }
        table->m_nodes[static_cast<size_t>(idx)].defaults = bytes;
    }
    // Listed by name as the native compiler lists them; '$' sorts the entry point's parameters
    // first. The registers were assigned in declaration order above.
    std::stable_sort(table->m_top.begin(), table->m_top.end(), [&](int a, int b) {
        // Only the indices in m_top are reordered. The nodes keep their places, so parent, items
        // and members stay valid.
        return table->m_nodes[static_cast<size_t>(a)].name <
               table->m_nodes[static_cast<size_t>(b)].name;
    });
    return table;
}

// Checks a caller's handle by address: null, or a pointer outside this table's nodes, gives null.
// Calls that take a handle go through here before they read the node.
const LuDx9ConstantNode *LuDx9ConstantTable::Node(LuDx9ConstantHandle h) const
{
    if (!h || m_nodes.empty())
        return nullptr;
    if (h < &m_nodes.front() || h > &m_nodes.back())
        return nullptr;
    return h;
}

bool LuDx9ConstantTable::GetDesc(LuDx9ConstantTableDesc *desc) const
{
    if (!desc)
        return false;
    desc->Creator = kCreator;
    desc->Version = m_version;
    // Counts top-level constants only, the range of index for GetConstant with a null parent.
    desc->Constants = static_cast<unsigned>(m_top.size());
    return true;
}

// A null parent selects from the top-level constants in name order. With a parent only structure
// members are found; an array node has none, so one of its elements must be fetched first.
LuDx9ConstantHandle LuDx9ConstantTable::GetConstant(LuDx9ConstantHandle parent,
                                                    unsigned index) const
{
    if (!parent)
        return index < m_top.size() ? &m_nodes[static_cast<size_t>(m_top[index])] : nullptr;
    const LuDx9ConstantNode *p = Node(parent);
    if (!p || index >= p->members.size())
        return nullptr;
    return &m_nodes[static_cast<size_t>(p->members[index])];
}

LuDx9ConstantHandle LuDx9ConstantTable::GetConstantElement(LuDx9ConstantHandle handle,
                                                           unsigned index) const
{
    const LuDx9ConstantNode *p = Node(handle);
    if (!p)
        return nullptr;
    // A constant that is not an array acts as an array of one, with itself as element 0.
    if (!p->isArray)
        return index == 0 ? p : nullptr;
    return index < p->items.size() ? &m_nodes[static_cast<size_t>(p->items[index])] : nullptr;
}

// Walks a path such as lights[1].color from the parent, or from the top level without one: the
// name finds the array, the bracket moves to its element 1 and the last part is sought among that
// element's members. An empty name returns the parent, or null if there is none.
LuDx9ConstantHandle LuDx9ConstantTable::GetConstantByName(LuDx9ConstantHandle parent,
                                                          const char *name) const
{
    if (!name)
        return nullptr;
    const LuDx9ConstantNode *cur = parent ? Node(parent) : nullptr;
    if (parent && !cur)
        return nullptr;
    const std::string path(name);
    size_t i = 0;
    bool first = true;
    while (i < path.size()) {
        if (path[i] == '[') {
            const size_t e = path.find(']', i);
            // An index needs a node to apply to, so a path may begin with a bracket only when a
            // parent is given.
            if (!cur || e == std::string::npos)
                return nullptr;
            const std::string num = path.substr(i + 1, e - i - 1);
            // Digits only: a sign, a space or empty brackets make the whole lookup fail.
            if (num.empty() || num.find_first_not_of("0123456789") != std::string::npos)
                return nullptr;
            cur = GetConstantElement(cur, static_cast<unsigned>(std::stoul(num)));
            if (!cur)
                return nullptr;
            i = e + 1;
            continue;
        }
        if (path[i] == '.') {
            if (first)
                return nullptr;
            ++i;
        }
        size_t e = i;
        while (e < path.size() && path[e] != '.' && path[e] != '[')
            ++e;
        const std::string part = path.substr(i, e - i);
        // Catches a trailing dot and two dots in a row.
        if (part.empty())
            return nullptr;
        const LuDx9ConstantNode *found = nullptr;
        if (!cur) {
            for (int t : m_top)
                if (m_nodes[static_cast<size_t>(t)].name == part)
                    found = &m_nodes[static_cast<size_t>(t)];
        } else {
            // An array must be indexed before one of its members can be named.
            if (cur->isArray)
                return nullptr;
            for (int m : cur->members)
                if (m_nodes[static_cast<size_t>(m)].name == part)
                    found = &m_nodes[static_cast<size_t>(m)];
        }
        if (!found)
            return nullptr;
        cur = found;
        first = false;
        i = e;
    }
    return cur;
}

// Fills at most one description. With a null descs the call only reports in *count that there is
// one and succeeds; with a buffer but a *count of 0 it sets *count to 1 and fails.
bool LuDx9ConstantTable::GetConstantDesc(LuDx9ConstantHandle handle, LuDx9ConstantDesc *descs,
                                         unsigned *count) const
{
    const LuDx9ConstantNode *n = Node(handle);
    if (!n || !count)
        return false;
    if (!descs || *count == 0) {
        *count = 1;
        return descs == nullptr;
    }
    LuDx9ConstantDesc &d = descs[0];
    // Name, like DefaultValue below, points into the table's own storage and is valid only as long
    // as the table lives.
    d.Name = n->name.c_str();
    d.RegisterSet = n->set;
    d.RegisterIndex = n->reg;
    d.RegisterCount = n->regCount;
    d.Class = n->cls;
    d.Type = n->type;
    d.Rows = n->rows;
    d.Columns = n->columns;
    d.Elements = n->elements;
    d.StructMembers = static_cast<unsigned>(n->members.size());
    d.Bytes = n->bytes;
    const LuDx9ConstantNode &top = m_nodes[static_cast<size_t>(n->top)];
    // Nested nodes point into the top constant's block: in { float3 a; float b; } the offset of b
    // is 3, so its default starts at byte 12.
    d.DefaultValue = top.defaults.empty() ? nullptr : top.defaults.data() + n->scalarOffset * 4;
    *count = 1;
    return true;
}

// The sampler register, or -1 for a bad handle or a constant of another set.
int LuDx9ConstantTable::GetSamplerIndex(LuDx9ConstantHandle handle) const
{
    const LuDx9ConstantNode *n = Node(handle);
    if (!n || n->set != LU_DX9_RS_SAMPLER)
        return -1;
    return static_cast<int>(n->reg);
}

// count is in scalars of four bytes. Values beyond the node's scalars are ignored; with fewer,
// only the registers that receive at least one are written. Returns false for a null sink or
// source, when there is nothing to write, or when a sink call fails.
bool LuDx9ConstantTable::Write(ILuDx9ConstantSink *sink, const LuDx9ConstantNode &node,
                               const void *src, SourceKind kind, unsigned count) const
{
    if (!sink || !src)
        return false;
    bool written = false;
    if ((kind == SRC_FLOAT || kind == SRC_NATIVE) &&
        WriteFloatLeaf(sink, node, static_cast<const float *>(src), count, &written))
        return written;
    // Constants are set for every draw: the work lists are reused (one per thread) instead of
    // allocated on each call.
    thread_local std::vector<Slot> slots;
    // The list keeps its contents between calls on a thread, so it must be emptied before it is
    // filled.
    slots.clear();
    CollectSlots(m_nodes, node, slots);
    const size_t n = std::min<size_t>(count, slots.size());
    if (n == 0)
        return false;
    // Whole registers are written: the components a constant does not cover become 0.
    struct Reg
    {
        unsigned set = 0;
        unsigned reg = 0;
        float f[4] = {0, 0, 0, 0};
        int i[4] = {0, 0, 0, 0};
    };
    // The sink is called while this list is being walked, so it must not call back into Write on
    // the same thread.
    thread_local std::vector<Reg> regs;
    regs.clear();
    // Each scalar is read, converted to its declared type and then stored for its set. SetFloat
    // with 2.7 on an int constant in a float register reads 2.7, truncates it to 2 and stores 2.0;
    // on a bool constant it stores 1.
    for (size_t k = 0; k < n; ++k) {
        const Slot &s = slots[k];
        // A double holds every float and every 32-bit int exactly, so this step loses nothing.
        double v = 0;
        const uint8_t *p = static_cast<const uint8_t *>(src) + k * 4;
        SourceKind sk = kind;
        // Native data is read by the declared type of each scalar, which lets one call fill a
        // structure that mixes float, int and bool members.
        if (sk == SRC_NATIVE)
            sk = s.type == LU_DX9_PT_FLOAT ? SRC_FLOAT
                                           : (s.type == LU_DX9_PT_BOOL ? SRC_BOOL : SRC_INT);
        if (sk == SRC_FLOAT) {
            float f;
            // Copied by bytes because src may have any alignment.
            memcpy(&f, p, 4);
            v = f;
        } else {
            int iv;
            memcpy(&iv, p, 4);
            v = sk == SRC_BOOL ? (iv != 0 ? 1 : 0) : iv;
        }
        // Convert to the declared type first, then to the register set's encoding.
        if (s.type == LU_DX9_PT_BOOL)
            v = v != 0 ? 1 : 0;
        else if (s.type == LU_DX9_PT_INT)
            v = std::trunc(v);
        // The scalars of one register are next to each other in nearly every layout, so the
        // last register is tried first.
        Reg *r = nullptr;
        if (!regs.empty() && regs.back().set == unsigned(s.set) && regs.back().reg == s.place.reg) {
            r = &regs.back();
        } else {
            // Needed for matrices stored by columns inside arrays or structures: row 0 visits
            // registers 0 to 3 and row 1 then goes back to register 0, which is no longer the last
            // in the list.
            for (Reg &other : regs)
                if (other.set == unsigned(s.set) && other.reg == s.place.reg)
                    r = &other;
            if (!r) {
                regs.emplace_back();
                r = &regs.back();
                r->set = s.set;
                r->reg = s.place.reg;
            }
        }
        if (s.set == LU_DX9_RS_FLOAT4)
            r->f[s.place.component] = static_cast<float>(v);
        else if (s.set == LU_DX9_RS_INT4)
            r->i[s.place.component] = static_cast<int>(v);
        else if (s.set == LU_DX9_RS_BOOL)
            r->i[0] = v != 0 ? 1 : 0;
    }
    const auto before = [](const Reg &a, const Reg &b) {
        return a.set != b.set ? a.set < b.set : a.reg < b.reg;
    };
    // The run search below needs ascending order. Most layouts already have it, and the check
    // saves sorting them.
    if (!std::is_sorted(regs.begin(), regs.end(), before))
        std::sort(regs.begin(), regs.end(), before);
    // One sink call per run of consecutive registers of a set.
    thread_local std::vector<float> f;
    thread_local std::vector<int> iv;
    bool ok = true;
    for (size_t k = 0; k < regs.size();) {
        const unsigned set = regs[k].set;
        const unsigned start = regs[k].reg;
        f.clear();
        iv.clear();
        unsigned next = start;
        // Registers 2, 3 and 5 of one set become two calls, start 2 with count 2 and start 5 with
        // count 1. Float and int registers add four values each, a bool register one.
        while (k < regs.size() && regs[k].set == set && regs[k].reg == next) {
            if (set == LU_DX9_RS_FLOAT4)
                f.insert(f.end(), regs[k].f, regs[k].f + 4);
            else if (set == LU_DX9_RS_INT4)
                iv.insert(iv.end(), regs[k].i, regs[k].i + 4);
            else
                iv.push_back(regs[k].i[0]);
            ++next;
            ++k;
        }
        const unsigned cnt = next - start;
        // The sink call stands before "&& ok" so that the remaining runs are still sent after one
        // has failed.
        if (set == LU_DX9_RS_FLOAT4)
            ok = sink->SetFloatRegisters(start, f.data(), cnt) && ok;
        else if (set == LU_DX9_RS_INT4)
            ok = sink->SetIntRegisters(start, iv.data(), cnt) && ok;
        else if (set == LU_DX9_RS_BOOL)
            ok = sink->SetBoolRegisters(start, iv.data(), cnt) && ok;
    }
    return ok;
}

// Writes the constants that have default values and leaves the registers of the others alone. A
// failure doesn't stop the rest but makes the result false.
bool LuDx9ConstantTable::SetDefaults(ILuDx9ConstantSink *sink) const
{
    if (!sink)
        return false;
    bool ok = true;
    for (int t : m_top) {
        const LuDx9ConstantNode &n = m_nodes[static_cast<size_t>(t)];
        if (!n.defaults.empty())
            ok = Write(sink, n, n.defaults.data(), SRC_NATIVE,
                       static_cast<unsigned>(n.defaults.size() / 4)) &&
                 ok;
    }
    return ok;
}

// Takes packed data in the declared types. Bytes that don't make up a whole scalar are dropped: 10
// bytes set two scalars.
bool LuDx9ConstantTable::SetValue(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h, const void *data,
                                  unsigned bytes) const
{
    const LuDx9ConstantNode *n = Node(h);
    if (!n || bytes < 4)
        return false;
    return Write(sink, *n, data, SRC_NATIVE, bytes / 4);
}

bool LuDx9ConstantTable::SetBool(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h, int value) const
{
    return SetBoolArray(sink, h, &value, 1);
}

// count is in scalars, and any nonzero value is stored as 1.
bool LuDx9ConstantTable::SetBoolArray(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h,
                                      const int *values, unsigned count) const
{
    const LuDx9ConstantNode *n = Node(h);
    return n && Write(sink, *n, values, SRC_BOOL, count);
}

bool LuDx9ConstantTable::SetInt(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h, int value) const
{
    return SetIntArray(sink, h, &value, 1);
}

bool LuDx9ConstantTable::SetIntArray(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h,
                                     const int *values, unsigned count) const
{
    const LuDx9ConstantNode *n = Node(h);
    return n && Write(sink, *n, values, SRC_INT, count);
}

bool LuDx9ConstantTable::SetFloat(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h,
                                  float value) const
{
    return SetFloatArray(sink, h, &value, 1);
}

// count is in scalars, not vectors: six floats for a float4 array fill its first register and half
// of the second, whose other two components become 0.
bool LuDx9ConstantTable::SetFloatArray(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h,
                                       const float *values, unsigned count) const
{
    const LuDx9ConstantNode *n = Node(h);
    return n && Write(sink, *n, values, SRC_FLOAT, count);
}

bool LuDx9ConstantTable::SetVector(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h,
                                   const float *vector4) const
{
    return SetVectorArray(sink, h, vector4, 1);
}

// Each input vector is four floats wide whatever the constant's width, and the surplus is skipped:
// for float2 a[2], the vectors 1 2 3 4 and 5 6 7 8 are packed to 1 2 5 6. Arrays pass the class
// test because they carry their elements' class.
bool LuDx9ConstantTable::SetVectorArray(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h,
                                        const float *vectors4, unsigned count) const
{
    const LuDx9ConstantNode *n = Node(h);
    if (!n || !vectors4 || (n->cls != LU_DX9_PC_SCALAR && n->cls != LU_DX9_PC_VECTOR))
        return false;
    const unsigned cols = n->columns;
    // A single vector is already packed from its start, so it needs no copy.
    if (count == 1)
        return Write(sink, *n, vectors4, SRC_FLOAT, cols);
    thread_local std::vector<float> flat;
    flat.clear();
    for (unsigned k = 0; k < count; ++k)
        flat.insert(flat.end(), vectors4 + 4 * k, vectors4 + 4 * k + cols);
    return Write(sink, *n, flat.data(), SRC_FLOAT, static_cast<unsigned>(flat.size()));
}

// Each input matrix is sixteen floats by rows, whichever way the constant is stored. Only the
// declared rows and columns are taken: with 4 rows and 3 columns, row 1, column 2 is read at index
// 6 and packed at index 5.
bool LuDx9ConstantTable::SetMatrixArray(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h,
                                        const float *matrices16, unsigned count) const
{
    const LuDx9ConstantNode *n = Node(h);
    if (!n || !matrices16 ||
        (n->cls != LU_DX9_PC_MATRIX_ROWS && n->cls != LU_DX9_PC_MATRIX_COLUMNS))
        return false;
    // The size test keeps the copy within one[16] and the common single matrix away from the list
    // below.
    if (count == 1 && n->rows <= 4 && n->columns <= 4) {
        float one[16];
        unsigned k = 0;
        for (unsigned i = 0; i < n->rows; ++i)
            for (unsigned j = 0; j < n->columns; ++j)
                one[k++] = matrices16[4 * i + j];
        return Write(sink, *n, one, SRC_FLOAT, k);
    }
    thread_local std::vector<float> flat;
    flat.clear();
    for (unsigned k = 0; k < count; ++k)
        for (unsigned i = 0; i < n->rows; ++i)
            for (unsigned j = 0; j < n->columns; ++j)
                flat.push_back(matrices16[16 * k + 4 * i + j]);
    return Write(sink, *n, flat.data(), SRC_FLOAT, static_cast<unsigned>(flat.size()));
}

bool LuDx9ConstantTable::SetMatrix(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h,
                                   const float *matrix16) const
{
    return SetMatrixArray(sink, h, matrix16, 1);
}

// Swaps rows and columns in a copy and then follows SetMatrix's path, so the value at index 12
// arrives as row 0, column 3.
bool LuDx9ConstantTable::SetMatrixTranspose(ILuDx9ConstantSink *sink, LuDx9ConstantHandle h,
                                            const float *matrix16) const
{
    if (!matrix16)
        return false;
    float t[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            t[4 * i + j] = matrix16[4 * j + i];
    return SetMatrixArray(sink, h, t, 1);
}

// The order of the fields is a contract with Deserialize, and the two must change together. index,
// top, items and members are not written because they follow from each node's position and parent.
std::vector<uint8_t> LuDx9ConstantTable::Serialize() const
{
    LuDx9ByteWriter w;
    w.U32(m_version);
    w.U32(static_cast<uint32_t>(m_nodes.size()));
    for (const LuDx9ConstantNode &n : m_nodes) {
        w.Str(n.name);
        w.U32(n.set);
        w.U32(n.reg);
        w.U32(n.regCount);
        w.U32(n.regsPerElement);
        w.U32(n.cls);
        w.U32(n.type);
        w.U32(n.rows);
        w.U32(n.columns);
        w.U32(n.elements);
        w.U32(n.isArray ? 1 : 0);
        w.U32(n.bytes);
        // A parent of -1 is stored as the largest unsigned value and becomes -1 again through the
        // int32_t cast on reading.
        w.U32(static_cast<uint32_t>(n.parent));
        w.U32(n.scalarOffset);
        w.Bytes(n.defaults);
    }
    w.U32(static_cast<uint32_t>(m_top.size()));
    for (int t : m_top)
        w.U32(static_cast<uint32_t>(t));
    return w.Take();
}

// Returns null when the data ends early or fails one of the checks below.
std::unique_ptr<LuDx9ConstantTable> LuDx9ConstantTable::Deserialize(const uint8_t *data,
                                                                    size_t size)
{
    LuDx9ByteReader r(data, size);
    std::unique_ptr<LuDx9ConstantTable> t(new LuDx9ConstantTable());
    uint32_t count = 0;
    // The node count is limited before resize allocates memory for it.
    if (!r.U32(t->m_version) || !r.U32(count) || count > 65536)
        return nullptr;
    // Sized once, so the references to nodes and parents in the loop stay valid.
    t->m_nodes.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        LuDx9ConstantNode &n = t->m_nodes[i];
        uint32_t set, cls, type, isArray, parent;
        if (!r.Str(n.name) || !r.U32(set) || !r.U32(n.reg) || !r.U32(n.regCount) ||
            !r.U32(n.regsPerElement) || !r.U32(cls) || !r.U32(type) || !r.U32(n.rows) ||
            !r.U32(n.columns) || !r.U32(n.elements) || !r.U32(isArray) || !r.U32(n.bytes) ||
            !r.U32(parent) || !r.U32(n.scalarOffset) || !r.Bytes(n.defaults))
            return nullptr;
        // The enumerations are checked as plain numbers before the casts below, and the dimensions
        // are bounded before CollectSlots loops over them.
        if (set > LU_DX9_RS_SAMPLER || cls > LU_DX9_PC_STRUCT || type > LU_DX9_PT_SAMPLERCUBE ||
            n.rows > 4 || n.columns > 1024 || n.reg > 65535 || n.regCount > 65535)
            return nullptr;
        n.set = static_cast<LuDx9RegisterSetType>(set);
        n.cls = static_cast<LuDx9ParameterClassType>(cls);
        n.type = static_cast<LuDx9ParameterType>(type);
        n.isArray = isArray != 0;
        n.parent = static_cast<int32_t>(parent);
        n.index = static_cast<int>(i);
        if (n.parent >= static_cast<int>(i) || n.parent < -1)
            return nullptr; // parents always come first
        // The parent is already loaded and knows its top. Adding children in index order restores
        // the order in which AddNode listed them.
        if (n.parent >= 0) {
            LuDx9ConstantNode &p = t->m_nodes[static_cast<size_t>(n.parent)];
            (p.isArray ? p.items : p.members).push_back(n.index);
            n.top = p.top;
        } else {
            n.top = n.index;
        }
    }
    uint32_t tops = 0;
    if (!r.U32(tops) || tops > count)
        return nullptr;
    for (uint32_t i = 0; i < tops; ++i) {
        uint32_t v;
        // Only nodes without a parent may be listed as top-level constants.
        if (!r.U32(v) || v >= count || t->m_nodes[v].parent != -1)
            return nullptr;
        t->m_top.push_back(static_cast<int>(v));
    }
    // Each top-level default block must cover the scalars its nodes refer to.
    for (const LuDx9ConstantNode &n : t->m_nodes) {
        // Defaults belong to top-level nodes; nested ones refer to that block through
        // scalarOffset.
        if (!n.defaults.empty() && n.parent != -1)
            return nullptr;
        std::vector<Slot> slots;
        CollectSlots(t->m_nodes, n, slots);
        const LuDx9ConstantNode &top = t->m_nodes[static_cast<size_t>(n.top)];
        // A node at scalar offset 3 with one scalar needs a block of at least 16 bytes. This keeps
        // the DefaultValue pointer of GetConstantDesc and the scalars behind it within the block.
        if (!top.defaults.empty() && (n.scalarOffset + slots.size()) * 4 > top.defaults.size())
            return nullptr;
        if (slots.size() > 65536)
            return nullptr;
    }
    return t;
}
