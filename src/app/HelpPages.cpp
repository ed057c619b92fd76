// The help pictures: the board of help.svg, lettered in code with each language's text so
// that both languages get the same layout and neither has to fit the other's line breaks.
#include "app/HelpPages.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <array>
#include <memory>
#include <vector>

#include "ui/ArtCache.h"
#include "ui/DialogPlate.h"
#include "ui/Palette.h"
#include "ui/PixelRatio.h"

namespace HelpPages {

namespace {

// ---- the texts ---------------------------------------------------------------------

// One paragraph of a sheet: its heading, then the body text. The body is rich text: <b>
// marks the words a player looks for.
struct Section {
  // Plain UTF-8 text. On a compact sheet it is pasted into rich text as it stands; on the other
  // sheets it is drawn as one line that shrinks to fit beside its icons.
  const char* heading;
  // This is placed inside one paragraph by textDocument, so the tables' own markup and entities
  // pass through. An &nbsp; keeps a key and its word on the same line.
  const char* body;
};

// One of a page's three columns. Its title is lettered on the sign named by headBox, and its
// sections are laid out in the box named by columnBox, both with the same index.
struct Sheet {
  const char* title;
  std::vector<Section> sections;
};

// A compact sheet puts each section's one icon at the left and runs the heading into the
// indented body; the others give the icons a row of their own above a full-width body.
// An icon id followed by "+M" or "+T" carries that marker in its corner, as on the board.
struct SheetArt {
  bool compact;
  // Icon lists are matched to Sheet::sections by position. A section past the end of this list
  // gets no icons, and lists beyond the last section are ignored.
  std::vector<std::vector<const char*>> icons;  // per section
};

// Keys drawn as key caps ("|" between caps that share a meaning), then the meaning.
struct Key {
  // drawKeys splits this at each '|' and draws every part as a cap of its own, capGap apart,
  // before the single meaning.
  const char* caps;
  const char* meaning;
};

// Everything lettered on one help picture in one language. pageOf picks the page and artOf picks
// the icons by the same test, so the two always belong together.
struct Page {
  const char* title;
  std::array<Sheet, 3> sheets;
  // Drawn first on the keys plate, in the bold label face, before any key caps.
  const char* keysLabel;
  std::vector<Key> keys;
};

// The pictures of each sheet, the same in both languages.
const std::array<SheetArt, 3> kSheetArt = {{
    {false,
     {
         {"icons_6", "icons_6", "icons_6"},
         {"board_layer1", "board_layer2", "board_layer3"},
         {"icons_19", "icons_16"},
         {"icons_21"},
     }},
    {false,
     {
         {"icons_27", "icons_28", "icons_29"},
         {"icons_7+M", "icons_12+T"},
         {"icons_10"},
         {"gamebtn_magic"},
         {"icons_24", "icons_24"},
     }},
    {true,
     {
         {"icons_17"},
         {"icons_4"},
         {"icons_18"},
         {"icons_20"},
         {"icons_9"},
         {"startui_slide"},
     }},
}};

// Its sections get their icons from kSheetArt by position. Each sheet's sections must therefore
// stay in the same order as the icon lists there, as kEnglish's do.
const Page kDanish = {
    "Sådan spiller du Rolvex",
    {{
        {"Hovedspillet",
         {
             {"Byt to brikker",
              "Klik på en brik og så på naboen – eller træk den derhen. Et bytte skal give "
              "<b>tre eller flere ens</b> på stribe, vandret eller lodret. Rækken forsvinder, "
              "brikkerne ovenover falder ned, og nye kommer til. Taster: pile, <b>Enter</b>, <b>H</b>&nbsp;for et tip."},
             {"Fjern alle lag",
              "Felterne har op til tre lag: papir, træ og stål. En række tager et lag af hvert "
              "af sine felter; brikker på stål kan ikke flyttes. Niveauet er klaret, når <b>alle "
              "lag er væk</b>."},
             {"Uret og toget",
              "Uret starter ved dit første klik, og toget ruller ind: når det er ved perronen, "
              "er tiden gået. Klokken ringer, når tiden er knap."},
             {"15 niveauer pr. station",
              "Hvert spil har sin station og 15 niveauer; viseren på vandtårnet viser, hvor "
              "langt du er nået. "
              "Over 90 klarede niveauer og Blok-spil åbner <b>låsen</b> på startsiden."},
         }},
        {"Præmier og hjælpere",
         {
             {"Præmieikoner",
              "Et klik på et præmieikon rydder <b>3 × 3 felter</b>, <b>en søjle</b> eller <b>en "
              "række</b>: et lag pr. felt, eller alle lag med »Præmieikoner rydder felter "
              "helt«."},
             {"Mærkerne M og T",
              "En brik med <b>lup (M)</b> giver en magisk ladning, når den ryddes; en med "
              "<b>ur (T)</b> giver ekstra tid og holder toget tilbage en stund."},
             {"Den røde lanterne",
              "Hvert felt, lanternen falder igennem, får et lag mere – undtagen når "
              "præmieikoner rydder felter helt."},
             {"Magiske ladninger",
              "Klik på skiven og så på et felt: brikken og alle feltets lag forsvinder. Hvert "
              "klik på skiven koster en ladning. Klik på personen på perronen for en ladning "
              "mere."},
             {"Vendespil",
              "<b>Bov strand T.</b> og <b>Lynghede T.</b> er vendespil: find alle par af kort, "
              "før toget er fremme."},
         }},
        {"Bonusspil og puslespil",
         {
             {"Gods",
              "Skub vognpar ind på sporene: <b>↑&nbsp;↓</b>&nbsp;flytter, "
              "<b>←</b>&nbsp;vender, <b>→</b>&nbsp;skubber. Tre eller flere ens vogne, der "
              "rører hinanden, forsvinder; point køber et lokomotiv."},
             {"Blok",
              "Klik grupper af ens skilte væk med så få træk som muligt. <b>Backspace</b> "
              "fortryder. Pile, mellemrum."},
             {"Bane",
              "Klik for at dreje skinner, træk for at bytte. Forbind A med B, før "
              "brændstoffet slipper op. Mellemrum, Skift+pil."},
             {"Bagage",
              "Flyt kufferter ad frie veje; fire ens på stribe (fem på det store bræt) "
              "hentes. Få alle med mærkeseddel væk. Pile, mellemrum."},
             {"Legetøjsbanen",
              "Læg skinner, og lad urværket køre; blikfiguren giver et puslespil. Alt om banen "
              "på <b>side 2</b>."},
             {"Skydepuslespil",
              "Æsken på startsiden: skub brikkerne 1–24 på plads, også med pile."},
         }},
    }},
    "Taster:",
    {{"Mellemrum|P|F1", "pause"},
     {"Esc", "tilbage"},
     {"←|↑|↓|→", "markør"},
     {"Enter", "klik"},
     {"H", "tip"}},
};

// Its strings hold dashes, arrows and curly quotes as UTF-8 bytes, which text() turns into the
// right characters.
const Page kEnglish = {
    "How to play Rolvex",
    {{
        {"The main game",
         {
             {"Swap two icons",
              "Click an icon and then its neighbour – or drag it there. A swap must make "
              "<b>three or more equal icons</b> in a line, across or down. The line vanishes, "
              "the icons above fall, and new ones drop in. Keys: arrows, <b>Return</b>, <b>H</b>&nbsp;for a "
              "hint."},
             {"Clear every layer",
              "Cells have up to three layers: paper, wood and steel. A line takes one layer off "
              "each of its cells; icons on steel cannot move. The level is won when <b>every "
              "layer is gone</b>."},
             {"Clock and train",
              "The clock starts at your first click, and the train rolls in: when it reaches the "
              "platform, time is up. The bell rings as time runs short."},
             {"15 levels per station",
              "Each station has 15 levels; the pointer on the water tower shows how far you have "
              "come. Over 90 levels and "
              "Blocks games won open the <b>padlock</b> on the start page."},
         }},
        {"Prizes and helpers",
         {
             {"Prize icons",
              "A click on a prize icon clears <b>3 × 3 cells</b>, <b>a column</b> or <b>a "
              "row</b>: one layer per cell, or every layer with “Prize icons clear cells "
              "fully”."},
             {"The markers M and T",
              "An icon with the <b>magnifier (M)</b> gives a magic charge when cleared; one with "
              "the <b>clock (T)</b> gives extra time and holds the train for a while."},
             {"The red lantern",
              "Every cell the lantern falls through gains a layer – except while prize icons "
              "clear cells fully."},
             {"Magic charges",
              "Click the disc, then a cell: its icon and all its layers vanish. Every click on "
              "the disc costs a charge. Click the person on the platform for one more."},
             {"Pairs games",
              "<b>Bov strand T.</b> and <b>Lynghede T.</b> are pairs games: find every pair of "
              "cards before the train arrives."},
         }},
        {"Bonus games and puzzles",
         {
             {"Freight",
              "Push pairs of wagons onto the tracks: <b>↑&nbsp;↓</b>&nbsp;move, "
              "<b>←</b>&nbsp;turns, <b>→</b>&nbsp;pushes. Three or more touching wagons of a "
              "kind vanish; points buy a locomotive that empties a track."},
             {"Blocks",
              "Click groups of equal signs away in the fewest moves. <b>Backspace</b> undoes. "
              "Arrows, Space."},
             {"Track",
              "Click to turn track, drag to swap. Join A to B before the fuel runs out. "
              "Space, Shift+arrow."},
             {"Luggage",
              "Move suitcases along free paths; four in a row (five on the big board) are "
              "collected. Clear every labelled one. Arrows, Space."},
             {"Toy railway",
              "Lay track and let the clockwork engine run; the tin toy gives a puzzle. All about "
              "it on <b>page 2</b>."},
             {"Slide puzzle",
              "The box on the start page: slide the tiles 1–24 into order, with the arrows too."},
         }},
    }},
    "Keys:",
    {{"Space|P|F1", "pause"},
     {"Esc", "back"},
     {"←|↑|↓|→", "cursor"},
     {"Return", "click"},
     {"H", "hint"}},
};

// The second page: the toy railway, the one game with an editor of its own.
const std::array<SheetArt, 3> kToySheetArt = {{
    {false,
     {
         {"toyrail_tile_1", "toyrail_tile_7", "toyrail_tile_10"},
         {"toyrail_tile_2"},
         {"toyrail_glyph_erase"},
         {"toyrail_btn_undo", "toyrail_btn_redo"},
     }},
    {false,
     {
         {"toyrail_loco"},
         {"toyrail_btn_minus", "toyrail_btn_plus"},
         {"toyrail_marker_note", "toyrail_marker_key"},
         {"toyrail_tile_10", "toyrail_tile_11"},
     }},
    {false,
     {
         {"toyrail_btn_load", "toyrail_btn_save"},
         {"toyrail_btn_reset"},
         {"dialog_question"},
         {"toyrail_loco"},
     }},
}};

// Matched to kToySheetArt by position, like kEnglishToy. pageOf returns it only for
// kToyRailwayPage in Danish.
const Page kDanishToy = {
    "Legetøjsbanen",
    {{
        {"Læg spor",
         {
             {"Vælg og tegn",
              "Klik på en brik i paletten: den <b>bliver valgt</b>. Klik på bordet, eller "
              "<b>træk hen over det</b> – hvert felt, du kommer over, får brikken. Klik på "
              "brikkens knap igen, ved siden af bordet eller med højre knap for at stoppe."},
             {"Se den først",
              "Den valgte brik vises <b>svagt</b> i feltet under musen, før du lægger den; "
              "grønne streger viser felterne. Huset og træerne skifter ved hvert klik."},
             {"Viskelæderet",
              "Det tomme felt fjerner brikker: klik eller træk hen over dem. <b>Delete</b> "
              "visker feltet under markøren ud."},
             {"Fortryd og gentag",
              "<b>Ctrl+Z</b> eller knappen fortryder hver ændring: en brik, et træk, et flyttet "
              "mærke, en demo eller en fil. <b>Ctrl+Y</b> gentager."},
         }},
        {"Toget",
         {
             {"Start og stop",
              "Start finder det første spor, og lokomotivet følger skinnerne. Hvor sporet "
              "slutter, stopper det og siger, hvor langt det kom. Klik på det for at stoppe."},
             {"Farten",
              "Minus, skyderen og plus sætter farten fra 0 til 24."},
             {"Noden og nøglen",
              "Træk dem ind på sporet. Ved <b>noden</b> spiller toget en melodi; ved "
              "<b>nøglen</b> trækkes det op: det holder i to sekunder og fløjter. Mærkerne "
              "bliver på siden."},
             {"Drejeskiver",
              "Drejer til højre, hvis det kan (den med uret) eller til venstre (den anden), "
              "ellers ligeud eller tilbage."},
         }},
        {"Filer og demoer",
         {
             {"Gem og hent",
              "En sporplan er en lille tekstfil. Filens navn står øverst med <b>*</b>, så længe "
              "bordet har ændringer, der ikke er gemt."},
             {"Demoer",
              "Den runde pil rydder bordet eller lægger en af fire demobaner."},
             {"Intet går tabt",
              "Har bordet ændringer, der ikke er gemt, spørger spillet, før det henter, lægger "
              "en demo, rydder eller lukker: <b>Ja</b> gemmer, <b>Nej</b> smider dem væk, "
              "<b>Fortryd</b> bliver."},
             {"Billedpuslespil",
              "Klik på blikfiguren i sidens hjørne for et puslespil af legetøjsbilleder."},
         }},
    }},
    "Taster:",
    {{"Ctrl+Z", "fortryd"},
     {"Ctrl+Y", "gentag"},
     {"Mellemrum", "læg"},
     {"Delete", "visk ud"},
     {"Esc", "tilbage"}},
};

// The English toy railway page, with three sheets whose section order must follow kToySheetArt.
const Page kEnglishToy = {
    "The toy railway",
    {{
        {"Laying track",
         {
             {"Choose and draw",
              "Click a piece on the palette: it <b>stays chosen</b>. Click the table, or "
              "<b>drag across it</b> – every cell you pass gets the piece. Click the piece's "
              "button again, beside the table or with the right button to stop."},
             {"See it first",
              "The chosen piece shows <b>faintly</b> in the cell under the pointer before you "
              "lay it; green dashes mark the cells. The house and the trees switch at each "
              "click."},
             {"The eraser",
              "The empty square removes pieces: click or drag across them. <b>Delete</b> "
              "erases the cell under the cursor."},
             {"Undo and redo",
              "<b>Ctrl+Z</b> or the button undoes every change: a piece, a drag, a marker "
              "moved, a demo or a file. <b>Ctrl+Y</b> redoes."},
         }},
        {"The train",
         {
             {"Start and stop",
              "Start finds the first piece of track and the engine follows the rails. Where the "
              "track ends it stops and tells how far it came. Click it to stop."},
             {"Speed",
              "Minus, the slider and plus set the speed, 0 to 24."},
             {"The note and the key",
              "Drag them onto the track. At the <b>note</b> the train plays a tune; at the "
              "<b>key</b> it is wound up: it stops two seconds and blows its horn. The markers "
              "stay on the page."},
             {"Turntables",
              "Turn right if they can (the clockwise one) or left (the other), else straight "
              "on or back."},
         }},
        {"Files and demos",
         {
             {"Save and load",
              "A layout is a small text file. Its name shows at the top, with <b>*</b> while "
              "the table has changes not saved."},
             {"Demos",
              "The round arrow clears the table or lays one of four demo layouts."},
             {"Nothing is lost",
              "With changes not saved, loading, a demo, clearing and closing the game ask "
              "first: <b>Yes</b> saves, <b>No</b> throws them away, <b>Cancel</b> stays."},
             {"Picture puzzle",
              "Click the tin toy in the page's corner for a puzzle of pictures of toys."},
         }},
    }},
    "Keys:",
    {{"Ctrl+Z", "undo"},
     {"Ctrl+Y", "redo"},
     {"Space", "lay"},
     {"Delete", "erase"},
     {"Esc", "back"}},
};

// Any sheetPage other than kToyRailwayPage gives the main game's page, and any language other than
// Danish gives English.
const Page& pageOf(Language language, int sheetPage) {
  if (sheetPage == kToyRailwayPage) return language == Language::Danish ? kDanishToy : kEnglishToy;
  return language == Language::Danish ? kDanish : kEnglish;
}
// Uses the same kToyRailwayPage test as pageOf, so Render and fittingBodySize always pair a page
// with its own icon table.
const std::array<SheetArt, 3>& artOf(int sheetPage) { return sheetPage == kToyRailwayPage ? kToySheetArt : kSheetArt; }

// The tables are stored as UTF-8 byte strings. Reading them as Latin-1 would split letters such as
// ø and the arrows into several wrong characters.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// ---- the look ----------------------------------------------------------------------

using ui::palette::kBlueDeep;
using ui::palette::kInk;
using ui::palette::kPaper;
// letterSign draws the letters once in this colour one pixel lower, as their shadow.
// PageButtonFace also uses it for its outline.
const QColor kSignShade(0x15, 0x29, 0x3F);

// The side of every icon square. It is also the height of a heading row, and the least height a
// compact section takes.
constexpr int kIconSize = 20;
// The space between neighbouring icons in a non-compact section's icon row.
constexpr int kIconGap = 2;
// The side of the M or T marker, which overlaps the icon's top-right corner.
constexpr int kMarkerSize = 10;
constexpr int kHeadingGap = 2;   // between the icon row and the body
constexpr int kSectionGap = 6;   // between two sections
// Body sizes tried from the most comfortable down; below 10 pixels it stops being easy to read.
constexpr int kLargestBody = 12;
// Render also uses this as its floor when not even this size fits. The overflow is then clipped at
// the column's edge.
constexpr int kSmallestBody = 10;

// The help.svg element whose bounds are the picture's frame. box() maps every other element
// relative to it, and Render draws it as the background.
constexpr char kPage[] = "help_page";
// Shared by PageButtonRect and Render's shrinking of the keys plate, which takes 8 more pixels, so
// the key caps stop short of the button.
constexpr int kPageButtonWidth = 112;

// Sizes are set in pixels rather than points, so the widths measured with QFontMetricsF match the
// picture's pixel layout.
QFont sansFont(int pixels, bool bold = false) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(pixels);
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

// Always bold. It is used for the sign letters and the section headings.
QFont serifFont(int pixels) {
  QFont f(QStringLiteral("DejaVu Serif"));
  f.setPixelSize(pixels);
  f.setBold(true);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

// A layout box of help.svg in the picture's pixels (the page's frame is the picture).
QRectF box(const QString& id) {
  auto& art = ui::ArtCache::instance();
  const QRectF page = art.elementBounds(QString::fromLatin1(kPage));
  const QRectF r = art.elementBounds(id);
  // A missing element or a zero-size frame gives an empty rectangle. Every caller checks for that
  // and skips, so no division by zero is reached.
  if (page.isEmpty() || r.isEmpty()) return {};
  // Each axis is scaled separately. If the frame were 400 units wide starting at 100 and kSize 800
  // pixels wide, sx would be 2, and an element at x 150 would land at pixel 100.
  const qreal sx = kSize.width() / page.width(), sy = kSize.height() / page.height();
  return QRectF((r.left() - page.left()) * sx, (r.top() - page.top()) * sy, r.width() * sx,
                r.height() * sy);
}

// Sheets are numbered 0 to 2 in code but 1 to 3 in the art's ids, so sheet 0 reads help_box_col1.
// headBox below follows the same rule.
QString columnBox(int sheet) { return QStringLiteral("help_box_col%1").arg(sheet + 1); }
QString headBox(int sheet) { return QStringLiteral("help_box_head%1").arg(sheet + 1); }

// An icon string such as "icons_7+M" is split at '+'. The part before it names the icon, and the
// part after it chooses the marker.
void drawIcon(QPainter& p, const QString& icon, const QPointF& at) {
  auto& art = ui::ArtCache::instance();
  const qsizetype plus = icon.indexOf(u'+');
  const QString id = plus < 0 ? icon : icon.left(plus);
  p.drawImage(at, art.render(id, QSize(kIconSize, kIconSize), 0, Qt::KeepAspectRatio));
  if (plus < 0) return;
  // The board shows "T" as a clock and "M" as a magnifier in the icon's top-right corner.
  const QString marker = icon.mid(plus + 1) == QLatin1String("T") ? QStringLiteral("gamebtn_clock")
                                                                  : QStringLiteral("gamebtn_magnifier");
  // With sizes 20 and 10, the marker's corner lands at (12, -2), so it sticks out 2 pixels past
  // the icon's right edge and 2 above its top. Any suffix other than "T" gives the magnifier.
  p.drawImage(at + QPointF(kIconSize - kMarkerSize + 2, -2), art.render(marker, QSize(kMarkerSize, kMarkerSize)));
}

// Builds the document whose wrapped height layOutSheet both measures and draws. A zero margin
// makes the measured height the text's own and starts the text exactly at the translated origin.
std::unique_ptr<QTextDocument> textDocument(const QString& html, int pixels, qreal width) {
  auto doc = std::make_unique<QTextDocument>();
  doc->setDefaultFont(sansFont(pixels));
  doc->setDocumentMargin(0);
  // Bold words get their colour from this default style sheet, so the tables only need <b> tags.
  doc->setDefaultStyleSheet(QStringLiteral("b { color: #1F3F63; }"));
  // The paragraph's inline colour sets the plain text's colour, and html is inserted unescaped so
  // its markup stays live.
  doc->setHtml(QStringLiteral("<p style=\"color:#3B2A20\">%1</p>").arg(html));
  // Setting the width makes the document wrap to it, so size().height() afterwards is the wrapped
  // height.
  doc->setTextWidth(width);
  return doc;
}

// Lays out one sheet's sections from the column's top and returns the height they take;
// with a painter it also draws them.
qreal layOutSheet(const Sheet& sheet, const SheetArt& art, const QRectF& column, int pixels, QPainter* p) {
  const QFont heading = serifFont(pixels + 1);
  // Static, so the reference taken below stays valid for a section that has no icon list.
  static const std::vector<const char*> kNoIcons;
  qreal y = column.top();
  for (size_t i = 0; i < sheet.sections.size(); ++i) {
    const Section& s = sheet.sections[i];
    const std::vector<const char*>& icons = i < art.icons.size() ? art.icons[i] : kNoIcons;
    // The gap goes only between sections: before the first one, y still equals the column's top.
    if (y > column.top()) y += kSectionGap;
    if (art.compact) {
      // The heading runs into the body, set in the heading's face.
      const QString html = QStringLiteral(
                               "<span style=\"font-family:'DejaVu Serif'; font-weight:bold; "
                               "font-size:%1px; color:#1F3F63\">%2</span>&nbsp; %3")
                               .arg(pixels + 1)
                               .arg(text(s.heading), text(s.body));
      // The body wraps in the column's width minus 26 pixels (the icon's 20 plus 6), so it starts
      // clear of the icon.
      const qreal indent = kIconSize + 6;
      auto doc = textDocument(html, pixels, column.width() - indent);
      if (p) {
        // A compact section shows only the first icon of its list.
        if (!icons.empty()) drawIcon(*p, QString::fromLatin1(icons.front()), QPointF(column.left(), y));
        p->save();
        p->translate(column.left() + indent, y);
        doc->drawContents(p);
        p->restore();
      }
      // A section takes the greater of the icon's and the text's height. For example, a one-line
      // body 15 pixels high still advances y by 20.
      y += std::max<qreal>(kIconSize, doc->size().height());
      continue;
    }
    // When only measuring (no painter), icons and heading are skipped, but the row's height is
    // still counted below.
    if (p) {
      qreal x = column.left();
      for (const char* icon : icons) {
        drawIcon(*p, QString::fromLatin1(icon), QPointF(x, y));
        x += kIconSize + kIconGap;
      }
      // A heading too long for the row beside its icons gets a smaller face, never cut.
      const QRectF room(x + 4, y, column.right() - x - 4, kIconSize);
      QFont face = heading;
      // Steps down one pixel at a time from one pixel above the body size while the heading is too
      // wide, stopping at 8. For example, body 12 starts the heading at 13.
      for (int size = pixels + 1; size > 8 && QFontMetricsF(face).horizontalAdvance(text(s.heading)) > room.width();)
        face.setPixelSize(--size);
      p->setFont(face);
      p->setPen(kBlueDeep);
      p->drawText(room, Qt::AlignLeft | Qt::AlignVCenter, text(s.heading));
    }
    // Counted whether or not a painter draws, so the measuring pass and the drawing pass give the
    // same height.
    y += kIconSize + kHeadingGap;
    // Non-compact bodies use the column's full width under the icon row.
    auto doc = textDocument(text(s.body), pixels, column.width());
    if (p) {
      p->save();
      p->translate(column.left(), y);
      doc->drawContents(p);
      p->restore();
    }
    y += doc->size().height();
  }
  // Returns the height used rather than the bottom coordinate, so it compares directly with
  // column.height().
  return y - column.top();
}

// Tries 12, 11 and 10 pixels and returns the first size at which all three sheets fit their
// columns, measured without drawing. A missing column box makes every size fail. If nothing fits
// it returns 0, which BodyPixelSize passes on and Render raises to kSmallestBody.
int fittingBodySize(const Page& page, const std::array<SheetArt, 3>& art) {
  for (int pixels = kLargestBody; pixels >= kSmallestBody; --pixels) {
    bool fits = true;
    // The "&& fits" test stops at the first sheet that overflows, without measuring the rest at
    // that size.
    for (int i = 0; i < 3 && fits; ++i) {
      const QRectF column = box(columnBox(i));
      fits = !column.isEmpty() && layOutSheet(page.sheets[i], art[i], column, pixels, nullptr) <= column.height();
    }
    if (fits) return pixels;
  }
  return 0;
}

// Letters cream serif on an enamel band, the largest size up to `pixels` that fits.
void letterSign(QPainter& p, const QRectF& r, const QString& words, int pixels) {
  if (r.isEmpty()) return;
  QFont f = serifFont(pixels);
  while (pixels > 10 && QFontMetricsF(f).horizontalAdvance(words) > r.width()) f.setPixelSize(--pixels);
  p.setFont(f);
  p.setPen(kSignShade);
  // The shadow goes first, one pixel lower, so the cream letters drawn over it leave only its
  // lower edge showing.
  p.drawText(r.translated(0, 1), Qt::AlignCenter, words);
  p.setPen(kPaper);
  p.drawText(r, Qt::AlignCenter, words);
}

// The toy train of the start picture, small, on the rails beside the title.
void drawTrain(QPainter& p, const QRectF& r) {
  if (r.isEmpty()) return;
  auto& art = ui::ArtCache::instance();
  const QRectF loco = art.elementBounds(QStringLiteral("start_intro_loco"));
  const QRectF coach = art.elementBounds(QStringLiteral("start_intro_coach"));
  if (loco.isEmpty() || coach.isEmpty()) return;
  // Both pieces share one scale and one bottom line. Together they span from the higher top to the
  // lower bottom, and that span fills r's height.
  const qreal bottom = std::max(loco.bottom(), coach.bottom());
  // For example, a loco from y 10 to 50 and a coach from 20 to 50 span 40 units, so in a 20-pixel
  // box the scale is 0.5.
  const qreal scale = r.height() / (bottom - std::min(loco.top(), coach.top()));
  const qreal gap = 4;
  // Centres the two scaled widths, plus the 4-pixel gap between them, across r.
  qreal x = r.left() + (r.width() - (loco.width() + coach.width()) * scale - gap) / 2;
  for (const auto& [id, bounds] : {std::pair{QStringLiteral("start_intro_loco"), loco},
                                   std::pair{QStringLiteral("start_intro_coach"), coach}}) {
    const QSize size(qRound(bounds.width() * scale), qRound(bounds.height() * scale));
    // Each piece's top is set by its distance above the shared bottom, so their heights relative
    // to each other are kept.
    p.drawImage(QPointF(x, r.bottom() - (bottom - bounds.top()) * scale), art.render(id, size));
    x += size.width() + gap;
  }
}

// A small toy table: an oval of track with the engine on it, and beside it the next piece
// shown faintly in a dashed cell, as the editor shows it before it is laid.
void drawToyTable(QPainter& p, const QRectF& r) {
  if (r.isEmpty()) return;
  auto& art = ui::ArtCache::instance();
  // Tile numbers for the 2 by 4 oval, row by row, appended to "toyrail_tile_" to name the art.
  static constexpr int kOval[2][4] = {{7, 1, 1, 4}, {6, 1, 1, 5}};
  // Cells are square, half the box's height rounded down. The table is 5 cells wide: 4 for the
  // oval and 1 for the faint next piece. For example, a 45-pixel box gives 22-pixel cells and a
  // 110 by 44 table, centred in r.
  const qreal cell = std::floor(r.height() / 2);
  const qreal left = r.left() + (r.width() - 5 * cell) / 2, top = r.top() + (r.height() - 2 * cell) / 2;
  const QSize side(qRound(cell), qRound(cell));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xB7, 0xB9, 0xC6));
  // The grey table reaches 2 pixels past the cells on every side, with rounded corners.
  p.drawRoundedRect(QRectF(left - 2, top - 2, 5 * cell + 4, 2 * cell + 4), 3, 3);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 4; ++col)
      p.drawImage(QPointF(left + col * cell, top + row * cell),
                  art.render(QStringLiteral("toyrail_tile_%1").arg(kOval[row][col]), side));
  // The faint piece sits in the fifth column of the lower row.
  const QRectF next(left + 4 * cell, top + cell, cell, cell);
  p.setOpacity(0.45);
  p.drawImage(next.topLeft(), art.render(QStringLiteral("toyrail_tile_3"), side));
  // Opacity is reset at once, so the dashed frame and the engine are drawn fully opaque.
  p.setOpacity(1);
  p.setPen(QPen(QColor(0, 128, 0), 1, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  // Inset by half a pixel so the 1-pixel dashed line falls inside the cell.
  p.drawRect(next.adjusted(0.5, 0.5, -0.5, -0.5));
  const qreal loco = cell * 0.8;
  // The engine is 80% of a cell. It is centred on the top row's middle and starts halfway into the
  // second column.
  p.drawImage(QPointF(left + 1.5 * cell, top + cell / 2 - loco / 2),
              art.render(QStringLiteral("toyrail_loco"), QSize(qRound(loco), qRound(loco))));
}

// The keys plate: "Keys:" and then each group of key caps with its meaning.
void drawKeys(QPainter& p, const QRectF& r, const Page& page) {
  if (r.isEmpty()) return;
  // Tries 11 down to 8 pixels. The first size whose measured width fits is drawn, and at 8 the
  // plate is drawn even if it is still too wide.
  for (int pixels = 11; pixels >= 8; --pixels) {
    const QFont label = sansFont(pixels + 1, true);
    const QFont cap = sansFont(pixels, true);
    const QFont meaning = sansFont(pixels + 1);
    const QFontMetricsF lm(label), cm(cap), mm(meaning);
    // Caps are 8 pixels taller than the cap font's size, with 5 pixels of padding on each side of
    // the letters.
    const qreal capPad = 5, capGap = 3, groupGap = 16, capHeight = pixels + 8;
    // Measure first, so that the plate's content is centred and never runs over.
    qreal width = lm.horizontalAdvance(text(page.keysLabel)) + groupGap;
    for (const Key& k : page.keys) {
      for (const QString& c : text(k.caps).split(u'|')) width += cm.horizontalAdvance(c) + 2 * capPad + capGap;
      width += 3 + mm.horizontalAdvance(text(k.meaning)) + groupGap;
    }
    // Removes the gap counted after the last group, so the width ends at the last meaning.
    width -= groupGap;
    if (width > r.width() && pixels > 8) continue;

    qreal x = r.left() + (r.width() - width) / 2;
    // The shared vertical centre of the caps and the words, half a pixel up.
    const qreal mid = r.center().y() - 0.5;
    p.setFont(label);
    p.setPen(kBlueDeep);
    // The baseline is set so that the ascent and descent sit evenly around mid.
    p.drawText(QPointF(x, mid + lm.ascent() / 2 - lm.descent() / 2), text(page.keysLabel));
    x += lm.horizontalAdvance(text(page.keysLabel)) + groupGap;
    for (const Key& k : page.keys) {
      for (const QString& c : text(k.caps).split(u'|')) {
        const QRectF keyCap(x, mid - capHeight / 2, cm.horizontalAdvance(c) + 2 * capPad, capHeight);
        ui::paintRaisedFace(p, keyCap, keyCap.translated(1, 1.5), ui::palette::faded(kInk, 70),
                            {{0, QColor(0xFF, 0xFF, 0xFF)}, {1, QColor(0xE3, 0xDD, 0xCF)}}, QPen(kInk, 1), 3);
        p.setFont(cap);
        p.setPen(kInk);
        p.drawText(keyCap, Qt::AlignCenter, c);
        x += keyCap.width() + capGap;
      }
      // Swaps the gap after the last cap for the 3 pixels counted before the meaning in the
      // measurement.
      x += 3 - capGap;
      p.setFont(meaning);
      p.setPen(kBlueDeep);
      p.drawText(QPointF(x, mid + mm.ascent() / 2 - mm.descent() / 2), text(k.meaning));
      x += mm.horizontalAdvance(text(k.meaning)) + groupGap;
    }
    // Drawn once at the chosen size, so the loop ends here.
    return;
  }
}

}  // namespace

// Reports the body size Render would pick, or 0 when even kSmallestBody overflows; Render itself
// does not go below kSmallestBody.
int BodyPixelSize(Language language, int sheetPage) {
  return fittingBodySize(pageOf(language, sheetPage), artOf(sheetPage));
}

// The right end of the keys plate: 3 pixels in from its right edge and 2 from its top and bottom,
// kPageButtonWidth wide.
QRect PageButtonRect() {
  const QRectF keys = box(QStringLiteral("help_box_keys"));
  // Used when the art has no keys box, so the button still has a place.
  if (keys.isEmpty()) return QRect(584, 513, 108, 24);
  return QRectF(keys.right() - kPageButtonWidth - 3, keys.top() + 2, kPageButtonWidth, keys.height() - 4).toRect();
}

QImage PageButtonFace(Language language, int toPage, qreal dpr) {
  const QSize size = PageButtonRect().size();
  QImage image = ui::blankPicture(size, dpr);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // The half-pixel inset puts 1-pixel lines on pixel centres. The extra pixel off the right and
  // bottom keeps r.translated(1, 1) inside the image.
  const QRectF r(0.5, 0.5, size.width() - 1.5, size.height() - 1.5);
  // An enamel sign like the way back: blue with a cream rim and cream letters.
  ui::paintRaisedFace(p, r, r.translated(1, 1), ui::palette::faded(kInk, 80),
                      {{0, QColor(0x3C, 0x6E, 0xA8)}, {1, QColor(0x1F, 0x3F, 0x63)}}, QPen(kSignShade, 1), 5);
  p.setPen(QPen(kPaper, 0.8));
  p.setBrush(Qt::NoBrush);
  // A cream rim drawn 2 pixels inside the face.
  p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 3.5, 3.5);
  const bool danish = language == Language::Danish;
  // toPage names the page the button leads to. kToyRailwayPage reads forward with ▸, and any other
  // value reads back to page 1 with ◂.
  const QString words = toPage == kToyRailwayPage ? (danish ? QStringLiteral("Legetøjsbanen ▸") : QStringLiteral("Toy railway ▸"))
                                                  : (danish ? QStringLiteral("◂ Side 1") : QStringLiteral("◂ Page 1"));
  // Letters of at most 12 pixels, with 4 pixels kept clear at each side of the face.
  letterSign(p, r.adjusted(4, 0, -4, 0), words, 12);
  p.end();
  return image;
}

