/*
 * Stores a small table of 4-byte elements, all float, integer or boolean, with one minimum and one
 * maximum of the same type. SetDynamicVariableType is the centre: it rebuilds the table in a given
 * type and applies clamping and normalizing on the way. The flag setters, the limit setters and
 * Update call it with the current type just to apply those rules again. The element setters store
 * raw values, which meet the limits at the next such pass. XML loading sets type and shape first,
 * then limits, flags and elements, because each step depends on the ones before.
 */
#include "LuDynamicVariable.h"

#include "LuErrorLog.h"
#include "LuNodeXMLValues.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

using namespace LuNodeXMLValues;

LU_DEFINE_NODE_CHILD_RULE_LIST(LuDynamicVariable);

namespace {

const int kElementSize = LuDynamicValueBlock::kElementSize;
// Bounds rows and columns in SetNumRows and SetNumColumns. Loading is held to kMaxLoadedElements
// instead, so a loaded table may be longer than 4 in one direction.
const int kMaxDimension = 4;

float ReadFloat(const void *p)
{
    // The storage is untyped, so the bytes are copied rather than read through a cast pointer. A
    // null pointer reads as 0.
    float f = 0.0f;
    if (p)
        std::memcpy(&f, p, sizeof f);
    return f;
}

int ReadInt(const void *p)
{
    int i = 0;
    if (p)
        std::memcpy(&i, p, sizeof i);
    return i;
}

void WriteFloat(void *p, float f)
{
    if (p)
        std::memcpy(p, &f, sizeof f);
}

void WriteInt(void *p, int i)
{
    if (p)
        std::memcpy(p, &i, sizeof i);
}

bool IsValidType(int type)
{
    // Relies on float being the first and boolean the last enumerator. The name tables in
    // GetDescription and SaveXMLData are indexed by the same order.
    return type >= LuDynamicVariable::LU_DYNAMIC_VARIABLE_FLOAT &&
           type <= LuDynamicVariable::LU_DYNAMIC_VARIABLE_BOOLEAN;
}

// "\n" followed by k blanks.
LuString<LuWChar> Indent(int k)
{
    LuString<LuWChar> text(u"\n");
    for (int i = 0; i < k; ++i)
        text += u" ";
    return text;
}

} // namespace

LuDynamicVariable::LuDynamicVariable()
    : elementType(LU_DYNAMIC_VARIABLE_FLOAT)
    , rows(1)
    , columns(1)
    , values(1)
    , fixedSize(false)
    , clamped(false)
    , normalized(false)
    , min(1)
    , max(1)
{
    SetType(u"LuDynamicVariable");
    // Works because the type is already float and both limit blocks exist. Without it the limits
    // would both be 0, as the blocks start zeroed.
    SetFloatMinMax(-1.0f, 1.0f);
}

LuDynamicVariable::~LuDynamicVariable() = default;

int LuDynamicVariable::GetDynamicVariableTypeElementSize(DynamicVariableType)
{
    return kElementSize;
}

int LuDynamicVariable::GetDynamicVariableTypeElementSize() const
{
    return kElementSize;
}

void LuDynamicVariable::SetIsClamped(bool flag)
{
    // The flag is set before the conversion, which reads it. Switching it on changes stored values
    // at once; switching it off does not bring the earlier values back.
    clamped = flag;
    if (flag)
        SetDynamicVariableType(elementType);
}

void LuDynamicVariable::SetIsNormalized(bool flag)
{
    normalized = flag;
    // Converting to the same type is what applies the rule. It changes only float tables that
    // IsVectorShaped accepts.
    if (flag)
        SetDynamicVariableType(elementType);
}

bool LuDynamicVariable::Resize(int newRows, int newColumns)
{
    // The new table is allocated before anything changes, so a failure leaves the old table and
    // shape intact.
    LuDynamicValueBlock block(newRows * newColumns);
    if (block.IsEmpty())
        return false;
    int keepRows = newRows < rows ? newRows : rows;
    int keepColumns = newColumns < columns ? newColumns : columns;
    // Elements are copied by row and column because their flat index depends on the column count.
    // Going from 2x3 to 2x4, element (1,0) moves from index 3 to index 4. Cells that did not exist
    // before stay 0.
    if (!values.IsEmpty())
        for (int r = 0; r < keepRows; ++r)
            for (int c = 0; c < keepColumns; ++c)
                std::memcpy(GetDataPointer(block.Get(), elementType, r, c, newRows, newColumns),
                            GetDataPointer(values.Get(), elementType, r, c), kElementSize);
    values = std::move(block);
    rows = newRows;
    columns = newColumns;
    return true;
}

