/*
 * Tests for cell and range names, rewriting the references inside formula text, converting
 * formulas to and from local syntax, and keeping formulas and names pointing at their cells when
 * rows move, are rolled back or a workbook's contents are adopted. Several tests change the global
 * IntlSeparators, so they save it first and restore it as their last step; a test that fails early
 * leaves it changed for later tests.
 */
#include <gtest/gtest.h>

#include "platform/globals.h"
#include "workbook/cell_reference.h"
#include "workbook/formula_engine.h"
#include "workbook/workbook.h"

namespace kvx::workbook {
namespace {

// Column letters count in base 26 with no zero digit: 27 is "AA", 702 (26 × 27) is "ZZ", 703 is
// "AAA". ParseRange drops '$', ignores case and spaces, and orders the corners, so "$C$3:a1"
// becomes rows 1 to 3, columns 1 to 3.
TEST(CellReference, NamesAndRangesParseBothWays) {
  EXPECT_EQ(ColumnLetters(1), "A");
  EXPECT_EQ(ColumnLetters(26), "Z");
  EXPECT_EQ(ColumnLetters(27), "AA");
  EXPECT_EQ(ColumnLetters(702), "ZZ");
  EXPECT_EQ(ColumnLetters(703), "AAA");
  EXPECT_EQ(ColumnLetters(kMaxCols), "XFD");
  EXPECT_EQ(ColumnFromLetters("xfd"), kMaxCols);
  EXPECT_EQ(ColumnFromLetters("XFE"), 0);
  EXPECT_EQ(ColumnFromLetters("A1"), 0);
  EXPECT_EQ(*ParseRange("$C$3:a1"), (TRange{1, 1, 3, 3}));
  EXPECT_EQ(*ParseRange(" B2 "), (TRange{2, 2, 2, 2}));
  EXPECT_FALSE(ParseRange("B").has_value());
  // Row 0 and any row past the sheet's last row are refused, as are cut-off second corners.
  EXPECT_FALSE(ParseRange("B0").has_value());
  EXPECT_FALSE(ParseRange("A1048577").has_value());
  EXPECT_FALSE(ParseRange("A1:").has_value());
  EXPECT_FALSE(ParseRange("A1:B").has_value());
  EXPECT_FALSE(ParseRange("$").has_value());
  EXPECT_EQ(RangeName(*ParseRange("C:E"), true), "$C:$E");
  EXPECT_EQ(RangeName(*ParseRange("2:2")), "2:2");
  // An empty item makes the whole list fail. ';' is accepted between items, but RangeListName
  // always joins them with ','.
  EXPECT_FALSE(ParseRangeList("A1,,B2").has_value());
  EXPECT_EQ(RangeListName(*ParseRangeList("A1;B2:C3")), "A1,B2:C3");
}

TEST(FormulaReferences, RewritingTouchesReferencesOnly) {
  int visited = 0;
  // The visitor is called four times. The cell-like text inside the string literal, the function
  // name LOG10, the defined name Name1 and the number 1.5E+3 are all skipped.
  const std::string same = RewriteReferences(
      "IF(A1>0,\"A1 stays\",LOG10(B$2))+'My Sheet'!$C3:D4+Other!E5+SUM(Name1)+1.5E+3",
      [&](const std::string&, TRefPoint&, TRefPoint*) {
        ++visited;
        return true;
      });
  EXPECT_EQ(same, "IF(A1>0,\"A1 stays\",LOG10(B$2))+'My Sheet'!$C3:D4+Other!E5+SUM(Name1)+1.5E+3");
  EXPECT_EQ(visited, 4);  // A1, B$2, C3:D4 and E5; Name1 is a name, not a cell

  std::vector<std::string> sheets;
  // The sheet name reaches the visitor unquoted, with doubled quotes undone. A reference without a
  // prefix gets an empty sheet name.
  RewriteReferences("'It''s'!A1+x!B2+C3", [&](const std::string& sheet, TRefPoint&, TRefPoint*) {
    sheets.push_back(sheet);
    return true;
  });
  EXPECT_EQ(sheets, (std::vector<std::string>{"It's", "x", ""}));

  // Copying moves relative parts only; leaving the sheet is #REF!.
  EXPECT_EQ(MoveRelativeReferences("A1+$A1+A$1+$A$1", 2, 3), "D3+$A3+D$1+$A$1");
  // Rows move by the first offset and columns by the second, so A1 moved by 2, 3 becomes D3.
  // Moving A1 up one row would reach row 0, so it turns into #REF!.
  EXPECT_EQ(MoveRelativeReferences("SUM(B2:C4)", -1, 0), "SUM(B1:C3)");
  EXPECT_EQ(MoveRelativeReferences("A1*2", -1, 0), "#REF!*2");
  EXPECT_EQ(MoveRelativeReferences("\"B2\"&B2", 1, 1), "\"B2\"&C3");

  // Only a whole-name match is renamed, so Sheet10 and the literal stay as they are. The new name
  // gets quotes because it contains spaces.
  EXPECT_EQ(RenameSheetInFormula("Sheet1!A1+'Sheet1'!B2+Sheet10!C3+\"Sheet1!A1\"", "Sheet1", "Mond und Sonne"),
            "'Mond und Sonne'!A1+'Mond und Sonne'!B2+Sheet10!C3+\"Sheet1!A1\"");
  EXPECT_EQ(QuoteSheetName("Data"), "Data");
  // A name that reads like a cell or starts with a digit is quoted, and an inner quote is doubled.
  EXPECT_EQ(QuoteSheetName("AB12"), "'AB12'");
  EXPECT_EQ(QuoteSheetName("1st"), "'1st'");
  EXPECT_EQ(QuoteSheetName("It's"), "'It''s'");
  EXPECT_TRUE(FormulaAccepted("SUM(A1:B2)*2"));
}

TEST(FormulaReferences, QuotesWithoutSheetPrefixAndExponentsPassUnchanged) {
  int visited = 0;
  auto count = [&](const std::string& sheet, TRefPoint&, TRefPoint*) {
    EXPECT_EQ(sheet, "");
    ++visited;
    return true;
  };
  // A quote that is never closed, or that is not followed by '!', is not a sheet prefix, so only
  // A1 is visited.
  EXPECT_EQ(RewriteReferences("'abc", count), "'abc");  // never closed
  EXPECT_EQ(RewriteReferences("'abc'&A1", count), "'abc'&A1");
  EXPECT_EQ(visited, 1);
  // 2E5 is a number with an exponent, not cell E5, so only the second E5 moves.
  EXPECT_EQ(MoveRelativeReferences("2E5+E5", 1, 0), "2E5+E6");
  EXPECT_EQ(RenameSheetInFormula("'Sheet1'&Sheet1&'Sheet1", "Sheet1", "X"), "'Sheet1'&Sheet1&'Sheet1");
  // Matching ignores case, and "X" needs no quotes.
  EXPECT_EQ(RenameSheetInFormula("'sheet1'!A1", "Sheet1", "X"), "X!A1");
}

TEST(FormulaReferences, LocalSyntaxWithDecimalComma) {
  const std::string file = "IF(A1>1.5,\"a,b;c\",SUM(B1:B2,2.25,'x,y'!C1))+.5";
  const std::string local = "IF(A1>1,5;\"a,b;c\";SUM(B1:B2;2,25;'x,y'!C1))+,5";
  // The decimal point becomes ',' and the argument ',' becomes ';', but only outside string
  // literals and quoted sheet names.
  EXPECT_EQ(FormulaToLocal(file, ','), local);
  EXPECT_EQ(FormulaFromLocal(local, ','), file);
  EXPECT_EQ(FormulaToLocal(file, '.'), file);
  EXPECT_EQ(FormulaFromLocal(file, '.'), file);
  EXPECT_EQ(FormulaToLocal("LOG10(A1.5)", ','), "LOG10(A1.5)");  // names keep their points

  const TIntlSeparators saved = IntlSeparators;
  IntlSeparators = TIntlSeparators{',', ';', '.', ':', '.'};
  TWorkbook book(1);
  book.SetNumber(1, 1, 4.0);
  // An entry is typed in local syntax but stored in file syntax. Entry shows it again in the
  // current separators, as the switch at 625 shows.
  book.SetEntry(1, 2, "=A1*1,5+MAX(1;2)");
  EXPECT_DOUBLE_EQ(book.Number(1, 2), 8.0);
  EXPECT_EQ(book.Formula(1, 2), "=A1*1.5+MAX(1,2)");
  EXPECT_EQ(book.Entry(1, 2), "=A1*1,5+MAX(1;2)");
  IntlSeparators = TIntlSeparators{'.', ',', '/', ':', ','};
  EXPECT_EQ(book.Entry(1, 2), "=A1*1.5+MAX(1,2)");
  book.SetEntry(2, 2, "=A1*0.25");
  EXPECT_DOUBLE_EQ(book.Number(2, 2), 1.0);
  IntlSeparators = saved;
}

TEST(FormulaReferences, StructureChangesKeepFormulasPointingAtTheirCells) {
  const TIntlSeparators saved = IntlSeparators;
  IntlSeparators = TIntlSeparators{',', ';', '.', ':', '.'};
  TWorkbook book(2);
  book.SetSheetName(2, "Data");
  book.SetSheet(2);
  for (int r = 1; r <= 5; ++r) book.SetNumber(r, 1, r);  // Data!A1:A5 = 1..5
  ASSERT_TRUE(book.DefineName("Values", "Data!$A$2:$A$4"));
  book.SetSheet(1);
  book.SetFormula(1, 1, "SUM(Data!A1:A5)");
  book.SetFormula(2, 1, "SUM(Values)");
  book.SetFormula(3, 1, "Data!$A$5*10");
  EXPECT_DOUBLE_EQ(book.Number(1, 1), 15.0);
  EXPECT_DOUBLE_EQ(book.Number(2, 1), 9.0);

  // Rows inserted on the other sheet move the references into it.
  book.SetSheet(2);
  // Two cells inserted above A1 push A1:A5 down to A3:A7. Absolute references and the name move as
  // well, so the sums stay 15 and 9.
  book.InsertRange(TRange{1, 1, 2, 1}, 3);
  book.SetSheet(1);
  EXPECT_EQ(book.Formula(1, 1), "=SUM(Data!A3:A7)");
  EXPECT_EQ(book.Formula(3, 1), "=Data!$A$7*10");
  EXPECT_EQ(book.NameReference(*book.FindName("Values")), "Data!$A$4:$A$6");
  EXPECT_DOUBLE_EQ(book.Number(1, 1), 15.0);
  EXPECT_DOUBLE_EQ(book.Number(2, 1), 9.0);
  EXPECT_DOUBLE_EQ(book.Number(3, 1), 50.0);

  // Deleting part of a range shrinks it; deleting a referenced cell is #REF!.
  book.SetSheet(2);
  book.DeleteRange(TRange{3, 1, 4, 1}, 3);  // the values 1 and 2
  book.SetSheet(1);
  // The deleted rows held 1 and 2, so A3:A7 shrinks to A3:A5 and sums 3 + 4 + 5 = 12.
  EXPECT_EQ(book.Formula(1, 1), "=SUM(Data!A3:A5)");
  EXPECT_DOUBLE_EQ(book.Number(1, 1), 12.0);
  book.SetSheet(2);
  book.DeleteRange(TRange{5, 1, 5, 1}, 2);  // the 5, shifting up
  book.SetSheet(1);
  EXPECT_EQ(book.Formula(3, 1), "=#REF!*10");
  // A roll back puts the formulas back as they were with the cells.
  book.TransactionBegin();
  book.SetSheet(2);
  book.InsertRange(TRange{1, 1, 1, 1}, 3);
  book.TransactionRollback();
  // Deleting the 5 had already shrunk the range to A3:A4, so the rolled-back sum is 3 + 4 = 7.
  EXPECT_EQ(book.Formula(1, 1), "=SUM(Data!A3:A4)");
  EXPECT_DOUBLE_EQ(book.Number(1, 1), 7.0);
  IntlSeparators = saved;
}

TEST(FormulaReferences, AdoptedContentsAndFastFormatPath) {
  const TIntlSeparators saved = IntlSeparators;
  IntlSeparators = TIntlSeparators{',', ';', '.', ':', '.'};
  TWorkbook book(1);
  int structure = 0;
  // Counts only Structure changes, to show that listeners survive AdoptContents.
  book.AddListener([&](TChange change) { structure += change == TChange::Structure ? 1 : 0; });
  book.SetShowGridLines(false);
  TWorkbook other(2);
  other.SetNumber(1, 1, 2.0);
  other.SetFormula(1, 2, "A1*3");
  other.SetActiveCell(1, 1);
  other.SetNumberFormat("0,00");
  // The other workbook's sheets, values, formulas and formats move in. The view flags and
  // listeners of book stay, and other is left with one sheet.
  book.AdoptContents(std::move(other));
  EXPECT_EQ(book.NumSheets(), 2);
  EXPECT_EQ(book.Text(1, 1), "2,00");
  EXPECT_DOUBLE_EQ(book.Number(1, 2), 6.0);
  EXPECT_FALSE(book.ShowGridLines());  // view flags stay
  EXPECT_GE(structure, 1);              // listeners stay
  EXPECT_EQ(other.NumSheets(), 1);      // the other one is empty and usable
  other.SetNumber(1, 1, 1.0);
  EXPECT_EQ(other.Text(1, 1), "1");

  // The writers' format path: one style per format, no selection change.
  book.SetActiveCell(5, 5);
  // Setting one format on 191 cells adds a single style and leaves the active cell at row 5.
  const std::size_t styles = book.StyleCount();
  for (int r = 10; r <= 200; ++r) {
    book.SetCellNumberFormat(r, 1, "0,000");
    book.SetNumber(r, 1, r / 7.0);
  }
  EXPECT_EQ(book.StyleCount(), styles + 1);
  EXPECT_EQ(book.Text(11, 1), "1,571");
  EXPECT_EQ(book.Row(), 5);
  book.SetCellNumberFormat(10, 1, "Standard");
  // "Standard" shows 10/7 rounded to 15 significant digits.
  EXPECT_EQ(book.Text(10, 1), "1,42857142857143");
  IntlSeparators = saved;
}

}  // namespace
}  // namespace kvx::workbook
