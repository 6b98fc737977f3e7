// Matrix swizzles of HLSL: _11 to _44 (one-based row and column) and _m00 to _m33 (zero-based),
// one to four of them in a row (_11_22_33, _m00_m11). Internal to the shader library.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The zero-based (row, column) elements text names; false when text is no matrix swizzle
// (whatever the matrix's size: an element past it is the caller's to refuse).
bool LuDx9ParseMatrixSwizzle(const std::string &text, std::vector<std::pair<int, int>> &elements);

// Whether every element lies in a matrix of rows x columns.
bool LuDx9MatrixSwizzleFits(const std::vector<std::pair<int, int>> &elements, int rows,
                            int columns);

// The vector swizzle (x, y, z, w) that picks the same elements of a matrix of rows x columns of
// which one is 1, held as a vector of its scalars in row order. Empty when an element lies
// outside the matrix or the matrix has more than four elements.
std::string LuDx9VectorSwizzleOfMatrix(const std::vector<std::pair<int, int>> &elements, int rows,
                                       int columns);
