// Blok boards from a few lines of text: the lines are the bottom rows of the board, the
// rows above them are empty; "." is an empty cell and "1" to "3" the three kinds.
#pragma once

#include <string>
#include <vector>

#include "bonus/BlokRules.h"

namespace bloktext {

inline blok::BlokBoard board(const std::vector<std::string>& bottomRows) {
  blok::BlokBoard b{};
  const int top = blok::kBlokRows - static_cast<int>(bottomRows.size());
  for (size_t i = 0; i < bottomRows.size(); ++i)
    for (int c = 0; c < blok::kBlokColumns && c < static_cast<int>(bottomRows[i].size()); ++c) {
      const char ch = bottomRows[i][c];
      b[c][top + static_cast<int>(i)].kind = ch >= '1' && ch <= '3' ? ch - '0' : 0;
    }
  return b;
}

// The board's bottom rows as text, for readable failures.
inline std::vector<std::string> text(const blok::BlokBoard& b, int rows) {
  std::vector<std::string> out;
  for (int r = blok::kBlokRows - rows; r < blok::kBlokRows; ++r) {
    std::string line;
    for (int c = 0; c < blok::kBlokColumns; ++c) line += b[c][r].kind ? char('0' + b[c][r].kind) : '.';
    out.push_back(line);
  }
  return out;
}

}  // namespace bloktext
