// The document's property parts of an .xlsx package: the core properties
// (docProps/core.xml: title, author, "last modified by", the times of
// creation and of the last change ...) and the custom ones
// (docProps/custom.xml), read into the workbook's file properties and
// written from them. The writing library would write "last modified by" as
// the author, the creation time as the time of the last change, and every
// number of a custom property as an 8-byte real or a 4-byte integer, with
// no link to a cell: these two parts are written here instead.
#pragma once

#include <string>
#include <vector>

#include "workbook/workbook.h"

namespace kvx::workbook {

// Seconds since 1970 of a time "YYYY-MM-DDThh:mm:ss" (UTC, as the package
// writes it; a zone or fraction after the seconds is ignored); 0 for a
// text that is no such time.
long long PackageTime(const std::string& text);

// The custom document properties of a part docProps/custom.xml: each
// <property name=...> with one value element, its type and its link to a
// cell range ("linkTarget") kept. One of a kind the workbook does not keep
// (vectors, binaries, currencies, a value that is no value of its type, a
// name or text over 255 characters) is counted in `unread`.
void ReadCustomProperties(const std::string& xml, std::vector<TCustomProperty>& properties, int& unread);

// The core property part of `properties`, the last change at `savedAt`
// (seconds since 1970, UTC), which is the creation time too where the
// workbook names none; "last modified by" as the properties hold it (left
// out where empty).
std::string CorePropertiesPart(const TWorkbookFileProperties& properties, long long savedAt);

// The custom property part: each property with its name, its link and its
// value in its own type (TCustomProperty).
std::string CustomPropertiesPart(const std::vector<TCustomProperty>& properties);

}  // namespace kvx::workbook
