# Writes the hostile workbooks of this corpus (run once with /usr/bin/python3
# from this folder; the seeds are copies of ../testdata/planillas/).
import struct
import zipfile
import io

NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'


def hoja(filas):
    return '<?xml version="1.0" encoding="UTF-8"?><worksheet %s><sheetData>%s</sheetData></worksheet>' % (NS, filas)


def paquete(miembros):
    b = io.BytesIO()
    with zipfile.ZipFile(b, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for nombre, datos in miembros:
            z.writestr(zipfile.ZipInfo(nombre, (1980, 1, 1, 0, 0, 0)), datos, zipfile.ZIP_DEFLATED, 9)
    return b.getvalue()


def declarar(zipbytes, tam):
    b = bytearray(zipbytes)
    struct.pack_into("<I", b, 22, tam)
    c = b.find(b"PK\x01\x02")
    struct.pack_into("<I", b, c + 24, tam)
    return bytes(b)


def escribir(nombre, datos):
    with open(nombre, "wb") as f:
        f.write(datos)


fila = '<row><c r="A1"><v>1</v></c></row>'
bueno = paquete([("xl/worksheets/sheet1.xml", hoja(fila))])
escribir("bad_xlsx_truncado.xlsx", bueno[: len(bueno) // 2])
escribir("bad_xlsx_no_zip.xlsx", b"nombre;precio\nyerba;100\n")
escribir("bad_xlsx_sin_hojas.xlsx", paquete([("xl/workbook.xml", "<workbook/>")]))
enorme = hoja(fila)[:-len("</sheetData></worksheet>")] + '<row><c r="A2"><v>' + "7" * (61 << 20)
escribir("xlsx_bomba_61mib.xlsx", paquete([("xl/worksheets/sheet1.xml", enorme)]))
escribir("xlsx_declara_4gib.xlsx", declarar(bueno, 0xFFFFFFF0))
escribir("xlsx_infla_de_mas.xlsx", declarar(paquete([("xl/worksheets/sheet1.xml", hoja(fila * 2000))]), 100))
grande = '<sst %s><si><t>%s</t></si></sst>' % (NS, "a" * (1 << 20))
celdas = "".join('<c r="A%d" t="s"><v>0</v></c>' % (i + 1) for i in range(61))
escribir("bad_xlsx_amplificacion.xlsx", paquete([("xl/worksheets/sheet1.xml", hoja("<row>" + celdas + "</row>")),
                                                 ("xl/sharedStrings.xml", grande)]))
risas = '<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol">'
for i in range(1, 10):
    risas += '<!ENTITY lol%d "%s">' % (i, ("&lol%s;" % ("" if i == 1 else i - 1)) * 10)
risas += ']><worksheet><sheetData><row><c r="A1" t="inlineStr"><is><t>&lol9;</t></is></c></row></sheetData></worksheet>'
escribir("xlsx_risas.xlsx", paquete([("xl/worksheets/sheet1.xml", risas)]))
externa = ('<?xml version="1.0"?><!DOCTYPE s [<!ENTITY x SYSTEM "file:///etc/passwd">]>'
           '<sst><si><t>&x;</t></si></sst>')
escribir("xlsx_entidad_externa.xlsx", paquete([("xl/worksheets/sheet1.xml", hoja('<row><c r="A1" t="s"><v>0</v></c></row>')),
                                               ("xl/sharedStrings.xml", externa)]))
escribir("xlsx_xml_cortado.xlsx", paquete([("xl/worksheets/sheet1.xml", hoja(fila * 3)[:150])]))
escribir("xlsx_indice_malo.xlsx", paquete([("xl/worksheets/sheet1.xml", hoja('<row><c r="A1" t="s"><v>7</v></c><c r="B1" t="s"><v>99999999999999999999999</v></c></row>')),
                                           ("xl/sharedStrings.xml", '<sst %s><si><t>s0</t></si></sst>' % NS)]))
escribir("csv_comillas.csv", b'a;"b""c";"d\r\ne"\r\n"abierta;x\n\n;;\n')
escribir("csv_cp1252.csv", b"A\xf1o;\x80;\x81\x8d\x8f\x90\x9d\n\"\x93x\x94\"\n")
