// What the fields of a text file show of how its numbers and dates are
// written (TNumberEvidence, TDateEvidence), gathered in one walk over its
// fields. The readers (text_files.cpp) and the check of a text written
// (text_layout.cpp) gather it alike, so that the file a save writes is
// judged as its reader will read it.
//
// A field in double quotes it does not need (no separator, quote or line
// break inside) counts apart: where some field of the file stands outside
// quotes, such quotes mark a text, which tells nothing of the file's
// numbers and dates; in a file of nothing but quoted fields the quotes
// mark nothing, and those fields count.
#pragma once

#include <cstddef>
#include <string_view>

#include "workbook/text_dates.h"
#include "workbook/text_numbers.h"

namespace kvx::workbook {

class TTextEvidence {
 public:
  // `sessionDateSeparator`: as TDateEvidence's.
  explicit TTextEvidence(char sessionDateSeparator)
      : dates_(sessionDateSeparator), quotedDates_(sessionDateSeparator) {}

  // A field as the text it stands for, its column from 0, and whether it
  // stands in quotes it does not need.
  void Add(std::string_view value, std::size_t column, bool quotedText) {
    if (quotedText) {
      quotedNumbers_.Add(value);
      quotedDates_.Add(value, column);
      return;
    }
    outside_ = outside_ || !value.empty();
    numbers_.Add(value);
    dates_.Add(value, column);
  }
  // A field outside quotes that no reader takes for a number or a date (it
  // holds a character none of them has): it counts for nothing else.
  void AddPlainText(std::string_view text) { outside_ = outside_ || !text.empty(); }
  // A field outside quotes that is a number's shortest text with `decimal`
  // (TNumberEvidence::AddShortest): it holds no date.
  void AddShortestNumber(std::string_view text, char decimal) {
    outside_ = true;
    numbers_.AddShortest(text, decimal);
  }

  // After the walk: whether quotes mark texts (some field stands outside
  // quotes), and the evidence the file is decided by.
  bool QuotesMarkTexts() const { return outside_; }
  const TNumberEvidence& Numbers() const { return outside_ ? numbers_ : quotedNumbers_; }
  const TDateEvidence& Dates() const { return outside_ ? dates_ : quotedDates_; }

 private:
  TNumberEvidence numbers_, quotedNumbers_;
  TDateEvidence dates_, quotedDates_;
  bool outside_ = false;
};

}  // namespace kvx::workbook
