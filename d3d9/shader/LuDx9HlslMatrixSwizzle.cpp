/*
 * Turns a matrix swizzle into zero-based (row, column) pairs and, for a matrix of at most four
 * scalars, into the letters of a vector swizzle. Parsing knows no matrix size, so the fit is
 * checked separately before letters are chosen.
 */
#include "LuDx9HlslMatrixSwizzle.h"

bool LuDx9ParseMatrixSwizzle(const std::string &text, std::vector<std::pair<int, int>> &elements)
{
    elements.clear();
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '_' || elements.size() == 4)
            return false;
        const bool zeroBased = at + 1 < text.size() && text[at + 1] == 'm';
        const size_t digits = at + (zeroBased ? 2 : 1);
        // Both digits must exist before they are read; on a false return, elements may still hold
        // the pairs parsed earlier.
        if (digits + 2 > text.size())
            return false;
        const int base = zeroBased ? '0' : '1';
        const int row = text[digits] - base;
        const int column = text[digits + 1] - base;
        if (row < 0 || row > 3 || column < 0 || column > 3)
            return false;
        elements.emplace_back(row, column);
        at = digits + 2;
    }
    return !elements.empty();
}

bool LuDx9MatrixSwizzleFits(const std::vector<std::pair<int, int>> &elements, int rows, int columns)
{
    for (const auto &e : elements)
        if (e.first >= rows || e.second >= columns)
            return false;
    return true;
}

std::string LuDx9VectorSwizzleOfMatrix(const std::vector<std::pair<int, int>> &elements, int rows,
                                       int columns)
{
    if (rows * columns > 4 || !LuDx9MatrixSwizzleFits(elements, rows, columns))
        return std::string();
    std::string vector;
    for (const auto &e : elements) {
        // Index in row order: _21 of a 4x1 matrix is (1, 0), so 1 * 1 + 0 picks y.
        vector += "xyzw"[e.first * columns + e.second];
    }
    return vector;
}
