# Writes openpyxl.xlsx beside this file: run once with /usr/bin/python3 (openpyxl 3.0.9).
import os
from openpyxl import Workbook

wb = Workbook()
ws = wb.active
ws.title = "Clientes"
ws.append(["Nombre", "Activo", "Saldo", "Doble"])
ws.append(["Ana", True, 1500.25, "=C2*2"])
ws.append(["Beto", False, -3, "=C3*2"])
wb.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "openpyxl.xlsx"))
