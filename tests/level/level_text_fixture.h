#pragma once
// Pieces of level-file text for the reader and level-start tests.

#include <string>

// n map rows, each `row` (nine cells).
inline std::string Rows(int n = 9, const std::string& row = "1 1 1 1 1 1 1 1 1") {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += row + "\n";
    return s;
}
