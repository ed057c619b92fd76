// Blok's rules: the 14 x 11 board of signs, groups, removal with fall and column closing,
// one level of undo, and the sign letters of the "blokicons" setting. Nothing here draws
// or waits; the page (blok) shows the board between the steps of a removal.
#pragma once

#include <QString>

#include <array>
#include <functional>

#include "ui/Ports.h"

namespace blok {

inline constexpr int kBlokColumns = 14;
inline constexpr int kBlokRows = 11;
inline constexpr int kBlokCells = kBlokColumns * kBlokRows;
inline constexpr int kBlokKinds = 3;
// A best result of this or more means no game has been won yet.
inline constexpr int kBlokNoBest = 9998;
inline constexpr int kBlokBestNone = 99989998;
// Removal waits: after the group vanishes, and after each step that moved something.
inline constexpr int kBlokVanishMs = 100;
inline constexpr int kBlokStepMs = 5;

struct BlokCell {
  int kind = 0;  // 0 empty, 1..3 the three sign kinds
  bool selected = false;
  bool operator==(const BlokCell&) const = default;
};

// Indexed [column][row], row 0 at the top.
using BlokBoard = std::array<std::array<BlokCell, kBlokRows>, kBlokColumns>;

struct BlokPos {
  int col = -1;
  int row = -1;
  bool operator==(const BlokPos&) const = default;
};

constexpr bool onBlokBoard(int col, int row) {
  return col >= 0 && col < kBlokColumns && row >= 0 && row < kBlokRows;
}

class BlokGame {
 public:
  BlokBoard board{};
  BlokBoard UndoBoard{};
  // The layout dealt last, column by column; all 0 until the first deal.
  std::array<int, kBlokCells> StoredLayout{};
  BlokPos HoverCell{};
  int SelectedCount = 0;
  int BlocksLeft = 0;
  int BlokMoves = 0;
  bool BlokBusy = false;

  // A new random layout, or the stored one again when replay is asked and there is one.
  void NewBlokGame(bool replay, ui::Random& random);
  // Highlights the group of the cell (nothing for an empty cell or one off the board).
  void SelectGroup(int col, int row);
  void ClearSelection();
  // A press removes the highlight when it holds two blocks or more, or the board's last.
  bool CanRemoveSelection() const;
  // Empties the highlighted cells, lets blocks fall and closes empty columns towards the
  // middle. `shown(ms)` is called after the group vanished and after every step that
  // moved something, so the caller can draw and wait that long; it returns false when the
  // board was dealt anew meanwhile, and the removal ends there, leaving the new board as
  // it is.
  void RemoveSelection(const std::function<bool(int ms)>& shown = {});
  bool AnyPairLeft() const;
  void SaveUndo() { UndoBoard = board; }
  void RestoreUndo();

  int kindAt(int col, int row) const { return onBlokBoard(col, row) ? board[col][row].kind : 0; }
  int countBlocks() const;
  int countSelected() const;

  // The single steps of a removal; true when a block moved.
  bool FallStep();
  bool CloseLeftStep();
  bool CloseRightStep();

 private:
  void moveColumn(int from, int to);
  bool columnEmpty(int col) const;
};

// The "blokicons" value as shown: three letters, each A, B or C, else "AAA".
QString ValidBlokIcons(const QString& text);
// The value after a click on the sign of `kind` (1..3): that letter steps A -> B -> C -> A
// (any other character steps to the one after it), cut to three characters.
QString NextBlokIcons(const QString& stored, int kind);
// The picture (1..9 of the sign strip) that a letter shows for a kind.
int BlokIconIndex(int kind, QChar letter);
// The sign control of a kind and letter ("skilta1" ... "skiltc3").
QString BlokSignName(int kind, QChar letter);

// A won game's moves beat a best result only when fewer.
constexpr bool IsNewBlokBest(int moves, int best) { return moves < best; }

}  // namespace blok
