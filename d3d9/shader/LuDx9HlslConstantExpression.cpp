/*
 * Folds the tokens of an HLSL constant expression into one number, with its scalar kind and a flag
 * telling whether only ints took part. Split operators are joined first, then a recursive descent
 * parser walks the list with one shared cursor: a conditional calls the binary levels, these call
 * the unary operators, and these the primaries, which return to the conditional inside
 * parentheses. Values are computed while parsing, so no tree is built. A false from any step ends
 * the whole evaluation, and the cursor is never moved back. A separate function turns a result
 * into an array size.
 */
#include "LuDx9HlslConstantExpression.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

typedef LuDx9HlslConstantValue Value;

// Operators the tokenizers split into single characters, joined again.
std::vector<std::string> JoinOperators(const std::vector<std::string> &tokens)
{
    static const char *const pairs[] = {"<<", ">>", "<=", ">=", "==", "!=", "&&", "||"};
    std::vector<std::string> out;
    out.reserve(tokens.size());
    for (const std::string &t : tokens) {
        // Only two single characters join, so a joined operator can't grow further: "<", "<", "="
        // becomes "<<", "=", and the parser then stops at "=" and the evaluation fails.
        if (!out.empty() && out.back().size() == 1 && t.size() == 1) {
            const std::string joined = out.back() + t;
            bool isPair = false;
            for (const char *p : pairs)
                isPair = isPair || joined == p;
            if (isPair) {
                out.back() = joined;
                continue;
            }
        }
        out.push_back(t);
    }
    return out;
}

