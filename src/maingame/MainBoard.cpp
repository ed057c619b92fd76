// The main game's board on the page: the sprites, drawing tiles and icons from the strips
// of TRes, building a match level, and the player's presses, drags and exchanges.
#include <QWidget>

#include "maingame/BoardArt.h"
#include "maingame/LevelCatalogue.h"
#include "maingame/MainGame.h"
#include "maingame/ResourceWindow.h"
#include "sound/SoundService.h"
#include "ui/Form.h"
#include "ui/PixelRatio.h"
#include "ui/Ports.h"

namespace maingame {

using namespace ui;

namespace {

constexpr int kRowRevealMs = 40;   // the board fills and empties row by row
constexpr int kEndPauseMs = 200;
constexpr int kSwapSteps = 7;
constexpr int kSwapStepMs = 30;
// The marker picture sits in the icon's top-right corner.
constexpr int kMarkerSize = 16;
constexpr int kMarkerLeft = kCellSize - kMarkerSize;

// The back of a pairs card, plain and highlighted, made once per device pixel ratio.
const QImage& cardBack(bool active) {
  static QImage backs[2];
  static qreal madeAt[2] = {0, 0};
  const qreal dpr = ui::pixelRatio();
  if (backs[active].isNull() || madeAt[active] != dpr) {
    backs[active] = CardBack(active);
    madeAt[active] = dpr;
  }
  return backs[active];
}

}  // namespace

MainGame::MainGame(Form& form1, int& currentGame, int& currentLevel, int& totalScore)
    : form_(form1), currentGame_(currentGame), currentLevel_(currentLevel), totalScore_(totalScore) {}

bool MainGame::still(int run) const { return run == levelRun_ && !ui::clock().quitting(); }

bool MainGame::waitFor(int ms) {
  const int run = levelRun_;
  ui::clock().pause(ms);
  return still(run);
}

bool MainGame::pumpMessages() {
  const int run = levelRun_;
  ui::clock().processEvents();
  return still(run);
}

void MainGame::next(Timer& timer, int state, int ms) {
  timer.setTag(state);
  timer.setInterval(ms);
}

void MainGame::parkCells() {
  selCell = kParkedSel;
  prevCell = kParkedPrev;
}

bool MainGame::isPairsGame() const { return levels::isPairsGame(currentGame_); }

bool MainGame::prizesClearFully() const { return form_.get<CheckBox>("CheckBox4").checked(); }

QString MainGame::templateText(const char* label) const {
  if (!res_) return {};
  auto* l = dynamic_cast<Label*>(res_->find(QString::fromLatin1(label)));
  return l ? l->caption() : QString();
}

// ---- sprites and drawing -----------------------------------------------------------

void MainGame::LoadPictures() {
  SetUpSprites();
  if (auto* res = dynamic_cast<resources::TRes*>(res_)) res->LoadBoardPictures();
  auto& disc = form_.get<Image>("Magic");
  if (!disc.canvas().isEmpty()) return;
  disc.setPicture(MagicDisc());
  // The level pointer's frame; its inside is the normal pointer colour, which
  // SetPointerColour swaps by flood fill.
  form_.get<Image>("ViserImg").setPicture(PointerFrame());
  // The green bar is a strip of its full length, shown as wide as the control.
  form_.get<Image>("GreenImg").setPicture(GreenBar(form_.get<Image>("StationImg").width(),
                                                    form_.get<Image>("GreenImg").height()));
  for (const char* b : {"StartBtn", "PauseBtn", "MenuBtn"}) {
    auto& button = form_.get<SpeedButton>(QString::fromLatin1(b));
    const QString which = QString::fromLatin1(b).chopped(3).toLower();
    button.glyph().assign(GameButtonPicture(which, QSize(button.width() - 4, button.height() - 4)));
  }
}

void MainGame::SetUpSprites() {
  if (spritesReady_) return;
  spritesReady_ = true;
  res_ = Application::instance().find(QStringLiteral("Res"));
  // The 260 sprites on the board area: icons 1 to 130, then the tiles 131 to 260, numbered
  // in this order below. Made here rather than with the window: the start page does not
  // need them, and there are many.
  if (!form_.find(QStringLiteral("Image1"))) {
    std::vector<QByteArray> names;
    for (int k = 1; k <= kSpriteCount; ++k) names.push_back("Image" + QByteArray::number(k));
    std::vector<Spec> sprites;
    for (const QByteArray& name : names)
      sprites.push_back({.name = name.constData(), .kind = Kind::Image, .parent = "Panel1",
                         .top = kHiddenTop, .width = kCellSize, .height = kCellSize});
    form_.build(sprites);
  }
  int n = 0;
  for (const auto& c : form_.components()) {
    auto* image = dynamic_cast<Image*>(c.get());
    if (!image || !image->name().startsWith(QLatin1String("Image")) || n == kSpriteCount) continue;
    ++n;
    image->setTag(n);
    image->setBounds(image->left(), kHiddenTop, kCellSize, kCellSize);
    image->transparent = true;
    image->setHint(QString());
    image->canvas().setSize(kCellSize, kCellSize);
    if (n <= kIconSprites) {
      image->onMouseDown = [this, n](MouseButton b, Shift, int x, int y) { Image1MouseDown(n, b, x, y); };
      image->onMouseMove = [this, n](Shift, int x, int y) { Image1MouseMove(n, x, y); };
      image->onMouseUp = [this, n](MouseButton b, Shift, int x, int y) { Image1MouseUp(n, b, x, y); };
    } else {
      image->onClick = [this, n] { Image260Click(n); };
    }
    sprites_[n] = image;
    spriteState[n] = {};
  }
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      board.at(c, r).tileSprite = tileSpriteOf(c, r);
      moveSpriteTo(tileSpriteOf(c, r), c * kCellSize, r * kCellSize);
    }
  form_.get<Image>("TableImg").widget()->lower();
  cursor.attach(form_.get<Panel>("Panel1"), kColumns, kRows,
                [](int c, int r) { return QRect(c * kCellSize, r * kCellSize, kCellSize, kCellSize); });

