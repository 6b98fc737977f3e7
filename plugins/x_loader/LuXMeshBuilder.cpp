/*
 * Builds a vertex buffer, index list and attribute table from one mesh object of a .x file. Its
 * numbers and those of its optional children are first read and checked into separate arrays. A
 * layout is then planned from what was present, file vertices are split where corners disagree
 * about the normal, and the buffer is filled by that plan. Last, polygons are cut into triangles
 * and sorted by material. The later stages use the indices as subscripts without testing them
 * again, so they depend on the checks made while reading. A failed build can leave the mesh partly
 * filled.
 */
#include "LuXMeshBuilder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Marks a vertex that has no normal yet. It cannot collide with a real index, because ReadPolygons
// accepts only indices below a 32-bit count, which makes 4294967294 the largest.
const uint32_t LU_X_NO_NORMAL = std::numeric_limits<uint32_t>::max();
const uint32_t LU_X_MAX_TEXCOORD_SETS = 8;

// Reads the numbers of a data object in order, as the template lays them out.
class LuXNumberReader
{
public:
    // The reader keeps references to the object's numbers and type and to the error string, so all
    // of them must outlive it.
    LuXNumberReader(const LuXDataObject &object, std::string &error)
        : m_numbers(object.numbers)
        , m_type(object.type)
        , m_error(error)
    {}

    // The subtraction cannot wrap, because each read tests m_pos against the size before moving it
    // on.
    size_t Remaining() const { return m_numbers.size() - m_pos; }

    bool ReadDWord(uint32_t &value)
    {
        if (m_pos >= m_numbers.size())
            return Fail("ends early");
        const double number = m_numbers[m_pos++];
        // Written as a negated range test so that NaN, which fails both comparisons, is refused as
        // well. The range has to be tested before the cast, since converting a double outside the
        // range of uint32_t is undefined. A value of 3.0 passes, while 3.5 differs from its floor
        // and fails.
        if (!(number >= 0.0 && number <= 4294967295.0) || number != std::floor(number))
            return Fail("holds " + std::to_string(number) + " where a count or index belongs");
        value = static_cast<uint32_t>(number);
        return true;
    }

    bool ReadFloat(float &value)
    {
        if (m_pos >= m_numbers.size())
            return Fail("ends early");
        value = static_cast<float>(m_numbers[m_pos++]);
        return true;
    }

    bool ReadFloats(float *values, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            if (!ReadFloat(values[i]))
                return false;
        }
        return true;
    }

    // Reads a count of items that take at least itemNumbers numbers each, refusing a count
    // larger than the numbers that are left.
    bool ReadCount(size_t itemNumbers, uint32_t &count, const char *what)
    {
        if (!ReadDWord(count))
            return false;
        // Dividing what is left avoids a product that could overflow. With 10 numbers left and 3
        // per item, a count of 3 passes and 4 is refused, before the caller sizes an array by it.
        // itemNumbers must not be 0.
        if (count > Remaining() / itemNumbers)
            return Fail(std::string("states more ") + what + " (" + std::to_string(count) +
                        ") than it holds");
        return true;
    }

    // Returns false in every case, so that a caller can report and leave in one return statement.
    bool Fail(const std::string &what)
    {
        m_error = "'" + m_type + "' " + what;
        return false;
    }

private:
    const std::vector<double> &m_numbers;
    const std::string &m_type;
    std::string &m_error;
    size_t m_pos = 0;
};

// Faces as the file gives them: corner lists of any length.
struct LuXPolygons
{
    // A triangle followed by a quad gives starts of 0, 3 and 7, so GetCount is 2 and GetSize(1) is
    // 7 - 3 = 4. GetCount needs at least the leading 0 that ReadPolygons stores, or it would wrap
    // around.
    std::vector<uint32_t> starts; // first corner of each face, plus one past the last
    std::vector<uint32_t> corners;
    uint32_t GetCount() const { return static_cast<uint32_t>(starts.size()) - 1; }
    uint32_t GetSize(uint32_t face) const { return starts[face + 1] - starts[face]; }
};

