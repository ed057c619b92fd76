// The dialog window.
#include "app/TogDlgU.h"

namespace TogDlgU {

TTogDlg::TTogDlg() : Form(QStringLiteral("TogDlg"), QStringLiteral("TTogDlg")) {
  setBorder(ui::Border::ToolWindow);
}

}  // namespace TogDlgU
