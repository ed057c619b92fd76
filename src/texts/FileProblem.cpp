// File problems worded from the language file's templates.
#include "texts/FileProblem.h"

#include <QFileInfo>

#include <cerrno>

#include "texts/Language.h"
#include "ui/Component.h"
#include "ui/Form.h"

namespace language {

// ENOTDIR counts as Missing because part of the path is not a folder. EFBIG, a file grown past its
// limit, shares DiskFull with ENOSPC and EDQUOT. Every other number falls to Unsaved when saving
// and Unreadable when reading.
FileProblem FileProblemOf(int errorNumber, bool saving) {
  switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
      return FileProblem::Missing;
    case EACCES:
    case EPERM:
      return FileProblem::NoAccess;
    case EROFS:
      return FileProblem::ReadOnly;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileProblem::DiskFull;
    default:
      return saving ? FileProblem::Unsaved : FileProblem::Unreadable;
  }
}

// Judges from what the file system shows now, not from the failed call: a file that exists and
// reads as readable still gets Unreadable.
FileProblem ReadProblemOf(const QString& fileName) {
  const QFileInfo info(fileName);
  if (!info.exists()) return FileProblem::Missing;
  if (!info.isReadable()) return FileProblem::NoAccess;
  return FileProblem::Unreadable;
}

QString FileProblemText(FileProblem problem, const QString& fileName) {
  static constexpr const char* kTemplates[] = {"filemissing", "filenoaccess", "filereadonly",
                                               "filediskfull", "fileunreadable", "fileunsaved"};
  // Indexed by the enum's value, so this array must keep the enum's order; DiskFull, value 3,
  // picks "filediskfull".
  const QString name = QString::fromLatin1(kTemplates[static_cast<int>(problem)]);
  QString text = name;
  // With no Res window, or no Label of that name in it, the text stays the bare template name,
  // e.g. "filemissing".
  if (ui::Form* res = ui::Application::instance().find(QStringLiteral("Res")))
    if (auto* label = dynamic_cast<ui::Label*>(res->find(name))) text = label->caption();
  const QString mark = QStringLiteral("#1");
  // A template without "#1" gives, for "a.txt" and "Gone", the text "a.txt\n\nGone".
  if (!text.contains(mark)) return fileName + QStringLiteral("\n\n") + text;
  // Every "#1" is replaced, not just the first.
  return FillTemplate(text, mark, fileName, true);
}

}  // namespace language
