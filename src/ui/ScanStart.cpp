/*
 * Checks read access for the drive picked in a drive list before a scan, and words a refused run
 * for the window; the access hint is appended only when the refused result's check is
 * Note/Message1.
 */
#include "ui/ScanStart.h"

#include "scan/ScanRunSteps.h"

namespace undelvo::ui {

bool ObtainDriveAccess(UiContext& ctx, QWidget* over, const QString& driveEntry) {
  UndelvoState& state = ctx.state;
  // The first two characters, upper-cased, name the drive: "c: (NTFS)" gives "C:".
  const QString letter = driveEntry.left(2).toUpper();
  if (ObtainReadAccess(state.Program.Drives, letter, ctx.askForDevice, ctx.canRead) != ReadAccess::Refused)
    return true;
  ctx.prompter.Inform(over, RefusedRunText(ctx, RefusedRun(state, "Note", "Message1")));
  return false;
}

QString RefusedRunText(const UiContext& ctx, const ScanRunResult& result) {
  if (result.check != QLatin1String("Note/Message1")) return result.message;
  return result.message + QLatin1Char('\n') + ctx.Text("Note", "AccessHint");
}

}  // namespace undelvo::ui
