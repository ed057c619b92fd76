// language: the language files and the message templates. A language file overwrites the
// captions, hints, lists and dialog titles of every window by form and component name.
#pragma once

#include <cstddef>
#include <cstdint>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <optional>

namespace ui {
class Form;
}

namespace language {

// The lines of a language file; the last one applied is kept for windows that make their
// controls later. The first line of each key (its text up to and including its first "|")
// is found at once, so applying a file costs its length plus the number of components,
// not their product.
class LanguageTable {
 public:
  LanguageTable() = default;
  LanguageTable(QStringList lines);
  LanguageTable(std::initializer_list<QString> lines) : LanguageTable(QStringList(lines)) {}

  const QStringList& lines() const { return lines_; }
  QStringList::const_iterator begin() const { return lines_.cbegin(); }
  QStringList::const_iterator end() const { return lines_.cend(); }
  // The first line that begins with the key, or null.
  const QString* firstLineStartingWith(QStringView key) const;

 private:
  QStringList lines_;  // never changed after construction: the index views into it
  QHash<QStringView, qsizetype> firstLineOfKey_;
};

inline constexpr char kDanishFile[] = "RolvexLan.DK";
inline constexpr char kEnglishFile[] = "RolvexLan.UK";

// Where a language file of this name is read from: beside the executable, then in the
// installed data folder ("../share/rolvex" from the executable's folder), then in the
// current folder. An absolute name is taken as it stands. Empty when none exists.
QString FindLanguageFile(const QString& fileName);
// The same search from the given executable folder (none when empty).
QString FindLanguageFile(const QString& fileName, const QString& exeDir);

// The lines of a language file's bytes: Windows-1252; CR, LF and CR LF end a line.
LanguageTable ParseLanguageFile(QByteArrayView bytes);

// A combo box's "|"-list: the first item is the box's text, the rest are its entries up
// to the first empty item.
struct ComboList {
  QString text;
  QStringList items;
};
ComboList SplitComboList(QString list);

// Reads the named file (Windows-1252; CR, LF and CR LF end a line) and applies it to
// every window when it exists and can be read; otherwise nothing changes. True when a
// file was applied.
bool LoadLanguageFile(const QString& fileName);

// For every window in creation order: the font of Form1, the window's caption, then each
// component by its kind, in creation order.
void ApplyLanguage(const LanguageTable& table);
// The last applied table's texts for the controls [first, last) of one window, made after
// it was applied.
void ApplyLanguageToControls(const ui::Form& form, std::size_t first = 0, std::size_t last = SIZE_MAX);

// The text of the first line that begins with form + "." + component + "|", with "/n"
// made a line break (CR LF) and then "/t" a tab. Later lines of the same key are ignored.
std::optional<QString> FindLanguageText(const LanguageTable& table, const QString& form,
                                        const QString& component);
// The same for form + "." + component + "hint" + "|".
std::optional<QString> FindLanguageHint(const LanguageTable& table, const QString& form,
                                        const QString& component);

// What a table or a message shows for a best result that does not exist yet (the stored
// value keeps its own meaning: 0 for the highest results, 9998 for the fewest moves).
inline QString NoResultText() { return QStringLiteral("\u2013"); }
// A stored best as the player reads it: the number, or NoResultText() when `none`.
inline QString BestText(int value, bool none) { return none ? NoResultText() : QString::number(value); }

// The template with the first, or every, occurrence of the mark ("#1", "#2",
// "#3") replaced by the value; case-sensitive, and unchanged when it does not occur.
QString FillTemplate(const QString& templateText, const QString& mark,
                     const QString& value, bool allOccurrences = false);
QString FillTemplate(const QString& templateText, const QString& mark, int value,
                     bool allOccurrences = false);

}  // namespace language
