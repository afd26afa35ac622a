/*
 * Keeps the file texts of a text sheet's cells and tells whether a cell still holds what it was
 * read as. Keep marks a cell whose contents give its text back with kSourceInContents. Any other
 * cell has its text appended to Texts through Add, together with a ContentKey fingerprint. Of
 * later gives the text back, from the contents or from Texts, but from Texts only while the
 * fingerprint still matches the cell.
 */
#include "workbook/text_source.h"

#include <cstring>
#include <limits>

#include "platform/number_text.h"

namespace kvx::workbook {

namespace {

// 64-bit FNV-1a.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Folds each byte into the hash: XOR with the byte taken as unsigned, then multiply by the prime,
// wrapping modulo 2^64.
void Mix(std::uint64_t& hash, std::string_view bytes) {
  for (const char ch : bytes) {
    hash ^= static_cast<unsigned char>(ch);
    hash *= kFnvPrime;
  }
}

}  // namespace

std::uint64_t ContentKey(const TCell& cell) {
  std::uint64_t hash = kFnvOffset;
  const char kind = static_cast<char>(cell.Kind);
  // The kind is mixed first, so an empty text and an empty cell, or a number and a text with the
  // same bytes, start from different hashes.
  Mix(hash, std::string_view(&kind, 1));
  switch (cell.Kind) {
    case TCellKind::Number: {
      // A number is fingerprinted by the bytes of its representation, not by its printed value.
      char bits[sizeof cell.Number];
      std::memcpy(bits, &cell.Number, sizeof bits);
      Mix(hash, std::string_view(bits, sizeof bits));
      break;
    }
    case TCellKind::Text:
      Mix(hash, cell.Text);
      break;
    case TCellKind::Formula:
      Mix(hash, cell.Formula);
      break;
    case TCellKind::Empty:
      break;
  }
  return hash;
}

std::uint32_t TTextSource::Add(std::string_view text) {
  constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max();
  // Gives 0 when Texts would pass what a 32-bit Offset and Length can reach, or when the next
  // index would reach kSourceInContents, the mark for a cell in contents.
  if (text.size() > kMost - Texts.size() || Cells.size() + 1 >= kSourceInContents) return 0;
  Cells.push_back(TCellSource{static_cast<std::uint32_t>(Texts.size()), static_cast<std::uint32_t>(text.size()), 0});
  Texts.append(text);
  // The index is one past the entry, so 0 stays free for a cell with no text kept.
  return static_cast<std::uint32_t>(Cells.size());
}

void TTextSource::Keep(TCell& cell, std::string_view text, bool given) {
  // The cell is marked in contents first; the mark stays when `given` is set or when Of finds that
  // the contents already give `text` back.
  cell.Source = kSourceInContents;
  if (given) return;
  std::string_view own;
  if (Of(cell, own) && own == text) return;
  cell.Source = Add(text);
  if (cell.Source != 0) Cells.back().Content = ContentKey(cell);
}

bool TTextSource::Of(const TCell& cell, std::string_view& text) const {
  if (cell.Source == kSourceInContents) {
    if (cell.Kind == TCellKind::Text) {
      text = cell.Text;
      return true;
    }
    if (cell.Kind != TCellKind::Number) return false;
    // The shortest text is written into number_, which the next call overwrites; an empty result
    // counts as no text.
    text = std::string_view(number_, ShortestNumberChars(cell.Number, Decimal, number_));
    return !text.empty();
  }
  if (cell.Source == 0 || cell.Source > Cells.size()) return false;
  const TCellSource& source = Cells[cell.Source - 1];
  // A cell changed since it was read no longer matches its fingerprint, so its kept text is not
  // given back.
  if (source.Content != ContentKey(cell)) return false;
  text = std::string_view(Texts).substr(source.Offset, source.Length);
  return true;
}

}  // namespace kvx::workbook
