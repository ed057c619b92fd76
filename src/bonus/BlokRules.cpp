// Blok's rules: dealing, groups, removal, closing columns, undo and the sign letters.
#include "bonus/BlokRules.h"

#include <vector>

namespace blok {

void BlokGame::NewBlokGame(bool replay, ui::Random& random) {
  // A layout that was never dealt starts with 0: then there is nothing to replay.
  if (!replay || StoredLayout[0] == 0) {
    random.randomize();
    int i = 0;
    for (int c = 0; c < kBlokColumns; ++c)
      for (int r = 0; r < kBlokRows; ++r) StoredLayout[i++] = random.below(kBlokKinds) + 1;
  }
  int i = 0;
  for (int c = 0; c < kBlokColumns; ++c)
    for (int r = 0; r < kBlokRows; ++r) board[c][r] = BlokCell{StoredLayout[i++], false};
  HoverCell = {};
  BlokMoves = 0;
  SelectedCount = 0;
  // A fresh deal fills every cell.
  BlocksLeft = kBlokCells;
  BlokBusy = false;
}

void BlokGame::SelectGroup(int col, int row) {
  HoverCell = {col, row};
  for (auto& column : board)
    for (auto& cell : column) cell.selected = false;
  // An empty cell selects nothing, but still becomes the hover cell.
  const int kind = kindAt(col, row);
  if (kind > 0) {
    // The flood fill uses an explicit stack. A cell is marked when it is pushed, so each cell
    // enters the stack at most once.
    std::vector<BlokPos> pending{{col, row}};
    board[col][row].selected = true;
    while (!pending.empty()) {
      const BlokPos p = pending.back();
      pending.pop_back();
      static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& s : kSteps) {
        const int c = p.col + s[0], r = p.row + s[1];
        if (kindAt(c, r) == kind && !board[c][r].selected) {
          board[c][r].selected = true;
          pending.push_back({c, r});
        }
      }
    }
  }
  SelectedCount = countSelected();
  BlocksLeft = countBlocks();
}

void BlokGame::ClearSelection() {
  for (auto& column : board)
    for (auto& cell : column) cell.selected = false;
  SelectedCount = 0;
}

bool BlokGame::CanRemoveSelection() const {
  // One block on its own can be removed only when it is the last one left.
  return SelectedCount >= 2 || (SelectedCount == 1 && BlocksLeft == 1);
}

void BlokGame::RemoveSelection(const std::function<bool(int ms)>& shown) {
  BlokBusy = true;
  for (auto& column : board)
    for (auto& cell : column)
      if (cell.selected) cell = BlokCell{};
  SelectedCount = 0;
  // Without a callback the removal runs to the end with no waits.
  auto show = [&shown](int ms) { return !shown || shown(ms); };
  if (!show(kBlokVanishMs)) return;
  // Eleven fall steps always settle the eleven rows, and seven closing steps each half's
  // seven columns.
  for (int step = 0; step < kBlokRows; ++step)
    if (FallStep() && !show(kBlokStepMs)) return;
  for (int step = 0; step < 7; ++step)
    if (CloseLeftStep() && !show(kBlokStepMs)) return;
  for (int step = 0; step < 7; ++step)
    if (CloseRightStep() && !show(kBlokStepMs)) return;
  // The count is taken again only once every step has run.
  BlocksLeft = countBlocks();
  BlokBusy = false;
}

bool BlokGame::FallStep() {
  // Top down, so a block that fell into a row falls on through the rows below it.
  bool moved = false;
  // Within one pass a stack falls by one gap. From top to bottom, X, Y, empty, empty becomes X,
  // empty, empty, Y, and the next pass drops X.
  for (int r = 1; r < kBlokRows; ++r)
    for (int c = 0; c < kBlokColumns; ++c)
      if (board[c][r].kind == 0 && board[c][r - 1].kind != 0) {
        board[c][r] = board[c][r - 1];
        board[c][r - 1] = BlokCell{};
        moved = true;
      }
  return moved;
}

bool BlokGame::columnEmpty(int col) const {
  for (const BlokCell& cell : board[col])
    if (cell.kind != 0) return false;
  return true;
}

void BlokGame::moveColumn(int from, int to) {
  board[to] = board[from];
  board[from] = {};
}

bool BlokGame::CloseLeftStep() {
  bool moved = false;
  // Columns 0..6 are pushed right towards the middle into empty columns. Columns 7..13 are pushed
  // left by CloseRightStep.
  for (int c = 1; c <= 6; ++c)
    if (columnEmpty(c) && !columnEmpty(c - 1)) {
      moveColumn(c - 1, c);
      moved = true;
    }
  return moved;
}

bool BlokGame::CloseRightStep() {
  bool moved = false;
  for (int c = 12; c >= 7; --c)
    if (columnEmpty(c) && !columnEmpty(c + 1)) {
      moveColumn(c + 1, c);
      moved = true;
    }
  return moved;
}

bool BlokGame::AnyPairLeft() const {
  for (int c = 0; c < kBlokColumns; ++c)
    for (int r = 0; r < kBlokRows; ++r) {
      const int k = board[c][r].kind;
      if (k == 0) continue;
      // Checking only the right and lower neighbours still covers every touching pair once.
      if (kindAt(c + 1, r) == k || kindAt(c, r + 1) == k) return true;
    }
  return false;
}

void BlokGame::RestoreUndo() {
  board = UndoBoard;
  SelectedCount = countSelected();
  BlocksLeft = countBlocks();
}

int BlokGame::countBlocks() const {
  int n = 0;
  for (const auto& column : board)
    for (const BlokCell& cell : column) n += cell.kind > 0;
  return n;
}

int BlokGame::countSelected() const {
  int n = 0;
  for (const auto& column : board)
    for (const BlokCell& cell : column) n += cell.selected;
  return n;
}

QString ValidBlokIcons(const QString& text) {
  if (text.size() != 3) return QStringLiteral("AAA");
  for (QChar ch : text)
    if (ch != u'A' && ch != u'B' && ch != u'C') return QStringLiteral("AAA");
  return text;
}

QString NextBlokIcons(const QString& stored, int kind) {
  // Padding makes short or empty stored text indexable. ApplyBlokIcons validates whatever this
  // returns.
  QString text = stored + QStringLiteral("   ");
  if (kind >= 1 && kind <= 3) {
    const QChar ch = text[kind - 1];
    // Letters cycle A, B, C, A for the chosen kind.
    text[kind - 1] = ch == u'C' ? QChar(u'A') : QChar(char16_t(ch.unicode() + 1));
  }
  return text.left(3);
}

namespace {
// Picture index of the sign strip by kind (row) and letter A, B, C (column).
constexpr int kIconOf[3][3] = {{8, 4, 1}, {9, 2, 5}, {7, 6, 3}};
}  // namespace

int BlokIconIndex(int kind, QChar letter) {
  const int l = letter.unicode() - u'A';
  // Any kind outside 1..3 or letter outside A..C gives picture 0, the empty cell.
  if (kind < 1 || kind > 3 || l < 0 || l > 2) return 0;
  return kIconOf[kind - 1][l];
}

QString BlokSignName(int kind, QChar letter) {
  // For example, kind 2 with letter B gives "skiltb2".
  return QStringLiteral("skilt%1%2").arg(letter.toLower()).arg(kind);
}

}  // namespace blok
