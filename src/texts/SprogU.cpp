// Language files applied to the windows by component kind, and message templates.
#include "texts/SprogU.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "settings/Win1252.h"
#include "ui/Form.h"
#include "ui/Ports.h"

namespace SprogU {

namespace {

// "/n" is replaced before "/t", and the CR LF it adds contains no "/", so neither step creates a
// mark for the other; "a/nb/tc" becomes "a\r\nb\tc".
QString expandEscapes(QString text) {
  text.replace(QStringLiteral("/n"), QStringLiteral("\r\n"));
  text.replace(QStringLiteral("/t"), QStringLiteral("\t"));
  return text;
}

// The key carries its "|", so "Form1.Label2|" never matches a line of "Form1.Label20".
std::optional<QString> findByKey(const LanguageTable& table, const QString& key) {
  // Scans in file order, so the first line that begins with the key wins. Only the rest of that
  // line after the key is returned.
  for (const QString& line : table)
    if (line.startsWith(key)) return expandEscapes(line.mid(key.size()));
  return std::nullopt;
}

// The table's lines by key ("Form1.Label2|", a line up to its first "|"), the first line
// of each: what findByKey finds, without reading the whole table for every component.
class KeyIndex {
 public:
  // Each key is a line's text up to and including its first "|". The contains check keeps the
  // first line of a key. Lines without "|" have no key. The index keeps only a reference to the
  // table, so it must not outlive it; ApplyLanguage builds it as a local for one call.
  explicit KeyIndex(const LanguageTable& table) : table_(table) {
    first_.reserve(table.size());
    for (qsizetype i = 0; i < table.size(); ++i) {
      const qsizetype bar = table[i].indexOf(u'|');
      if (bar < 0) continue;
      const QString key = table[i].left(bar + 1);
      if (!first_.contains(key)) first_.insert(key, i);
    }
  }
  std::optional<QString> find(const QString& key) const {
    // A key with a "|" before its end can start a line only as a plain prefix.
    if (key.indexOf(u'|') != key.size() - 1) return findByKey(table_, key);
    const auto at = first_.constFind(key);
    if (at == first_.constEnd()) return std::nullopt;
    // Gives the same text findByKey would: the key is cut off and the escapes are expanded.
    return expandEscapes(table_[*at].mid(key.size()));
  }
  std::optional<QString> text(const QString& form, const QString& component) const {
    // Form "Form1" and component "Label2" give the key "Form1.Label2|".
    return find(form + u'.' + component + u'|');
  }
  std::optional<QString> hint(const QString& form, const QString& component) const {
    // "hint" is glued to the component name with no separator, e.g. "Form1.Button1hint|".
    return find(form + u'.' + component + QStringLiteral("hint|"));
  }

 private:
  const LanguageTable& table_;
  QHash<QString, qsizetype> first_;
};

// A drop-down list can only show an entry, so the text shows only when it is one of them.
void applyList(ui::ComboBox& box, const QString& list) {
  const ComboList parsed = SplitComboList(list);
  box.clear();
  for (const QString& item : parsed.items) box.addItem(item);
  box.setText(parsed.text);
}

// When hints are off or no line exists, the component keeps the hint it had.
void applyHint(const KeyIndex& table, ui::Component& c, bool showHints) {
  if (!showHints) return;
  if (auto hint = table.hint(c.form().name(), c.name())) c.setHint(*hint);
}

// Kinds not listed here are left untouched. The ComboBox cast relies on kind() being ComboBox only
// for ui::ComboBox objects.
void applyToComponent(const KeyIndex& table, ui::Component& c) {
  using ui::Kind;
  const QString& form = c.form().name();
  auto text = [&] { return table.text(form, c.name()); };
  switch (c.kind()) {
    case Kind::OpenDialog:
    case Kind::SaveDialog:
    case Kind::Label:
    case Kind::TabSheet:
      if (auto t = text()) c.setCaption(*t);
      break;
    case Kind::CheckBox:
    case Kind::RadioButton:
    case Kind::Button:
    case Kind::SpeedButton:
      if (auto t = text()) c.setCaption(*t);
      applyHint(table, c, c.showHint());
      break;
    case Kind::ComboBox:
      if (auto t = text()) applyList(static_cast<ui::ComboBox&>(c), *t);
      break;
    case Kind::Edit:
    case Kind::Image:
      applyHint(table, c, c.showHint());
      break;
    case Kind::MenuItem:
      if (auto t = text()) c.setCaption(*t);
      // A menu shows hints by its window's setting, not its own.
      applyHint(table, c, c.form().showHint());
      break;
    default:
      break;
  }
}

// CR, LF and CR LF each end one line; the index skip keeps CR LF from giving an extra empty line.
// Empty lines between line ends are kept. A last line without an end is added only when it is not
// empty, so "a\r\nb\n\nc" gives "a", "b", "", "c".
QStringList splitLines(const QString& text) {
  QStringList lines;
  QString current;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (ch == u'\r' || ch == u'\n') {
      lines.append(current);
      current.clear();
      if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      current += ch;
    }
  }
  if (!current.isEmpty()) lines.append(current);
  return lines;
}

}  // namespace

