#pragma once
#include <QString>

#include "scan/ScanRunResult.h"
#include "ui/UiContext.h"

class QWidget;

namespace undelvo::ui {

// Before a scan of the drive chosen in a drive list ("C: (NTFS)"): makes sure
// its device can be read, asking the desktop's disk service when this user
// may not open it. False, with the user told why and what to do, when access
// was refused.
bool ObtainDriveAccess(UiContext& ctx, QWidget* over, const QString& driveEntry);

// What the window says when a run was refused: the run's message, and for a
// refused access the hint on how to get it.
QString RefusedRunText(const UiContext& ctx, const ScanRunResult& result);

}  // namespace undelvo::ui
