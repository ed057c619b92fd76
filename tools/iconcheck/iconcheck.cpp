// Checks that the icons a station plays with stay apart for every eye: each icon's mean
// colour (over its painted pixels) is compared pairwise within every station's letter set,
// for normal vision and simulated protanopia, deuteranopia and tritanopia (the full-severity
// matrices of Machado, Oliveira and Fernandes 2009, applied in linear RGB).
// The bonus games' look-alikes are checked pair by pair as well: Bagage's announcement discs,
// the Gods wagons and the Blok signs a game can show together. There a pair must stay apart
// in lightness (the mean L* of the two pictures) or in shape (the share of the pictures'
// pixels where one shows a mark, a pixel far from the picture's own middle lightness, an
// outline or nothing, and the other does not), under each of the four visions.
// Usage: rolvex_iconcheck [--sheet FILE.png] [--min-delta-e N] [--min-delta-l N]
//                         [--pair-min-l N] [--pair-min-shape PERCENT] [--markdown FILE.md]
//                         [--bonus-sheet FILE.png]
// Prints a table per station and per bonus set and exits 1 when a pair falls below the limits.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bonus/BagagePage.h"
#include "bonus/BlokRules.h"
#include "ui/ArtCache.h"

namespace {

constexpr int kCell = 42;

struct Station {
  const char* name;
  const char* letters;
};
// The match games and the letters their levels draw from.
constexpr Station kStations[] = {{"Søndermark", "BGKHIDF"}, {"Skovhøj", "CALMNDF"}, {"Søhus", "BALENHF"},
                                 {"Vibemose", "CNKHIDE"},   {"Nørreby", "CGKHNID"}, {"Ølsted", "BALENHF"}};

using Matrix = std::array<double, 9>;
struct Vision {
  const char* name;
  Matrix m;
};
constexpr Vision kVisions[] = {
    {"normal", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {"protanopia",
     {0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998}},
    {"deuteranopia",
     {0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.011820, 0.042940, 0.968881}},
    {"tritanopia",
     {1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602, 0.004733, 0.691367, 0.303900}},
};

double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double toGamma(double c) {
  c = std::clamp(c, 0.0, 1.0);
  return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

struct Lab {
  double l, a, b;
};

Lab labOfLinear(double r, double g, double b) {
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

std::array<double, 3> simulate(const Matrix& m, double r, double g, double b) {
  return {m[0] * r + m[1] * g + m[2] * b, m[3] * r + m[4] * g + m[5] * b, m[6] * r + m[7] * g + m[8] * b};
}

// The mean colour of an icon's painted pixels as `vision` sees them, averaged in Lab
// (each pixel counts by its coverage): the colour the eye takes the icon for at a glance,
// where an average of light would let a thin bright line outweigh the whole fill.
Lab meanColour(const QImage& icon, const Matrix& m) {
  double l = 0, a = 0, b = 0, w = 0;
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) {
      const QColor c = icon.pixelColor(x, y);
      const double cover = c.alphaF();
      if (cover <= 0) continue;
      auto s = simulate(m, toLinear(c.redF()), toLinear(c.greenF()), toLinear(c.blueF()));
      const Lab p = labOfLinear(std::clamp(s[0], 0.0, 1.0), std::clamp(s[1], 0.0, 1.0), std::clamp(s[2], 0.0, 1.0));
      l += cover * p.l;
      a += cover * p.a;
      b += cover * p.b;
      w += cover;
    }
  if (w == 0) return {0, 0, 0};
  return {l / w, a / w, b / w};
}

QImage simulated(const QImage& icon, const Matrix& m) {
  QImage out = icon.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      QColor c = out.pixelColor(x, y);
      auto s = simulate(m, toLinear(c.redF()), toLinear(c.greenF()), toLinear(c.blueF()));
      out.setPixelColor(x, y, QColor::fromRgbF(toGamma(s[0]), toGamma(s[1]), toGamma(s[2]), c.alphaF()));
    }
  return out;
}

QImage iconPicture(int code) {
  return ui::ArtCache::instance().render(QStringLiteral("icons_%1").arg(code), QSize(kCell, kCell));
}

// --- the bonus sets ---------------------------------------------------------------------

// How far two pixels' lightness, each against its own picture's mean, must stand apart to
// count as a difference in shape: about the step the eye sees at a glance.
constexpr double kShapeStep = 20;

// A picture as one vision sees it: per pixel its lightness against the picture's mean
// (NaN where the picture is empty), and the coverage-weighted mean lightness.
struct Seen {
  std::vector<double> relative;
  double meanL = 0;
};

Seen seen(const QImage& picture, const Matrix& m) {
  const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
  Seen out;
  out.relative.assign(size_t(img.width()) * img.height(), std::nan(""));
  double sum = 0, w = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.alphaF() <= 0) continue;
      auto s = simulate(m, toLinear(c.redF()), toLinear(c.greenF()), toLinear(c.blueF()));
      const double l =
          labOfLinear(std::clamp(s[0], 0.0, 1.0), std::clamp(s[1], 0.0, 1.0), std::clamp(s[2], 0.0, 1.0)).l;
      sum += c.alphaF() * l;
      w += c.alphaF();
      if (c.alphaF() >= 0.5) out.relative[size_t(y) * img.width() + x] = l;
    }
  out.meanL = w > 0 ? sum / w : 0;
  for (double& l : out.relative) l -= out.meanL;
  return out;
}

