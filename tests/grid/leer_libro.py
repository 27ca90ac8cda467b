#!/usr/bin/env python3
"""Prints a workbook's first sheet as JSON: every cell written (value, type,
number format, fill colour, bold, font colour), the column widths and the
sheet names, for the export tests to check cell by cell."""
import json
import sys

import openpyxl

libro = openpyxl.load_workbook(sys.argv[1])
hoja = libro.worksheets[0]
celdas = {}
for fila in hoja.iter_rows():
    for c in fila:
        if c.value is None and not c.has_style:
            continue
        relleno = c.fill.fgColor.rgb if c.fill and c.fill.fill_type == "solid" else None
        valor = c.value
        if hasattr(valor, "isoformat"):
            valor = valor.isoformat()
        celdas[c.coordinate] = {
            "v": valor,
            "t": c.data_type,
            "fmt": c.number_format,
            "fill": relleno if isinstance(relleno, str) else None,
            "bold": bool(c.font and c.font.b),
            "color": c.font.color.rgb if c.font and c.font.color is not None and isinstance(c.font.color.rgb, str) else None,
        }
anchos = {k: v.width for k, v in hoja.column_dimensions.items() if v.width}
print(json.dumps({"hojas": libro.sheetnames, "celdas": celdas, "anchos": anchos, "filas": hoja.max_row}))