// Decodes the whole file as Windows-1252 first, then splits it into lines.
LanguageTable ParseLanguageFile(QByteArrayView bytes) { return splitLines(win1252::decode(bytes)); }

// "Red|Red|Green||Blue" gives the text "Red" and the items "Red" and "Green": the empty item ends
// the list. A list without "|" becomes the text alone, with no items. A trailing "|" simply ends
// the loop.
ComboList SplitComboList(QString list) {
  ComboList result;
  const qsizetype first = list.indexOf(u'|');
  result.text = first < 0 ? list : list.left(first);
  list = first < 0 ? QString() : list.mid(first + 1);
  while (!list.isEmpty()) {
    const qsizetype bar = list.indexOf(u'|');
    const QString item = bar < 0 ? list : list.left(bar);
    if (item.isEmpty()) break;
    result.items.append(item);
    list = bar < 0 ? QString() : list.mid(bar + 1);
  }
  return result;
}

// Without a system port, or with an empty executable path, exeDir stays empty and only the current
// folder is searched.
QString FindLanguageFile(const QString& fileName) {
  QString exeDir;
  if (ui::ports().system) {
    const QString exe = ui::system().executablePath();
    if (!exe.isEmpty()) exeDir = QFileInfo(exe).absolutePath();
  }
  return FindLanguageFile(fileName, exeDir);
}

// An absolute name is returned only when it names an existing file. Otherwise the folders are
// tried in order, and the first match wins.
QString FindLanguageFile(const QString& fileName, const QString& exeDir) {
  if (QFileInfo(fileName).isAbsolute()) return QFileInfo(fileName).isFile() ? fileName : QString();
  QStringList folders;
  if (!exeDir.isEmpty())
    folders << exeDir << QDir::cleanPath(exeDir + QStringLiteral("/../share/rolvex"));
  folders << QDir::currentPath();
  for (const QString& folder : folders) {
    const QString path = QDir(folder).filePath(fileName);
    if (QFileInfo(path).isFile()) return path;
  }
  return QString();
}

// When the file is missing or will not open, nothing is applied and false is returned.
bool LoadLanguageFile(const QString& fileName) {
  const QString path = FindLanguageFile(fileName);
  if (path.isEmpty()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const LanguageTable table = ParseLanguageFile(file.readAll());
  file.close();
  ApplyLanguage(table);
  return true;
}

// The index is built once per call, so each component lookup is a hash lookup and not a scan.
// Without Form1 and without a main form, nothing changes, not even fonts. A window's caption comes
// from its name twice, e.g. "Form1.Form1|".
void ApplyLanguage(const LanguageTable& lines) {
  const KeyIndex table(lines);
  auto& app = ui::Application::instance();
  ui::Form* form1 = app.find(QStringLiteral("Form1"));
  if (!form1) form1 = app.mainForm();
  if (!form1) return;
  const ui::Font font = form1->font();
  for (const auto& form : app.forms()) {
    form->setFont(font);
    if (auto caption = table.text(form->name(), form->name())) form->setCaption(*caption);
    for (const auto& c : form->components())
      if (c) applyToComponent(table, *c);
  }
}

// This path and FindLanguageHint scan the table line by line, without the index.
std::optional<QString> FindLanguageText(const LanguageTable& table, const QString& form,
                                        const QString& component) {
  return findByKey(table, form + u'.' + component + u'|');
}

std::optional<QString> FindLanguageHint(const LanguageTable& table, const QString& form,
                                        const QString& component) {
  return findByKey(table, form + u'.' + component + QStringLiteral("hint|"));
}

// An empty mark returns the template unchanged. "#1 of #1" with mark "#1" and value "5" gives "5
// of #1", or "5 of 5" when allOccurrences is set.
QString FillTemplate(const QString& templateText, const QString& mark, const QString& value,
                     bool allOccurrences) {
  if (mark.isEmpty()) return templateText;
  QString text = templateText;
  if (allOccurrences) return text.replace(mark, value);
  const qsizetype at = text.indexOf(mark);
  if (at >= 0) text.replace(at, mark.size(), value);
  return text;
}

// The number is written in plain decimal, e.g. -3 becomes "-3".
QString FillTemplate(const QString& templateText, const QString& mark, int value,
                     bool allOccurrences) {
  return FillTemplate(templateText, mark, QString::number(value), allOccurrences);
}

}  // namespace SprogU
