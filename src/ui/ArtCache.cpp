// The art cache and the program's named pictures; see ArtCache.h and assets/STYLE.md.
#include "ui/ArtCache.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

#include "ui/PixelRatio.h"
#include "ui/System.h"

#include <QResource>
#include <cstring>

namespace ui {

ArtCache& ArtCache::instance() {
  static ArtCache cache;
  return cache;
}

QString ArtCache::fileOf(const QString& id) {
  const qsizetype cut = id.indexOf(u'_');
  if (cut <= 0) return {};
  return QStringLiteral(":/art/") + id.left(cut) + QStringLiteral(".svg");
}

namespace {
// How long parsed files stay after their last use: longer than the gaps between the
// pictures of one page or one level start.
constexpr int kReleaseAfterMs = 3000;
}  // namespace

void ArtCache::scheduleRelease() {
  if (releaseScheduled_ || !QCoreApplication::instance()) return;
  releaseScheduled_ = true;
  QTimer::singleShot(kReleaseAfterMs, QCoreApplication::instance(), [this] {
    releaseScheduled_ = false;
    releaseFiles();
  });
}

void ArtCache::releaseFiles() {
  if (renderers_.empty()) return;
  renderers_.clear();
  releaseFreeMemory();
}

QSvgRenderer* ArtCache::rendererFor(const QString& id) {
  const QString file = fileOf(id);
  if (file.isEmpty()) return nullptr;
  scheduleRelease();
  auto it = renderers_.find(file);
  if (it == renderers_.end()) {
    std::unique_ptr<QSvgRenderer> renderer;
    if (QFile::exists(file)) {
      renderer = std::make_unique<QSvgRenderer>(file);
      if (!renderer->isValid()) renderer.reset();
    }
    it = renderers_.emplace(file, std::move(renderer)).first;
  }
  return it->second.get();
}

bool ArtCache::hasElement(const QString& id) {
  QSvgRenderer* renderer = rendererFor(id);
  return renderer && renderer->elementExists(id);
}

QRectF ArtCache::elementBounds(const QString& id) {
  QSvgRenderer* renderer = rendererFor(id);
  if (!renderer || !renderer->elementExists(id)) return {};
  return frameOf(renderer, id);
}

QRectF ArtCache::frameOf(QSvgRenderer* renderer, const QString& id) {
  const QString frame = id + QStringLiteral("_frame");
  if (renderer->elementExists(frame)) return renderer->boundsOnElement(frame);
  return renderer->boundsOnElement(id);
}

QImage ArtCache::render(const QString& id, QSize size, qreal dpr, Qt::AspectRatioMode mode) {
  if (dpr == 0) dpr = pixelRatio();
  if (size.isEmpty() || dpr <= 0) return {};
  // Expanding would draw outside the image; it is the same request as keeping the ratio
  // with the element cut, which no caller wants, so it is read as keeping the ratio.
  if (mode == Qt::KeepAspectRatioByExpanding) mode = Qt::KeepAspectRatio;
  const Key key{id, size, dpr, static_cast<int>(mode)};
  if (auto it = images_.constFind(key); it != images_.constEnd()) return *it;

  QSvgRenderer* renderer = rendererFor(id);
  if (!renderer || !renderer->elementExists(id)) return {};

  QImage image = blankPicture(size, dpr);

  // render() maps the element's drawn bounds onto the rectangle it is given, and those
  // bounds reach past the frame wherever a stroke or a cloud does; so the frame is mapped
  // onto the target and the drawn bounds follow it, and whatever spills out is cut off.
  const QRectF frame = frameOf(renderer, id);
  const QRectF drawn = renderer->boundsOnElement(id);
  if (frame.isEmpty() || drawn.isEmpty()) return {};
  QRectF target(QPointF(0, 0), QSizeF(size));
  if (mode == Qt::KeepAspectRatio) {
    const QSizeF fitted = frame.size().scaled(target.size(), Qt::KeepAspectRatio);
    target = QRectF(QPointF((size.width() - fitted.width()) / 2,
                            (size.height() - fitted.height()) / 2),
                    fitted);
  }
  const qreal sx = target.width() / frame.width();
  const qreal sy = target.height() / frame.height();
  const QRectF mapped(target.left() + (drawn.left() - frame.left()) * sx,
                      target.top() + (drawn.top() - frame.top()) * sy, drawn.width() * sx,
                      drawn.height() * sy);

  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setClipRect(target);
  renderer->render(&painter, id, mapped);
  painter.end();

  if (qint64(image.width()) * image.height() <= kLargestKept) images_.insert(key, image);
  return image;
}

void ArtCache::clear() {
  images_.clear();
  composed_.clear();
}

namespace {

// The enamel colours of button.svg, each drawn as "button_<colour>_large" (189 x 31) and
// "button_<colour>_small" (131 x 27), with the colours of the lettering that suit them.
struct Face {
  const char* colour;
  QColor ink;
  QColor shade;  // drawn one pixel lower, so the letters stand out of the enamel
};

const Face kFaces[] = {
    {"red", QColor(0xFB, 0xF3, 0xDE), QColor(0x5E, 0x1A, 0x14, 210)},
    {"blue", QColor(0xFB, 0xF3, 0xDE), QColor(0x14, 0x2B, 0x45, 210)},
    {"green", QColor(0xFB, 0xF3, 0xDE), QColor(0x13, 0x3D, 0x26, 210)},
    {"cream", QColor(0x1F, 0x3F, 0x63), QColor(0xFF, 0xFF, 0xFF, 230)},
};
const char* const kFaceSizes[] = {"large", "small"};

const Face& faceOf(const QString& id) {
  for (const Face& face : kFaces)
    if (id.section(u'_', 1, 1) == QLatin1String(face.colour)) return face;
  return kFaces[0];
}

// The screws at both ends of a face take this much room from the lettering.
constexpr int kLetterMargin = 13;

void letter(QPainter& painter, const QRect& box, const QString& text, const Face& face) {
  // Bold DejaVu Sans, the largest size up to about half the button's height that fits. A
  // long word first gives up a pixel or two, so that it reads like its neighbours; only
  // what still does not fit takes the condensed cut, and shrinks further if it must.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  font.setHintingPreference(QFont::PreferFullHinting);
  const qreal room = box.width() - 2.0 * kLetterMargin;
  const int full = qRound(box.height() * 0.52);
  int pixels = full;
  font.setPixelSize(pixels);
  auto fits = [&] { return QFontMetricsF(font).horizontalAdvance(text) <= room; };
  while (!fits() && pixels > std::max(9, full - 2)) font.setPixelSize(--pixels);
  if (!fits()) {
    font.setPixelSize(pixels = full);
    font.setStretch(QFont::Condensed);
  }
  while (!fits() && pixels > 9) font.setPixelSize(--pixels);

  painter.setFont(font);
  // Centred on the plate, which leaves its shadow's 2.5 pixels below it.
  const QRectF area = QRectF(box).adjusted(kLetterMargin, 1, -kLetterMargin, -2.5);
  painter.setPen(face.shade);
  painter.drawText(area.translated(0, 1), Qt::AlignCenter, text);
  painter.setPen(face.ink);
  painter.drawText(area, Qt::AlignCenter, text);
}

QImage blank(QSize size, qreal dpr) { return blankPicture(size, dpr); }

// The left edge of the English half of every strip on BonusF: the language switch copies
// from x 189 whatever the button's width, so the 131-wide buttons leave gaps.
constexpr int kEnglishX = 189;

enum class Kind { Element, Strip, TwoState };

// Element: one element drawn at the picture's size. Strip: the Danish lettering (left) and
// the English (right) on the same face. TwoState: two faces, left and right, each lettered.
struct PictureSpec {
  const char* name;
  Kind kind;
  QSize size;
  const char* artId;      // the element, or the face of the left button
  QSize buttonSize;       // one button of a strip
  const char* leftText;   // UTF-8
  const char* rightText;  // UTF-8
  const char* rightArtId = nullptr;  // the right button's face when it differs
};

const QSize kBigButton(189, 31);
const QSize kSmallButton(131, 27);

// Both languages sit on the same face, so a button keeps its colour when the language
// changes; the toy railway's start button turns from green to red while the train runs.
const PictureSpec kPictures[] = {
    {"Introimg1", Kind::Element, {700, 545}, "start_intro", {}, nullptr, nullptr},
    {"rutekort", Kind::Element, {140, 120}, "start_routemap", {}, nullptr, nullptr},
    {"bonuslabel", Kind::Element, {80, 80}, "startui_slide", {}, nullptr, nullptr},
    {"sprogimg", Kind::Element, {66, 32}, "startui_flags", {}, nullptr, nullptr},
    {"AllowEditLocked", Kind::Element, {26, 24}, "startui_locked", {}, nullptr, nullptr},
    {"AllowEditOpen", Kind::Element, {26, 24}, "startui_unlocked", {}, nullptr, nullptr},
    {"HSBtnImg", Kind::Element, {24, 22}, "startui_trophy", {}, nullptr, nullptr},
    {"ReturBtnImg", Kind::Element, {100, 27}, "startui_back", {}, nullptr, nullptr},
    {"StartupBtnImg", Kind::Strip, {378, 31}, "button_red_large", kBigButton, "Start spil",
     "Start game"},
    {"HlpBtnImg", Kind::Strip, {378, 31}, "button_blue_large", kBigButton, "Hjælp", "Help"},
    {"ExitBtnImg", Kind::Strip, {378, 31}, "button_blue_large", kBigButton, "Afslut", "Quit"},
    {"BonusBtnImg", Kind::Strip, {378, 27}, "button_cream_small", kSmallButton, "Gods",
     "Freight"},
    {"BlokBtnImg", Kind::Strip, {378, 27}, "button_cream_small", kSmallButton, "Blok", "Blocks"},
    {"ToyRRBtnImg", Kind::Strip, {378, 27}, "button_cream_small", kSmallButton, "Legetøjsbane",
     "Toy railway"},
    {"BaneBtnImg", Kind::Strip, {378, 27}, "button_cream_small", kSmallButton, "Bane", "Track"},
    {"BagageBtnImg", Kind::Strip, {378, 27}, "button_cream_small", kSmallButton, "Bagage",
     "Luggage"},
    {"IgenBtnImg", Kind::Strip, {378, 27}, "button_green_small", kSmallButton, "Igen", "Again"},
    {"StartStopBtnImg", Kind::TwoState, {378, 31}, "button_green_large", kBigButton, "Start",
     "Stop", "button_red_large"},
    {"MagicCursor", Kind::Element, {32, 32}, "cursor_magic", {}, nullptr, nullptr},
    {"AppIcon", Kind::Element, {256, 256}, "app_icon", {}, nullptr, nullptr},
};

const PictureSpec* specOf(const QString& name) {
  for (const PictureSpec& spec : kPictures)
    if (name == QLatin1String(spec.name)) return &spec;
  return nullptr;
}

QImage compose(const PictureSpec& spec, qreal dpr) {
  switch (spec.kind) {
    case Kind::Element:
      return ArtCache::instance().render(QString::fromLatin1(spec.artId), spec.size, dpr);
    case Kind::Strip:
    case Kind::TwoState: {
      const QString leftFace = QString::fromLatin1(spec.artId);
      const QString rightFace =
          QString::fromLatin1(spec.rightArtId ? spec.rightArtId : spec.artId);
      const QImage left =
          letteredButton(leftFace, spec.buttonSize, QString::fromUtf8(spec.leftText), dpr);
      const QImage right =
          letteredButton(rightFace, spec.buttonSize, QString::fromUtf8(spec.rightText), dpr);
      if (left.isNull() || right.isNull()) return {};
      QImage strip = blank(spec.size, dpr);
      QPainter painter(&strip);
      painter.drawImage(QPoint(0, 0), left);
      painter.drawImage(QPoint(kEnglishX, 0), right);
      return strip;
    }
  }
  return {};
}

}  // namespace

QImage letteredButton(const QString& faceId, QSize size, const QString& text, qreal dpr) {
  if (dpr == 0) dpr = pixelRatio();
  QImage image = ArtCache::instance().render(faceId, size, dpr);
  if (image.isNull()) return {};
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  letter(painter, QRect(QPoint(0, 0), size), text, faceOf(faceId));
  return image;
}

// A picture baked at build time (tools/artbake) is a raw ARGB32 premultiplied image in the
// resources: two 32-bit sizes, then the rows. Reading it costs no parsing and no copy,
// which keeps the first page quick; the SVG stays the source of every picture.
QImage bakedPicture(const QString& name) {
  QResource res(QStringLiteral(":/baked/%1.argb").arg(name));
  if (!res.isValid() || res.compressionAlgorithm() != QResource::NoCompression || res.size() < 8) return {};
  const auto* data = res.data();
  quint32 w = 0, h = 0;
  std::memcpy(&w, data, 4);
  std::memcpy(&h, data + 4, 4);
  if (w == 0 || h == 0 || res.size() != 8 + qint64(w) * h * 4) return {};
  return QImage(data + 8, int(w), int(h), int(w) * 4, QImage::Format_ARGB32_Premultiplied);
}

QImage picture(const QString& name, qreal dpr) {
  if (dpr == 0) dpr = pixelRatio();
  const PictureSpec* spec = specOf(name);
  if (!spec || dpr <= 0) return {};
  if (dpr == 1.0) {
    QImage baked = bakedPicture(name);
    if (baked.size() == spec->size) return baked;
  }
  // Plain elements are kept by the cache under their id; composed ones under their name.
  if (spec->kind == Kind::Element) return compose(*spec, dpr);
  auto& composed = ArtCache::instance().composed_;
  const auto key = qMakePair(name, dpr);
  if (auto it = composed.constFind(key); it != composed.constEnd()) return *it;
  QImage image = compose(*spec, dpr);
  if (!image.isNull()) composed.insert(key, image);
  return image;
}

QStringList pictureNames() {
  QStringList names;
  for (const PictureSpec& spec : kPictures) names << QString::fromLatin1(spec.name);
  return names;
}

QSize pictureSize(const QString& name) {
  const PictureSpec* spec = specOf(name);
  return spec ? spec->size : QSize();
}

QStringList pictureArtIds() {
  QStringList ids;
  for (const PictureSpec& spec : kPictures) {
    for (const char* id : {spec.artId, spec.rightArtId}) {
      if (id && !ids.contains(QLatin1String(id))) ids << QString::fromLatin1(id);
    }
  }
  for (const Face& face : kFaces) {
    for (const char* size : kFaceSizes) {
      const QString id = QStringLiteral("button_%1_%2").arg(QLatin1String(face.colour),
                                                            QLatin1String(size));
      if (!ids.contains(id)) ids << id;
    }
  }
  return ids;
}

QPoint magicCursorHotSpot() {
  // The centre of the star on the wand's tip in cursor.svg.
  return QPoint(8, 8);
}

}  // namespace ui
