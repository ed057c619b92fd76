// The art cache: renders elements of the SVG art files into images of exact size, and the
// named pictures of the program (page pictures, button strips, cursor, icon) built from them.
#pragma once

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

class QSvgRenderer;

namespace ui {

// Element ids follow one scheme: the text before the first "_" names the art file, so
// "button_red" lives in ":/art/button.svg" and "station_3" in ":/art/station.svg". Each
// file is parsed only when one of its elements is first asked for, which keeps the first
// page fast however many theme files there are.
// An element's rectangle is its child "<id>_frame" when it has one (an invisible rect), else
// what it draws; drawing that reaches past the frame (strokes on the edge, a cloud cut by the
// sky's border) is cut off, so art need not be fitted to the pixel inside its frame.
class ArtCache {
 public:
  static ArtCache& instance();

  // The resource path of the file that holds `id` (empty when the id has no prefix).
  static QString fileOf(const QString& id);

  // Whether `id` names an element of its art file. A missing file gives false.
  bool hasElement(const QString& id);

  // The element's rectangle (its frame) in its file's user units; empty when it does not
  // exist.
  QRectF elementBounds(const QString& id);

  // The element drawn into an image of `size` logical pixels at device pixel ratio `dpr`
  // (the image holds size * dpr pixels and carries the ratio); a ratio of 0 is the
  // screen's, pixelRatio(). IgnoreAspectRatio stretches
  // the element to the whole image; KeepAspectRatio centres it on a transparent ground.
  // An unknown id or an empty size gives a null image, never the whole document.
  QImage render(const QString& id, QSize size, qreal dpr = 0,
                Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio);

  // Forgets the rendered and composed images; the parsed files stay loaded.
  void clear();
  // Forgets the parsed files (they are parsed again when next asked for). Done by itself a
  // little while after the last use, so a burst of pictures parses each file once and the
  // parsed documents with their path caches do not stay for the life of the program.
  void releaseFiles();
  // Renders of more than this many device pixels (whole pages and scenes) are not kept:
  // the controls that show them hold them, and a second copy would only double them.
  static constexpr qint64 kLargestKept = 64 * 1024;

  // How many art files have been parsed so far.
  int loadedFileCount() const { return static_cast<int>(renderers_.size()); }

 private:
  ArtCache() = default;
  QSvgRenderer* rendererFor(const QString& id);
  void scheduleRelease();
  bool releaseScheduled_ = false;
  static QRectF frameOf(QSvgRenderer* renderer, const QString& id);

  struct Key {
    QString id;
    QSize size;
    qreal dpr;
    int mode;
    bool operator==(const Key& o) const {
      return id == o.id && size == o.size && dpr == o.dpr && mode == o.mode;
    }
  };
  friend size_t qHash(const Key& k, size_t seed) noexcept {
    return qHashMulti(seed, k.id, k.size.width(), k.size.height(), k.dpr, k.mode);
  }

  // A file that failed to load keeps a null entry, so it is not parsed again.
  std::map<QString, std::unique_ptr<QSvgRenderer>> renderers_;
  QHash<Key, QImage> images_;
  // The named pictures composed in code (the button strips), by name and ratio.
  QHash<QPair<QString, qreal>, QImage> composed_;
  friend QImage picture(const QString& name, qreal dpr);
};

// The named pictures of the program at their exact sizes:
//  "Introimg1" the start page picture; "rutekort" the route map of the eight stations;
//  the start page's small pictures "bonuslabel" (the slide puzzle box), "sprogimg" (the two
//  flags), "AllowEditLocked" and "AllowEditOpen" (the padlock), "HSBtnImg" (the trophy) and
//  "ReturBtnImg" (the return buttons' arrow home);
//  the button strips of BonusF ("StartupBtnImg", "HlpBtnImg", "ExitBtnImg", "BonusBtnImg",
//  "BlokBtnImg", "ToyRRBtnImg", "BaneBtnImg", "BagageBtnImg", "IgenBtnImg"), each with the
//  Danish button at x 0 and the English one at x 189; "StartStopBtnImg" with "Start" on
//  its left half and "Stop" on its right; "MagicCursor"; "AppIcon".
// An unknown name gives a null image. A ratio of 0 is the screen's.
QImage picture(const QString& name, qreal dpr = 0);
QStringList pictureNames();
// The picture as baked into the program at build time, or a null image.
QImage bakedPicture(const QString& name);
QSize pictureSize(const QString& name);

// Every element id that picture() and letteredButton() draw from.
QStringList pictureArtIds();

// The point of the magic cursor picture that marks the clicked pixel (the wand's star).
QPoint magicCursorHotSpot();

// A button face `faceId` drawn at `size` with `text` lettered on it in the game's button
// type; the same lettering the strips use, for buttons built elsewhere.
QImage letteredButton(const QString& faceId, QSize size, const QString& text,
                      qreal dpr = 0);

}  // namespace ui