  form_.get<Label>("Magicno").onClick = [this] { MagicClick(); };
}

bool MainGame::spriteHidden(int n) const { return sprites_[n]->top() == kHiddenTop; }

void MainGame::moveSpriteTo(int n, int left, int top) {
  Image& s = *sprites_[n];
  if (s.left() != left || s.top() != top) s.setBounds(left, top, kCellSize, kCellSize);
}

void MainGame::HideSprite(int n) { moveSpriteTo(n, sprites_[n]->left(), kHiddenTop); }

const QImage& MainGame::stripCell(const Canvas& strip, int index) {
  const auto key = qMakePair(strip.image().cacheKey(), index);
  auto it = stripCells_.find(key);
  if (it == stripCells_.end()) {
    // The same cut as copying the cell's square onto a sprite, made once.
    Canvas cell;
    cell.setSize(kCellSize, kCellSize);
    cell.copyRect(QRect(0, 0, kCellSize, kCellSize), strip, QRect(index * kCellSize, 0, kCellSize, kCellSize));
    it = stripCells_.insert(key, cell.image());
  }
  return *it;
}

void MainGame::DrawTile(int col, int row, bool active, int tile) {
  if (!onBoard(col, row) || !res_ || tile < 0 || tile >= kTileCount) return;
  const int n = board.at(col, row).tileSprite;
  if (n < kFirstTileSprite) return;
  const Canvas& strip = res_->get<Image>(active ? "ActiveTiles" : "Tiles").canvas();
  // A pairs card lying face down shows its back; turned up, the plain plate under its picture.
  if (tile == levels::kOneLayer && isPairsGame() && !board.at(col, row).faceUp)
    sprites_[n]->setPicture(cardBack(active));
  else
    sprites_[n]->setPicture(stripCell(strip, tile));
  spriteState[n].picture = tile;
  spriteState[n].active = active;
}

void MainGame::DrawIcon(int col, int row, int icon) {
  const int n = board.at(col, row).sprite;
  if (n < 1 || n > kIconSprites || !res_) return;
  Image& s = *sprites_[n];
  moveSpriteTo(n, col * kCellSize, row * kCellSize);
  s.setPicture(stripCell(res_->get<Image>("Icons").canvas(), icon));
  const char marker = spriteState[n].marker;
  if (marker == 'M' || marker == 'T') {
    // DivImg holds the clock ("T") at x 0 and the magnifier ("M") at x 16.
    const Canvas& markers = res_->get<Image>("DivImg").canvas();
    s.canvas().draw(kMarkerLeft, 0, markers.image(), QRect(marker == 'T' ? 0 : kMarkerSize, 0, kMarkerSize, kMarkerSize));
  }
  s.bringToFront();
  spriteState[n].picture = icon;
}

void MainGame::LayOutCells(const levels::LevelLayout& layout, bool hideIcons) {
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      BoardCell& cell = board.at(c, r);
      cell.sprite = 1 + c * kRows + r;
      cell.kind = layout.kind(c, r);
      cell.icon = kEmptyIcon;
      cell.faceUp = 0;
      if (hideIcons) HideSprite(cell.sprite);
      DrawTile(c, r, false, cell.kind);
    }
  form_.repaintWhole();  // every tile of the board has changed
}