// Reads nFaces, then per face a corner count and that many indices below limit.
bool ReadPolygons(LuXNumberReader &reader, uint32_t limit, LuXPolygons &polygons, const char *what)
{
    uint32_t count = 0;
    if (!reader.ReadCount(1, count, what))
        return false;
    polygons.starts.reserve(static_cast<size_t>(count) + 1);
    polygons.starts.push_back(0);
    for (uint32_t face = 0; face < count; ++face) {
        uint32_t size = 0;
        if (!reader.ReadCount(1, size, "face corners"))
            return false;
        if (size < 3)
            return reader.Fail("has a face with fewer than three corners");
        // The entries of starts are 32-bit positions in corners, so the total number of corners
        // has to stay within that range.
        if (polygons.corners.size() + size > std::numeric_limits<uint32_t>::max())
            return reader.Fail("has too many face corners");
        for (uint32_t k = 0; k < size; ++k) {
            uint32_t index = 0;
            if (!reader.ReadDWord(index))
                return false;
            // This is the one range check the corner indices get; Build later uses them directly
            // as subscripts. With a limit of 0 any index is refused.
            if (index >= limit)
                return reader.Fail("names the vertex " + std::to_string(index) + " of " +
                                   std::to_string(limit));
            polygons.corners.push_back(index);
        }
        polygons.starts.push_back(static_cast<uint32_t>(polygons.corners.size()));
    }
    return true;
}

const LuXDataObject *FindChild(const LuXDataObject &object, const char *type)
{
    // Takes the first inline child of the type. Children given by reference have no object here
    // and are passed over.
    for (const LuXChildObject &child : object.children) {
        if (child.object && child.object->type == type)
            return child.object.get();
    }
    return nullptr;
}

// Where the bytes of one element of the built vertex come from.
enum LuXSource { LU_XSRC_POSITION, LU_XSRC_NORMAL, LU_XSRC_COLOR, LU_XSRC_TEXCOORD, LU_XSRC_DECL };

// Two offsets are needed because element.offset is rewritten once the final layout is known, while
// declOffset goes on pointing into the DeclData vertex.
struct LuXElementPlan
{
    LuXVertexElement element;
    LuXSource source;
    uint32_t declOffset; // LU_XSRC_DECL: offset in the DeclData vertex
};

// Rank in a fixed-function vertex layout, or -1 when no such layout holds the element.
int FixedFunctionRank(const LuXVertexElement &e)
{
    // The ranks are distinct for each usage and index: position 0, normal 1, point size 2, colours
    // 3 and 4, texture coordinate sets 5 to 12. The same number serves as a sort key, and a
    // negative one as the sign that the mesh must be refused.
    if (e.usage == LU_XDECL_POSITION && e.usageIndex == 0 && e.type == LU_XDECL_FLOAT3)
        return 0;
    if (e.usage == LU_XDECL_NORMAL && e.usageIndex == 0 && e.type == LU_XDECL_FLOAT3)
        return 1;
    if (e.usage == LU_XDECL_PSIZE && e.usageIndex == 0 && e.type == LU_XDECL_FLOAT1)
        return 2;
    if (e.usage == LU_XDECL_COLOR && e.usageIndex < 2 && e.type == LU_XDECL_D3DCOLOR)
        return 3 + static_cast<int>(e.usageIndex);
    // FLOAT1 to FLOAT4 are numbered 0 to 3, so a single comparison admits all four widths.
    if (e.usage == LU_XDECL_TEXCOORD && e.usageIndex < LU_X_MAX_TEXCOORD_SETS &&
        e.type <= LU_XDECL_FLOAT4)
        return 5 + static_cast<int>(e.usageIndex);
    return -1;
}

