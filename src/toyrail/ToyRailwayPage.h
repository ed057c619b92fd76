// TTintoyF: the toy railway's window of pictures, file dialogs and message templates, and
// ToyRailwayPage, the toy railway page (TabSheet5 of the main window): the palette and the
// table, the markers, the layout files and the clockwork train on Timer1 state 200.
// TTintoyF's Tag keeps the toy train's speed between runs.
#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <vector>

#include "toyrail/Layout.h"
#include "toyrail/LayoutEditor.h"
#include "toyrail/TrackMap.h"
#include "toyrail/Train.h"
#include "ui/BoardCursor.h"
#include "ui/Form.h"
#include "ui/PageGame.h"

namespace toyrail {

class TTintoyF : public ui::Form {
 public:
  TTintoyF();

 private:
  void buildPictures();
};

constexpr int kToyPage = 5;
constexpr int kTrainState = 200;
constexpr int kLayoutLeft = 0;
constexpr int kLayoutTop = 70;
// The placement cursor has a number of its own: number 5 is the main game's magic wand, and
// the two pages want different pictures.
constexpr int kPlaceCursor = 6;

enum class StartFace { Start, Stop };

class ToyRailwayPage : public ui::PageGame, private TrainHost {
 public:
  explicit ToyRailwayPage(ui::GameServices& services) : services_(services) {}

  int page() const override { return kToyPage; }
  void build(ui::Form& window) override;
  void startup() override { InitToyRailway(); }
  void languageApplied() override;
  void pageShown() override;
  void pageHidden() override;
  bool timer1(int state) override;
  // On the table the cursor shows where the chosen piece goes: Space or Return lays it
  // there as a click does, Delete lays the eraser.
  void keyDown(int& key, ui::Shift shift) override;
  ui::BoardCursor cursor;
  void closing() override { train_.s.running = false; }
  // With unsaved changes the player is asked first: save (through the save dialog), throw
  // them away, or stay.
  bool closeQuery() override { return mayDiscardChanges(); }

  // Filled in by the mini puzzle: opening it from the corner of the page, closing it when
  // the page is left, and whether it is open.
  std::function<void()> openMiniPuzzle;
  std::function<void()> closeMiniPuzzle;

  void InitToyRailway();
  void RedrawLayout();
  void PlaceTile(int x, int y);
  void PaletteClick(int button);
  void ToyTrainStartClick();
  void ToyTrainTick();
  void SetStartButtonFace(StartFace face);
  void UpdateMarkerZones();
  void ResetClick();
  void LoadClick();
  void SaveClick();
  // A file that cannot be read or written stops the load or save with a message; one that
  // is not a regular file (a folder, a FIFO, a device) is said to be no layout file.
  bool LoadLayoutFile();
  bool SaveLayoutFile();
  void SpeedStep(int delta);
  // Ctrl+Z and Ctrl+Y and the two buttons beside the palette: every change to the table,
  // back and forth.
  void UndoClick();
  void RedoClick();
  // Drawing: a press with a piece chosen lays it, and so does every cell the pointer enters
  // until the release; the whole stroke is one step to undo. Layout coordinates.
  void StrokeDown(int x, int y);
  void StrokeMove(int x, int y);
  void StrokeUp();
  // The chosen piece shown faintly in the cell under the pointer (layout coordinates), or
  // nowhere.
  void ShowPreview(int x, int y);
  void HidePreview();
  // The cell the preview is in, (-1, -1) when none.
  std::pair<int, int> previewCell() const { return {previewCol_, previewRow_}; }
  // Puts the choice down: no piece chosen, the default cursor.
  void DropChoice();
  // The table differs from the last save or load.
  bool unsaved() const { return editor_.unsaved(); }
  const LayoutEditor& editor() const { return editor_; }
  // The "Spil" reset of the start page's menu: demo 1, no locomotive, nothing chosen.
  void ResetToDefaults();
  // The speed interval in ms: 25 at position 0, 1 at 24.
  int speedInterval() const;

  Layout layout;
  int SelectedTile = -1;
  const TrackMap& trackMap() const { return map_; }
  TrainState& trainState() { return train_.s; }

 private:
  // TrainHost
  void moveLoco(int x, int y) override;
  void showFrame(int p) override;
  void playSound(int n) override;
  void pause(int ms) override;
  bool quitting() override;

  // Label25: the layout file's name (`path` without its folder) and the mark of changes
  // since it was loaded or saved.
  void showFileName(const QString& path);
  void showFileName();
  // After a step of the history or a change: the table, the markers and the mark.
  void tableChanged();
  // Asks before unsaved changes would be lost; true when the player may go on.
  bool mayDiscardChanges();
  bool saveSteps();
  // The table's picture from the laid tiles, then the guides and the preview over it.
  void showLayout();
  void updateUndoButtons();
  void layPiece(int col, int row, int kind);
  void buildUndoButtons(ui::Form& window);
  // The page's hint line (Label8, which shows the run's distance after a run) tells how to
  // draw while a piece is chosen.
  void showDrawHint(bool on);
  bool drawHintShown_ = false;
  void ensureArt();
  void placeMarkers();
  void stopTrain();
  void pageShowSteps();
  void armTrain(int ms);
  // Draws the locomotive where the train's last step left it, with the picture it chose.
  void flushLoco();
  void markerDown(ui::Image& marker, MarkerPos& pos, int x, int y);
  void markerMove(ui::Image& marker, MarkerPos& pos, int x, int y);
  void markerUp(ui::Image& marker);
  bool overTinToy(int x, int y) const;
  void openPuzzleFromCorner();
  void showPaletteGlyph(int button);
  void sayNotALayoutFile(const QString& fileName);
  template <class T>
  T& get(const char* name) const;
  ui::Form& tintoyForm() const;

  ui::GameServices& services_;
  ui::Form* window_ = nullptr;
  TrackMap map_{kLayoutWidth, kLayoutHeight};
  Train train_{layout, map_, *this};
  TickPacer pacer_;
  // The screen's frame interval, found at each start of the train, and the frame (the
  // clock's time divided by it) the locomotive was last drawn in.
  int frameMs_ = FrameIntervalMs(0);
  std::int64_t drawnFrame_ = -1;
  // Where the train's last step put the locomotive, and the picture it chose (-1: keep).
  int locoX_ = 0, locoY_ = 0;
  bool locoMoved_ = false;
  int shownFrame_ = -1;
  int defaultCursor_ = 0;
  bool artReady_ = false;
  qreal artRatio_ = 0;
  bool starting_ = false;
  QString fileName_;
  LayoutEditor editor_{layout};
  bool drawing_ = false;
  int strokeX_ = 0, strokeY_ = 0;
  int previewCol_ = -1, previewRow_ = -1;
  QImage tablePicture_;
  QImage tiles_;
  std::vector<QImage> frames_;
};

}  // namespace toyrail
