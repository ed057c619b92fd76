// The Blok page: controls, handlers and drawing of the block-clearing game.
#include "bonus/BlokPage.h"

#include <QPainter>

#include "settings/FormState.h"
#include "settings/SettingsStore.h"
#include "sound/SoundService.h"
#include "texts/Language.h"
#include "ui/ArtCache.h"
#include "ui/PixelRatio.h"

namespace blok {

using namespace ui;

namespace {

// Top-left corner of the board inside TabSheet6, as build places it. startup moves the grid below
// the return button, so only the sign column and the status edge stay fixed.
constexpr int kGridLeft = 56, kGridTop = 88;
constexpr int kSignLeft = 564;
constexpr int kStatusRight = 682;
constexpr int kSignTops[3] = {88, 222, 356};
// "Not good": red 208, green 208, blue 0, the yellow of a warning lamp.
constexpr int kStuckColour = 53456;
constexpr int kInk = rgb(0x3B, 0x2A, 0x20);
constexpr int kCream = rgb(0xFB, 0xF3, 0xDE);
constexpr int kGridLineColour = rgb(0x7E, 0x4E, 0x26);
// How much of the way to white a highlighted sign is lifted.
constexpr double kBrighten = 0.42;

// Lifts every colour channel part of the way to white and keeps alpha. A channel of 100 becomes
// 100 + int(155 × 0.42) = 165, and 255 stays 255.
QImage brightened(const QImage& src) {
  // The work is done on straight, not premultiplied, ARGB. In premultiplied form a channel may not
  // exceed its alpha, and lifting it towards 255 would break that in translucent pixels.
  QImage img = src.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = line[x];
      auto up = [](int v) { return v + int((255 - v) * kBrighten); };
      line[x] = qRgba(up(qRed(c)), up(qGreen(c)), up(qBlue(c)), qAlpha(c));
    }
  }
  return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

// The strip is ten cells of 34 logical pixels side by side. The image is allocated at dpr times
// that size, so the painter below works in logical coordinates.
QImage BlokStrip(bool selected, qreal dpr) {
  QImage strip(QSize(kBlokStripWidth, kBlokCellSize) * dpr, QImage::Format_ARGB32_Premultiplied);
  strip.fill(Qt::transparent);
  strip.setDevicePixelRatio(dpr);
  {
    QPainter p(&strip);
    const QSize cell(kBlokCellSize, kBlokCellSize);
    const QImage empty = ArtCache::instance().render(QStringLiteral("signs_empty"), cell, dpr);
    // Every sign hangs on the empty cell's grey ground.
    for (int i = 0; i < 10; ++i) {
      p.drawImage(QPointF(i * kBlokCellSize, 0), empty);
      // Cell 0 keeps only the grey ground; cells 1..9 also get sign i, so picture index i is found
      // at x = i × 34.
      if (i > 0) p.drawImage(QPointF(i * kBlokCellSize, 0), ArtCache::instance().render(QStringLiteral("signs_%1").arg(i), cell, dpr));
    }
  }
  if (!selected) return strip;
  // The ratio is set on the brightened copy too, so it is drawn at the same logical size as the
  // plain strip.
  QImage bright = brightened(strip);
  bright.setDevicePixelRatio(dpr);
  return bright;
}

QImage BlokPicture(const QString& name, qreal dpr) {
  auto& art = ArtCache::instance();
  // Each picture is rendered at the logical size of the control that build makes for it.
  if (name == QLatin1String("ReklameImg")) return art.render(QStringLiteral("signs_reklame"), {700, 545}, dpr);
  if (name == QLatin1String("BlokpanelImg")) return art.render(QStringLiteral("signs_panel"), {252, 82}, dpr);
  if (name == QLatin1String("BlokpanelImg2")) return art.render(QStringLiteral("signs_panel2"), {109, 149}, dpr);
  // "sign1" .. "sign9": the big sign on its wooden board with the brand's name below.
  if (name.startsWith(QLatin1String("sign"))) {
    // "sign7" gives 7. Text that is not a number gives 0 and is turned away by the range check, as
    // is anything above 9.
    const int k = name.mid(4).toInt();
    if (k < 1 || k > 9) return {};
    QImage img = art.render(QStringLiteral("signs_board"), {kBlokSignSize, kBlokSignSize}, dpr);
    // A board that did not render comes back null, and nothing is painted on it.
    if (img.isNull()) return img;
    QPainter p(&img);
    // The 84-pixel sign is centred across the 120-wide board: (120 − 84) / 2 = 18. The name plate
    // likewise spans 8..112 under it.
    p.drawImage(QPointF(18, 6), art.render(QStringLiteral("signs_%1").arg(k), {84, 84}, dpr));
    p.drawImage(QPointF(8, 92), art.render(QStringLiteral("signs_name_%1").arg(k), {104, 20}, dpr));
    return img;
  }
  return {};
}

QStringList BlokArtIds() {
  // Five fixed ids and two per sign, 23 in all.
  QStringList ids{QStringLiteral("signs_empty"), QStringLiteral("signs_reklame"), QStringLiteral("signs_panel"),
                  QStringLiteral("signs_panel2"), QStringLiteral("signs_board")};
  for (int k = 1; k <= 9; ++k) {
    ids << QStringLiteral("signs_%1").arg(k) << QStringLiteral("signs_name_%1").arg(k);
  }
  return ids;
}

// The best result lives in this form's tag, and its IconImg, SelImg and label captions are read
// from here.
Form& BlokPage::blokF() const { return *Application::instance().find(QStringLiteral("BlokF")); }

void BlokPage::build(Form& window) {
  window_ = &window;
  window.build({
      {.name = "ReklameImg", .kind = Kind::Image, .parent = "TabSheet6", .width = 700, .height = 545},
      {.name = "BlokGrid", .kind = Kind::DrawGrid, .parent = "TabSheet6", .left = kGridLeft,
       .top = kGridTop, .width = 489, .height = 384},
      {.name = "skilta1", .kind = Kind::Image, .parent = "TabSheet6", .left = kSignLeft, .top = kSignTops[0],
       .width = kBlokSignSize, .height = kBlokSignSize, .hint = "skift skilt", .tag = 8, .showHint = true},
      {.name = "skiltb1", .kind = Kind::Image, .parent = "TabSheet6", .left = kSignLeft, .top = kSignTops[0],
       .width = kBlokSignSize, .height = kBlokSignSize, .tag = 4, .showHint = true},
      {.name = "skiltc1", .kind = Kind::Image, .parent = "TabSheet6", .left = kSignLeft, .top = kSignTops[0],
       .width = kBlokSignSize, .height = kBlokSignSize, .tag = 1, .showHint = true},
      {.name = "skilta2", .kind = Kind::Image, .parent = "TabSheet6", .left = kSignLeft, .top = kSignTops[1],
       .width = kBlokSignSize, .height = kBlokSignSize, .tag = 9, .showHint = true},
      {.name = "skiltb2", .kind = Kind::Image, .parent = "TabSheet6", .left = kSignLeft, .top = kSignTops[1],
       .width = kBlokSignSize, .height = kBlokSignSize, .tag = 2, .showHint = true},
      {.name = "skiltc2", .kind = Kind::Image, .parent = "TabSheet6", .left = kSignLeft, .top = kSignTops[1],
       .width = kBlokSignSize, .height = kBlokSignSize, .tag = 5, .showHint = true},
      {.name = "skilta3", .kind = Kind::Image, .parent = "TabSheet6", .left = kSignLeft, .top = kSignTops[2],
       .width = kBlokSignSize, .height = kBlokSignSize, .tag = 7, .showHint = true},
      {.name = "skiltb3", .kind = Kind::Image, .parent = "TabSheet6", .left = kSignLeft, .top = kSignTops[2],
       .width = kBlokSignSize, .height = kBlokSignSize, .tag = 6, .showHint = true},
      {.name = "skiltc3", .kind = Kind::Image, .parent = "TabSheet6", .left = kSignLeft, .top = kSignTops[2],
       .width = kBlokSignSize, .height = kBlokSignSize, .tag = 3, .showHint = true},
      {.name = "Label10", .kind = Kind::Label, .parent = "TabSheet6", .left = 408, .top = 42,
       .caption = "Blok", .fontColour = kCream, .fontSize = 12, .bold = true},
      {.name = "Label11", .kind = Kind::Label, .parent = "TabSheet6", .left = 56, .top = 488,
       .caption = "", .fontColour = kInk},
      {.name = "Label26", .kind = Kind::Label, .parent = "TabSheet6", .left = 482, .top = 488,
       .width = 200, .height = 14, .caption = "", .fontColour = kInk, .bold = true, .align = Align::Right},
      {.name = "IgenBtn1", .kind = Kind::SpeedButton, .parent = "TabSheet6", .left = 164, .top = 40,
       .width = 131, .height = 27, .hint = "spil igen", .showHint = true},
      {.name = "BlokPanel", .kind = Kind::Panel, .parent = "TabSheet6", .left = 178, .top = 244,
       .width = 252, .height = 82, .visible = false},
      {.name = "BlokpanelImg", .kind = Kind::Image, .parent = "BlokPanel", .width = 252, .height = 82},
      {.name = "Label12", .kind = Kind::Label, .parent = "BlokPanel", .left = 50, .top = 24,
       .caption = "", .fontColour = kInk, .bold = true},
      {.name = "BlokPanel2", .kind = Kind::Panel, .parent = "TabSheet6", .left = 100, .top = 128,
       .width = 109, .height = 149, .visible = false},
      {.name = "BlokpanelImg2", .kind = Kind::Image, .parent = "BlokPanel2", .width = 109, .height = 149},
      {.name = "Label22", .kind = Kind::Label, .parent = "BlokPanel2", .left = 8, .top = 12,
       .width = 93, .height = 48, .caption = "Not good", .fontColour = kStuckColour, .bold = true,
       .align = Align::Right},
  });
  // The page picture lies under everything, the return button included.
  window.get<SpeedButton>("ReturBtn4").bringToFront();

  auto& grid = window.get<DrawGrid>("BlokGrid");
  grid.colCount = kBlokColumns;
  grid.rowCount = kBlokRows;
  grid.colWidth = grid.rowHeight = kBlokCellSize;
  grid.gridLineWidth = 1;
  grid.setColour(kGridLineColour);
  grid.setMouseTracking(true);
  // Each callback hands over grid coordinates. Moves and presses are turned into cells by cellAt
  // in the handlers.
  grid.onDrawCell = [this](int c, int r, const QRect& rect, QPainter& p) { drawCell(c, r, rect, p); };
  grid.onMouseMove = [this](Shift, int x, int y) { BlokGridMouseMove(x, y); };
  grid.onMouseDown = [this](MouseButton b, Shift, int x, int y) { BlokGridMouseDown(b, x, y); };
  // The cursor steps over the same columns and rows as the grid and takes the grid's own cell
  // rectangles.
  cursor.attach(grid, kBlokColumns, kBlokRows, [&grid](int c, int r) { return grid.cellRect(c, r); });
  // The cursor is the hover cell: its group lights up as under the pointer.
  cursor.onChange = [this] {
    // A hidden cursor leaves the selection to the pointer.
    if (!cursor.shown()) return;
    const QPoint at = cursor.centre();
    BlokGridMouseMove(at.x(), at.y());
  };

  auto& back = window.get<Image>("ReklameImg");
  back.stretch = true;
  back.setMouseTracking(true);
  back.onMouseMove = [this](Shift, int, int) { ReklameImgMouseMove(); };

  for (int kind = 1; kind <= 3; ++kind)
    for (QChar letter : {u'A', u'B', u'C'})
      window.get<Image>(BlokSignName(kind, letter)).onClick = [this, kind] { skiltClick(kind); };
  window.get<SpeedButton>("IgenBtn1").onClick = [this] { IgenBtn1Click(); };
  window.setTabOrder({"ReturBtn4", "IgenBtn1"});
  // The stuck panel's picture, its text and the panel itself all deal the same layout again
  // (newGame with replay).
  for (const char* name : {"BlokpanelImg2", "Label22"})
    window.get<Control>(QString::fromLatin1(name)).onClick = [this] { BlokpanelImg2Click(); };
  window.get<Panel>("BlokPanel2").onClick = [this] { BlokpanelImg2Click(); };
  // The panels' pictures are rounded plates: a bevel would show in their corners.
  for (const char* name : {"BlokPanel", "BlokPanel2"}) window.get<Panel>(QString::fromLatin1(name)).setBevel(false);
  auto& stuck = window.get<Label>("Label22");
  // Label22 keeps its fixed 93 × 48 box, so the right-aligned text stays inside the plate.
  stuck.setAutoSize(false);
  stuck.setWordWrap(false);
  window.get<Label>("Label12").setAutoSize(true);
}

void BlokPage::startup() {
  Form& w = *window_;
  auto& grid = w.get<DrawGrid>("BlokGrid");
  // Placed from the page's own return button, as the other bonus grids are.
  auto& back = w.get<SpeedButton>("ReturBtn4");
  // With 11 rows, 11 × 35 − 1 = 384, the height build gave.
  grid.setBounds(back.left(), back.top() + 48, kBlokColumns * (kBlokCellSize + 1) - 1,
                 kBlokRows * (kBlokCellSize + 1) - 1);
  auto& panel = w.get<Panel>("BlokPanel");
  panel.setLeft(178);
  // Both panels are placed relative to the grid's new top, so they follow it wherever the return
  // button puts it.
  panel.setTop(grid.top() + 156);
  panel.setVisible(false);
  auto& stuckPanel = w.get<Panel>("BlokPanel2");
  stuckPanel.setLeft(100);
  stuckPanel.setTop(grid.top() + 40);
  stuckPanel.setVisible(false);
  // The B and C signs take A's place, so each kind shows in one spot. ApplyBlokIcons then leaves
  // only the chosen letter visible.
  for (int kind = 1; kind <= 3; ++kind)
    for (QChar letter : {u'B', u'C'}) {
      auto& sign = w.get<Image>(BlokSignName(kind, letter));
      sign.setLeft(w.get<Image>(QStringLiteral("skilta1")).left());
    }
  auto& stuck = w.get<Label>("Label22");
  Font f = stuck.font();
  // The colour is set again on the label's font object after build.
  f.colour = kStuckColour;
  stuck.setFont(f);
  w.get<Label>("Label10").setTop(back.top() + 2);
  setStatus(QString());
  // The best result is held as a plain count; anything below 1 means a damaged value.
  if (blokF().tag() < 1) blokF().setTag(kBlokBestNone);
  // Stored letters that are not exactly three of A, B or C fall back to "AAA" inside
  // ApplyBlokIcons.
  ApplyBlokIcons(settings::current().ReadUserString(QStringLiteral("blokicons")));
}

// The pictures are made when the page is first shown, and again when the screen's pixel
// ratio has changed since.
void BlokPage::EnsureArt() {
  const qreal dpr = ui::pixelRatio();
  // Nothing is done before build has set the window. The flag and ratio are stored first, so a
  // second call at the same ratio returns at once.
  if ((artReady_ && artRatio_ == dpr) || !window_) return;
  artReady_ = true;
  artRatio_ = dpr;
  Form& w = *window_;
  Form& f = blokF();
  // These two strips belong to the BlokF form. The grid draws from its own copies in strips_,
  // which drawCell makes.
  f.get<Image>("IconImg").setPicture(BlokStrip(false, dpr));
  f.get<Image>("SelImg").setPicture(BlokStrip(true, dpr));
  w.get<Image>("ReklameImg").setPicture(BlokPicture(QStringLiteral("ReklameImg"), dpr));
  w.get<Image>("BlokpanelImg").setPicture(BlokPicture(QStringLiteral("BlokpanelImg"), dpr));
  w.get<Image>("BlokpanelImg2").setPicture(BlokPicture(QStringLiteral("BlokpanelImg2"), dpr));
  for (int kind = 1; kind <= 3; ++kind)
    for (QChar letter : {u'A', u'B', u'C'}) {
      auto& sign = w.get<Image>(BlokSignName(kind, letter));
      // The tag set in build picks which sign picture each control shows.
      sign.setPicture(BlokPicture(QStringLiteral("sign%1").arg(sign.tag()), dpr));
    }
}

// Every show deals, even while a move removes its group: the player left that game.
void BlokPage::pageShown() {
  EnsureArt();
  newGame(false, true);
}

void BlokPage::keyDown(int& key, Shift shift) {
  if (key == kKeyBackspace) {
    Backspace();
    // Setting the key to 0 keeps Backspace from going on to other handlers.
    key = 0;
    return;
  }
  cursor.keyDown(key, shift, [this] {
    const QPoint at = cursor.centre();
    // A group that a removal just lit is lit again by the hover, as a pointer that stays.
    BlokGridMouseMove(at.x(), at.y());
    BlokGridMouseDown(MouseButton::Left, at.x(), at.y());
  });
}

void BlokPage::newGame(bool replay, bool evenDuringRemoval) {
  // Buttons on the page do nothing during a removal. pageShown passes evenDuringRemoval and deals
  // anyway.
  if (!window_ || (game.BlokBusy && !evenDuringRemoval)) return;
  // A new count makes a waiting removal's callback return false, and makes endsHere true, so that
  // move stops where it is.
  ++deals_;
  Form& w = *window_;
  w.get<Timer>("Timer1").stop();
  w.get<Timer>("Timer2").stop();
  w.get<Panel>("BlokPanel").setVisible(false);
  w.get<Panel>("BlokPanel2").setVisible(false);
  // With replay the stored layout is dealt again; otherwise a new one is drawn.
  game.NewBlokGame(replay, ui::random());
  DrawBoard();
  game.SaveUndo();
  setStatus(QString());
}

void BlokPage::IgenBtn1Click() { newGame(false); }

void BlokPage::BlokpanelImg2Click() { newGame(true); }

void BlokPage::BlokGridMouseMove(int x, int y) {
  if (game.BlokBusy || !window_) return;
  const QPoint cell = window_->get<DrawGrid>("BlokGrid").cellAt(x, y);
  const BlokPos pos{cell.x(), cell.y()};
  // An unchanged hover cell costs no reselection or repaint. ReklameImgMouseMove clears HoverCell,
  // so the group lights again when the pointer re-enters the board.
  if (pos == game.HoverCell) return;
  // SelectGroup also recounts SelectedCount and BlocksLeft.
  game.SelectGroup(pos.col, pos.row);
  DrawBoard();
}

void BlokPage::BlokGridMouseDown(MouseButton button, int x, int y) {
  if (game.BlokBusy || !window_) return;
  Form& w = *window_;
  const QPoint cell = w.get<DrawGrid>("BlokGrid").cellAt(x, y);
  // Only a left click on a removable selection makes a move: two or more blocks, or the last
  // single block. Any other click just refreshes the status.
  if (button == MouseButton::Left && game.CanRemoveSelection()) {
    // A deal in one of the waits below (the page shown again) ends this move where it is.
    const int deal = deals_;
    auto endsHere = [this, deal] { return deals_ != deal || ui::clock().quitting(); };
    game.SaveUndo();
    // The move is counted before the removal, so the status and result text include it.
    ++game.BlokMoves;
    // Each wait first draws the step. A false return, when the deal changed during the pause,
    // stops RemoveSelection part-way.
    game.RemoveSelection([this, deal](int ms) {
      DrawBoard();
      ui::clock().pause(ms);
      return deals_ == deal;
    });
    if (endsHere()) return;
    // Input stays out until the outcome of this move is shown.
    game.BlokBusy = true;
    // The group now under the same cell is selected on the collapsed board. Its size chooses the
    // sound: 9 or more blocks gives sound 7, fewer gives sound 8.
    game.SelectGroup(cell.x(), cell.y());
    if (game.BlocksLeft > 0) {
      sound::PlaySound(game.SelectedCount >= kBigGroup ? kSoundBigGroup : kSoundMove);
      DrawBoard();
      // The game is stuck when no two equal blocks touch and more than one is left. A single
      // remaining block can still be removed, so it is not stuck.
      if (!game.AnyPairLeft() && game.BlocksLeft > 1) {
        game.SaveUndo();
        ui::clock().pause(kStuckWaitMs);
        // The 200 ms wait can also see a new deal or the program closing, and then the panel is
        // not shown.
        if (endsHere()) return;
        sound::PlaySound(kSoundStuck);
        w.get<Panel>("BlokPanel2").setVisible(true);
        w.get<Panel>("BlokPanel2").bringToFront();
      }
    } else {
      game.SaveUndo();
      auto& allowEdit = w.get<SpeedButton>("AllowEditBtn");
      // The AllowEditBtn tag goes up by one for each cleared board.
      allowEdit.setTag(allowEdit.tag() + 1);
      sound::PlaySound(kSoundWon);
      // BlokResultText may store this move count as the new best before saveGameState runs.
      w.get<Label>("Label12").setCaption(BlokResultText());
      // The count has grown and the best may have: both are on disk at once, so that a
      // crash or a power cut cannot take them.
      if (services_.saveGameState) services_.saveGameState();
      auto& panel = w.get<Panel>("BlokPanel");
      panel.setVisible(true);
      panel.bringToFront();
      // The count is cleared, so the status and any later check see no selection on the empty
      // board.
      game.SelectedCount = 0;
      DrawBoard();
    }
    // The busy flag is cleared only on paths that reached the end of the move. The early returns
    // leave the state to the new deal.
    game.BlokBusy = false;
  }
  // Every press ends with the status text, including presses that removed nothing.
  setStatus(BlokStatusText());
}

void BlokPage::ReklameImgMouseMove() {
  if (game.BlokBusy) return;
  // The page picture lies around the grid, so a move over it means the pointer has left the board.
  game.ClearSelection();
  // Forgetting the cell too: a pointer that leaves the board and comes back to the same
  // cell must light its group again, or a click there would do nothing.
  game.HoverCell = {};
  DrawBoard();
}

void BlokPage::Backspace() {
  if (game.BlokBusy || !window_) return;
  // The counts are taken again from the restored board, so the status matches it.
  game.RestoreUndo();
  DrawBoard();
  setStatus(BlokStatusText());
}

void BlokPage::skiltClick(int kind) {
  // The current letters are read back from the settings on each click. With "ABC" stored, a click
  // on kind 3 gives "ABA".
  const QString stored = settings::current().ReadUserString(QStringLiteral("blokicons"));
  ApplyBlokIcons(NextBlokIcons(stored, kind));
  DrawBoard();
}

void BlokPage::ApplyBlokIcons(const QString& text) {
  const QString icons = ValidBlokIcons(text);
  // Kind 0 is the empty cell and always uses picture 0, the bare grey ground.
  IconMap[0] = 0;
  for (int kind = 1; kind <= 3; ++kind) {
    for (QChar letter : {u'A', u'B', u'C'})
      if (window_) window_->get<Image>(BlokSignName(kind, letter)).setVisible(letter == icons[kind - 1]);
    // IconMap turns a cell's kind into the strip index that drawCell cuts out.
    IconMap[kind] = BlokIconIndex(kind, icons[kind - 1]);
  }
  // The validated text is written back, so damaged settings are replaced by "AAA".
  settings::current().WriteUserString(QStringLiteral("blokicons"), icons);
}

QString BlokPage::BlokStatusText() const {
  // The Label3 caption is the template: #1 takes the move count and #2 the blocks left.
  QString text = blokF().get<Label>("Label3").caption();
  text = language::FillTemplate(text, QStringLiteral("#1"), game.BlokMoves);
  return language::FillTemplate(text, QStringLiteral("#2"), game.BlocksLeft);
}

QString BlokPage::BlokResultText() {
  Form& f = blokF();
  // On a new best the count is stored in the form's tag and Label2's text is used. Otherwise
  // Label1 reports the moves (#1) against the standing best (#2).
  if (IsNewBlokBest(game.BlokMoves, f.tag())) {
    f.setTag(game.BlokMoves);
    return language::FillTemplate(f.get<Label>("Label2").caption(), QStringLiteral("#1"), game.BlokMoves);
  }
  QString text = language::FillTemplate(f.get<Label>("Label1").caption(), QStringLiteral("#1"), game.BlokMoves);
  return language::FillTemplate(text, QStringLiteral("#2"), f.tag());
}

void BlokPage::setStatus(const QString& text) {
  // Right-aligned to x 682 whatever width the last text left behind.
  auto& status = window_->get<Label>("Label26");
  status.setCaption(text);
  // A 200-wide text is placed at 682 − 200 = 482, as build placed it.
  status.setLeft(kStatusRight - status.width());
}

void BlokPage::DrawBoard() {
  if (window_) window_->get<DrawGrid>("BlokGrid").repaint();
}

void BlokPage::drawCell(int col, int row, const QRect& rect, QPainter& p) {
  // Cells outside the board are left undrawn.
  if (!onBlokBoard(col, row)) return;
  const BlokCell& cell = game.board[col][row];
  const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  // There are two cached strips, plain and selected, each remade only when missing or drawn at
  // another ratio.
  QImage& strip = strips_[cell.selected ? 1 : 0];
  if (strip.isNull() || strip.devicePixelRatio() != dpr) strip = BlokStrip(cell.selected, dpr);
  // Kinds outside 0..3 are clamped before the lookup, so IconMap is never read out of range.
  const int i = IconMap[std::clamp(cell.kind, 0, 3)];
  // The source rectangle is in device pixels: picture 8 at ratio 2 starts at x = 8 × 34 × 2 = 544
  // and is 68 wide.
  p.drawImage(QRectF(rect), strip,
              QRectF(i * kBlokCellSize * dpr, 0, kBlokCellSize * dpr, kBlokCellSize * dpr));
}

}  // namespace blok
