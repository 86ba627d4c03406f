#include "import_report.h"

#include "common/output_text.h"
#include "journal/listing_line.h"
#include "services/cp437.h"
#include "services/numbers.h"

namespace brambledge {

namespace {

// The listing's lines stand at column 1; the notes under them start below
// the date.
const std::string kNoteIndent(7, ' ');

std::string counted(int count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string place(const SourceRow& row) {
  return oneLineText(row.file) + " line " + std::to_string(row.line);
}

std::string refusalOf(const ImportPlan& plan) {
  if (plan.limitRefusal) return *plan.limitRefusal;
  if (!plan.failedAssertions.empty()) {
    return counted(static_cast<int>(plan.failedAssertions.size()), "balance assertion fails",
                   "balance assertions fail") +
           " (listed below).";
  }
  if (plan.reconcileRefused) return "a statement does not reconcile with the books (--reconcile).";
  return counted(plan.refused, "row", "rows") + " refused (--skip-refused imports the others).";
}

std::string summary(const ImportPlan& plan, const std::string& baseName, bool dryRun,
                    bool refusedWhole) {
  const std::string ledger = quotedName(baseName);
  const std::string skipped = counted(plan.skipped, "skipped", "skipped");
  if (dryRun) {
    return "Dry run, nothing written to " + ledger + ": " +
           counted(plan.added, "would be added", "would be added") + ", " + skipped + ", " +
           counted(plan.refused, "refused", "refused") + ".\n" +
           (refusedWhole ? "The import would be refused: " + refusalOf(plan) + "\n" : "");
  }
  if (refusedWhole) {
    return "Nothing imported into " + ledger + ": " + refusalOf(plan) + "\n" +
           (plan.limitRefusal
                ? ""
                : counted(plan.added, "would be added", "would be added") + ", " + skipped + ".\n");
  }
  return "Imported into " + ledger + ": " + counted(plan.added, "added", "added") + ", " + skipped +
         ", " + counted(plan.refused, "refused and left out", "refused and left out") + ".\n";
}

std::string textNotes(const ImportPlan& plan) {
  int cuts = 0, questionMarks = 0;
  for (const PlannedRow& row : plan.rows) {
    if (row.outcome == RowOutcome::kRefused) continue;
    cuts += row.formed.cutFrom ? 1 : 0;
    questionMarks += row.formed.questionMarks;
  }
  std::string text;
  if (cuts > 0) {
    text +=
        counted(cuts, "description", "descriptions") + " cut to 20 characters (listed below).\n";
  }
  if (questionMarks > 0) {
    text += counted(questionMarks, "character", "characters") +
            " with no form in the PC character set written as \"?\".\n";
  }
  return text;
}

std::string addedRows(const ImportPlan& plan, bool written) {
  if (plan.added == 0) return "";
  std::string text = written ? "Added:\n" : "Would be added:\n";
  text += std::string(kJournalColumnHeadings) + "\n";
  JournalListingLayout layout;
  for (const PlannedRow& row : plan.rows) {
    if (row.outcome != RowOutcome::kAdded) continue;
    std::string line(layout.layOut(static_cast<int>(row.number), row.formed.record,
                                   textToNumber(row.formed.record.amount)));
    line.erase(line.find_last_not_of(' ') + 1);  // the masks' blanks after the last column
    text += cp437ToUtf8(line) + "\n";
    text += kNoteIndent + place(row.source);
    if (!row.formed.learned.empty()) text += "; " + row.formed.learned;
    text += "\n";
  }
  return text;
}

std::string skipReason(const PlannedRow& row) {
  switch (row.outcome) {
    case RowOutcome::kInJournal:
      return "already in the journal as transaction " + std::to_string(row.number);
    case RowOutcome::kImportedBefore:
      return "imported before from the same source (history change " + std::to_string(row.number) +
             ")";
    case RowOutcome::kRepeated:
      return "the same row as one before it in this import";
    case RowOutcome::kLeftOut:
      return row.source.leftOut;
    default:
      return "";
  }
}

std::string otherRows(const ImportPlan& plan) {
  std::string skipped, refused, cut;
  for (const PlannedRow& row : plan.rows) {
    if (row.outcome == RowOutcome::kRefused) {
      refused += "  " + place(row.source) + ": " + oneLineText(row.formed.refusal) + "\n";
    } else if (row.outcome != RowOutcome::kAdded) {
      skipped += "  " + place(row.source) + ": " + skipReason(row) + "\n";
    }
    if (row.outcome != RowOutcome::kRefused && row.formed.cutFrom) {
      cut += "  " + place(row.source) + ": " + quotedName(*row.formed.cutFrom) + " -> \"" +
             cp437ToUtf8(row.formed.record.description) + "\"\n";
    }
  }
  std::string text;
  if (!skipped.empty()) text += "Skipped:\n" + skipped;
  if (!refused.empty()) text += "Refused:\n" + refused;
  if (!plan.failedAssertions.empty()) {
    text += "Balance assertions that fail:\n";
    for (const std::string& failed : plan.failedAssertions)
      text += "  " + oneLineText(failed) + "\n";
  }
  if (!cut.empty()) text += "Descriptions cut to 20 characters:\n" + cut;
  return text;
}

}  // namespace

std::string importReport(const ImportPlan& plan, const std::string& baseName, bool dryRun,
                         bool refusedWhole) {
  std::string reconciled;
  for (const Reconciliation& reconciliation : plan.reconciliations) {
    reconciled += reconciliationLine(reconciliation) + "\n";
  }
  return summary(plan, baseName, dryRun, refusedWhole) + reconciled + textNotes(plan) +
         addedRows(plan, !dryRun && !refusedWhole) + otherRows(plan);
}

}  // namespace brambledge
