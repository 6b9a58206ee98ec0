/*
 * Runs the command-line scan commands. ParseScanSession fills a ScanSession from the arguments.
 * RunScanSession creates the program state, builds the drive table, loads settings and language,
 * picks the drive and runs a quick or advanced scan, keeping the result in the session.
 * ScanExitStatus, PrintRunMessage and ListedRows read that stored result and state afterwards, so
 * they need RunScanSession to have run first. ListedRows keeps only the found rows whose state was
 * asked for with --state.
 */
#include "cli/ScanSession.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "cli/ExitStatus.h"
#include "cli/StopSignal.h"
#include "cli/TerminalProgress.h"
#include "platform/FsNames.h"
#include "settings/LanguageFile.h"
#include "settings/LanguageTexts.h"
#include "settings/Settings.h"

namespace undelvo {

// Drive options are taken out first, and everything else lands in `rest`. When images are given,
// block devices are left out of the table. --deep, --mask and --name each switch to the advanced
// scan. "--state good,partial" adds two states; empty parts are skipped, so "--state ," adds none
// and every row stays listed. Arguments not recognised here collect in session.rest.
bool ParseScanSession(const QStringList& args, ScanSession& session, QString& error) {
  QStringList rest;
  session.options = ParseDriveOptions(args, rest);
  if (!session.options.error.isEmpty()) {
    error = session.options.error;
    return false;
  }
  if (!session.options.table.images.empty()) session.options.table.includeBlockDevices = false;
  for (qsizetype i = 0; i < rest.size(); ++i) {
    const QString& a = rest[i];
    if (a == QLatin1String("--drive")) {
      if (i + 1 >= rest.size()) {
        error = QStringLiteral("--drive needs a drive letter such as C:");
        return false;
      }
      session.drive = rest[++i];
    } else if (a.startsWith(QLatin1String("--drive="))) {
      session.drive = a.mid(8);
    } else if (a == QLatin1String("--deep")) {
      session.advanced = true;
      session.advancedOptions.deep = true;
    } else if (a == QLatin1String("--mask") || a == QLatin1String("--name")) {
      if (i + 1 >= rest.size()) {
        error = a + QStringLiteral(" needs a value");
        return false;
      }
      session.advanced = true;
      (a == QLatin1String("--mask") ? session.advancedOptions.mask : session.advancedOptions.name) = rest[++i];
    } else if (a == QLatin1String("--state")) {
      if (i + 1 >= rest.size()) {
        error = QStringLiteral("--state needs a value: good, partial, overwritten or unknown");
        return false;
      }
      for (const QString& name : rest[++i].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        RecoverState state;
        if (!ParseRecoverStateName(name.trimmed(), state)) {
          error = QStringLiteral("--state takes good, partial, overwritten or unknown, not '%1'").arg(name);
          return false;
        }
        session.states.push_back(state);
      }
    } else {
      session.rest.append(a);
    }
  }
  // The mask counts as given whenever it differs from "*.*", so a --name beside any other mask is
  // refused.
  if (session.advancedOptions.name.size() && session.advancedOptions.mask != QLatin1String("*.*")) {
    error = QStringLiteral("give --mask or --name, not both: --name replaces the mask");
    return false;
  }
  // Normalises the drive: "c" and "c:" both become "C:", while "cd" or "1:" are refused.
  if (!session.drive.isEmpty()) {
    QString d = session.drive.toUpper();
    if (d.size() == 1) d += QLatin1Char(':');
    if (d.size() != 2 || !d[0].isLetter() || d[1] != QLatin1Char(':')) {
      error = QStringLiteral("--drive takes a drive letter such as C:, not '%1'").arg(session.drive);
      return false;
    }
    session.drive = d;
  }
  return true;
}

// Returns -1 when the scan ran, and the caller then reads ScanExitStatus. Otherwise it returns an
// exit status for input it could not use, with the reason on stderr.
int RunScanSession(ScanSession& session, const char* command) {
  session.state = std::make_unique<UndelvoState>();
  UndelvoState& state = *session.state;
  ProgramState& program = state.Program;
  if (session.drive.isEmpty() && session.options.table.images.empty()) {
    std::fprintf(stderr,
                 "undelvo-cli %s: give the drive to scan with --drive C: (`undelvo-cli drives` lists them)"
                 " or a disk image with --image FILE\n",
                 command);
    return ExitBadInput;
  }
  program.Drives = BuildDriveTable(session.options.table);
  if (!program.Drives.errors.isEmpty()) {
    for (const QString& e : program.Drives.errors) std::fprintf(stderr, "undelvo-cli: %s\n", qPrintable(e));
    return ExitBadInput;
  }
  for (const QString& note : program.Drives.notes) std::fprintf(stderr, "undelvo-cli: %s\n", qPrintable(note));
  InitFolders(program.Config);
  LoadSettings(program.Config, program.Registry);
  OpenLanguageFile(program.Lang, program.Config.LangIndex, program.Config.DataDir);

  QString drive = session.drive;
  // With only images, one scannable drive with a letter is picked. Several are refused, and none
  // leaves `drive` empty for the scan to judge.
  if (drive.isEmpty()) {
    QStringList supported;
    for (const DriveEntry& d : program.Drives.drives)
      if (IsScannableFsName(d.fsName) && !d.letter.isEmpty()) supported.append(d.letter);
    if (supported.size() > 1) {
      std::fprintf(stderr, "undelvo-cli %s: several drives (%s); choose one with --drive\n", command,
                   qPrintable(supported.join(QStringLiteral(", "))));
      return ExitBadInput;
    }
    if (supported.size() == 1) drive = supported.first();
  }

  TerminalProgress progress(program.Lang, "Scanning");
  InstallTerminalStop(state.Run, progress);
  session.result = session.advanced ? AdvancedScanRun(state, progress, drive, session.advancedOptions)
                                    : QuickScanRun(state, progress, drive);
  // Clearing the pump detaches the terminal progress before the scan's result is reported.
  state.Run.SetPump({});  // the progress line ends here
  return -1;
}

// A failed check wins over a stop; a run that was stopped otherwise reports ExitStopped.
int ScanExitStatus(const ScanSession& session) {
  if (session.result.end == ScanRunEnd::CheckFailed) return ExitStoppedByCheck;
  return session.result.stopped ? ExitStopped : ExitRan;
}

// Matches the "Section/Key" that RefusedRun stores in result.check. For an access refusal, root
// gets its own text, since sudo would not help there.
QString CheckHint(const ScanRunResult& result) {
  if (result.check == QLatin1String("Drive/Message9"))
    return QStringLiteral("try --deep: the deep scan searches the volume for MFT records without the MFT's map");
  if (result.check == QLatin1String("Note/Message1"))
    // The window's hint: the same way in, but the command line opens devices itself.
    return ::geteuid() == 0 ? QStringLiteral("the system refuses the drive even to root (a container or a security policy?)")
                            : QString::fromUtf8(EnglishDefault("Note", "AccessHint")) +
                                  QStringLiteral(" From a terminal: sudo undelvo-cli ...");
  if (result.check == QLatin1String("Drive/Message3"))
    return QStringLiteral("`undelvo-cli drives` lists the drives and their letters");
  return {};
}

void PrintRunMessage(const ScanSession& session) {
  if (session.result.message.isEmpty()) return;
  std::fprintf(stderr, "%s\n", qPrintable(session.result.message));
  const QString hint = CheckHint(session.result);
  if (!hint.isEmpty()) std::fprintf(stderr, "undelvo-cli: %s\n", qPrintable(hint));
}

}  // namespace undelvo

namespace undelvo {

// No --state given means every row is listed.
bool ListedState(const ScanSession& session, const FoundRow& row) {
  if (session.states.empty()) return true;
  const RecoverState state = StateOf(session.state->Scan.Found.States, row.value).state;
  return std::find(session.states.begin(), session.states.end(), state) != session.states.end();
}

// Copies all found rows, then drops the ones whose state was not asked for.
std::vector<FoundRow> ListedRows(const ScanSession& session) {
  std::vector<FoundRow> rows = AllFoundRows(session.state->Scan.Found);
  std::erase_if(rows, [&](const FoundRow& row) { return !ListedState(session, row); });
  return rows;
}

}  // namespace undelvo
