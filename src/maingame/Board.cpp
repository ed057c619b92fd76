// The board rules of the main game.
#include "maingame/Board.h"

#include <cmath>
#include <utility>

namespace maingame {

bool NoLineAt(const Board& board, int col, int row, int icon) {
  // iconAt gives -1 off the board, which no icon equals, so cells in the first two columns or rows
  // need no bounds test.
  const bool left = board.iconAt(col - 1, row) == icon && board.iconAt(col - 2, row) == icon;
  const bool above = board.iconAt(col, row - 1) == icon && board.iconAt(col, row - 2) == icon;
  return !left && !above;
}

namespace {

// Three consecutive marks among the five cells from two before to two after the cell.
bool lineThrough(const Board& board, CellPos cell, int dc, int dr) {
  const int icon = board.at(cell).icon;
  // A cell that is off the board or shows another icon resets the run. With icons A A A B C at
  // offsets -2 to 2, the run reaches 3 at offset 0.
  int run = 0;
  for (int k = -2; k <= 2; ++k) {
    const int c = cell.col + k * dc, r = cell.row + k * dr;
    if (onBoard(c, r) && board.at(c, r).icon == icon) {
      if (++run == 3) return true;
    } else {
      run = 0;
    }
  }
  return false;
}

}  // namespace

bool HasRowLine(const Board& board, CellPos cell) { return lineThrough(board, cell, 1, 0); }

bool HasColumnLine(const Board& board, CellPos cell) { return lineThrough(board, cell, 0, 1); }

bool CanSwap(Board& board, CellPos a, CellPos b) {
  if (!onBoard(a) || !onBoard(b)) return false;
  if (board.at(a).kind >= levels::kThreeLayers || board.at(b).kind >= levels::kThreeLayers)
    return false;
  // The exchange is tested on the board itself and undone before returning, so the caller sees no
  // change; this is why the board is not const.
  std::swap(board.at(a).icon, board.at(b).icon);
  const bool ok = HasRowLine(board, a) || HasRowLine(board, b) || HasColumnLine(board, a) ||
                  HasColumnLine(board, b);
  std::swap(board.at(a).icon, board.at(b).icon);
  return ok;
}

std::optional<SwapHint> FindLineSwap(const Board& board) {
  // CanSwap needs a writable board and the caller's is const, so the tests run on a copy.
  Board scratch = board;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      for (const CellPos b : {CellPos{c + 1, r}, CellPos{c, r + 1}}) {
        const CellPos a{c, r};
        // Pairs with equal icons are skipped. Exchanging them changes nothing, yet CanSwap would
        // still report a line that is already there. When c + 1 equals kColumns, the right
        // neighbour fails onBoard.
        if (onBoard(b) && board.at(a).icon != board.at(b).icon && CanSwap(scratch, a, b)) return SwapHint{a, b};
      }
  return std::nullopt;
}

QString StarRuns(QString text) {
  for (QChar letter = u'A'; letter <= u'N'; letter = QChar(letter.unicode() + 1)) {
    for (int length : {5, 4, 3}) {
      const QString run(length, letter);
      const QString stars(length, u'*');
      // The search resumes after the starred stretch. Stars never match a letter, so runs already
      // starred cannot be counted again.
      for (qsizetype at = 0; (at = text.indexOf(run, at)) >= 0; at += length) text.replace(at, length, stars);
    }
  }
  return text;
}

IconTable LineScratch(const Board& board) {
  IconTable scratch{};
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) scratch[c][r] = board.at(c, r).icon;
  // Icon 1 becomes 'A' and 14 becomes 'N'. An empty cell becomes '@' and codes from 15 up become
  // 'O' onwards, which StarRuns never looks for.
  auto letterOf = [&](int c, int r) { return QChar(board.at(c, r).icon + 64); };
  for (int r = 0; r < kRows; ++r) {
    QString text;
    for (int c = 0; c < kColumns; ++c) text += letterOf(c, r);
    text = StarRuns(text);
    for (int c = 0; c < kColumns; ++c)
      if (text[c] == u'*') scratch[c][r] = 0;
  }
  // Columns are spelled from the board, not from the row-cleared scratch, so a cell shared by a
  // row line and a column line still counts in both.
  for (int c = 0; c < kColumns; ++c) {
    QString text;
    for (int r = 0; r < kRows; ++r) text += letterOf(c, r);
    text = StarRuns(text);
    for (int r = 0; r < kRows; ++r)
      if (text[r] == u'*') scratch[c][r] = 0;
  }
  return scratch;
}

bool IsLevelCleared(const Board& board) {
  for (const auto& column : board.cells)
    for (const BoardCell& cell : column)
      if (cell.kind >= levels::kOneLayer && cell.kind <= levels::kThreeLayers) return false;
  return true;
}

RollOutcome ClassifyRoll(int r, const std::array<bool, 3>& prizeOnBoard) {
  auto among = [r](std::initializer_list<int> values) {
    for (int v : values)
      if (v == r) return true;
    return false;
  };
  auto within = [r](int lo, int hi) { return r >= lo && r <= hi; };
  // Per 2000 rolls: 3 lanterns, 4 column and 4 row prizes, 6 area prizes, 16 "M", 20 "T".
  if (within(87, 89)) return {kLanternIcon, 0};
  // A prize roll whose prize is already on the board falls through. None of the prize rolls lies
  // in an 'M' or 'T' range, so it ends as {0, 0}.
  if (among({10, 12, 60, 61}) && !prizeOnBoard[1]) return {kColumnPrize, 0};
  if (among({21, 22, 80, 81}) && !prizeOnBoard[2]) return {kRowPrize, 0};
  if (among({24, 25, 62, 63, 82, 83}) && !prizeOnBoard[0]) return {kAreaPrize, 0};
  if (within(30, 35) || within(51, 56) || within(160, 162) || r == 250) return {0, 'M'};
  if (within(40, 45) || within(71, 76) || within(190, 194) || within(244, 246)) return {0, 'T'};
  return {0, 0};
}

TimeSettings TimeSettingsFor(int levelTime, bool extraTime) {
  // A stored limit of 200 gives 360 seconds at 1 pixel a second, so the train starts at 360, the
  // same place as 200 * 1.8.
  if (extraTime) return {static_cast<int>(std::lround(levelTime * 1.8)), 1.0, 27};
  return {levelTime, 1.8, 15};
}

int RemainingSeconds(int timeLimit, std::int64_t elapsedMs) {
  const std::int64_t seconds = elapsedMs < 0 ? 0 : elapsedMs / 1000;
  // Hours are dropped: 3,725,000 ms is 3725 s, which gives m = 62 % 60 = 2 and s = 5, so the limit
  // loses 125 seconds.
  const int m = static_cast<int>((seconds / 60) % 60);
  const int s = static_cast<int>(seconds % 60);
  const int remaining = timeLimit - 60 * m - s;
  return remaining < 0 ? 0 : remaining;
}

QString ClockText(int seconds) {
  // For example, 125 gives "02:05". The width of 2 is a minimum, so 100 minutes or more print
  // three digits.
  return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QChar(u'0')).arg(seconds % 60, 2, 10, QChar(u'0'));
}

int TrainLeft(int remaining, double trainFactor, int trainX0) {
  // With 100 seconds left, a factor of 1.8 and x0 of 20, the left edge is lround(180) + 20 = 200.
  return static_cast<int>(std::lround(remaining * trainFactor)) + trainX0;
}

}  // namespace maingame