uint32_t PackColor(const float *rgba)
{
    uint32_t packed = 0;
    // Stored as a Direct3D colour: alpha in the top byte, then red, green, blue.
    const int order[4] = {3, 0, 1, 2};
    for (int i : order) {
        float c = rgba[i];
        // c != c holds only for NaN, which becomes 0. Clamping keeps each component within its
        // byte; a larger value would spill into the one packed before it.
        c = c != c ? 0.0f : std::min(1.0f, std::max(0.0f, c));
        // Adding 0.5 rounds to the nearest step. The colour (1, 0.5, 0, 1) gives alpha 255, red
        // 255, green 128 and blue 0, packed as 0xFFFF8000.
        packed = (packed << 8) | static_cast<uint32_t>(c * 255.0f + 0.5f);
    }
    return packed;
}

bool ReadMaterial(const LuXDataObject &object, LuXMaterial &material, std::string &error)
{
    LuXNumberReader reader(object, error);
    // The order of the calls is the order of the numbers: four for diffuse, one for power, three
    // for specular and three for emissive. The first failed read skips the others.
    if (!reader.ReadFloats(material.diffuse, 4) || !reader.ReadFloat(material.power) ||
        !reader.ReadFloats(material.specular, 3) || !reader.ReadFloats(material.emissive, 3))
        return false;
    // The texture child is accepted under either of two spellings. If it is missing or holds no
    // string, the file name stays empty.
    const LuXDataObject *texture = FindChild(object, "TextureFilename");
    if (!texture)
        texture = FindChild(object, "TextureFileName");
    if (texture && !texture->strings.empty())
        material.textureFileName = texture->strings.front();
    return true;
}

// Reads a MeshMaterialList: the materials and one attribute per polygon.
bool ReadMaterials(const LuXDataObject &list, const LuXObjectIndex &index, uint32_t numPolygons,
                   std::vector<LuXMaterial> &materials, std::vector<uint32_t> &attributes,
                   std::string &error)
{
    LuXNumberReader reader(list, error);
    uint32_t numMaterials = 0;
    uint32_t numFaceIndexes = 0;
    // The material count is not held against the numbers that are left, because materials are
    // child objects. It is compared at the end with those actually found.
    if (!reader.ReadDWord(numMaterials) || !reader.ReadCount(1, numFaceIndexes, "face materials"))
        return false;
    std::vector<uint32_t> faceIndexes(numFaceIndexes);
    for (uint32_t &id : faceIndexes) {
        if (!reader.ReadDWord(id))
            return false;
        if (id >= numMaterials)
            return reader.Fail("names the material " + std::to_string(id) + " of " +
                               std::to_string(numMaterials));
    }
    // Fewer entries than faces: the last entry holds for the remaining faces.
    attributes.assign(numPolygons, 0);
    // With 5 faces and the entries 2 and 0, the faces get 2, 0, 0, 0, 0. An empty list leaves
    // every face at 0, and entries beyond the last face are ignored.
    for (uint32_t face = 0; face < numPolygons && !faceIndexes.empty(); ++face)
        attributes[face] = faceIndexes[std::min<size_t>(face, faceIndexes.size() - 1)];

    for (const LuXChildObject &child : list.children) {
        // Children beyond the stated number of materials are not looked at, so an undefined
        // reference among them is no error.
        if (materials.size() >= numMaterials)
            break;
        const LuXDataObject *object = child.object.get();
        if (!object) {
            const auto found = index.find(child.reference);
            if (found == index.end()) {
                error = "the material '" + child.reference + "' is not defined";
                return false;
            }
            object = found->second;
        }
        // Inline and referenced children meet here, and those of another type are skipped without
        // counting as materials.
        if (object->type != "Material")
            continue;
        LuXMaterial material;
        if (!ReadMaterial(*object, material, error))
            return false;
        materials.push_back(material);
    }
    if (materials.size() < numMaterials) {
        error = "'MeshMaterialList' states " + std::to_string(numMaterials) +
                " materials but holds " + std::to_string(materials.size());
        return false;
    }
    return true;
}

} // namespace

