// Statements in the layouts banks and payment services write, each read by
// rules written for it: the rows each must give.
#include <gtest/gtest.h>

#include "bank_statement.h"
#include "common/ledger_date.h"
#include "import_rules.h"

namespace brambledge::testing {
namespace {

// A row as "DATE|DESCRIPTION|AMOUNT|DEBIT|CREDIT", "?" for an account to
// learn, "left out: WHY" or "refused: WHY".
std::string rowText(const SourceRow& row) {
  // The left-out reason is tested first, so a row that carries both reasons reads as left out.
  // Either text replaces the whole row, since such a row need not have a usable date, amount or
  // account.
  if (!row.leftOut.empty()) return "left out: " + row.leftOut;
  if (!row.refusal.empty()) return "refused: " + row.refusal;
  const auto account = [](const AccountName& name) {
    // Each case below names both account1 and account2, so a "?" in a result means the rules'
    // account was not applied.
    return name.kind == AccountName::Kind::kLearned ? std::string("?") : name.text;
  };
  // The amount is printed as the row holds it, without a sign; the direction shows only in the
  // order of the accounts. With account1 1 and account2 50, -40.00 becomes "40.00|50|1" and 312,50
  // becomes "312.50|1|50".
  return isoDate(row.date) + "|" + row.description + "|" + row.amount + "|" + account(row.debit) +
         "|" + account(row.credit);
}

// The text in UTF-16, little-endian, after its byte order mark.
std::string utf16(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  // The loop goes by 16-bit units, low byte first, so é (U+00E9) becomes E9 00. The zero bytes
  // stay in the string because each is appended as a single char, not as C text.
  for (const char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

TEST(ImportLayouts, EachLayoutGivesItsRows) {
  const struct {
    const char* layout;
    std::string rules, statement;
    // In statement order, one text for each row the reader returns, left-out and refused ones
    // included.
    std::vector<std::string> rows;
  } cases[] = {
      {"the direction in a column of its own",
       "skip 1\nfields date, description, _, direction, amount\ndate-format %Y%m%d\n"
       "decimal-mark ,\naccount1 1\naccount2 50\nif %direction ^Af$\n  negate\n",
       "\"Datum\",\"Naam\",\"Rekening\",\"Af Bij\",\"Bedrag (EUR)\"\n"
       "\"19830402\",\"Kwekerij\",\"NL01\",\"Af\",\"1.250,00\"\n"
       "\"19830405\",\"Klant\",\"NL02\",\"Bij\",\"312,50\"\n",
       {"1983-04-02|Kwekerij|1250.00|50|1", "1983-04-05|Klant|312.50|1|50"}},
      {"pending, conversion and other-currency rows",
       "skip 1\nfields date, description, status, currency, amount, balance\n"
       "date-format %m/%d/%Y\ncurrency USD\naccount1 1\naccount2 50\n"
       "if %status ^Pending$\nif ^General Currency Conversion\n  skip\n"
       "if ^Bank Deposit\n  account2 30\n",
       "Date,Name,Status,Currency,Gross,Balance\n"
       "04/01/1983,Seeds Ltd,Completed,USD,-40.00,960.00\n"
       "04/02/1983,Bulbs Inc,Pending,USD,-15.00,960.00\n"
       "04/03/1983,General Currency Conversion,Completed,USD,-20.00,940.00\n"
       "04/03/1983,Tulpen BV,Completed,EUR,-18.00,0.00\n"
       "04/04/1983,Bank Deposit,Completed,USD,100.00,1040.00\n",
       {"1983-04-01|Seeds Ltd|40.00|50|1", "left out: left out by the rules (the block of line 7)",
        "left out: left out by the rules (the block of line 7)",
        "refused: the row is in \"EUR\", and the rules' currency is \"USD\"",
        "1983-04-04|Bank Deposit|100.00|1|30"}},
      {"a trailing summary",
       "skip 1\nfields date, description, amount\naccount1 1\naccount2 50\n"
       "if ^Closing balance\n  end\n",
       "Date,Description,Amount\n1983-04-01,Seeds,-40.00\n,Closing balance,960.00\n"
       "Total debits,2,40.00\n",
       {"1983-04-01|Seeds|40.00|50|1",
        "left out: the rules' \"end\" (the block of line 5) leaves this row and every later one "
        "out"}},
      {"a header block with blank lines",
       "skip 5\nseparator ;\nfields date, description, amount\ndate-format %d.%m.%Y\n"
       "decimal-mark ,\naccount1 1\naccount2 50\n",
       "Konto;DE01\n\nZeitraum;01.04.1983 - 30.04.1983\n\nBuchungstag;Text;Betrag\n\n"
       "01.04.1983;Saatgut;-40,00\n",
       {"1983-04-01|Saatgut|40.00|50|1"}},
      {"a decimal comma with no-break spaces",
       "separator ;\nfields date, description, amount\ndate-format %d/%m/%Y\n"
       "decimal-mark ,\ncurrency EUR\naccount1 1\naccount2 50\n",
       "02/04/1983;Pépinière;-1\u00A0234,56 EUR\n03/04/1983;Jardin;1\u202F000,00\n"
       "04/04/1983;Mal écrit;1\u00A0234.56\n",
       {"1983-04-02|Pépinière|1234.56|50|1", "1983-04-03|Jardin|1000.00|1|50",
        "refused: the amount \"1<U+00A0>234.56\" has a misplaced mark (the decimal mark is \",\", "
        "thousands in groups of three)"}},
      {"a statement in UTF-16",
       "skip 1\nseparator TAB\nfields date, description, amount\naccount1 1\naccount2 50\n",
       utf16(u"Date\tDescription\tAmount\r\n1983-04-01\tCafé Zoë\t-4.50\r\n"),
       {"1983-04-01|Café Zoë|4.50|50|1"}},
      {"rules with a byte order mark, a description rewritten in a block",
       "\xEF\xBB\xBF"
       "fields date, description, reference, amount\naccount1 1\naccount2 50\n"
       "if %reference ^INV\n  description %description (%reference)\n  account2 20\n",
       "1983-04-01,Supplier,INV-7,-40.00\n1983-04-02,Other,X,-1.00\n",
       {"1983-04-01|Supplier (INV-7)|40.00|20|1", "1983-04-02|Other|1.00|50|1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    // The statement is passed as text, so "s.csv" need not exist on disk, and the rules are read
    // anew for each case so that no setting carries over.
    const auto rows = readBankStatement(c.statement, readImportRules(c.rules), "s.csv");
    std::vector<std::string> texts;
    for (const SourceRow& row : rows) texts.push_back(rowText(row));
    // Comparing the whole list also catches a missing, extra or reordered row.
    EXPECT_EQ(texts, c.rows);
  }
}

}  // namespace
}  // namespace brambledge::testing
