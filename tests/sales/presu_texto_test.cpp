/*
 * Checks the WhatsApp message of a quote and the wa.me link that carries it. Rows are turned into
 * a PresuFila by presuFilas, textoPresu writes the message from that and the configuration, and
 * waLink encodes it behind a telephone number when there is one. The message is compared byte for
 * byte, and the last test decodes a link to get the same message back.
 */
#include "sales/presu_texto.h"

#include <gtest/gtest.h>

#include "web/http.h"
#include "web/whatsapp.h"

namespace tarvelo {
namespace {

// A quote of the given lines (product, quantity, price, line total, kilo flag).
struct L {
  std::string prod, cant, precio, total;
  // Left out of the braces for lines sold by the piece, which then default to false.
  bool kg = false;
};
// Builds a record the way the program does, through presuFilas. The rows live in almacen, owned by
// the caller, because the record points into them. Reusing almacen for another quote invalidates
// the earlier record.
PresuFila quote(std::string cliente, std::string desc, std::vector<L> lineas,
                std::vector<Row>& almacen) {
  almacen.clear();
  for (const L& l : lineas) {
    Row r{{"nro", "0042"},      {"cliente", cliente}, {"valido_hasta", "2025-03-16"},
          {"producto", l.prod}, {"cantidad", l.cant}, {"precio_unit", l.precio},
          {"total", l.total},   {"descuento", desc}};
    if (l.kg) r.set("unidad", "kg");
    almacen.push_back(r);
  }
  // All lines share number 0042, so there is one record to take. lineas must not be empty, since
  // front() on an empty result is undefined.
  return presuFilas(almacen, "2025-03-07").front();
}

TEST(TextoPresu, ByteForByte) {
  Config cfg;
  cfg.negocio = "Almacén Sur";
  struct Caso {
    const char* nombre;
    std::string cliente, desc, pie;
    std::vector<L> lineas;
    std::string esperado;
  };
  // Subtotal and discount lines depend on the amounts, not on the percentage: 2 x 1000 = 2000
  // against a total of 1800 prints a discount of 200 with no percent given. A percentage is added
  // to the label when present, as in 1000 - 875 = 125 at 12,5%. For 100.004 against 100 the list
  // amount rounds to 100.00, so no difference is left to print. The escapes are a bullet and a
  // true minus sign, not a hyphen.
  const Caso casos[] = {
      {"two lines without discount",
       "Ana",
       "",
       "",
       {{"Yerba", "2", "1500", "3000"}, {"Azúcar", "1", "900.5", "900.5"}},
       "Hola Ana, te paso el presupuesto Nº 0042 de Almacén Sur:\n"
       "\u2022 2 x Yerba ($1.500): $3.000\n"
       "\u2022 1 x Azúcar ($900,50): $900,50\n"
       "Total: $3.900,50\n"
       "Precios válidos hasta el 16/03/2025."},
      {"ten per cent, with the footer",
       "Ana",
       "10",
       "¡Gracias por elegirnos!",
       {{"Yerba", "3", "100", "270"}},
       "Hola Ana, te paso el presupuesto Nº 0042 de Almacén Sur:\n"
       "\u2022 3 x Yerba ($100): $300\n"
       "Subtotal: $300\n"
       "Descuento 10%: \u2212$30\n"
       "Total: $270\n"
       "Precios válidos hasta el 16/03/2025. ¡Gracias por elegirnos!"},
      {"a discount with a decimal comma",
       "",
       "12.5",
       "",
       {{"Yerba", "1", "1000", "875"}},
       "Hola, te paso el presupuesto Nº 0042 de Almacén Sur:\n"
       "\u2022 1 x Yerba ($1.000): $1.000\n"
       "Subtotal: $1.000\n"
       "Descuento 12,5%: \u2212$125\n"
       "Total: $875\n"
       "Precios válidos hasta el 16/03/2025."},
      {"lines short of price times quantity without a percent",
       "Ana",
       "",
       "",
       {{"Yerba", "2", "1000", "1800"}},
       "Hola Ana, te paso el presupuesto Nº 0042 de Almacén Sur:\n"
       "\u2022 2 x Yerba ($1.000): $2.000\n"
       "Subtotal: $2.000\n"
       "Descuento: \u2212$200\n"
       "Total: $1.800\n"
       "Precios válidos hasta el 16/03/2025."},
      {"a kilo line, no customer",
       "",
       "",
       "",
       {{"Almendras", "1.5", "8000", "12000", true}},
       "Hola, te paso el presupuesto Nº 0042 de Almacén Sur:\n"
       "\u2022 1,5 kg x Almendras ($8.000 el kg): $12.000\n"
       "Total: $12.000\n"
       "Precios válidos hasta el 16/03/2025."},
      {"a difference of 0.004 is no discount",
       "Ana",
       "",
       "",
       {{"Sal", "1", "100.004", "100"}},
       "Hola Ana, te paso el presupuesto Nº 0042 de Almacén Sur:\n"
       "\u2022 1 x Sal ($100): $100\n"
       "Total: $100\n"
       "Precios válidos hasta el 16/03/2025."},
  };
  // Declared outside the loop so the rows outlive each record; a record is used up before the next
  // call clears them.
  std::vector<Row> almacen;
  for (const Caso& c : casos) {
    // Set for each case, empty ones included, so no footer carries over from the case before.
    cfg.empresa.Pie = c.pie;
    EXPECT_EQ(textoPresu(cfg, quote(c.cliente, c.desc, c.lineas, almacen)), c.esperado) << c.nombre;
  }
}

// Percent-decoding of a URL component as a browser does it ("+" stays "+").
std::string decodificado(std::string_view s) { return decodificarRuta(s); }

TEST(WaLink, AddressedWithANumberUnaddressedWithout) {
  struct Caso {
    const char* nombre;
    std::string tel, texto, url;
    bool numero;
  };
  // A ten-digit number gains 549 in front, so 351 555-1234 becomes 5493515551234, while one
  // written with +54 9 keeps its digits as they are. Text without digits, or just zeros, gives a
  // link with no number. The message is encoded by UTF-8 byte, so ñ becomes %C3%B1.
  const Caso casos[] = {
      {"blank and plus", "351 555-1234", "a b+c", "https://wa.me/5493515551234?text=a%20b%2Bc",
       true},
      {"ampersand, hash, eñe and a line break", "", "1&2#ñ\nx",
       "https://wa.me/?text=1%262%23%C3%B1%0Ax", false},
      {"unreserved kept", "abc", "A-z_0.9~", "https://wa.me/?text=A-z_0.9~", false},
      {"only zeros is no number", "000", "x", "https://wa.me/?text=x", false},
      {"an international number as its digits", "+54 9 11 4444-5555", "x",
       "https://wa.me/5491144445555?text=x", true},
  };
  for (const Caso& c : casos) {
    WALink l = waLink(c.tel, c.texto);
    EXPECT_EQ(l.URL, c.url) << c.nombre;
    EXPECT_EQ(l.ConNumero, c.numero) << c.nombre;
  }
}

TEST(WaLink, TheLinksTextDecodedIsTheMessage) {
  Config cfg;
  // Footer, customer and product bring in characters that would cut a query short or change its
  // meaning: & starts a new parameter, # ends the query, and % begins an escape.
  cfg.empresa.Pie = "Pagá con QR & llevá 10% off #oferta";
  std::vector<Row> almacen;
  PresuFila f = quote("Ñandú <b>", "10", {{"Yerba + mate", "3", "100", "270"}}, almacen);
  const std::string t = textoPresu(cfg, f);
  WALink l = waLink("+54 9 351 555-1234", t);
  const std::string pre = "https://wa.me/5493515551234?text=";
  // ASSERT, because substr below throws if the URL is shorter than the prefix.
  ASSERT_EQ(l.URL.substr(0, pre.size()), pre);
  const std::string q = l.URL.substr(pre.size());
  // A raw plus is ruled out too: the decoder leaves "+" alone, so a blank sent as "+" would not
  // come back as a blank.
  EXPECT_EQ(q.find_first_of(" +&#\n<"), std::string::npos) << q;
  EXPECT_EQ(decodificado(q), t);
}

}  // namespace
}  // namespace tarvelo