// Shape apart: the share (in %) of the pixels either picture covers where only one of them
// covers it, or where their light-and-dark patterns (each pixel against its picture's mean)
// differ by a visible step. Equal pictures in other colours score 0; a dark mark moved or
// reshaped, or a light mark where the other has a dark one, counts.
double shapeApart(const Seen& a, const Seen& b) {
  int either = 0, differ = 0;
  for (size_t i = 0; i < std::min(a.relative.size(), b.relative.size()); ++i) {
    const bool inA = !std::isnan(a.relative[i]), inB = !std::isnan(b.relative[i]);
    if (!inA && !inB) continue;
    ++either;
    if (inA != inB || std::abs(a.relative[i] - b.relative[i]) >= kShapeStep) ++differ;
  }
  return either ? 100.0 * differ / either : 0;
}

struct Member {
  QString name;
  QImage picture;
};
struct PairSet {
  QString title;
  std::vector<Member> members;
  std::vector<std::pair<int, int>> pairs;
};

std::vector<std::pair<int, int>> everyPair(int n) {
  std::vector<std::pair<int, int>> pairs;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) pairs.emplace_back(i, j);
  return pairs;
}

std::vector<PairSet> bonusSets() {
  std::vector<PairSet> sets;
  static const char* const kCases[] = {"", "red", "green", "yellow", "blue", "purple"};
  for (int size : {64, 48}) {
    PairSet discs{QStringLiteral("Bagage announcement discs, %1 px cells").arg(size), {}, {}};
    for (int kind = 1; kind <= bagage::kSuitcaseKinds; ++kind)
      discs.members.push_back({QString::fromLatin1(kCases[kind]),
                               bagage::AnnouncementPicture(kind, size).copy(size / 2 - 8, size / 2 - 8, 16, 16)});
    discs.pairs = everyPair(int(discs.members.size()));
    sets.push_back(discs);
  }
  PairSet wagons{QStringLiteral("Gods wagons"), {}, {}};
  for (int k = 1; k <= 13; ++k)
    wagons.members.push_back({QStringLiteral("w%1").arg(k),
                              ui::ArtCache::instance().render(QStringLiteral("gods_wagon_%1").arg(k), QSize(53, 45))});
  wagons.pairs = everyPair(int(wagons.members.size()));
  sets.push_back(wagons);
  // Blok: each of the three kinds shows one of its three signs, so every sign of one kind
  // may stand beside every sign of another.
  PairSet signs{QStringLiteral("Blok signs"), {}, {}};
  for (int kind = 1; kind <= 3; ++kind)
    for (QChar letter : {u'A', u'B', u'C'}) {
      const int index = blok::BlokIconIndex(kind, letter);
      signs.members.push_back({QStringLiteral("%1%2 (sign %3)").arg(kind).arg(letter).arg(index),
                               ui::ArtCache::instance().render(QStringLiteral("signs_%1").arg(index), QSize(34, 34))});
    }
  for (int i = 0; i < 9; ++i)
    for (int j = i + 1; j < 9; ++j)
      if (i / 3 != j / 3) signs.pairs.emplace_back(i, j);
  sets.push_back(signs);
  return sets;
}