void MainGame::BuildMatchBoard(int level) {
  const levels::LevelTables& tables = levels::levelTables;
  // Input waits for the finished board, except that a press still starts the clock.
  busy = true;
  // The old icons leave at once, so the new board visibly fills from the top.
  LayOutCells(tables.levelLayouts[level], true);
  if (!pumpMessages()) return;

  ui::random().randomize();
  drawnLetters.clear();
  const QString& letters = tables.letterSet;
  const int length = qMin<int>(tables.letterSetLength, letters.size());
  const int wanted = qMin<int>(tables.lettersToDraw, length);
  while (drawnLetters.size() < wanted) {
    const QChar letter = letters[ui::random().below(length)];
    if (!drawnLetters.contains(letter)) drawnLetters += letter;
  }

  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      BoardCell& cell = board.at(c, r);
      if (cell.kind > levels::kThreeLayers) {
        cell.icon = kBlankIcon;
        continue;
      }
      int icon;
      do {
        icon = drawnLetters[ui::random().below(drawnLetters.size())].unicode() - 64;
      } while (!NoLineAt(board, c, r, icon));
      cell.icon = icon;
    }

  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      spriteState[board.at(c, r).sprite].marker = 0;
      DrawIcon(c, r, board.at(c, r).icon);
    }
    if (!waitFor(kRowRevealMs)) return;
  }
  selected = dragging = busy = magicMode = false;
  // An old press must not pair with the first press on the new board.
  parkCells();
}

void MainGame::HighlightAllTiles(bool active) {
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      const int kind = board.at(c, r).kind;
      if (kind != levels::kOpenCell) DrawTile(c, r, active, kind);
    }
}

int MainGame::ClearBoardAnimated(bool countLeft) {
  busy = true;
  int count = 0;
  if (countLeft)
    for (int c = 0; c < kColumns; ++c)
      for (int r = 0; r < kRows; ++r) {
        const int kind = board.at(c, r).kind;
        DrawTile(c, r, false, kind);
        if (kind >= levels::kOneLayer && kind <= levels::kThreeLayers) ++count;
      }
  if (!pumpMessages() || !waitFor(kEndPauseMs)) return count;
  sound::PlaySound(12);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c)
      if (const int n = board.at(c, r).sprite; n > 0) HideSprite(n);
    if (!waitFor(kRowRevealMs)) return count;
  }
  return count;
}

// ---- moves -------------------------------------------------------------------------

void MainGame::Image1MouseDown(int spriteNumber, MouseButton button, int x, int y) {
  if (isPairsGame() || button != MouseButton::Left) return;
  // The first press of a level starts its time, even while the board is busy.
  if (!clockRunning) StartClock();
  if (busy) return;
  const Image& pressed = *sprites_[spriteNumber];
  const int px = pressed.left() + x, py = pressed.top() + y;
  const CellPos under{px / kCellSize, py / kCellSize};
  const int s = onBoard(under) && board.at(under).sprite ? board.at(under).sprite : spriteNumber;
  grabX = px - sprites_[s]->left();
  grabY = py - sprites_[s]->top();
  if (selected) DrawTile(selCell, false, board.at(selCell).kind);
  const bool wasSelected = selected;
  prevCell = selCell;
  selCell = under;
  selected = !(selCell == prevCell && wasSelected);
  dragging = true;
}

void MainGame::Image1MouseMove(int spriteNumber, int x, int y) {
  if (!dragging || busy || isPairsGame() || !onBoard(selCell)) return;
  const int s = board.at(selCell).sprite;
  if (s == 0) return;
  const Image& pressed = *sprites_[spriteNumber];
  // Integer division truncates towards zero, so a pointer a little left of or above the
  // board still counts as column or row 0.
  const int px = pressed.left() + x, py = pressed.top() + y;
  moveSpriteTo(s, px - grabX, py - grabY);
  const CellPos under{px / kCellSize, py / kCellSize};
  if (under == selCell) return;
  dragging = false;
  prevCell = under;
  if (onBoard(prevCell) && CanSwap(selCell, prevCell)) {
    if (selected) {
      DrawTile(selCell, false, board.at(selCell).kind);
      selected = false;
    }
    busy = true;
    next(form_.get<Timer>("Timer1"), 1, 20);
  } else {
    moveSpriteTo(s, selCell.col * kCellSize, selCell.row * kCellSize);
  }
}

