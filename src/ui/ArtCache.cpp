// The art cache and the program's named pictures; see ArtCache.h and assets/STYLE.md.
#include "ui/ArtCache.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QSvgRenderer>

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

QSvgRenderer* ArtCache::rendererFor(const QString& id) {
  const QString file = fileOf(id);
  if (file.isEmpty()) return nullptr;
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
  return renderer->boundsOnElement(id);
}

QImage ArtCache::render(const QString& id, QSize size, qreal dpr, Qt::AspectRatioMode mode) {
  if (size.isEmpty() || dpr <= 0) return {};
  // Expanding would draw outside the image; it is the same request as keeping the ratio
  // with the element cut, which no caller wants, so it is read as keeping the ratio.
  if (mode == Qt::KeepAspectRatioByExpanding) mode = Qt::KeepAspectRatio;
  const Key key{id, size, dpr, static_cast<int>(mode)};
  if (auto it = images_.constFind(key); it != images_.constEnd()) return *it;

  QSvgRenderer* renderer = rendererFor(id);
  if (!renderer || !renderer->elementExists(id)) return {};

  QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::transparent);

  // render() maps the element's own bounds onto the target, stretching as needed.
  QRectF target(QPointF(0, 0), QSizeF(size));
  if (mode == Qt::KeepAspectRatio) {
    const QSizeF own = renderer->boundsOnElement(id).size();
    if (!own.isEmpty()) {
      const QSizeF fitted = own.scaled(target.size(), Qt::KeepAspectRatio);
      target = QRectF(QPointF((size.width() - fitted.width()) / 2,
                              (size.height() - fitted.height()) / 2),
                      fitted);
    }
  }
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  renderer->render(&painter, id, target);
  painter.end();

  images_.insert(key, image);
  return image;
}

void ArtCache::clear() { images_.clear(); }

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
  // Bold DejaVu Sans, the largest size up to about half the button's height that fits;
  // long words fall back to the condensed cut before they shrink.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  font.setHintingPreference(QFont::PreferFullHinting);
  const qreal room = box.width() - 2.0 * kLetterMargin;
  int pixels = qRound(box.height() * 0.52);
  font.setPixelSize(pixels);
  auto fits = [&] { return QFontMetricsF(font).horizontalAdvance(text) <= room; };
  if (!fits()) font.setStretch(QFont::Condensed);
  while (!fits() && pixels > 9) font.setPixelSize(--pixels);

  painter.setFont(font);
  // The enamel of a face is framed by a cream line; centring on the whole box keeps the
  // letters on the optical middle of the plate.
  const QRectF area = QRectF(box).adjusted(kLetterMargin, 0, -kLetterMargin, 0);
  painter.setPen(face.shade);
  painter.drawText(area.translated(0, 1), Qt::AlignCenter, text);
  painter.setPen(face.ink);
  painter.drawText(area, Qt::AlignCenter, text);
}

QImage blank(QSize size, qreal dpr) {
  QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::transparent);
  return image;
}

// The left edge of the English half of every strip on BonusF: the language switch copies
// from x 189 whatever the button's width, so the 131-wide buttons leave gaps.
constexpr int kEnglishX = 189;

enum class Kind { Element, Strip, TwoState };

struct PictureSpec {
  const char* name;
  Kind kind;
  QSize size;
  const char* faceId;   // Element: the element id
  QSize buttonSize;     // Strip and TwoState: one button
  const char* danish;   // TwoState: the left state
  const char* english;  // TwoState: the right state
  const char* secondFaceId = nullptr;
};

const QSize kBigButton(189, 31);
const QSize kSmallButton(131, 27);

// Danish words as UTF-8; both languages sit on the same face so the buttons keep their
// colour when the language changes.
const PictureSpec kPictures[] = {
    {"Introimg1", Kind::Element, {700, 545}, "start_intro", {}, nullptr, nullptr},
    {"rutekort", Kind::Element, {140, 120}, "start_routemap", {}, nullptr, nullptr},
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
      return ArtCache::instance().render(QString::fromLatin1(spec.faceId), spec.size, dpr);
    case Kind::Strip:
    case Kind::TwoState: {
      const QString leftFace = QString::fromLatin1(spec.faceId);
      const QString rightFace =
          QString::fromLatin1(spec.secondFaceId ? spec.secondFaceId : spec.faceId);
      const QImage left =
          letteredButton(leftFace, spec.buttonSize, QString::fromUtf8(spec.danish), dpr);
      const QImage right =
          letteredButton(rightFace, spec.buttonSize, QString::fromUtf8(spec.english), dpr);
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
  QImage image = ArtCache::instance().render(faceId, size, dpr);
  if (image.isNull()) return {};
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  letter(painter, QRect(QPoint(0, 0), size), text, faceOf(faceId));
  return image;
}

QImage picture(const QString& name, qreal dpr) {
  const PictureSpec* spec = specOf(name);
  if (!spec || dpr <= 0) return {};
  // Composed pictures are kept here; plain elements are kept by the cache itself.
  static QHash<QPair<QString, qreal>, QImage> composed;
  if (spec->kind == Kind::Element) return compose(*spec, dpr);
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
    for (const char* id : {spec.faceId, spec.secondFaceId}) {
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