bool ParseNumber(const std::string &text, Value &v)
{
    // Signs are left to Unary. Requiring a digit or a dot also keeps names away from strtod, which
    // would read "inf" or "nan" as numbers.
    if (text.empty() || !(isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.'))
        return false;
    const bool hex = text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    std::string digits = text;
    bool isFloat = !hex && digits.find_first_of(".eE") != std::string::npos;
    // Suffixes: f, h and lf make a float; u and l an int.
    auto strip = [&](const char *suffix) {
        const size_t n = strlen(suffix);
        if (digits.size() > n && strcasecmp(digits.c_str() + digits.size() - n, suffix) == 0) {
            digits.resize(digits.size() - n);
            return true;
        }
        return false;
    };
    // "lf" is tried before "f", otherwise 1.0lf would keep its "l" and fail the end check. Hex
    // digits skip this step because the F of 0x1F is a digit, not a suffix.
    if (!hex && (strip("lf") || strip("f") || strip("h")))
        isFloat = true;
    else if (!strip("u"))
        strip("l");
    // Out of range, strtod and strtoull give a huge value, which a size check refuses.
    char *end = nullptr;
    if (isFloat) {
        v.number = strtod(digits.c_str(), &end);
        v.kind = Value::LU_FLOAT;
        v.integerOnly = false;
    } else {
        // Base 0 lets the prefix choose the radix: 0x10 gives 16, 010 gives 8 and 10 gives 10.
        v.number = static_cast<double>(strtoull(digits.c_str(), &end, 0));
        v.kind = Value::LU_INT;
    }
    // Characters left over mean the token was not a number: 09 stops at the 9, which is no octal
    // digit, and is refused.
    return end && *end == '\0';
}

// The scalar type a name casts to; false for other names.
bool CastKind(const std::string &name, Value::KindType &kind)
{
    if (name == "int" || name == "uint" || name == "dword") {
        kind = Value::LU_INT;
        return true;
    }
    if (name == "float" || name == "half" || name == "double" || name == "min16float") {
        kind = Value::LU_FLOAT;
        return true;
    }
    if (name == "bool") {
        kind = Value::LU_BOOL;
        return true;
    }
    return false;
}

// Changes the kind and fits the number to it: 4.5 becomes 4 as an int, -4.5 becomes -4, and as a
// bool either becomes 1.
Value Converted(Value v, Value::KindType kind)
{
    if (kind == Value::LU_INT && v.kind != Value::LU_INT)
        v.number = std::trunc(v.number);
    else if (kind == Value::LU_BOOL)
        v.number = v.number != 0 ? 1 : 0;
    // A cast to int leaves the flag as it was, so int(4.5) has the int kind but still shows that a
    // float took part.
    if (kind != Value::LU_INT)
        v.integerOnly = false;
    v.kind = kind;
    return v;
}

// Integers are folded in 64 bits, as exact whole numbers in a double.
long long AsInteger(const Value &v)
{
    // The limit lies just inside the 64-bit range, since casting a double outside it is undefined.
    // It also keeps the lowest 64-bit value out of the division in Apply, where dividing it by -1
    // would overflow. The negated test catches NaN as well.
    if (!(v.number > -9.2e18 && v.number < 9.2e18))
        return v.number > 0 ? 9200000000000000000ll : -9200000000000000000ll;
    return static_cast<long long>(v.number);
}

class Evaluator
{
public:
    explicit Evaluator(std::vector<std::string> tokens)
        : m_t(std::move(tokens))
    {}

    // Tokens left after a complete expression are an error, so "4 5" fails although 4 parses.
    bool Run(Value &v) { return Ternary(v) && m_pos == m_t.size(); }

private:
    bool Is(const char *text) const { return m_pos < m_t.size() && m_t[m_pos] == text; }
    bool Accept(const char *text)
    {
        if (!Is(text))
            return false;
        ++m_pos;
        return true;
    }

    bool Ternary(Value &v)
    {
        if (!Binary(v, 0))
            return false;
        if (!Accept("?"))
            return true;
        Value a, b;
        // Both arms are parsed and evaluated whatever the condition, so 1 ? 2 : 1/0 fails. The
        // recursion for the last arm makes chained conditionals group to the right.
        if (!Ternary(a) || !Accept(":") || !Ternary(b))
            return false;
        // The flag covers the condition and both arms, while number and kind come from the chosen
        // arm alone: 1 ? 2 : 3.0 gives the int 2 with the flag cleared.
        const bool integerOnly = v.integerOnly && a.integerOnly && b.integerOnly;
        v = v.number != 0 ? a : b;
        v.integerOnly = integerOnly;
        return true;
    }

    // Precedence levels from the loosest.
    static int Level(const std::string &op)
    {
        // Unused places in a row are null, hence the null test in the loop. The row number is the
        // precedence, and Binary relies on there being ten rows.
        static const char *const levels[][4] = {{"||"},
                                                {"&&"},
                                                {"|"},
                                                {"^"},
                                                {"&"},
                                                {"==", "!="},
                                                {"<", ">", "<=", ">="},
                                                {"<<", ">>"},
                                                {"+", "-"},
                                                {"*", "/", "%"}};
        for (int l = 0; l < 10; ++l)
            for (const char *o : levels[l])
                if (o && op == o)
                    return l;
        return -1;
    }

    bool Binary(Value &v, int level)
    {
        if (level == 10)
            return Unary(v);
        if (!Binary(v, level + 1))
            return false;
        // The right operand is read one level tighter, which groups equal operators to the left:
        // 10 - 4 - 3 folds to 6, then to 3. Tokens that are no binary operator have level -1 and
        // end the loop.
        while (m_pos < m_t.size() && Level(m_t[m_pos]) == level) {
            const std::string op = m_t[m_pos++];
            Value r;
            if (!Binary(r, level + 1) || !Apply(op, v, r))
                return false;
        }
        return true;
    }

    static bool Apply(const std::string &op, Value &l, const Value &r)
    {
        const bool integerOnly = l.integerOnly && r.integerOnly;
        const bool isFloat = l.kind == Value::LU_FLOAT || r.kind == Value::LU_FLOAT;
        Value out;
        // One float operand makes arithmetic float; bools count as the ints 0 and 1, so true +
        // true is the int 2.
        out.kind = isFloat ? Value::LU_FLOAT : Value::LU_INT;
        const double a = l.number, b = r.number;
        const long long ia = AsInteger(l), ib = AsInteger(r);
        if (op == "+" || op == "-" || op == "*") {
            out.number = op == "+" ? a + b : op == "-" ? a - b : a * b;
        } else if (op == "/" || op == "%") {
            // Refused for floats too, so a zero divisor fails the expression instead of giving
            // infinity.
            if (b == 0)
                return false;
            // Ints divide with truncation towards zero: 7 / 2 is 3 and -7 / 2 is -3, while 7 / 2.0
            // is 3.5.
            if (isFloat)
                out.number = op == "/" ? a / b : std::fmod(a, b);
            else
                out.number = static_cast<double>(op == "/" ? ia / ib : ia % ib);
        } else if (op == "<<" || op == ">>" || op == "&" || op == "|" || op == "^") {
            if (isFloat)
                return false; // bit operators take ints only
            out.kind = Value::LU_INT;
            if (op == "<<" || op == ">>")
                out.number =
                    ib < 0 || ib > 62 ? 0 : static_cast<double>(op == "<<" ? ia << ib : ia >> ib);
            else
                out.number = static_cast<double>(op == "&"   ? (ia & ib)
                                                 : op == "|" ? (ia | ib)
                                                             : (ia ^ ib));
        } else {
            // Both sides were already evaluated, so && and || do not short-circuit: 0 && 1/0
            // fails.
            out.kind = Value::LU_BOOL;
            bool result = false;
            if (op == "&&")
                result = a != 0 && b != 0;
            else if (op == "||")
                result = a != 0 || b != 0;
            else if (op == "==")
                result = a == b;
            else if (op == "!=")
                result = a != b;
            else if (op == "<")
                result = a < b;
            else if (op == ">")
                result = a > b;
            else if (op == "<=")
                result = a <= b;
            else
                result = a >= b;
            out.number = result ? 1 : 0;
        }
        // Comparisons yield a bool and clear the flag, so (3 < 4) + 1 is the int 2 without it.
        out.integerOnly = integerOnly && out.kind == Value::LU_INT;
        l = out;
        // An overflow to infinity fails here, before it can reach a later operator.
        return std::isfinite(l.number);
    }

    bool Unary(Value &v)
    {
        if (Accept("-") || Accept("+")) {
            const bool negate = m_t[m_pos - 1] == "-";
            if (!Unary(v))
                return false;
            // A sign turns a bool into an int, so -true is the int -1.
            if (v.kind == Value::LU_BOOL)
                v = Converted(v, Value::LU_INT);
            if (negate)
                v.number = -v.number;
            return true;
        }
        if (Accept("!")) {
            if (!Unary(v))
                return false;
            v.number = v.number == 0 ? 1 : 0;
            v.kind = Value::LU_BOOL;
            v.integerOnly = false;
            return true;
        }
        if (Accept("~")) {
            if (!Unary(v) || v.kind == Value::LU_FLOAT)
                return false;
            v.number = static_cast<double>(~AsInteger(v));
            v.kind = Value::LU_INT;
            return true;
        }
        // A cast: (type) operand.
        Value::KindType kind;
        // Needs all three tokens to match before moving the cursor, so (1 + 2) falls through to
        // Primary. The cast binds to the next unary operand only: (int)7.5 / 2 is 7 / 2, which
        // gives 3.
        if (Is("(") && m_pos + 2 < m_t.size() && CastKind(m_t[m_pos + 1], kind) &&
            m_t[m_pos + 2] == ")") {
            m_pos += 3;
            if (!Unary(v))
                return false;
            v = Converted(v, kind);
            return true;
        }
        return Primary(v);
    }

    bool Primary(Value &v)
    {
        if (m_pos >= m_t.size())
            return false;
        const std::string &t = m_t[m_pos];
        if (Accept("(")) {
            return Ternary(v) && Accept(")");
        }
        if (t == "true" || t == "false") {
            v = Value();
            v.kind = Value::LU_BOOL;
            v.number = t == "true" ? 1 : 0;
            v.integerOnly = false;
            ++m_pos;
            return true;
        }
        // A constructor of a scalar type: int(4.5), float(3).
        Value::KindType kind;
        if (CastKind(t, kind) && m_pos + 1 < m_t.size() && m_t[m_pos + 1] == "(") {
            m_pos += 2;
            if (!Ternary(v) || !Accept(")"))
                return false;
            v = Converted(v, kind);
            return true;
        }
        // Any other name ends here and fails, as the parser knows no variables or functions.
        if (!ParseNumber(t, v))
            return false;
        ++m_pos;
        return true;
    }

    std::vector<std::string> m_t;
    size_t m_pos = 0;
};

} // namespace

// Returns false for an empty list or an expression that can't be folded, and then leaves value
// untouched. A null value only asks whether the tokens fold.
bool LuDx9EvaluateHlslConstant(const std::vector<std::string> &tokens,
                               LuDx9HlslConstantValue *value)
{
    if (tokens.empty())
        return false;
    Evaluator evaluator(JoinOperators(tokens));
    LuDx9HlslConstantValue v;
    if (!evaluator.Run(v))
        return false;
    if (value)
        *value = v;
    return true;
}

// Floats are truncated and bools count as 0 or 1, so 3.7 gives 3. The result may be zero, negative
// or clamped to 9.2e18 either way, so the caller has to check its range.
long long LuDx9HlslArraySize(const LuDx9HlslConstantValue &value)
{
    return AsInteger(Converted(value, LuDx9HlslConstantValue::LU_INT));
}
