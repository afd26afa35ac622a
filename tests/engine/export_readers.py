#!/usr/bin/python3
"""Reads the text and .csv files the program exported as two other programs
do, for table_exports_test.cpp, and prints every cell as it came in.

  export_readers.py pandas FILE SEP DECIMAL THOUSANDS [DATE_COLUMN ...]
      pandas.read_csv with the file's separator and marks, its first line
      the header, parse_dates for the date columns (0-based) and no format:
      pandas' own defaults otherwise (the encoding UTF-8, its byte-order
      mark dropped; the python engine where a no-break space groups
      thousands, which the C engine cannot take).
  export_readers.py xlsx FILE
      the .xlsx LibreOffice wrote of the file (soffice --convert-to),
      read with openpyxl: the types LibreOffice gave the cells.

  export_readers.py batch JOBS
      each line of the file JOBS one of the two above, its words separated
      by tabs: the readers in one start of Python, each job's rows followed
      by a line holding only "=" (a failed job prints "!" and the error).

One line per row (for pandas from the first line after the header), one
field per cell, separated by tabs: "n:<number>", "d:<yyyy-mm-dd hh:mm:ss>",
"t:<hh:mm:ss>", "s:<text>" (tabs and line breaks as \\t and \\n), "e:" for an
empty cell. SEP, DECIMAL and THOUSANDS are given as "tab", "nbsp", "none"
or the character.
"""
import datetime
import sys


def text_of(value):
    if value is None:
        return "e:"
    if isinstance(value, bool):
        return "n:" + ("1" if value else "0")
    if isinstance(value, datetime.datetime):
        return "d:" + value.strftime("%Y-%m-%d %H:%M:%S")
    if isinstance(value, datetime.date):
        return "d:" + value.strftime("%Y-%m-%d 00:00:00")
    if isinstance(value, datetime.time):
        return "t:" + value.strftime("%H:%M:%S")
    if isinstance(value, (int, float)):
        if value != value:
            return "e:"
        return "n:" + repr(float(value))
    text = str(value)
    return "s:" + text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def character(name):
    return {"tab": "\t", "nbsp": "\u00a0", "none": None}.get(name, name)


def read_pandas(path, sep, decimal, thousands, dates):
    import pandas

    # The C engine takes a one-byte grouping mark only: a no-break space
    # (two bytes in UTF-8) needs the python engine.
    engine = "python" if thousands == "nbsp" else "c"
    frame = pandas.read_csv(path, sep=character(sep), decimal=character(decimal), thousands=character(thousands),
                            parse_dates=[int(d) for d in dates], keep_default_na=False, na_values=[""],
                            engine=engine)
    for row in frame.itertuples(index=False):
        cells = []
        for value in row:
            if hasattr(value, "to_pydatetime"):
                value = value.to_pydatetime()
            elif hasattr(value, "item"):
                value = value.item()
            cells.append(text_of(value))
        print("\t".join(cells))


def read_xlsx(path):
    import openpyxl

    sheet = openpyxl.load_workbook(path).active
    for row in sheet.iter_rows(values_only=True):
        print("\t".join(text_of(value) for value in row))


def run(words):
    if words[0] == "pandas":
        read_pandas(words[1], words[2], words[3], words[4], words[5:])
    else:
        read_xlsx(words[1])


if __name__ == "__main__":
    if sys.argv[1] == "batch":
        with open(sys.argv[2], encoding="utf-8") as jobs:
            for line in jobs:
                try:
                    run(line.rstrip("\n").split("\t"))
                except Exception as error:  # the test names the job that failed
                    print("!" + repr(error))
                print("=")
    else:
        run(sys.argv[1:])
