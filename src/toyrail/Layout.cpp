// The toy railway's table, demo layouts and layout text file.
#include "toyrail/Layout.h"

#include <cctype>
#include <limits>

namespace toyrail {

namespace {

// Row texts in the file's row format; column 0 first.
constexpr const char* kDemos[4][kRows] = {
    {"7|1|4|0|0|0|0", "3|7|2|4|13|0|0", "6|2|2|11|0|13|0", "0|6|5|3|15|0|0", "0|0|0|10|0|0|0"},
    {"0|10|1|1|1|4|0", "0|15|7|1|1|8|4", "7|4|6|10|12|3|3", "6|8|1|1|1|9|5", "0|6|1|1|1|5|0"},
    {"0|7|1|1|1|4|0", "14|3|7|1|4|3|13", "0|10|11|12|3|3|13", "14|3|6|1|5|3|0", "0|6|1|1|1|5|0"},
    {"7|1|4|7|1|1|4", "3|13|6|10|0|15|3", "3|12|7|5|13|10|5", "6|11|3|13|15|0|0", "0|0|6|1|11|0|0"},
};

// The marker keys in file order: sound left and top, wind left and top.
constexpr const char* kKeys[4] = {"SRL", "SRT", "TRL", "TRT"};

// The line must be longer than the key and have "=" right after it. Only the line's letters are
// upper-cased, so the keys must be upper case: "srl=30" matches "SRL". "SRL=" passes here, but its
// empty value later fails to parse.
bool startsWithKey(std::string_view line, std::string_view key) {
  if (line.size() <= key.size() || line[key.size()] != '=') return false;
  for (std::size_t i = 0; i < key.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(line[i])) != key[i]) return false;
  return true;
}

}  // namespace

// Kinds 8 to 11 have track on all four sides. Kind 1 runs west–east. Kind 0, kinds 12 and up, and
// any direction other than the four named ones have no exits.
bool HasExit(int kind, int direction) {
  switch (direction) {
    case kWest:
      return kind == 1 || kind == 2 || kind == 4 || kind == 5 || (kind >= 8 && kind <= 11);
    case kNorth:
      return kind == 2 || kind == 3 || kind == 5 || kind == 6 || (kind >= 8 && kind <= 11);
    case kEast:
      return kind == 1 || kind == 2 || kind == 6 || kind == 7 || (kind >= 8 && kind <= 11);
    case kSouth:
      return kind == 2 || kind == 3 || kind == 4 || kind == 7 || (kind >= 8 && kind <= 11);
    default:
      return false;
  }
}

// A cell on the table's edge can never leave outward, because the bounds checks fail before the
// neighbour is read.
bool CanLeaveTowards(const Layout& layout, int col, int row, int direction) {
  if (!InGrid(col, row)) return false;
  switch (direction) {
    case kEast:
      return col < kCols - 1 && HasExit(layout.at(col + 1, row), kWest);
    case kSouth:
      return row < kRows - 1 && HasExit(layout.at(col, row + 1), kNorth);
    case kWest:
      return col > 0 && HasExit(layout.at(col - 1, row), kEast);
    case kNorth:
      return row > 0 && HasExit(layout.at(col, row - 1), kSouth);
    default:
      return false;
  }
}

// The "|" is appended so that a last field without one is still found: "3|7" gives "3", then "7",
// then "" once rest is empty. "||" gives empty fields.
std::string TakeField(std::string& rest) {
  if (rest.empty()) return {};
  if (rest.back() != '|') rest.push_back('|');
  const auto bar = rest.find('|');
  std::string field = rest.substr(0, bar);
  rest.erase(0, bar + 1);
  return field;
}

// On failure `value` is left as it was. "-2147483648" is accepted and "2147483648" is rejected.
// "", "+" and text with spaces fail.
bool ParseWholeNumber(std::string_view text, int& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  // Gathered as a negative number, which reaches one further than the positive side.
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    // v never drops below int's minimum before the next step, so v * 10 stays well inside long
    // long.
    v = v * 10 - (text[i] - '0');
    if (v < std::numeric_limits<int>::min()) return false;
  }
  if (!negative) {
    if (-v > std::numeric_limits<int>::max()) return false;
    v = -v;
  }
  value = static_cast<int>(v);
  return true;
}

