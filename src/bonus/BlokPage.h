// The Blok page (TabSheet6): the board of enamel signs, the hover highlight, moves with
// their animated removal, undo with Backspace, the stuck and win panels and the choice of
// signs, over the rules of BlokRules.
#pragma once

#include <QImage>
#include <QString>

#include <array>

#include "bonus/BlokRules.h"
#include "ui/BoardCursor.h"
#include "ui/Form.h"
#include "ui/PageGame.h"

class QPainter;

namespace blok {

inline constexpr int kBlokCellSize = 34;
inline constexpr int kBlokStripWidth = 10 * kBlokCellSize;
inline constexpr int kBlokSignSize = 120;
// Sound numbers of the game: a big group under the pointer after a move, a small one,
// stuck, won.
inline constexpr int kSoundBigGroup = 7;
inline constexpr int kSoundMove = 8;
inline constexpr int kSoundStuck = 33;
inline constexpr int kSoundWon = 38;
inline constexpr int kBigGroup = 9;
inline constexpr int kStuckWaitMs = 200;

// The sign strip of IconImg (cell 0 the empty cell, 1..9 the signs), or SelImg's
// brightened copy, at a device pixel ratio.
QImage BlokStrip(bool selected, qreal dpr = 1.0);
// The 120 x 120 picture of sign 1..9, the page picture, and the two panels.
QImage BlokPicture(const QString& name, qreal dpr = 1.0);
// Every art id the page draws from.
QStringList BlokArtIds();

class BlokPage : public ui::PageGame {
 public:
  // The services of the main window, which outlive the page.
  explicit BlokPage(const ui::GameServices& services) : services_(services) {}
  int page() const override { return 6; }
  void build(ui::Form& window) override;
  void startup() override;
  void pageShown() override;
  void keyDown(int& key, ui::Shift) override;

  void IgenBtn1Click();
  void BlokpanelImg2Click();
  void BlokGridMouseMove(int x, int y);
  void BlokGridMouseDown(ui::MouseButton button, int x, int y);
  void ReklameImgMouseMove();
  void skiltClick(int kind);
  void Backspace();
  void ApplyBlokIcons(const QString& text);
  QString BlokStatusText() const;
  // Also takes a better result as the new best.
  QString BlokResultText();
  // Draws every cell again.
  void DrawBoard();
  // The status line, right-aligned to x 682.
  void setStatus(const QString& text);

  BlokGame game;
  // The keyboard's hover cell: the group under it lights up; Space or Return removes it.
  ui::BoardCursor cursor;
  // Picture index of the strip for kinds 0..3.
  std::array<int, 4> IconMap{};
  // Pictures are made when the page is first shown, not at start-up.
  void EnsureArt();
  bool artReady() const { return artReady_; }

 private:
  // Deals a new game. A removal under way keeps the board from the buttons on the page,
  // but not from a new show of the page: that deal ends the removal and its move.
  void newGame(bool replay, bool evenDuringRemoval = false);
  void drawCell(int col, int row, const QRect& rect, QPainter& p);
  ui::Form& blokF() const;
  const ui::GameServices& services_;
  ui::Form* window_ = nullptr;
  // Counts the deals, so that a move whose board was dealt anew in its waits stops there.
  int deals_ = 0;
  bool artReady_ = false;
  qreal artRatio_ = 0;
  // The strips at the grid's device pixel ratio, made when first drawn at that ratio.
  QImage strips_[2];
};

}  // namespace blok
