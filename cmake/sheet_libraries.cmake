# kvx_link_sheet_libraries(<target>)
#   Links the workbook library with the third-party libraries it wraps:
#   formulas (ixion), the .xlsx reader (liborcus) and writer (libxlsxwriter),
#   the legacy .xls reader (freexl), zlib for the checks of .xlsx files before
#   the reading library sees them and minizip to put the cells into the .xlsx
#   package the writing library made. Their headers are system headers to it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KVX_SHEETLIBS REQUIRED libixion-0.17 liborcus-0.17 liborcus-spreadsheet-model-0.17 xlsxwriter freexl
                  zlib minizip)

function(kvx_link_sheet_libraries target)
  # The orcus model package names an include folder that Debian does not ship.
  set(includes)
  foreach(dir ${KVX_SHEETLIBS_INCLUDE_DIRS})
    if(EXISTS ${dir})
      list(APPEND includes ${dir})
    endif()
  endforeach()
  target_include_directories(${target} SYSTEM PRIVATE ${includes})
  target_link_libraries(${target} PRIVATE ${KVX_SHEETLIBS_LINK_LIBRARIES})
endfunction()