// Prints every pair of every bonus set (and writes them as Markdown tables when `markdown`
// is named); false when a pair is apart neither in lightness nor in shape for some vision.
bool checkBonusSets(double minL, double minShape, const QString& markdown) {
  QString md;
  QTextStream out(&md);
  bool ok = true;
  for (const PairSet& set : bonusSets()) {
    std::printf("%s (dL = lightness apart, shape = %% of pixels apart)\n", qPrintable(set.title));
    out << "#### " << set.title << "\n\n| pair |";
    for (const Vision& v : kVisions) out << " " << v.name << " |";
    out << " |\n|---|---|---|---|---|---|\n";
    std::vector<std::vector<Seen>> seenBy(std::size(kVisions));
    for (size_t v = 0; v < std::size(kVisions); ++v)
      for (const Member& m : set.members) seenBy[v].push_back(seen(m.picture, kVisions[v].m));
    for (auto [i, j] : set.pairs) {
      const QString pair = set.members[i].name + QStringLiteral(" / ") + set.members[j].name;
      std::printf("  %-26s", qPrintable(pair));
      out << "| " << pair << " |";
      bool pairOk = true;
      for (size_t v = 0; v < std::size(kVisions); ++v) {
        const double dl = std::abs(seenBy[v][i].meanL - seenBy[v][j].meanL);
        const double shape = shapeApart(seenBy[v][i], seenBy[v][j]);
        const bool apart = dl >= minL || shape >= minShape;
        pairOk = pairOk && apart;
        std::printf("  %s dL %5.1f shape %3.0f%%%s", kVisions[v].name, dl, shape, apart ? "" : " !");
        out << QStringLiteral(" %1 / %2 %%3 |").arg(dl, 0, 'f', 1).arg(qRound(shape)).arg(apart ? "" : " **!**");
      }
      ok = ok && pairOk;
      std::printf("  %s\n", pairOk ? "" : "TOO CLOSE");
      out << (pairOk ? " ok |" : " **too close** |") << "\n";
    }
    out << "\n";
  }
  out.flush();
  if (!markdown.isEmpty()) {
    QFile file(markdown);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) file.write(md.toUtf8());
  }
  return ok;
}

