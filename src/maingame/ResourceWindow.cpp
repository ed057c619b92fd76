// The resource window of the main game.
#include "maingame/ResourceWindow.h"

#include <QStringList>

#include "maingame/BoardArt.h"
#include "ui/ArtCache.h"

namespace resources {

using namespace ui;

namespace {

// The scene pictures and the art they are drawn from, at their sizes.
struct ScenePictureArt {
  // The Image control's name in TRes; requested names are compared with it exactly, case included,
  // so "person4" must be asked for in lower case.
  const char* name;
  // The key handed to ArtCache::instance().render to draw the picture.
  const char* art;
  // The size serves twice: buildPictures gives the control this size, and the art is rendered at
  // it, so the picture fills its control exactly.
  int width, height;
};

constexpr int kStationW = 700, kStationH = 545;
constexpr int kStripW = 514, kStripH = 51;
constexpr int kPersonW = 15, kPersonH = 29;
constexpr int kTrainW = 328, kTrainH = 91;

// Both lookups walk this table in order, and ScenePictureNames lists its names in the same order.
constexpr ScenePictureArt kScenePictures[] = {
    {"SpilBG1", "station_1", kStationW, kStationH},
    {"SpilBG2", "station_2", kStationW, kStationH},
    {"SpilBG3", "station_3", kStationW, kStationH},
    {"SpilBG4", "station_4", kStationW, kStationH},
    {"SpilBG5", "station_5", kStationW, kStationH},
    {"SpilBG6", "station_6", kStationW, kStationH},
    {"SpilBG7", "station_7", kStationW, kStationH},
    {"SpilBG7A", "station_7A", kStationW, kStationH},
    {"SpilBG8", "station_8", kStationW, kStationH},
    {"TableBG6", "station_table6", 546, 420},
    {"SpilMG1", "scenery_strip1", kStripW, kStripH},
    {"SpilMG2", "scenery_strip2", kStripW, kStripH},
    {"SpilMG3", "scenery_strip3", kStripW, kStripH},
    {"SpilMG4", "scenery_strip4", kStripW, kStripH},
    {"SpilMG5", "scenery_strip5", kStripW, kStripH},
    {"SpilMG7", "scenery_strip7", kStripW, kStripH},
    {"SpilMG7A", "scenery_strip7A", kStripW, kStripH},
    {"Person1", "scenery_person1", kPersonW, kPersonH},
    {"Person2", "scenery_person2", kPersonW, kPersonH},
    {"Person3", "scenery_person3", kPersonW, kPersonH},
    {"person4", "scenery_person4", kPersonW, kPersonH},
    {"person5", "scenery_person5", kPersonW, kPersonH},
    {"person6", "scenery_person6", kPersonW, kPersonH},
    {"person7", "scenery_person7", kPersonW, kPersonH},
    {"Tog1", "train_1", kTrainW, kTrainH},
    {"Tog2", "train_2", kTrainW, kTrainH},
    {"Tog3", "train_3", kTrainW, kTrainH},
    {"Tog4", "train_4", kTrainW, kTrainH},
    // The mini puzzle's photographs of toy railways.
    {"MiniToyRailImg", "puzzle_toyrail", 372, 264},
    {"MiniTabletopImg", "puzzle_tabletop", 384, 268},
};

}  // namespace

// This searches the table linearly. Unlike ScenePicture, it stores nothing in a control and
// renders again on every call at the given dpr. A name not in the table falls through to the null
// QImage.
QImage RenderScenePicture(const QString& name, qreal dpr) {
  for (const ScenePictureArt& p : kScenePictures)
    if (name == QLatin1String(p.name))
      return ArtCache::instance().render(QString::fromLatin1(p.art), QSize(p.width, p.height), dpr);
  return {};
}

// The names are collected from the same table the lookups use, so any name listed here resolves in
// RenderScenePicture.
QStringList ScenePictureNames() {
  QStringList names;
  for (const ScenePictureArt& p : kScenePictures) names << QString::fromLatin1(p.name);
  return names;
}

TRes::TRes() : Form(QStringLiteral("Res"), QStringLiteral("TRes")) {
  setBorder(Border::Single);
  // Message templates: the wording comes from the language file; until then each shows
  // its own name.
  build({
      {.name = "inierror", .kind = Kind::Label},
      {.name = "inilocked", .kind = Kind::Label},
      {.name = "inireaderror", .kind = Kind::Label},
      {.name = "la_level", .kind = Kind::Label},
      {.name = "lh_level", .kind = Kind::Label},
      {.name = "M1", .kind = Kind::Label},
      // The hint's note when no swap makes a line.
      {.name = "nohint", .kind = Kind::Label},
      {.name = "M2", .kind = Kind::Label},
      {.name = "M3a", .kind = Kind::Label},
      {.name = "M3b", .kind = Kind::Label},
      {.name = "M3c", .kind = Kind::Label},
      {.name = "M4", .kind = Kind::Label},
      {.name = "resetask", .kind = Kind::Label},
      // Why a file could not be read or saved, "#1" its name (texts::FileProblem).
      {.name = "filemissing", .kind = Kind::Label},
      {.name = "filenoaccess", .kind = Kind::Label},
      {.name = "filereadonly", .kind = Kind::Label},
      {.name = "filediskfull", .kind = Kind::Label},
      {.name = "fileunreadable", .kind = Kind::Label},
      {.name = "fileunsaved", .kind = Kind::Label},
  });
  // The pictures are made when a level first asks for them.
  deferContent([this] { buildPictures(); });
}

// Each control made here starts with an empty canvas. LoadBoardPictures fills the four board
// strips, and ScenePicture fills a scene image when it is first asked for.
void TRes::buildPictures() {
  build({
      // The board's picture strips: tiles and icons are copied from them cell by cell.
      {.name = "Tiles", .kind = Kind::Image, .width = 252, .height = 42},
      {.name = "ActiveTiles", .kind = Kind::Image, .top = 42, .width = 252, .height = 42},
      {.name = "Icons", .kind = Kind::Image, .top = 84, .width = 1260, .height = 50},
      {.name = "DivImg", .kind = Kind::Image, .top = 134, .width = 32, .height = 16},
  });
  // One spec per table row, so the scene controls always match the table's names and sizes.
  std::vector<Spec> scenes;
  for (const ScenePictureArt& p : kScenePictures)
    scenes.push_back({.name = p.name, .kind = Kind::Image, .width = p.width, .height = p.height});
  build(scenes);
}

void TRes::LoadBoardPictures() {
  auto& icons = get<Image>("Icons");
  // A non-empty Icons canvas is taken to mean all four strips were already set. A second call
  // therefore redraws nothing.
  if (!icons.canvas().isEmpty()) return;
  get<Image>("Tiles").setPicture(maingame::TileStrip(false));
  get<Image>("ActiveTiles").setPicture(maingame::TileStrip(true));
  icons.setPicture(maingame::IconStrip());
  get<Image>("DivImg").setPicture(maingame::MarkerStrip());
}

// An empty canvas means the picture has not been drawn yet. For example, the first call for "Tog1"
// renders train_1 at 328 by 91 into its control, and later calls return that control as it is.
const Image& TRes::ScenePicture(const QString& name) {
  auto& image = get<Image>(name);
  if (image.canvas().isEmpty()) {
    // A name missing from the table matches no row. Its control is returned with its canvas still
    // empty.
    for (const ScenePictureArt& p : kScenePictures)
      if (name == QLatin1String(p.name))
        image.setPicture(ArtCache::instance().render(QString::fromLatin1(p.art), QSize(p.width, p.height)));
  }
  return image;
}

}  // namespace resources