QImage Render(Language language, int sheetPage) {
  const Page& page = pageOf(language, sheetPage);
  const std::array<SheetArt, 3>& art = artOf(sheetPage);
  QImage image = ui::ArtCache::instance().render(QString::fromLatin1(kPage), kSize);
  // Without the art, a plain cream page is made so that the text still shows.
  if (image.isNull()) {
    image = ui::blankPicture(kSize);
    image.fill(QColor(0xF6, 0xE9, 0xC8));
  } else {
    // The cache keeps its own copy; the text is set on this one.
    image.detach();
  }
  // All three sheets share one body size. When no size fits, kSmallestBody is used and the
  // overflow is clipped below.
  const int body = std::max(fittingBodySize(page, art), kSmallestBody);

  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  letterSign(p, box(QStringLiteral("help_box_title")), text(page.title), 20);
  // The toy railway page shows the small toy table in the picture box; any other page shows the
  // train.
  if (sheetPage == kToyRailwayPage)
    drawToyTable(p, box(QStringLiteral("help_box_train")));
  else
    drawTrain(p, box(QStringLiteral("help_box_train")));
  for (int i = 0; i < 3; ++i) {
    letterSign(p, box(headBox(i)), text(page.sheets[i].title), 14);
    const QRectF column = box(columnBox(i));
    if (column.isEmpty()) continue;
    // What does not fit is cut at the sheet's edge rather than drawn over the board.
    p.save();
    // The clip reaches 2 pixels past the column on each side and 4 below it.
    p.setClipRect(column.adjusted(-2, -2, 2, 4));
    // The same function that measured the fit now draws, so the size chosen above matches what is
    // painted.
    layOutSheet(page.sheets[i], art[i], column, body, &p);
    p.restore();
  }
  // The keys leave the plate's right end to the button that turns the page.
  drawKeys(p, box(QStringLiteral("help_box_keys")).adjusted(0, 0, -(kPageButtonWidth + 8), 0), page);
  p.end();
  return image;
}

