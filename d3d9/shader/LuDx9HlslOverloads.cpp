/*
 * Keeps a list of declarations and compares their names, shapes and kinds to decide which overload
 * keeps the function's name and which one a call means. Both answers are worked out afresh from
 * the list, so they can change while declarations are still being added: f(half) alone stays f,
 * but becomes f_lu_h once f(float) is declared.
 */
#include "LuDx9HlslOverloads.h"

#include <algorithm>

namespace {

bool AllPlain(const std::vector<LuDx9HlslFloatKindType> &kinds)
{
    return std::all_of(kinds.begin(), kinds.end(), [](LuDx9HlslFloatKindType k) {
        return k == LU_DX9_FLOAT_NONE || k == LU_DX9_FLOAT_FLOAT;
    });
}

} // namespace

int LuDx9HlslOverloads::Declare(const std::string &name, const std::string &shape,
                                const std::vector<LuDx9HlslFloatKindType> &kinds)
{
    m_declarations.push_back({name, shape, kinds});
    return static_cast<int>(m_declarations.size()) - 1;
}

// The id must be in range, which the callers ensure. A plain overload wins wherever it stands in
// the list. The reference lasts only until the next Declare, which may reallocate the list.
const std::vector<LuDx9HlslFloatKindType> &LuDx9HlslOverloads::PrimaryKinds(int id) const
{
    const Declaration &d = m_declarations[static_cast<size_t>(id)];
    const Declaration *first = nullptr;
    for (const Declaration &other : m_declarations) {
        if (other.name != d.name || other.shape != d.shape)
            continue;
        if (AllPlain(other.kinds))
            return other.kinds;
        if (!first)
            first = &other;
    }
    return first ? first->kinds : d.kinds;
}

bool LuDx9HlslOverloads::HasKindOverloads(int id) const
{
    if (id < 0 || static_cast<size_t>(id) >= m_declarations.size())
        return false;
    const Declaration &d = m_declarations[static_cast<size_t>(id)];
    // A prototype and its definition have equal kinds, so repeating a declaration makes no
    // overload.
    for (const Declaration &other : m_declarations)
        if (other.name == d.name && other.shape == d.shape && other.kinds != d.kinds)
            return true;
    return false;
}

std::string LuDx9HlslOverloads::GlslangName(int id) const
{
    if (id < 0 || static_cast<size_t>(id) >= m_declarations.size())
        return std::string();
    const Declaration &d = m_declarations[static_cast<size_t>(id)];
    // Kinds are compared rather than ids, so a repeated declaration gets the same name.
    if (d.kinds == PrimaryKinds(id))
        return d.name;
    std::string name = d.name + "_lu_";
    for (LuDx9HlslFloatKindType k : d.kinds)
        name += k == LU_DX9_FLOAT_HALF     ? 'h'
                : k == LU_DX9_FLOAT_DOUBLE ? 'd'
                : k == LU_DX9_FLOAT_FLOAT  ? 'f'
                                           : 'x';
    return name;
}

int LuDx9HlslOverloads::Pick(const std::string &name,
                             const std::vector<LuDx9HlslFloatKindType> &arguments,
                             const std::string &shape) const
{
    std::vector<int> candidates;
    std::string candidateShape;
    bool oneShape = true;
    for (size_t i = 0; i < m_declarations.size(); ++i) {
        const Declaration &d = m_declarations[i];
        if (d.name != name || d.kinds.size() != arguments.size() ||
            !HasKindOverloads(static_cast<int>(i)))
            continue;
        if (!shape.empty() && d.shape != shape)
            continue;
        // When the caller gives no shape, candidates of differing shapes leave the call undecided
        // and the result is -1.
        if (!candidates.empty() && d.shape != candidateShape)
            oneShape = false;
        candidateShape = d.shape;
        candidates.push_back(static_cast<int>(i));
    }
    if (candidates.empty() || !oneShape)
        return -1;
    int best = -1;
    int bestScore = 0;
    bool bestPlain = false;
    for (int id : candidates) {
        const Declaration &d = m_declarations[static_cast<size_t>(id)];
        int score = 0;
        for (size_t a = 0; a < arguments.size(); ++a) {
            if (d.kinds[a] == LU_DX9_FLOAT_NONE || arguments[a] == LU_DX9_FLOAT_NONE)
                continue;
            // For arguments (half, float), f(float, float) and f(half, half) both score 2 - 1 = 1,
            // and the tie goes to the plain one.
            score += d.kinds[a] == arguments[a] ? 2 : -1;
        }
        const bool plain = d.kinds == PrimaryKinds(id);
        // Scores can be negative, so best < 0 admits the first candidate whatever it scored.
        if (best < 0 || score > bestScore || (score == bestScore && plain && !bestPlain)) {
            best = id;
            bestScore = score;
            bestPlain = plain;
        }
    }
    return best;
}