// One block per bonus set: a row per vision, each picture at three times its size with
// its pixels kept square, so that what a 1x screen shows can be judged.
void writeBonusSheet(const QString& file) {
  const std::vector<PairSet> sets = bonusSets();
  const int scale = 3, gap = 6;
  int width = 0, height = 0;
  for (const PairSet& set : sets) {
    const QSize cell = set.members.front().picture.size();
    width = std::max(width, int(set.members.size()) * (cell.width() * scale + gap));
    height += int(std::size(kVisions)) * (cell.height() * scale + gap) + 3 * gap;
  }
  QImage sheet(width, height, QImage::Format_ARGB32);
  sheet.fill(QColor(0xB0, 0x9C, 0x7E));
  QPainter p(&sheet);
  int y = 0;
  for (const PairSet& set : sets) {
    const QSize cell = set.members.front().picture.size() * scale;
    for (const Vision& v : kVisions) {
      for (size_t i = 0; i < set.members.size(); ++i)
        p.drawImage(QRect(QPoint(int(i) * (cell.width() + gap), y), cell), simulated(set.members[i].picture, v.m));
      y += cell.height() + gap;
    }
    y += 3 * gap;
  }
  p.end();
  sheet.save(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QString sheetFile;
  QString markdown, bonusSheet;
  double minDeltaE = 0, minDeltaL = 0, pairMinL = 0, pairMinShape = 0;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--sheet")) sheetFile = args[++i];
    else if (args[i] == QLatin1String("--min-delta-e")) minDeltaE = args[++i].toDouble();
    else if (args[i] == QLatin1String("--min-delta-l")) minDeltaL = args[++i].toDouble();
    else if (args[i] == QLatin1String("--pair-min-l")) pairMinL = args[++i].toDouble();
    else if (args[i] == QLatin1String("--pair-min-shape")) pairMinShape = args[++i].toDouble();
    else if (args[i] == QLatin1String("--markdown")) markdown = args[++i];
    else if (args[i] == QLatin1String("--bonus-sheet")) bonusSheet = args[++i];
  }

  // Each icon's mean lightness as each eye sees it: the number to steer when redrawing.
  std::printf("icon  L*:");
  for (const Vision& v : kVisions) std::printf(" %s", v.name);
  std::printf("\n");
  for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 27, 28, 29}) {
    std::printf("  %2d %c ", code, code <= 26 ? 64 + code : ' ');
    for (const Vision& v : kVisions) std::printf(" %5.1f", meanColour(iconPicture(code), v.m).l);
    std::printf("\n");
  }

  bool ok = true;
  for (const Station& st : kStations) {
    std::vector<int> codes;
    for (const char* p = st.letters; *p; ++p) codes.push_back(*p - 64);
    std::printf("%s (%s)\n", st.name, st.letters);
    for (const Vision& v : kVisions) {
      std::vector<Lab> labs;
      for (int code : codes) labs.push_back(meanColour(iconPicture(code), v.m));
      double worstE = 1e9, worstL = 1e9;
      int e1 = 0, e2 = 0, l1 = 0, l2 = 0;
      for (size_t i = 0; i < codes.size(); ++i)
        for (size_t j = i + 1; j < codes.size(); ++j) {
          const double dl = std::abs(labs[i].l - labs[j].l);
          const double de = std::hypot(dl, labs[i].a - labs[j].a, labs[i].b - labs[j].b);
          if (de < worstE) worstE = de, e1 = codes[i], e2 = codes[j];
          if (dl < worstL) worstL = dl, l1 = codes[i], l2 = codes[j];
        }
      const bool pass = worstE >= minDeltaE && worstL >= minDeltaL;
      ok = ok && pass;
      std::printf("  %-13s closest colours %c%c dE %5.1f   closest lightness %c%c dL %5.1f  %s\n", v.name,
                  64 + e1, 64 + e2, worstE, 64 + l1, 64 + l2, worstL, pass ? "" : "TOO CLOSE");
    }
  }
  // The prizes (gold rosettes) must not pass for the no-entry sign, a red disc of the same
  // size with a white bar.
  for (int prize : {27, 28, 29}) {
    double worst = 1e9;
    for (const Vision& v : kVisions) {
      const Lab p = meanColour(iconPicture(prize), v.m), a = meanColour(iconPicture(1), v.m);
      worst = std::min(worst, std::hypot(p.l - a.l, p.a - a.a, p.b - a.b));
    }
    const bool pass = worst >= minDeltaE;
    ok = ok && pass;
    std::printf("prize %d against the no-entry sign: dE %.1f (closest over the four visions) %s\n", prize, worst,
                pass ? "" : "TOO CLOSE");
  }
  ok = checkBonusSets(pairMinL, pairMinShape, markdown) && ok;
  if (!bonusSheet.isEmpty()) writeBonusSheet(bonusSheet);

  if (!sheetFile.isEmpty()) {
    // One row per vision, the fourteen match icons and the three prizes.
    const std::vector<int> codes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 27, 28, 29};
    const int scale = 2;
    QImage sheet(int(codes.size()) * kCell * scale, 4 * kCell * scale, QImage::Format_ARGB32);
    sheet.fill(QColor(246, 233, 200));
    QPainter p(&sheet);
    for (int row = 0; row < 4; ++row)
      for (size_t i = 0; i < codes.size(); ++i)
        p.drawImage(QRect(int(i) * kCell * scale, row * kCell * scale, kCell * scale, kCell * scale),
                    simulated(iconPicture(codes[i]), kVisions[row].m));
    p.end();
    sheet.save(sheetFile);
  }
  return ok ? 0 : 1;
}