// The art ids the help code names, each listed once: the fixed ids, the six sheet boxes, and every
// table icon with its '+' suffix removed. The two marker images are listed up front instead.
QStringList ArtIds() {
  QStringList ids{QString::fromLatin1(kPage), QStringLiteral("help_box_title"), QStringLiteral("help_box_train"),
                  QStringLiteral("help_box_keys"), QStringLiteral("start_intro_loco"),
                  QStringLiteral("start_intro_coach"), QStringLiteral("gamebtn_clock"),
                  QStringLiteral("gamebtn_magnifier")};
  for (int i = 0; i < 3; ++i) ids << headBox(i) << columnBox(i);
  for (const auto* sheets : {&kSheetArt, &kToySheetArt})
    for (const SheetArt& art : *sheets)
      for (const auto& icons : art.icons)
      for (const char* icon : icons) {
        // section(u'+', 0, 0) keeps the part before '+', so "icons_7+M" gives "icons_7"; an id
        // without '+' is kept whole.
        const QString id = QString::fromLatin1(icon).section(u'+', 0, 0);
        // Keeps each id once, since icons_6, toyrail_loco and toyrail_tile_10 each appear more
        // than once in the tables.
        if (!ids.contains(id)) ids << id;
      }
  return ids;
}

}  // namespace HelpPages