void MainGame::Image1MouseUp(int, MouseButton button, int, int) {
  if (isPairsGame() || busy || button != MouseButton::Left) return;
  dragging = false;
  if (onBoard(selCell)) {
    const int s = board.at(selCell).sprite;
    if (s && (sprites_[s]->left() % kCellSize || sprites_[s]->top() % kCellSize))
      moveSpriteTo(s, selCell.col * kCellSize, selCell.row * kCellSize);
  }
  if (!onBoard(selCell)) return;
  const int icon = board.at(selCell).icon;
  const int kind = board.at(selCell).kind;
  if (selected && (magicMode || icon == kAreaPrize || icon == kColumnPrize || icon == kRowPrize)) {
    DrawTile(selCell, false, kind);
    busy = true;
    next(form_.get<Timer>("Timer1"), 8, 10);
  } else if (sideNeighbours(selCell, prevCell)) {
    if (CanSwap(selCell, prevCell)) {
      selected = false;
      DrawTile(selCell, false, kind);
      busy = true;
      next(form_.get<Timer>("Timer1"), 2, 20);
    } else {
      selected = true;
      DrawTile(selCell, true, kind);
    }
  } else if (selected) {
    DrawTile(selCell, true, kind);
  }
}

void MainGame::SwapCells(CellPos a, CellPos b) {
  enum class Way { None, Right, Left, Up, Down };
  Way way = Way::None;
  if (b.row == a.row && b.col == a.col + 1) way = Way::Right;
  else if (b.row == a.row && b.col == a.col - 1) way = Way::Left;
  else if (b.col == a.col && b.row == a.row - 1) way = Way::Up;
  else if (b.col == a.col && b.row == a.row + 1) way = Way::Down;
  if (!onBoard(a) || !onBoard(b)) return;
  const int na = board.at(a).sprite, nb = board.at(b).sprite;
  if (!na || !nb) return;
  Image& sa = *sprites_[na];
  Image& sb = *sprites_[nb];
  // The second icon moves 5 pixels a step and the first 4, each until it passes its bound:
  // after seven steps they have nearly met, and the exchange snaps them into place.
  for (int step = 1; step <= kSwapSteps; ++step) {
    switch (way) {
      case Way::Down:
        if (sb.top() > a.row * kCellSize - 5) moveSpriteTo(nb, sb.left(), sb.top() - 5);
        if (sa.top() < b.row * kCellSize + 4) moveSpriteTo(na, sa.left(), sa.top() + 4);
        break;
      case Way::Up:
        if (sb.top() < a.row * kCellSize + 5) moveSpriteTo(nb, sb.left(), sb.top() + 5);
        if (sa.top() > b.row * kCellSize - 4) moveSpriteTo(na, sa.left(), sa.top() - 4);
        break;
      case Way::Left:
        if (sb.left() < a.col * kCellSize + 5) moveSpriteTo(nb, sb.left() + 5, sb.top());
        if (sa.left() > b.col * kCellSize - 4) moveSpriteTo(na, sa.left() - 4, sa.top());
        break;
      case Way::Right:
        if (sb.left() > a.col * kCellSize - 5) moveSpriteTo(nb, sb.left() - 5, sb.top());
        if (sa.left() < b.col * kCellSize + 4) moveSpriteTo(na, sa.left() + 4, sa.top());
        break;
      case Way::None:
        break;
    }
    if (!pumpMessages()) return;
    if (step == 1)
      sound::PlaySound(1);
    else if (!waitFor(kSwapStepMs))
      return;
  }
  moveSpriteTo(na, b.col * kCellSize, b.row * kCellSize);
  moveSpriteTo(nb, a.col * kCellSize, a.row * kCellSize);
  std::swap(board.at(a).sprite, board.at(b).sprite);
  std::swap(board.at(a).icon, board.at(b).icon);
}

void MainGame::showMagic() {
  const bool shown = magicCharges > 0;
  form_.get<Image>("Magic").setVisible(shown);
  auto& count = form_.get<Label>("Magicno");
  count.setCaption(QStringLiteral(" x %1").arg(magicCharges));
  count.setVisible(shown);
}

void MainGame::MagicClick() {
  if (!form_.get<Panel>("Panel1").visible() || !clockRunning) return;
  magicMode = !magicMode;
  ui::cursors().set(magicMode ? kMagicCursor : defaultCursor);
  // Disarming does not give the charge back.
  --magicCharges;
  showMagic();
}

void MainGame::PersonImgClick() {
  ++magicCharges;
  showMagic();
  form_.get<Image>("PersonImg").setVisible(false);
}

void MainGame::TogImgMouseUp(int x, int y) {
  const auto& train = form_.get<Image>("TogImg");
  const auto& magic = form_.get<Image>("Magic");
  const int px = train.left() + x, py = train.top() + y;
  const QRect disc = magic.bounds();
  const bool onDisc = px >= disc.left() && px <= disc.left() + disc.width() && py >= disc.top() &&
                      py <= disc.top() + disc.height();
  // The train may stand in front of the disc; a release there counts as a click on the
  // disc while the disc is shown (with no charge left there is nothing to arm).
  if (onDisc && magic.visible())
    MagicClick();
  else
    ui::system().beep();
}

}  // namespace maingame