bool LuXMeshBuilder::Build(const LuXDataObject &meshObject, const LuXObjectIndex &index,
                           LuXMesh &mesh, std::string &error)
{
    // Starts from an empty mesh, because the code below appends to its lists and adds to
    // vertexSize.
    mesh = LuXMesh();
    mesh.name = meshObject.name;

    // Positions and faces.
    LuXNumberReader reader(meshObject, error);
    uint32_t numFileVertices = 0;
    if (!reader.ReadCount(3, numFileVertices, "vertices"))
        return false;
    std::vector<float> positions(static_cast<size_t>(numFileVertices) * 3);
    if (!reader.ReadFloats(positions.data(), positions.size()))
        return false;
    LuXPolygons polygons;
    if (!ReadPolygons(reader, numFileVertices, polygons, "faces"))
        return false;
    const uint32_t numPolygons = polygons.GetCount();

    // Normals, indexed per corner.
    std::vector<float> normals;
    std::vector<uint32_t> cornerNormals;
    // Kept as a flag of its own, since a MeshNormals without any normals leaves the array empty
    // and yet gives the layout a normal element.
    const bool hasNormals = FindChild(meshObject, "MeshNormals") != nullptr;
    if (const LuXDataObject *object = FindChild(meshObject, "MeshNormals")) {
        LuXNumberReader normalReader(*object, error);
        uint32_t numNormals = 0;
        if (!normalReader.ReadCount(3, numNormals, "normals"))
            return false;
        normals.resize(static_cast<size_t>(numNormals) * 3);
        if (!normalReader.ReadFloats(normals.data(), normals.size()))
            return false;
        LuXPolygons normalFaces;
        if (!ReadPolygons(normalReader, numNormals, normalFaces, "normal faces"))
            return false;
        // The normal faces must match the mesh faces in number and, below, in size. Only then does
        // position c in both corner lists mean the same corner, which the vertex splitting relies
        // on.
        if (normalFaces.GetCount() != numPolygons)
            return normalReader.Fail("has " + std::to_string(normalFaces.GetCount()) +
                                     " faces for a mesh of " + std::to_string(numPolygons));
        for (uint32_t face = 0; face < numPolygons; ++face) {
            if (normalFaces.GetSize(face) != polygons.GetSize(face))
                return normalReader.Fail("face " + std::to_string(face) +
                                         " has another number of corners than the mesh face");
        }
        cornerNormals = std::move(normalFaces.corners);
    }

    // Texture coordinates and colours, per file vertex.
    std::vector<float> texcoords;
    if (const LuXDataObject *object = FindChild(meshObject, "MeshTextureCoords")) {
        LuXNumberReader texReader(*object, error);
        uint32_t count = 0;
        if (!texReader.ReadCount(2, count, "texture coordinates"))
            return false;
        // More coordinates than vertices are accepted; the surplus is never read.
        if (count < numFileVertices)
            return texReader.Fail("holds fewer texture coordinates than the mesh has vertices");
        texcoords.resize(static_cast<size_t>(numFileVertices) * 2);
        if (!texReader.ReadFloats(texcoords.data(), texcoords.size()))
            return false;
    }
    std::vector<uint32_t> colors;
    if (const LuXDataObject *object = FindChild(meshObject, "MeshVertexColors")) {
        LuXNumberReader colorReader(*object, error);
        uint32_t count = 0;
        if (!colorReader.ReadCount(5, count, "vertex colours"))
            return false;
        // Vertices the list does not name stay opaque white, and if one is named twice the later
        // entry wins.
        colors.assign(numFileVertices, 0xFFFFFFFFu);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t vertex = 0;
            float rgba[4];
            if (!colorReader.ReadDWord(vertex) || !colorReader.ReadFloats(rgba, 4))
                return false;
            if (vertex >= numFileVertices)
                return colorReader.Fail("names the vertex " + std::to_string(vertex) + " of " +
                                        std::to_string(numFileVertices));
            colors[vertex] = PackColor(rgba);
        }
    }

    // Materials and the material of each polygon.
    std::vector<uint32_t> polygonAttributes(numPolygons, 0);
    if (const LuXDataObject *object = FindChild(meshObject, "MeshMaterialList")) {
        if (!ReadMaterials(*object, index, numPolygons, mesh.materials, polygonAttributes, error))
            return false;
    }

    // Further vertex data declared element by element.
    std::vector<LuXVertexElement> declElements;
    std::vector<uint32_t> declData;
    uint32_t declVertexSize = 0;
    if (const LuXDataObject *object = FindChild(meshObject, "DeclData")) {
        LuXNumberReader declReader(*object, error);
        uint32_t numElements = 0;
        if (!declReader.ReadCount(4, numElements, "vertex elements"))
            return false;
        for (uint32_t i = 0; i < numElements; ++i) {
            LuXVertexElement element{};
            uint32_t method = 0;
            // The method has to be read to reach the numbers after it, but its value is not used.
            if (!declReader.ReadDWord(element.type) || !declReader.ReadDWord(method) ||
                !declReader.ReadDWord(element.usage) || !declReader.ReadDWord(element.usageIndex))
                return false;
            const uint32_t size = LuXDeclTypeSize(element.type);
            if (size == 0)
                return declReader.Fail("has the unknown element type " +
                                       std::to_string(element.type));
            // Elements are packed without gaps: a FLOAT3 followed by a FLOAT2 get the offsets 0
            // and 12, and the vertex size becomes 20.
            element.offset = declVertexSize;
            declVertexSize += size;
            declElements.push_back(element);
        }
        uint32_t numDWords = 0;
        if (!declReader.ReadCount(1, numDWords, "data"))
            return false;
        // The data must fill all file vertices exactly. Ten vertices of 20 bytes need 50 words, as
        // 50 * 4 = 10 * 20. This equality keeps the copies out of declData in bounds later.
        if (static_cast<uint64_t>(numDWords) * 4 !=
            static_cast<uint64_t>(numFileVertices) * declVertexSize)
            return declReader.Fail("holds " + std::to_string(numDWords) +
                                   " data words, which does not fit its vertices");
        declData.resize(numDWords);
        for (uint32_t &word : declData) {
            if (!declReader.ReadDWord(word))
                return false;
        }
    }

    // The vertex layout, in fixed-function order.
    std::vector<LuXElementPlan> plan;
    plan.push_back({{LU_XDECL_POSITION, 0, LU_XDECL_FLOAT3, 0}, LU_XSRC_POSITION, 0});
    if (hasNormals)
        plan.push_back({{LU_XDECL_NORMAL, 0, LU_XDECL_FLOAT3, 0}, LU_XSRC_NORMAL, 0});
    if (!colors.empty())
        plan.push_back({{LU_XDECL_COLOR, 0, LU_XDECL_D3DCOLOR, 0}, LU_XSRC_COLOR, 0});
    if (!texcoords.empty())
        plan.push_back({{LU_XDECL_TEXCOORD, 0, LU_XDECL_FLOAT2, 0}, LU_XSRC_TEXCOORD, 0});
    for (const LuXVertexElement &element : declElements) {
        // Tangents and binormals are computed for every model after the copy, so stored ones
        // are dropped rather than refusing a mesh whose format has no place for them.
        if (element.usage == LU_XDECL_TANGENT || element.usage == LU_XDECL_BINORMAL)
            continue;
        // The mesh's own children entered the plan first, so they win over a declared element of
        // the same usage and index. Of two equal declared elements, the first is kept.
        const bool present = std::any_of(plan.begin(), plan.end(), [&](const LuXElementPlan &p) {
            return p.element.usage == element.usage && p.element.usageIndex == element.usageIndex;
        });
        if (!present)
            plan.push_back({element, LU_XSRC_DECL, element.offset});
    }
    // This has to come before the sort, where a rank of -1 would place an element ahead of the
    // position.
    for (const LuXElementPlan &p : plan) {
        if (FixedFunctionRank(p.element) < 0) {
            error = "the mesh '" + mesh.name + "' holds vertex data (usage " +
                    std::to_string(p.element.usage) + ", type " + std::to_string(p.element.type) +
                    ") that no fixed-function vertex format can describe";
            return false;
        }
    }
    std::stable_sort(plan.begin(), plan.end(),
                     [](const LuXElementPlan &a, const LuXElementPlan &b) {
                         return FixedFunctionRank(a.element) < FixedFunctionRank(b.element);
                     });
    uint32_t texcoordSets = 0;
    for (LuXElementPlan &p : plan) {
        if (p.element.usage == LU_XDECL_TEXCOORD) {
            // The sets are sorted by index at this point, so they have to count up from 0. With
            // sets 0 and 2, the second is compared with 1 and the mesh is refused.
            if (p.element.usageIndex != texcoordSets++) {
                error = "the mesh '" + mesh.name +
                        "' has texture coordinate sets that do not start at 0 or leave gaps";
                return false;
            }
        }
        // Offsets follow from the running size. Position, normal, colour and one pair of texture
        // coordinates land at 0, 12, 24 and 28, for a vertex of 36 bytes.
        p.element.offset = mesh.vertexSize;
        mesh.vertexSize += LuXDeclTypeSize(p.element.type);
        mesh.declaration.push_back(p.element);
    }

    // One vertex per distinct (file vertex, normal) pair met at the corners.
    std::vector<uint32_t> cornerVertices(polygons.corners.size());
    mesh.sourceVertices.resize(numFileVertices);
    std::vector<uint32_t> vertexNormals(numFileVertices, LU_X_NO_NORMAL);
    for (uint32_t v = 0; v < numFileVertices; ++v)
        mesh.sourceVertices[v] = v;
    std::unordered_map<uint64_t, uint32_t> splits;
    for (size_t c = 0; c < polygons.corners.size(); ++c) {
        const uint32_t v = polygons.corners[c];
        const uint32_t n = hasNormals ? cornerNormals[c] : LU_X_NO_NORMAL;
        // The first corner to reach a file vertex gives it its normal, and later corners with the
        // same normal share it. Without normals both sides hold the marker, so nothing is split.
        if (vertexNormals[v] == LU_X_NO_NORMAL || vertexNormals[v] == n) {
            vertexNormals[v] = n;
            cornerVertices[c] = v;
            continue;
        }
        // The file vertex fills the upper half and the normal the lower, so different pairs never
        // share a key. If vertex 5 of 8 is met with the normals 2, 7, 2 and 7, the corners get the
        // vertices 5, 8, 5 and 8.
        const uint64_t key = (static_cast<uint64_t>(v) << 32) | n;
        const auto found = splits.find(key);
        if (found != splits.end()) {
            cornerVertices[c] = found->second;
            continue;
        }
        const uint32_t added = static_cast<uint32_t>(mesh.sourceVertices.size());
        splits.emplace(key, added);
        mesh.sourceVertices.push_back(v);
        vertexNormals.push_back(n);
        cornerVertices[c] = added;
    }
    // Limits the whole buffer to INT_MAX bytes. The divisor is at least 12, because the position
    // is always in the plan.
    if (mesh.sourceVertices.size() > static_cast<size_t>(INT_MAX) / mesh.vertexSize) {
        error = "the mesh '" + mesh.name + "' has too many vertices";
        return false;
    }
    mesh.numVertices = static_cast<uint32_t>(mesh.sourceVertices.size());

    // The vertex buffer.
    mesh.vertices.assign(static_cast<size_t>(mesh.numVertices) * mesh.vertexSize, 0);
    for (uint32_t v = 0; v < mesh.numVertices; ++v) {
        // A split copy takes everything but its normal from the file vertex it came from, so the
        // other arrays are read by source and vertexNormals by v.
        const uint32_t source = mesh.sourceVertices[v];
        unsigned char *vertex = mesh.vertices.data() + static_cast<size_t>(v) * mesh.vertexSize;
        for (const LuXElementPlan &p : plan) {
            unsigned char *out = vertex + p.element.offset;
            const uint32_t size = LuXDeclTypeSize(p.element.type);
            switch (p.source) {
            case LU_XSRC_POSITION:
                std::memcpy(out, &positions[static_cast<size_t>(source) * 3], 12);
                break;
            case LU_XSRC_NORMAL:
                // A vertex no face uses has no normal; it keeps (0, 0, 0).
                if (vertexNormals[v] != LU_X_NO_NORMAL)
                    std::memcpy(out, &normals[static_cast<size_t>(vertexNormals[v]) * 3], 12);
                break;
            case LU_XSRC_COLOR:
                std::memcpy(out, &colors[source], 4);
                break;
            case LU_XSRC_TEXCOORD:
                std::memcpy(out, &texcoords[static_cast<size_t>(source) * 2], 8);
                break;
            case LU_XSRC_DECL:
                // The byte position divides by 4 exactly, since every declaration type takes a
                // multiple of 4 bytes. Vertex 3 of 20 bytes with an offset of 12 starts at byte
                // 72, which is word 18.
                std::memcpy(out,
                            declData.data() +
                                (static_cast<size_t>(source) * declVertexSize + p.declOffset) / 4,
                            size);
                break;
            }
        }
    }

    // Triangle fans, sorted by material with file order kept within each.
    std::vector<uint32_t> triangles;
    std::vector<uint32_t> triangleAttributes;
    for (uint32_t face = 0; face < numPolygons; ++face) {
        const uint32_t first = polygons.starts[face];
        // A polygon of n corners gives n - 2 triangles around its first corner: a quad becomes 0,
        // 1, 2 and 0, 2, 3. Each triangle takes over the material of its polygon.
        for (uint32_t k = 1; k + 1 < polygons.GetSize(face); ++k) {
            triangles.push_back(cornerVertices[first]);
            triangles.push_back(cornerVertices[first + k]);
            triangles.push_back(cornerVertices[first + k + 1]);
            triangleAttributes.push_back(polygonAttributes[face]);
        }
    }
    if (triangles.size() > static_cast<size_t>(INT_MAX)) {
        error = "the mesh '" + mesh.name + "' has too many faces";
        return false;
    }
    // Triangle numbers are sorted instead of the index triples, so that indices and attributes can
    // both be written out in the same order.
    std::vector<uint32_t> order(triangleAttributes.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return triangleAttributes[a] < triangleAttributes[b];
    });
    mesh.indices.reserve(triangles.size());
    mesh.faceAttributes.reserve(order.size());
    for (uint32_t t : order) {
        mesh.indices.insert(mesh.indices.end(), &triangles[static_cast<size_t>(t) * 3],
                            &triangles[static_cast<size_t>(t) * 3] + 3);
        const uint32_t attribute = triangleAttributes[t];
        const uint32_t face = static_cast<uint32_t>(mesh.faceAttributes.size());
        // Because the triangles are sorted, a change of attribute always opens a new range, and
        // each id gets at most one. Triangles with the attributes 1, 0, 1 come out as 0, 1, 1 and
        // give one range of 1 face from 0 and one of 2 faces from 1.
        if (mesh.attributeTable.empty() || mesh.attributeTable.back().attributeId != attribute)
            mesh.attributeTable.push_back({attribute, face, 0});
        ++mesh.attributeTable.back().faceCount;
        mesh.faceAttributes.push_back(attribute);
    }
    return true;
}
