// Checks that the icons a station plays with stay apart for every eye: each icon's mean
// colour (over its painted pixels) is compared pairwise within every station's letter set,
// for normal vision and simulated protanopia, deuteranopia and tritanopia (the full-severity
// matrices of Machado, Oliveira and Fernandes 2009, applied in linear RGB).
// Usage: rolvex_iconcheck [--sheet FILE.png] [--min-delta-e N] [--min-delta-l N]
// Prints a table per station and exits 1 when a pair falls below the limits.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QString sheetFile;
  double minDeltaE = 0, minDeltaL = 0;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--sheet")) sheetFile = args[++i];
    else if (args[i] == QLatin1String("--min-delta-e")) minDeltaE = args[++i].toDouble();
    else if (args[i] == QLatin1String("--min-delta-l")) minDeltaL = args[++i].toDouble();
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
