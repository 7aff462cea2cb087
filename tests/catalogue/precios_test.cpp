// The price list: the filter and its query string, the rows and their order,
// the variant texts, the shareable message byte for byte, and the page.
#include "catalogue/precios.h"

#include <gtest/gtest.h>

#include "precios_fixture.h"
#include "store/candado.h"

namespace tarvelo::prueba {
namespace {

using Lista = std::vector<std::string>;

// Builds a filter without going through a query. The defaults are those of a first visit, stock
// only and with codes, except for the note, which a first visit takes from the Config.
PFilter filtro(Lista cats, Lista subs, bool solo = true, bool cod = true, std::string nota = "") {
  return PFilter{.Cats = std::move(cats),
                 .Subs = std::move(subs),
                 .Solo = solo,
                 .Cod = cod,
                 .Nota = std::move(nota)};
}

// Each helper holds the read lock from the first look at the data until its result, names, text or
// page model, is complete. That way the totals, the variants and the rows describe the same state
// of the shop.
struct Precios : TiendaPrecios {
  Lista nombres(const PFilter& f) {
    LecturaGuard g(s.mu);
    Lista out;
    // The rows come as pointers into the shop's data, so the names are copied out while the lock
    // is held.
    for (const Row* p : pRows(s.D, agg(s.D), f)) out.push_back(p->get("nombre"));
    return out;
  }
  std::string texto(const PFilter& f) {
    LecturaGuard g(s.mu);
    Agg a = agg(s.D);
    VariantesPorProducto v(s.D);
    return listaTexto(s.D, a, v, pRows(s.D, a, f), f, "2026-12-25");
  }
  PrecData datos(const PFilter& f) {
    LecturaGuard g(s.mu);
    return armarPrecios(s, f, "2026-12-25");
  }
};

// f=1 marks a posted form. Without it the filter takes the defaults and the stored note; with it
// each setting comes from the query, and a missing cod means off.
TEST(PFiltro, FirstVisitAndThePostedForm) {
  Config c;
  c.lista_nota = "  Nota guardada  ";
  PFilter f = pfilter(c, leerQuery(""));
  EXPECT_TRUE(f.Cats.empty() && f.Subs.empty());
  EXPECT_TRUE(f.Solo);
  EXPECT_TRUE(f.Cod);
  EXPECT_EQ(f.Nota, "  Nota guardada  ") << "the stored note as it is";

  f = pfilter(c, leerQuery("f=1&nota=&cat=A&stock=con"));
  EXPECT_EQ(f.Nota, "") << "an empty posted note is no note";
  EXPECT_TRUE(f.Solo);
  EXPECT_FALSE(f.Cod) << "codes only with cod=1";
  EXPECT_EQ(f.Cats, Lista{"A"});

  // A plus sign in the query is a blank, so the posted note arrives with blanks at both ends and
  // is trimmed, unlike the stored note above.
  f = pfilter(c,
              leerQuery("f=1&stock=todos&cod=1&nota=+hasta+el+viernes+&sub=A+%E2%80%BA+B&sub=C"));
  EXPECT_FALSE(f.Solo);
  EXPECT_TRUE(f.Cod);
  EXPECT_EQ(f.Nota, "hasta el viernes");
  EXPECT_EQ(f.Subs, (Lista{"A › B", "C"}));

  f = pfilter(c, leerQuery("f=2&stock=todos&cod=0"));
  EXPECT_TRUE(f.Solo) << "without f=1 the query is ignored";
  EXPECT_TRUE(f.Cod);
}

// Settings at their off or plain value are left out: no cod when codes are off, no stock when it
// is stock only, no nota when empty. That is why the second filter is just f=1.
TEST(PFiltro, QueryStringInKeyOrderWithPlusForBlanks) {
  const PFilter f =
      filtro({"Almacén", "Bebidas y más"}, {"Almacén › Yerbas"}, false, true, "hasta el viernes");
  EXPECT_EQ(f.qs(),
            "cat=Almac%C3%A9n&cat=Bebidas+y+m%C3%A1s&cod=1&f=1&nota=hasta+el+viernes&stock=todos&"
            "sub=Almac%C3%A9n+%E2%80%BA+Yerbas");
  EXPECT_EQ(filtro({}, {}, true, false).qs(), "f=1");
  // The string has to give back the same filter, since the page's download links carry it. The
  // category a&b=c would split into two pairs if it were not escaped, and 50% would be a broken
  // escape.
  for (const PFilter& x :
       {f, filtro({}, {}, true, false), filtro({"a&b=c"}, {}, false, true, "50%")}) {
    // An empty Config has no stored note, so a note that comes back can have come just from the
    // query.
    PFilter y = pfilter(Config{}, leerQuery(x.qs()));
    EXPECT_EQ(y.Cats, x.Cats);
    EXPECT_EQ(y.Subs, x.Subs);
    EXPECT_EQ(y.Solo, x.Solo);
    EXPECT_EQ(y.Cod, x.Cod);
    EXPECT_EQ(y.Nota, x.Nota);
  }
}

// Ticked categories and subcategories add up: a product is listed when either matches, so Almacén
// together with its Yerbas gives the whole category. A subcategory is matched by its full key with
// the category in front, hence Almacén alone in Subs finds nothing. The box Otros compares with
// the stored category, so Clavos and Envío, which have none, are not found by it.
TEST(PRows, SelectionAndOrder) {
  Precios t;
  struct {
    const char* nombre;
    PFilter f;
    Lista rows;
  } casos[] = {
      {"stock only: Agua goes, the service stays; Otros last, blank and otros together",
       filtro({}, {}),
       {"Queso", "Fideos", "Yerba Playadito", "Remera", "Bolsa", "Clavos", "Envío"}},
      {"everything",
       filtro({}, {}, false),
       {"Queso", "Fideos", "Yerba Playadito", "Agua", "Remera", "Bolsa", "Clavos", "Envío"}},
      {"a subcategory alone", filtro({}, {"almacén › YERBAS"}), {"Yerba Playadito"}},
      {"its category as well",
       filtro({"Almacén"}, {"Almacén › Yerbas"}),
       {"Queso", "Fideos", "Yerba Playadito"}},
      {"the stored category, ignoring case",
       filtro({"BEBIDAS", "ropa"}, {}, false),
       {"Agua", "Remera"}},
      {"a blank category matches no box", filtro({"Otros", ""}, {}), {"Bolsa"}},
      {"unknown values match nothing", filtro({"Nada"}, {"Almacén › Nada", "Almacén"}), {}},
  };
  for (const auto& c : casos) EXPECT_EQ(t.nombres(c.f), c.rows) << c.nombre;
}

TEST(PRows, CategoriesAsNamesSubcategoriesBlankFirst) {
  Precios t;
  // Removes the fixture's products, so the order below comes from these seven alone.
  t.s.D.Tables.clear();
  t.producto("b", "", "Ñandú", "", "1", "1");
  t.producto("a", "", "almacén", "", "1", "1");
  t.producto("c", "", "Almacén", "zeta", "1", "1");
  t.producto("d", "", "Almacén", "Ábaco", "1", "1");
  t.producto("e", "", "Almacén", "", "1", "1");
  t.producto("f", "", "OTROS", "", "1", "1");
  t.producto("g", "", "Zapatos", "", "1", "1");
  // Almacén gives e without subcategory, then d with Ábaco, whose accent does not push it behind
  // zeta, then c. After it come a in almacén, b, g, and f, because OTROS goes last in any
  // spelling.
  EXPECT_EQ(t.nombres(filtro({}, {})), (Lista{"e", "d", "c", "a", "b", "g", "f"}))
      << "Almacén before almacén (bytes on a tie), Ñandú between them and Zapatos";
  Row p{{"categoria", "  OtRoS "}};
  // A blank category and any spelling of otros share the heading Otros; another category is
  // trimmed and keeps its letters.
  EXPECT_EQ(catLista(p), "Otros");
  EXPECT_EQ(catLista(Row{{"categoria", " Bebidas "}}), "Bebidas");
  EXPECT_EQ(catLista(Row{}), "Otros");
}

// Holds the lock itself for the whole test, since it works on references and pointers to the
// shop's own rows.
TEST(Variantes, ListedAndTheirText) {
  Precios t;
  LecturaGuard g(t.s.mu);
  Agg a = agg(t.s.D);
  VariantesPorProducto v(t.s.D);
  // Remera is the eighth product of the fixture, the one with code P-0008, so a product added
  // before it there would shift this index.
  const Row& remera = t.s.D.rows("productos")[7];
  auto labels = [](const std::vector<const Row*>& l) {
    Lista out;
    for (const Row* r : l) out.push_back(r->get("valor1"));
    return out;
  };
  // The last argument asks for stock only: false lists both variants, true drops S, which has
  // none.
  EXPECT_EQ(labels(varsLista(v, remera, a, false)), (Lista{"S", "M"}));
  EXPECT_EQ(labels(varsLista(v, remera, a, true)), Lista{"M"});
  EXPECT_EQ(varsTxt(remera, varsLista(v, remera, a, false)), "Talle / Color: S / Rojo, M / Rojo");
  // A copy, so clearing the attribute names does not touch the shop. Its variants are still found,
  // because they are looked up by the product's name.
  Row sinAtr = remera;
  sinAtr.set("atr1", "");
  // The heading joins the attribute names that are filled in and falls back to Variantes when
  // there is none.
  EXPECT_EQ(varsTxt(sinAtr, varsLista(v, remera, a, true)), "Variantes: M / Rojo");
  sinAtr.set("atr1", "Talle");
  sinAtr.set("atr2", "");
  EXPECT_EQ(varsTxt(sinAtr, varsLista(v, remera, a, true)), "Talle: M / Rojo");
  // Without variants there is no text at all, although Remera has its attribute names.
  EXPECT_EQ(varsTxt(remera, {}), "");
  EXPECT_TRUE(varsLista(v, t.s.D.rows("productos")[0], a, false).empty());
  Row otra{{"nombre", " REMERA "}};
  EXPECT_EQ(v.de(otra).size(), 2u) << "trimmed, ignoring case, as variantesDe";
}

// Covers the message's layout at once. Asterisks and underscores are WhatsApp's bold and italic,
// here for category and subcategory. Prices take a dot for thousands and a comma for cents, which
// are written when there are some: 8500 is $8.500 and 1234.5 is $1.234,50. Bolsa has no code and
// so no brackets. Bebidas has nothing in stock, so its heading is missing too.
TEST(ListaTexto, ByteForByte) {
  Precios t;
  EXPECT_EQ(t.texto(filtro({}, {}, true, true, "Precios sujetos a modificación sin previo aviso.")),
            "*Almacén Ñandú*\n"
            "Lista de precios al 25/12/2026\n"
            "\n"
            "*Almacén*\n"
            "• [P-0001] Queso - $8.500 el kg\n"
            "_Fideos_\n"
            "• [P-0003] Fideos - $1.234,50\n"
            "_Yerbas_\n"
            "• [P-0002] Yerba Playadito - $2.500\n"
            "\n"
            "*Ropa*\n"
            "• [P-0008] Remera - $10.000\n"
            "   Talle / Color: M / Rojo\n"
            "\n"
            "*Otros*\n"
            "• Bolsa - $100\n"
            "• [P-0006] Clavos - $50\n"
            "• Envío - $1.500\n"
            "\n"
            "Precios sujetos a modificación sin previo aviso.\n"
            "Efectivo o transferencia");
}

TEST(ListaTexto, OneCategoryHasNoCategoryLines) {
  Precios t;
  // With neither note nor foot the message has to end at the last product, without a line feed.
  t.s.D.Config.empresa.Pie = "";
  EXPECT_EQ(t.texto(filtro({"almacén"}, {}, false, false)),
            "*Almacén Ñandú*\n"
            "Lista de precios al 25/12/2026\n"
            "\n"
            "• Queso - $8.500 el kg\n"
            "_Fideos_\n"
            "• Fideos - $1.234,50\n"
            "_Yerbas_\n"
            "• Yerba Playadito - $2.500");
  EXPECT_EQ(t.texto(filtro({"Otros"}, {}, false, true)),
            "*Almacén Ñandú*\nLista de precios al 25/12/2026\n\n• Bolsa - $100")
      << "Otros alone gets no heading either";
  // A name made of blanks counts as missing, so the legal name heads the message.
  t.s.D.Config.negocio = "  ";
  t.s.D.Config.empresa.Razon = "Ñandú SRL";
  // The foot's two line feeds would otherwise close the message.
  t.s.D.Config.empresa.Pie = "Pie\n\n";
  EXPECT_EQ(t.texto(filtro({"ropa"}, {}, false, true, "Nota")),
            "*Ñandú SRL*\n"
            "Lista de precios al 25/12/2026\n"
            "\n"
            "• [P-0008] Remera - $10.000\n"
            "   Talle / Color: S / Rojo, M / Rojo\n"
            "\n"
            "Nota\n"
            "Pie")
      << "the legal name without a business name; trailing line feeds go";
}

// With no product left, the heading, the note and the foot still make a complete message, with one
// blank line between heading and note.
TEST(ListaTexto, AnEmptySelection) {
  Precios t;
  PrecData d = t.datos(filtro({"Nada"}, {}, true, true, "La nota"));
  EXPECT_EQ(d.Texto,
            "*Almacén Ñandú*\nLista de precios al 25/12/2026\n\nLa nota\nEfectivo o transferencia");
  EXPECT_EQ(d.N, 0);
  EXPECT_TRUE(d.Fotos.empty());
  EXPECT_FALSE(d.ConFotos);
}

TEST(PrecData, BoxesPhotosAndLinks) {
  Precios t;
  // The letter case differs from the boxes on purpose. The note holds a blank, a line feed and a
  // plus, the three characters the links below must encode differently.
  PrecData d = t.datos(filtro({"ALMACÉN"}, {"almacén › yerbas"}, true, true, "a b\nc+d"));
  ASSERT_EQ(d.Cats.size(), 4u) << "cat_prod, then the products' bebidas and otros";
  EXPECT_EQ(d.Cats[0].N, "Almacén");
  EXPECT_TRUE(d.Cats[0].On);
  ASSERT_EQ(d.Cats[0].Subs.size(), 2u);
  EXPECT_EQ(d.Cats[0].Subs[0].Key, "Almacén › Yerbas");
  EXPECT_TRUE(d.Cats[0].Subs[0].On);
  EXPECT_FALSE(d.Cats[0].Subs[1].On);
  EXPECT_EQ(d.Cats[1].N, "Ropa");
  EXPECT_FALSE(d.Cats[1].On);
  EXPECT_EQ(d.Cats[2].N, "bebidas");
  EXPECT_EQ(d.Cats[3].N, "otros");
  // Queso, Fideos and Yerba Playadito: the category already covers the ticked subcategory, and no
  // product counts twice.
  EXPECT_EQ(d.N, 3);
  ASSERT_EQ(d.Fotos.size(), 3u);
  // The photo view writes a blank after the peso sign, unlike the message's $8.500.
  EXPECT_EQ(d.Fotos[0].Precio, "$ 8.500 el kg");
  // This is Fideos: the link is made from the stored photo id, although no picture can be read for
  // it.
  EXPECT_EQ(d.Fotos[1].F, std::string("/foto/") + kFotoPerdida + "?m=1");
  EXPECT_TRUE(d.ConFotos);
  // The query keeps the category as the filter had it, not in the box's spelling.
  EXPECT_EQ(d.Qs.substr(0, 17), "cat=ALMAC%C3%89N&");

  // The links carry the message with %20 for blanks, never "+", and its line breaks.
  EXPECT_EQ(d.WA.rfind("https://wa.me/?text=%2AAlmac%C3%A9n%20%C3%91and%C3%BA%2A%0ALista%20de", 0),
            0u)
      << d.WA;
  // In a mailto link a plus sign stays a plus, so a blank has to be %20 and a typed plus %2B.
  EXPECT_EQ(d.WA.find('+'), std::string::npos);
  EXPECT_EQ(d.WA.find("//?"), std::string::npos);
  EXPECT_NE(d.WA.find("a%20b%0Ac%2Bd"), std::string::npos);
  EXPECT_EQ(d.Mail.rfind("mailto:?subject=Lista%20de%20precios%20-%20Almac%C3%A9n%20%C3%91and%C3%BA"
                         "&body=%2AAlmac",
                         0),
            0u)
      << d.Mail;
  EXPECT_EQ(d.Mail.find('+'), std::string::npos);

  // Asks for everything, not just stock, so that S / Rojo, which has none, is there with its own
  // photo.
  PrecData r = t.datos(filtro({"Ropa"}, {}, false));
  ASSERT_EQ(r.Fotos.size(), 1u);
  ASSERT_EQ(r.Fotos[0].Vars.size(), 2u);
  EXPECT_EQ(r.Fotos[0].Vars[0].L, "S / Rojo");
  EXPECT_EQ(r.Fotos[0].Vars[0].F, std::string("/foto/") + kFotoRoja + "?m=1");
  EXPECT_EQ(r.Fotos[0].Vars[1].F, std::string("/foto/") + kFotoRemera + "?m=1")
      << "a variant without a photo shows the product's";

  PrecData sin = t.datos(filtro({"Otros"}, {}));
  EXPECT_FALSE(sin.ConFotos) << "no photo and no variant";
}

// The first request has no query, so the form has to show the first visit's settings: stock only,
// codes ticked and the stored note.
TEST(PaginaPrecios, TheFormTheActionsAndThePhotoView) {
  Precios t;
  auto w = t.get(t.vendedor, "/precios");
  ASSERT_EQ(w->status(), 200);
  const std::string& h = w->escrito();
  // Fragments that must be somewhere in the page; a failure prints the one that is missing. Links
  // are searched with the ampersand escaped, as it stands inside an attribute.
  for (const char* s : {"<h1>Lista de precios</h1>",
                        "Elegí qué mostrar y mandala por WhatsApp, mail o como PDF/Excel.",
                        "Qué mostrar en la lista",
                        "name=\"f\" value=\"1\"",
                        "<option value=\"con\" selected>Solo con stock</option>",
                        "<option value=\"todos\">Todos</option>",
                        "name=\"cod\" value=\"1\" id=\"pcod\" checked",
                        "value=\"Precios sujetos a modificación sin previo aviso.\"",
                        "placeholder=\"Ej: Precios válidos hasta el viernes\"",
                        "(ninguna marcada = todas)",
                        "name=\"sub\" value=\"Almacén › Yerbas\"",
                        "name=\"cat\" value=\"bebidas\"",
                        "Actualizar vista",
                        ">7 productos<",
                        "Copiar mensaje",
                        "Enviar por WhatsApp",
                        "href=\"https://wa.me/?text=%2AAlmac",
                        "href=\"mailto:?subject=Lista%20de%20precios",
                        "href=\"/precios/pdf?cod=1&amp;f=1&amp;nota=Precios+sujetos",
                        "⬇ Excel",
                        "href=\"/precios/catalogo?cod=1&amp;f=1",
                        "⬇ Catálogo de pedidos",
                        "• [P-0001] Queso - $8.500 el kg",
                        "Vista con fotos",
                        "Sin foto",
                        ">M / Rojo</button>"})
    EXPECT_NE(h.find(s), std::string::npos) << s;
  EXPECT_EQ(h.find(">S / Rojo</button>"), std::string::npos) << "no stock, not listed";

  // Otros lists just Bolsa, which has neither photo nor variants, so the photo view would have
  // nothing to show.
  auto sinFotos = t.get(t.vendedor, "/precios?f=1&cat=Otros");
  EXPECT_EQ(sinFotos->escrito().find("Vista con fotos"), std::string::npos);
  EXPECT_NE(sinFotos->escrito().find(">1 productos<"), std::string::npos);
}

}  // namespace
}  // namespace tarvelo::prueba