// Missing or bad fields and fields past the seventh leave or give 0: "3|x|20" gives 3, 0, 0, 0, 0,
// 0, 0.
std::array<int, kCols> ReadRow(std::string row) {
  std::array<int, kCols> kinds{};
  for (int& k : kinds) {
    int v = 0;
    if (ParseWholeNumber(TakeField(row), v) && v >= 0 && v <= kMaxKind) k = v;
  }
  return kinds;
}

// The reset comes first, so the markers are parked unless demo 1 or 2 moves them; demos 3 and 4
// keep both parked.
void LoadDemoLayout(Layout& layout, int n) {
  layout = Layout{};
  if (n == 1) layout.sound = {30, 262};
  if (n == 2) {
    layout.wind = {300, 284};
    layout.sound = {456, 354};
  }
  if (n < 1 || n > 4) return;
  for (int r = 0; r < kRows; ++r) layout.kind[r] = ReadRow(kDemos[n - 1][r]);
}

// Each kind is followed by "|" so that ReadRow's TakeField reads the rows back. The markers follow
// in kKeys order.
std::string LayoutFileText(const Layout& layout) {
  std::string text;
  for (const auto& row : layout.kind) {
    for (int k : row) text += std::to_string(k) + "|";
    text += "\r\n";
  }
  text += "SRL=" + std::to_string(layout.sound.left) + "\r\n";
  text += "SRT=" + std::to_string(layout.sound.top) + "\r\n";
  text += "TRL=" + std::to_string(layout.wind.left) + "\r\n";
  text += "TRT=" + std::to_string(layout.wind.top) + "\r\n";
  return text;
}

// The first five lines become the rows whatever they hold. For each key, only its first matching
// line counts. substr(4) skips the three-letter key and its "=".
void LayoutFileReader::endLine() {
  if (lines_ < kRows) rows_[lines_] = line_;
  ++lines_;
  for (int k = 0; k < 4; ++k)
    if (!found_[k] && startsWithKey(line_, kKeys[k])) {
      found_[k] = true;
      values_[k] = line_.substr(4);
    }
  line_.clear();
  lineOpen_ = false;
}

// afterCr_ lives across calls, so a CR LF split between two chunks still ends a single line. Bytes
// past kLineKeep are dropped, but the line stays open.
void LayoutFileReader::feed(std::string_view bytes) {
  for (char ch : bytes) {
    if (ch == '\n' && afterCr_) {
      afterCr_ = false;
      continue;
    }
    afterCr_ = ch == '\r';
    if (ch == '\r' || ch == '\n') {
      endLine();
      continue;
    }
    lineOpen_ = true;
    if (line_.size() < kLineKeep) line_.push_back(ch);
  }
}

// Rows the file lacks are read as all zeros. Each marker needs both of its coordinates to parse;
// otherwise that marker alone falls back to its parked position.
Layout LayoutFileReader::finish() {
  if (lineOpen_) endLine();
  Layout layout;
  for (int r = 0; r < kRows; ++r)
    layout.kind[r] = ReadRow(r < lines_ ? rows_[r] : std::string("0|0|0|0|0|0|0|0"));
  int v[4] = {};
  bool ok[4];
  for (int k = 0; k < 4; ++k) ok[k] = found_[k] && ParseWholeNumber(values_[k], v[k]);
  layout.sound = ok[0] && ok[1] ? MarkerPos{v[0], v[1]} : kSoundParked;
  layout.wind = ok[2] && ok[3] ? MarkerPos{v[2], v[3]} : kWindParked;
  return layout;
}

// One feed followed by finish gives the same result as feeding the same bytes in pieces.
Layout ParseLayoutText(std::string_view text) {
  LayoutFileReader reader;
  reader.feed(text);
  return reader.finish();
}

}  // namespace toyrail