bool LuDynamicVariable::SetNumRows(int n)
{
    // The comparison uses the number as passed, before it is limited. With 4 rows, asking for 9
    // gets past this line, is limited to 4 and rebuilds a table of the same shape.
    if (n == rows)
        return true;
    n = n < 1 ? 1 : (n > kMaxDimension ? kMaxDimension : n);
    return Resize(n, columns);
}

bool LuDynamicVariable::SetNumColumns(int n)
{
    if (n == columns)
        return true;
    n = n < 1 ? 1 : (n > kMaxDimension ? kMaxDimension : n);
    return Resize(rows, n);
}

bool LuDynamicVariable::IsVectorShaped() const
{
    // Accepts 1x3, 3x1, 1x4 and 4x1. In all of these the first three components lie next to each
    // other in the block, which NormalizeFirstThree needs.
    int shorter = rows < columns ? rows : columns;
    int longer = rows < columns ? columns : rows;
    return shorter == 1 && (longer == 3 || longer == 4);
}

void LuDynamicVariable::NormalizeFirstThree()
{
    if (values.IsEmpty())
        return;
    float *v = static_cast<float *>(values.Get());
    // The wider type keeps the squares from overflowing, which large float values would do in
    // float arithmetic. A fourth component is not read or changed: (3, 0, 4, 1) has length 5 and
    // becomes (0.6, 0, 0.8, 1).
    long double x = v[0], y = v[1], z = v[2];
    long double length = std::sqrt(x * x + y * y + z * z);
    // A zero vector has no direction and is left alone, which also avoids dividing by zero.
    if (length == 0.0L)
        return;
    long double scale = 1.0L / length;
    v[0] = static_cast<float>(x * scale);
    v[1] = static_cast<float>(y * scale);
    v[2] = static_cast<float>(z * scale);
}

// Rebuilds values and limits in newType, also when it equals the current type. The blocks are
// replaced each time, so pointers from the data block getters do not survive a successful call.
bool LuDynamicVariable::SetDynamicVariableType(DynamicVariableType newType)
{
    // All three blocks are allocated before the members change; if one is refused, the variable
    // stays as it was.
    bool wasClamped = clamped;
    LuDynamicValueBlock newValues(rows * columns);
    LuDynamicValueBlock newMin(1);
    LuDynamicValueBlock newMax(1);
    if (newValues.IsEmpty() || newMin.IsEmpty() || newMax.IsEmpty())
        return false;
    // The old blocks live until the end of the conversion.
    LuDynamicValueBlock oldValues = std::move(values);
    LuDynamicValueBlock oldMin = std::move(min);
    LuDynamicValueBlock oldMax = std::move(max);
    values = std::move(newValues);
    min = std::move(newMin);
    max = std::move(newMax);

    // The limits first, unclamped; the values are then clamped against the converted limits.
    clamped = false;
    // The new limit blocks still hold 0 here, so with clamping on the limits would be clamped
    // against those zeros and lost.
    ConvertDynamicData(min.Get(), newType, oldMin.Get(), elementType);
    ConvertDynamicData(max.Get(), newType, oldMax.Get(), elementType);
    clamped = wasClamped;
    // For example, a float 2.7 with limits -1 and 1 turned into a clamped integer is first rounded
    // to 3 and then cut to 1, as the limits are already integers.
    if (!oldValues.IsEmpty())
        for (int i = 0; i < rows * columns; ++i)
            ConvertDynamicData(static_cast<char *>(values.Get()) + i * kElementSize, newType,
                               static_cast<const char *>(oldValues.Get()) + i * kElementSize,
                               elementType);

    // Normalizing runs after clamping and has the last word. With limits -1 and 1, (3, 0, 4) is
    // clamped to (1, 0, 1) and then scaled to about (0.707, 0, 0.707).
    if (normalized && newType == LU_DYNAMIC_VARIABLE_FLOAT && IsVectorShaped() &&
        !IsPredefinedVariable())
        NormalizeFirstThree();

    // Set last, because the conversions above read elementType as the type of the old data.
    elementType = newType;
    return true;
}

