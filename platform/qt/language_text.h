// The texts of the windows in the interface language.
#pragma once

#include <QString>

#include "platform/globals.h"

namespace kvx {

// `german` or `english` (both UTF-8) by the interface language
// (LanguageEnglish), as a Qt string.
inline QString Tr(const char* german, const char* english) { return QString::fromUtf8(ByLanguage(german, english)); }

}  // namespace kvx