int LuDynamicVariable::FloatToInt(float value)
{
    if (std::isnan(value))
        return 0;
    double rounded =
        value >= 0.0f ? static_cast<double>(value) + 0.5 : static_cast<double>(value) - 0.5;
    // The range is tested in double before the cast, since casting a value that int cannot hold is
    // undefined. 1e10 therefore gives INT_MAX.
    if (rounded >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (rounded <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(rounded);
}

// Converts one element. When clamped is set, min and max are read as dstType, so the caller must
// have converted the limits before the values. Null pointers, equal pointers and an unknown source
// type leave dst untouched.
void LuDynamicVariable::ConvertDynamicData(void *dst, DynamicVariableType dstType, const void *src,
                                           DynamicVariableType srcType)
{
    if (!dst || !src || dst == src || !IsValidType(srcType))
        return;
    switch (dstType) {
    case LU_DYNAMIC_VARIABLE_FLOAT: {
        float r = 0.0f;
        if (srcType == LU_DYNAMIC_VARIABLE_FLOAT)
            r = ReadFloat(src);
        else if (srcType == LU_DYNAMIC_VARIABLE_INTEGER)
            r = static_cast<float>(ReadInt(src));
        else
            r = ReadInt(src) != 0 ? 1.0f : 0.0f;
        // Predefined variables are exempt from the limits, here and in the integer case.
        if (clamped && !min.IsEmpty() && !max.IsEmpty() && !IsPredefinedVariable()) {
            if (r < ReadFloat(min.Get()))
                r = ReadFloat(min.Get());
            if (ReadFloat(max.Get()) < r)
                r = ReadFloat(max.Get());
        }
        WriteFloat(dst, r);
        break;
    }
    case LU_DYNAMIC_VARIABLE_INTEGER: {
        int r = 0;
        if (srcType == LU_DYNAMIC_VARIABLE_FLOAT)
            r = FloatToInt(ReadFloat(src));
        else if (srcType == LU_DYNAMIC_VARIABLE_INTEGER)
            r = ReadInt(src);
        else
            r = ReadInt(src) != 0 ? 1 : 0;
        if (clamped && !min.IsEmpty() && !max.IsEmpty() && !IsPredefinedVariable()) {
            if (r < ReadInt(min.Get()))
                r = ReadInt(min.Get());
            if (ReadInt(max.Get()) < r)
                r = ReadInt(max.Get());
        }
        WriteInt(dst, r);
        break;
    }
    // Booleans ignore the limits. A float must exceed 0.5, so 0.5 gives 0 and 0.6 gives 1; an
    // integer must be positive, so -3 gives 0. A boolean source is copied as its raw int.
    case LU_DYNAMIC_VARIABLE_BOOLEAN:
        if (srcType == LU_DYNAMIC_VARIABLE_FLOAT)
            WriteInt(dst, ReadFloat(src) > 0.5f ? 1 : 0);
        else if (srcType == LU_DYNAMIC_VARIABLE_INTEGER)
            WriteInt(dst, ReadInt(src) > 0 ? 1 : 0);
        else
            WriteInt(dst, ReadInt(src));
        break;
    }
}

void LuDynamicVariable::SetFloatMinMax(float a, float b)
{
    // A call for a type other than the current one is ignored, here and in the integer and boolean
    // forms.
    if (elementType != LU_DYNAMIC_VARIABLE_FLOAT || min.IsEmpty() || max.IsEmpty())
        return;
    // The arguments may come in either order: (5, -2) stores minimum -2 and maximum 5.
    WriteFloat(min.Get(), a < b ? a : b);
    WriteFloat(max.Get(), a < b ? b : a);
    // Values already stored are brought inside the new limits straight away.
    if (clamped)
        SetDynamicVariableType(elementType);
}

void LuDynamicVariable::SetIntegerMinMax(int a, int b)
{
    if (elementType != LU_DYNAMIC_VARIABLE_INTEGER || min.IsEmpty() || max.IsEmpty())
        return;
    WriteInt(min.Get(), a < b ? a : b);
    WriteInt(max.Get(), a < b ? b : a);
    if (clamped)
        SetDynamicVariableType(elementType);
}

void LuDynamicVariable::SetBooleanMinMax(int newMin, int newMax)
{
    if (elementType != LU_DYNAMIC_VARIABLE_BOOLEAN || min.IsEmpty() || max.IsEmpty())
        return;
    // Unlike the float and integer forms, this stores the two limits in the order given.
    WriteInt(min.Get(), newMin);
    WriteInt(max.Get(), newMax);
    if (clamped)
        SetDynamicVariableType(elementType);
}

void LuDynamicVariable::GetFloatMinMax(float &outMin, float &outMax) const
{
    // On a type mismatch the outputs are not written, so the caller should give them a value
    // beforehand.
    if (elementType != LU_DYNAMIC_VARIABLE_FLOAT || min.IsEmpty() || max.IsEmpty())
        return;
    outMin = ReadFloat(min.Get());
    outMax = ReadFloat(max.Get());
}

void LuDynamicVariable::GetIntegerMinMax(int &outMin, int &outMax) const
{
    if (elementType != LU_DYNAMIC_VARIABLE_INTEGER || min.IsEmpty() || max.IsEmpty())
        return;
    outMin = ReadInt(min.Get());
    outMax = ReadInt(max.Get());
}

void LuDynamicVariable::GetBooleanMinMax(int &outMin, int &outMax) const
{
    if (elementType != LU_DYNAMIC_VARIABLE_BOOLEAN || min.IsEmpty() || max.IsEmpty())
        return;
    outMin = ReadInt(min.Get());
    outMax = ReadInt(max.Get());
}

void *LuDynamicVariable::GetDataPointer(void *block, DynamicVariableType blockType, int row,
                                        int column) const
{
    // Uses the current shape; Resize passes the new shape to the longer overload for a table not
    // yet in place.
    return GetDataPointer(block, blockType, row, column, rows, columns);
}

void *LuDynamicVariable::GetDataPointer(void *block, DynamicVariableType blockType, int row,
                                        int column, int, int numColumns) const
{
    if (!block || !IsValidType(blockType))
        return nullptr;
    // Rows are stored one after another, so only the column count matters. With 4 columns, element
    // (2,1) has index 9 and starts at byte 36. The indexes are not checked here; the callers keep
    // them in range.
    return static_cast<char *>(block) + (row * numColumns + column) * kElementSize;
}

const void *LuDynamicVariable::ElementAt(int row, int column) const
{
    if (values.IsEmpty())
        return nullptr;
    // Same layout as GetDataPointer, for the const getters.
    return static_cast<const char *>(values.Get()) + (row * columns + column) * kElementSize;
}

void LuDynamicVariable::SetFloatData(int row, int column, float value)
{
    // A wrong type or an index outside the table makes the call do nothing, as in the integer and
    // boolean setters.
    if (elementType != LU_DYNAMIC_VARIABLE_FLOAT || row < 0 || row >= rows || column < 0 ||
        column >= columns || values.IsEmpty() || min.IsEmpty() || max.IsEmpty())
        return;
    // Stored without clamping: with limits -1 and 1, a 5 stays 5 until Update or another
    // conversion pass applies the limits.
    WriteFloat(GetDataPointer(values.Get(), elementType, row, column), value);
}

void LuDynamicVariable::SetIntegerData(int row, int column, int value)
{
    if (elementType != LU_DYNAMIC_VARIABLE_INTEGER || row < 0 || row >= rows || column < 0 ||
        column >= columns || values.IsEmpty() || min.IsEmpty() || max.IsEmpty())
        return;
    WriteInt(GetDataPointer(values.Get(), elementType, row, column), value);
}

void LuDynamicVariable::SetBooleanData(int row, int column, int value)
{
    if (elementType != LU_DYNAMIC_VARIABLE_BOOLEAN || row < 0 || row >= rows || column < 0 ||
        column >= columns || values.IsEmpty() || min.IsEmpty() || max.IsEmpty())
        return;
    WriteInt(GetDataPointer(values.Get(), elementType, row, column), value);
}

float LuDynamicVariable::GetFloatData(int row, int column) const
{
    // A mismatch returns 0, which a caller cannot tell from a stored 0.
    if (elementType != LU_DYNAMIC_VARIABLE_FLOAT || row < 0 || row >= rows || column < 0 ||
        column >= columns)
        return 0.0f;
    return ReadFloat(ElementAt(row, column));
}

int LuDynamicVariable::GetIntegerData(int row, int column) const
{
    if (elementType != LU_DYNAMIC_VARIABLE_INTEGER || row < 0 || row >= rows || column < 0 ||
        column >= columns)
        return 0;
    return ReadInt(ElementAt(row, column));
}

int LuDynamicVariable::GetBooleanData(int row, int column) const
{
    if (elementType != LU_DYNAMIC_VARIABLE_BOOLEAN || row < 0 || row >= rows || column < 0 ||
        column >= columns)
        return 0;
    return ReadInt(ElementAt(row, column));
}

float *LuDynamicVariable::GetFloatDataBlock()
{
    // The pointer goes straight into the table, row by row. It is null for another type, and it
    // becomes invalid once a resize, conversion or load replaces the block.
    return elementType == LU_DYNAMIC_VARIABLE_FLOAT ? static_cast<float *>(values.Get()) : nullptr;
}

int *LuDynamicVariable::GetIntegerDataBlock()
{
    return elementType == LU_DYNAMIC_VARIABLE_INTEGER ? static_cast<int *>(values.Get()) : nullptr;
}

int *LuDynamicVariable::GetBooleanDataBlock()
{
    return elementType == LU_DYNAMIC_VARIABLE_BOOLEAN ? static_cast<int *>(values.Get()) : nullptr;
}

void LuDynamicVariable::Update(LuNodeUpdateType updateType, LuNode *sender)
{
    // Catches up on values written raw since the last pass. It runs before the base class update,
    // so that step already finds the adjusted values.
    if ((sender == this || updateType == LU_NODE_UPDATE_GENERAL) && (clamped || normalized) &&
        !IsPredefinedVariable())
        SetDynamicVariableType(elementType);
    LuNode::Update(updateType, sender);
}

void LuDynamicVariable::SetName(const LuWChar *newName)
{
    LuNode::SetName(newName);
    // Tested after the base call, so the answer is for the node under its new name. The flags are
    // cleared for a predefined variable, and a later rename does not set them again.
    if (IsPredefinedVariable()) {
        clamped = false;
        normalized = false;
    }
}

LuNode *LuDynamicVariable::Clone(bool copyDescription)
{
    return CloneAs<LuDynamicVariable>(copyDescription);
}

void LuDynamicVariable::CopyNodeData(LuNode *dest, bool copyDescription)
{
    LuVariable::CopyNodeData(dest, copyDescription);
    LuDynamicVariable *variable = dynamic_cast<LuDynamicVariable *>(dest);
    if (!variable || variable == this)
        return;
    // The destination gets blocks of its own, so later changes to either variable do not reach the
    // other. All three are made before any table member of the destination is changed.
    LuDynamicValueBlock newValues = LuDynamicValueBlock::Copy(values.Get(), rows * columns);
    LuDynamicValueBlock newMin = LuDynamicValueBlock::Copy(min.Get(), 1);
    LuDynamicValueBlock newMax = LuDynamicValueBlock::Copy(max.Get(), 1);
    // When memory runs out the destination keeps a consistent table of its own.
    if (newValues.IsEmpty() || newMin.IsEmpty() || newMax.IsEmpty())
        return;
    variable->values = std::move(newValues);
    variable->min = std::move(newMin);
    variable->max = std::move(newMax);
    variable->elementType = elementType;
    variable->rows = rows;
    variable->columns = columns;
    variable->fixedSize = fixedSize;
    variable->clamped = clamped;
    variable->normalized = normalized;
}

void LuDynamicVariable::AppendValue(LuString<LuWChar> &text, int index, bool last) const
{
    // index counts elements through the whole table, row by row. Missing storage is shown as zero
    // or FALSE.
    const void *p =
        values.IsEmpty() ? nullptr : static_cast<const char *>(values.Get()) + index * kElementSize;
    switch (elementType) {
    case LU_DYNAMIC_VARIABLE_FLOAT:
        text.AppendFormat(last ? u"%f" : u"%f, ", static_cast<double>(ReadFloat(p)));
        break;
    case LU_DYNAMIC_VARIABLE_INTEGER:
        text.AppendFormat(last ? u"%d" : u"%d, ", ReadInt(p));
        break;
    case LU_DYNAMIC_VARIABLE_BOOLEAN:
        text += ReadInt(p) != 0 ? u"TRUE" : u"FALSE";
        if (!last)
            text += u", ";
        break;
    }
}

const LuWChar *LuDynamicVariable::GetDescription()
{
    static const LuWChar *const kinds[] = {u"Float variable", u"Integer variable",
                                           u"Boolean variable"};
    static const LuWChar *const lowerKinds[] = {u"float variable", u"integer variable",
                                                u"boolean variable"};
    bool valid = IsValidType(elementType);
    descriptionText.Empty();
    const LuVariableEntry *entry = GetPredefinedEntry();
    if (entry) {
        // A predefined entry puts its name in front, which is why the type name then comes from
        // the lower-case table.
        descriptionText.Format(u"Predefined (%s) ", entry->name.GetBuffer());
        descriptionText += valid ? lowerKinds[elementType] : u"";
    } else {
        descriptionText = valid ? kinds[elementType] : u"";
    }

    // Three layouts follow: a single value, a list with its length, and a grid with one line of
    // text per row.
    if (rows == 1 && columns == 1) {
        const void *p = values.Get();
        switch (elementType) {
        case LU_DYNAMIC_VARIABLE_FLOAT:
            descriptionText.AppendFormat(u": %f", static_cast<double>(ReadFloat(p)));
            break;
        case LU_DYNAMIC_VARIABLE_INTEGER:
            descriptionText.AppendFormat(u": %d", ReadInt(p));
            break;
        case LU_DYNAMIC_VARIABLE_BOOLEAN:
            descriptionText += ReadInt(p) != 0 ? u": TRUE" : u": FALSE ";
            break;
        }
    } else if (rows == 1 || columns == 1) {
        // A single row and a single column are both contiguous, so one flat index serves either.
        int n = rows == 1 ? columns : rows;
        descriptionText.AppendFormat(u" [%d]:\n ", n);
        for (int i = 0; i < n; ++i) {
            bool last = i == n - 1;
            AppendValue(descriptionText, i, last);
            if (!last && i > 10)
                descriptionText += u"\n";
        }
    } else {
        descriptionText.AppendFormat(u" [%dx%d]:\n", rows, columns);
        for (int r = 0; r < rows; ++r) {
            // The last column ends without a comma, so each row reads as its own list.
            for (int c = 0; c < columns; ++c)
                AppendValue(descriptionText, r * columns + c, c == columns - 1);
            if (r < rows - 1)
                descriptionText += u"\n";
        }
    }
    return descriptionText.GetBuffer();
}

bool LuDynamicVariable::SaveXMLData(LuXMLDocHandle doc, const LuWChar *path)
{
    if (!LuVariable::SaveXMLData(doc, path))
        return false;
    ILuXMLManager *xml = Manager();
    static const LuWChar *const typeNames[] = {u"FLOAT", u"INTEGER", u"BOOLEAN"};
    // Guards the index into typeNames.
    if (!IsValidType(elementType))
        return false;
    if (!xml->AddAttribute(doc, path, u"VARIABLE_TYPE", typeNames[elementType]) ||
        !AddInt(xml, doc, path, u"ROWS", rows) || !AddInt(xml, doc, path, u"COLUMNS", columns) ||
        !AddBool(xml, doc, path, u"FIXED_SIZE", fixedSize))
        return false;
    bool limits = false;
    // The limits are written in the form of the element type; LoadXMLData picks its parser by the
    // same type.
    switch (elementType) {
    case LU_DYNAMIC_VARIABLE_FLOAT:
        limits = AddFloat(xml, doc, path, u"MIN", ReadFloat(min.Get())) &&
                 AddFloat(xml, doc, path, u"MAX", ReadFloat(max.Get()));
        break;
    case LU_DYNAMIC_VARIABLE_INTEGER:
        limits = AddInt(xml, doc, path, u"MIN", ReadInt(min.Get())) &&
                 AddInt(xml, doc, path, u"MAX", ReadInt(max.Get()));
        break;
    case LU_DYNAMIC_VARIABLE_BOOLEAN:
        limits = AddBool(xml, doc, path, u"MIN", ReadInt(min.Get()) != 0) &&
                 AddBool(xml, doc, path, u"MAX", ReadInt(max.Get()) != 0);
        break;
    }
    return limits && AddBool(xml, doc, path, u"CLAMP", clamped) &&
           AddBool(xml, doc, path, u"NORMALIZE", normalized);
}

bool LuDynamicVariable::SaveXMLTrailingData(LuXMLDocHandle doc, const LuWChar *path)
{
    return SaveXMLDataValues(doc, path);
}

bool LuDynamicVariable::SaveXMLDataValues(LuXMLDocHandle doc, const LuWChar *path)
{
    ILuXMLManager *xml = Manager();
    // The number of slashes in the path gives the nesting depth used for indentation: "/A/B" has
    // depth 2.
    int depth = 0;
    for (const LuWChar *c = path; *c; ++c)
        if (*c == u'/')
            ++depth;
    // The text nodes only lay out the file, and their results are not checked; a failed element or
    // attribute ends the save.
    xml->AddTextNode(doc, path, Indent(depth).GetBuffer());
    LuString<LuWChar> containerPath;
    if (!xml->AddElement(doc, path, u"LuDynamicVariableValueContainer", &containerPath))
        return false;
    LuString<LuWChar> inner = Indent(depth + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            xml->AddTextNode(doc, containerPath.GetBuffer(), inner.GetBuffer());
            LuString<LuWChar> valuePath;
            if (!xml->AddElement(doc, containerPath.GetBuffer(), u"LuDynamicVariableValue",
                                 &valuePath))
                return false;
            const LuWChar *vp = valuePath.GetBuffer();
            const void *p = GetDataPointer(values.Get(), elementType, r, c);
            // The indexes are stored with every value, so loading does not depend on the order of
            // the elements.
            bool written =
                AddInt(xml, doc, vp, u"ROW_INDEX", r) && AddInt(xml, doc, vp, u"COLUMN_INDEX", c);
            if (elementType == LU_DYNAMIC_VARIABLE_FLOAT)
                written = written && AddFloat(xml, doc, vp, u"VALUE", ReadFloat(p));
            else if (elementType == LU_DYNAMIC_VARIABLE_INTEGER)
                written = written && AddInt(xml, doc, vp, u"VALUE", ReadInt(p));
            else
                written = written && AddBool(xml, doc, vp, u"VALUE", ReadInt(p) != 0);
            if (!written)
                return false;
        }
    xml->AddTextNode(doc, containerPath.GetBuffer(), Indent(depth).GetBuffer());
    // Written only when the node has no children. The indentation is one step shallower: depth 3
    // gives 2 blanks and depth 1 gives none.
    if (GetNumChildren() == 0)
        xml->AddTextNode(doc, path, Indent(depth >= 2 ? depth - 1 : 0).GetBuffer());
    return true;
}

bool LuDynamicVariable::LoadXMLData(LuXMLDocHandle doc, const LuWChar *path, const LuWChar *version)
{
    if (!LuVariable::LoadXMLData(doc, path, version))
        return false;
    ILuXMLManager *xml = Manager();
    LuString<LuWChar> text;
    if (!xml->GetAttribute(doc, path, u"VARIABLE_TYPE", &text))
        return false;
    // The type, like the shape, is taken only once the new table exists: a refused table
    // leaves the old values read as the type they were written in.
    DynamicVariableType newType = elementType;
    // Any other text keeps the current type.
    if (text == u"FLOAT")
        newType = LU_DYNAMIC_VARIABLE_FLOAT;
    else if (text == u"INTEGER")
        newType = LU_DYNAMIC_VARIABLE_INTEGER;
    else if (text == u"BOOLEAN")
        newType = LU_DYNAMIC_VARIABLE_BOOLEAN;

    // The shape is taken as written, but it sizes the allocation: an empty or absurd table is
    // refused before anything is allocated.
    int newRows = 0;
    int newColumns = 0;
    if (!GetInt(xml, doc, path, u"ROWS", &newRows) ||
        !GetInt(xml, doc, path, u"COLUMNS", &newColumns))
        return false;
    // Dividing the limit avoids multiplying two unchecked numbers, which could overflow int. With
    // a limit of 100 and 30 columns, 100 / 30 is 3, so 4 rows are refused. The tests before it
    // guarantee that the divisor is at least 1.
    if (newRows < 1 || newColumns < 1 || newRows > kMaxLoadedElements / newColumns) {
        if (!LuSetupErrorLog(u"" __FILE__, __LINE__, true, false))
            LuErrorLogExact(u"Dynamic variable %s: a table of %d x %d elements is not loaded (1 "
                            u"to %d elements)\n",
                            name.GetBuffer(), newRows, newColumns, kMaxLoadedElements);
        return false;
    }
    bool newFixedSize = fixedSize;
    if (!GetBool(xml, doc, path, u"FIXED_SIZE", &newFixedSize))
        return false;

    // Until these three allocations succeed, the variable's table, shape and type are unchanged.
    LuDynamicValueBlock newValues(newRows * newColumns);
    LuDynamicValueBlock newMin(1);
    LuDynamicValueBlock newMax(1);
    if (newValues.IsEmpty() || newMin.IsEmpty() || newMax.IsEmpty())
        return false;
    // Blocks, shape and type change together. A failure after this point returns false with the
    // new table already in place.
    values = std::move(newValues);
    min = std::move(newMin);
    max = std::move(newMax);
    rows = newRows;
    columns = newColumns;
    elementType = newType;
    fixedSize = newFixedSize;

    // Fetched as text because the way to parse them depends on the element type.
    LuString<LuWChar> minText;
    LuString<LuWChar> maxText;
    if (!xml->GetAttribute(doc, path, u"MIN", &minText) ||
        !xml->GetAttribute(doc, path, u"MAX", &maxText))
        return false;
    // The setters ignore a type other than the current one, so elementType must already be the
    // loaded one.
    switch (elementType) {
    case LU_DYNAMIC_VARIABLE_FLOAT:
        SetFloatMinMax(ParseFloat(minText), ParseFloat(maxText));
        break;
    case LU_DYNAMIC_VARIABLE_INTEGER:
        SetIntegerMinMax(ParseInt(minText), ParseInt(maxText));
        break;
    case LU_DYNAMIC_VARIABLE_BOOLEAN:
        SetBooleanMinMax(ParseBool(minText) ? 1 : 0, ParseBool(maxText) ? 1 : 0);
        break;
    }
    // The flags are read straight into the members, without the conversion that SetIsClamped and
    // SetIsNormalized start. The elements read next therefore keep their saved values until the
    // next pass.
    if (!GetBool(xml, doc, path, u"CLAMP", &clamped) ||
        !GetBool(xml, doc, path, u"NORMALIZE", &normalized))
        return false;
    return LoadXMLDataValues(doc, path);
}

bool LuDynamicVariable::LoadXMLDataValues(LuXMLDocHandle doc, const LuWChar *path)
{
    ILuXMLManager *xml = Manager();
    LuString<LuWChar> containerPath;
    // The path names the first container under this node.
    containerPath.Format(u"%s/LuDynamicVariableValueContainer[1]", path);
    int count = xml->GetNumChildren(doc, containerPath.GetBuffer());
    for (int i = 0; i < count; ++i) {
        LuString<LuWChar> childPath;
        LuString<LuWChar> childName;
        if (!xml->GetChildPath(doc, containerPath.GetBuffer(), i, &childPath) ||
            !xml->GetNodeName(doc, childPath.GetBuffer(), &childName))
            return false;
        // Children with other names are passed over.
        if (childName != u"LuDynamicVariableValue")
            continue;
        const LuWChar *cp = childPath.GetBuffer();
        int row = 0;
        int column = 0;
        LuString<LuWChar> valueText;
        // An element lacking an index or a value fails the whole load; elements read before it
        // stay stored.
        if (!GetInt(xml, doc, cp, u"ROW_INDEX", &row) ||
            !GetInt(xml, doc, cp, u"COLUMN_INDEX", &column) ||
            !xml->GetAttribute(doc, cp, u"VALUE", &valueText))
            return false;
        // The setters check the indexes, so an entry outside the table is dropped without failing
        // the load. Cells with no entry keep what they held.
        switch (elementType) {
        case LU_DYNAMIC_VARIABLE_FLOAT:
            SetFloatData(row, column, ParseFloat(valueText));
            break;
        case LU_DYNAMIC_VARIABLE_INTEGER:
            SetIntegerData(row, column, ParseInt(valueText));
            break;
        case LU_DYNAMIC_VARIABLE_BOOLEAN:
            SetBooleanData(row, column, ParseBool(valueText) ? 1 : 0);
            break;
        }
    }
    // The generic child loader must not meet the container.
    return xml->RemoveNode(doc, containerPath.GetBuffer());
}
