// Kinds of shop, the category list they seed, the use tests, and the text
// form of the subcategory map, as tables of cases.
#include "catalogue/categorias.h"

#include <gtest/gtest.h>

#include "store/subcat.h"

namespace tarvelo {
namespace {

using Lista = std::vector<std::string>;

// Stores one product row per pair, with the texts exactly as given, so a test can plant blanks and
// odd capitals. cat_prod is emptied first so that nothing a new Data may carry there mixes into
// the expected lists.
Data conProductos(std::initializer_list<std::pair<std::string, std::string>> catSub) {
  Data d;
  d.Config.cat_prod.clear();
  for (const auto& [c, s] : catSub)
    d.rowsMut("productos")
        .push_back(Row{{"nombre", "p" + c + s}, {"categoria", c}, {"subcategoria", s}});
  return d;
}

TEST(Rubros, TheFixedTableOfKinds) {
  const auto& l = listaRubros();
  // Stops the test on a wrong size, because the lines below index the table from 0 to 5 without
  // checking.
  ASSERT_EQ(l.size(), 6u);
  Lista claves, nombres;
  for (const Rubro& r : l) {
    claves.push_back(r.Key);
    nombres.push_back(r.Nombre);
  }
  EXPECT_EQ(claves, (Lista{"almacen", "kiosco", "ropa", "dietetica", "ferreteria", "otro"}));
  EXPECT_EQ(nombres, (Lista{"Almacén", "Kiosco", "Ropa", "Dietética", "Ferretería", "Otro"}));
  EXPECT_EQ(l[0].Cats, (Lista{"Almacén", "Bebidas", "Lácteos y fiambres", "Panificados",
                              "Golosinas y galletitas", "Congelados", "Frutas y verduras",
                              "Limpieza", "Perfumería", "Otros"}));
  EXPECT_EQ(l[1].Cats, (Lista{"Golosinas", "Galletitas y snacks", "Bebidas", "Cigarrillos",
                              "Helados", "Librería", "Otros"}));
  EXPECT_EQ(l[2].Cats,
            (Lista{"Remeras y camisas", "Pantalones", "Vestidos y polleras", "Abrigos",
                   "Ropa interior y medias", "Ropa de chicos", "Calzado", "Accesorios", "Otros"}));
  EXPECT_EQ(l[3].Cats,
            (Lista{"Frutos secos", "Cereales y semillas", "Harinas y legumbres", "Sin TACC",
                   "Aceites", "Infusiones", "Suplementos", "Snacks", "Bebidas", "Otros"}));
  EXPECT_EQ(l[4].Cats, (Lista{"Herramientas", "Tornillos y fijaciones", "Electricidad", "Plomería",
                              "Pinturería", "Adhesivos y selladores", "Jardín", "Otros"}));
  EXPECT_TRUE(l[5].Cats.empty());
  // rubroDe hands out a pointer into the table itself, so addresses are compared. The key must
  // match exactly: "Ropa" is the display name, not the key, and finds nothing.
  EXPECT_EQ(rubroDe("ropa"), &l[2]);
  EXPECT_EQ(rubroDe("Ropa"), nullptr);
}

// A field left out of a case is empty, so a case without rubroAntes starts with no kind chosen.
// Designated initializers must follow the order of declaration, so a field moved here has to move
// in the cases too.
struct CasoRubro {
  const char* nombre;
  Lista antes;
  std::string rubroAntes;
  std::vector<std::pair<std::string, std::string>> productos;  // categoria, subcategoria
  SubCats subcats;
  std::string elegido;
  Lista despues;
  std::string rubroDespues;
};

// The old kind's categories go unless a product or a subcategory list uses them, the user's own
// stay in order, then the new kind's missing ones are added with Otros last. In the third case
// Yerbas keeps "Almacén" and the product " limpieza " keeps "Limpieza"; Bebidas and Otros are
// unused and go, and "otro" adds nothing, which leaves two.
TEST(Rubros, ElegirRubro) {
  const CasoRubro casos[] = {
      {.nombre = "kiosco on an empty list",
       .elegido = "kiosco",
       .despues = {"Golosinas", "Galletitas y snacks", "Bebidas", "Cigarrillos", "Helados",
                   "Librería", "Otros"},
       .rubroDespues = "kiosco"},
      {.nombre = "almacen then kiosco, a user's Bazar, a product in Bebidas",
       .antes = {"Almacén", "Bebidas", "Lácteos y fiambres", "Panificados",
                 "Golosinas y galletitas", "Congelados", "Frutas y verduras", "Limpieza",
                 "Perfumería", "Otros", "Bazar"},
       .rubroAntes = "almacen",
       .productos = {{"Bebidas", ""}},
       .elegido = "kiosco",
       .despues = {"Bebidas", "Bazar", "Golosinas", "Galletitas y snacks", "Cigarrillos", "Helados",
                   "Librería", "Otros"},
       .rubroDespues = "kiosco"},
      {.nombre = "a category with subcategories stays, a trimmed product category counts",
       .antes = {"Almacén", "Bebidas", "Limpieza", "Otros"},
       .rubroAntes = "almacen",
       .productos = {{" limpieza ", ""}},
       .subcats = {{"Almacén", {"Yerbas"}}},
       .elegido = "otro",
       .despues = {"Almacén", "Limpieza"},
       .rubroDespues = "otro"},
      {.nombre = "a lower-case otros keeps its spelling, last",
       .antes = {"Bazar", "otros"},
       .elegido = "ropa",
       .despues = {"Bazar", "Remeras y camisas", "Pantalones", "Vestidos y polleras", "Abrigos",
                   "Ropa interior y medias", "Ropa de chicos", "Calzado", "Accesorios", "otros"},
       .rubroDespues = "ropa"},
      {.nombre = "otro after ferreteria, nothing in use",
       .antes = {"Herramientas", "Tornillos y fijaciones", "Electricidad", "Plomería", "Pinturería",
                 "Adhesivos y selladores", "Jardín", "Otros", "Bazar", "Regalos"},
       .rubroAntes = "ferreteria",
       .elegido = "otro",
       .despues = {"Bazar", "Regalos"},
       .rubroDespues = "otro"},
      {.nombre = "otro after ferreteria, Otros in use moves last",
       .antes = {"Herramientas", "Otros", "Bazar"},
       .rubroAntes = "ferreteria",
       .productos = {{"OTROS", ""}},
       .elegido = "otro",
       .despues = {"Bazar", "Otros"},
       .rubroDespues = "otro"},
      {.nombre = "a user's category equal ignoring case is not added twice",
       .antes = {"bebidas"},
       .elegido = "kiosco",
       .despues = {"bebidas", "Golosinas", "Galletitas y snacks", "Cigarrillos", "Helados",
                   "Librería", "Otros"},
       .rubroDespues = "kiosco"},
      {.nombre = "the kind already chosen changes nothing",
       .antes = {"Bazar"},
       .rubroAntes = "kiosco",
       .elegido = "kiosco",
       .despues = {"Bazar"},
       .rubroDespues = "kiosco"},
      {.nombre = "an unknown key changes nothing",
       .antes = {"Bazar", "Otros"},
       .rubroAntes = "almacen",
       .elegido = "Kiosco",
       .despues = {"Bazar", "Otros"},
       .rubroDespues = "almacen"},
  };
  for (const CasoRubro& c : casos) {
    Data d;
    d.Config.cat_prod = c.antes;
    d.Config.rubro = c.rubroAntes;
    d.Config.sub_cat = c.subcats;
    for (const auto& [cat, sub] : c.productos)
      d.rowsMut("productos")
          .push_back(Row{{"nombre", "x"}, {"categoria", cat}, {"subcategoria", sub}});
    // This copy is the reference for what elegirRubro must leave alone: product rows and
    // subcategory lists stay as they were, so even the product's " limpieza " keeps its blanks.
    const Data antes = d;
    elegirRubro(d, c.elegido);
    EXPECT_EQ(d.Config.cat_prod, c.despues) << c.nombre;
    EXPECT_EQ(d.Config.rubro, c.rubroDespues) << c.nombre;
    EXPECT_EQ(d.Tables, antes.Tables) << c.nombre;
    EXPECT_EQ(d.Config.sub_cat, antes.Config.sub_cat) << c.nombre;
  }
}

// A category is in use when a product names it or its subcategory list is not empty. subcatEnUso
// is narrower: it needs a product of that category with a subcategory that is not blank. So
// Fiambres, with Quesos but no product, gives true and false, and Limpieza, whose product has only
// " ", does too.
TEST(Categorias, UseTestsAndRemoval) {
  Data d = conProductos({{" Bebidas ", "Gaseosas"}, {"Limpieza", " "}, {"almacén", ""}});
  d.Config.sub_cat = {{"Fiambres", {"Quesos"}}, {"Vacía", {}}};
  struct {
    std::string cat;
    bool enUso, subEnUso;
  } casos[] = {
      {"bebidas", true, true},   {"Limpieza", true, false}, {"Almacén", true, false},
      {"Almacen", false, false}, {"fiambres", true, false}, {"Vacía", false, false},
      {"Bazar", false, false},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(catEnUso(d, c.cat), c.enUso) << c.cat;
    EXPECT_EQ(subcatEnUso(d, c.cat), c.subEnUso) << c.cat;
  }
  d.Config.cat_prod = {"Bebidas", "Bazar", "Fiambres", "Almacen", "Vacía", "Regalos", "BAZAR"};
  // Bebidas is held by a product and Fiambres by its subcategories, so both survive the request.
  // "bazar" takes out both Bazar and BAZAR, and Regalos stays because it was not asked for.
  sacarCats(d, {"bazar", "Fiambres", "Almacen", "Vacía", "Bebidas"});
  EXPECT_EQ(d.Config.cat_prod, (Lista{"Bebidas", "Fiambres", "Regalos"}));
}

TEST(Categorias, SubcatsDeTrimsAndFoldsTheCategory) {
  Config c;
  // The Greek name makes the folding reach beyond ASCII: "ΣΟΦΊΑ" must find "Σοφία", which a fold
  // of A to Z alone would miss.
  c.sub_cat = {{"Bebidas", {"Gaseosas", "Aguas"}}, {"Σοφία", {"Α"}}};
  EXPECT_EQ(subcatsDe(c, "  BEBIDAS "), (Lista{"Gaseosas", "Aguas"}));
  EXPECT_EQ(subcatsDe(c, "σοφια"), Lista{}) << "accents count";
  EXPECT_EQ(subcatsDe(c, "ΣΟΦΊΑ"), (Lista{"Α"}));
  EXPECT_EQ(subcatsDe(c, "Bebida"), Lista{});
  EXPECT_EQ(subcatsDe(c, " "), Lista{});
}

// The configured list comes first, then each product category not yet there, compared without
// case. "bebidas" is covered by "Bebidas", blank ones are skipped, and "LIMPIEZA" adds nothing
// after "Limpieza", as the first spelling wins.
TEST(Categorias, CatsProdAddsTheProductsCategoriesOnce) {
  Data d =
      conProductos({{"bebidas", ""}, {"Limpieza", ""}, {"", ""}, {"  ", ""}, {"LIMPIEZA", ""}});
  d.Config.cat_prod = {"Bebidas"};
  EXPECT_EQ(catsProd(d), (Lista{"Bebidas", "Limpieza"}));
  d.Config.cat_prod = {};
  EXPECT_EQ(catsProd(d), (Lista{"bebidas", "Limpieza"})) << "as stored, in product order";
}

// Categories of cat_prod come in that list's order, the others sorted after them. Álbumes must
// precede Zapatos although its first UTF-8 byte, 0xC3, is greater than that of Z, so a plain byte
// sort would fail. Vacía has no subcategories and gets no line, and the last line has no newline
// after it.
TEST(Subcategorias, TextoWritesTheListsCategoriesFirst) {
  Config c;
  c.cat_prod = {"Limpieza", "Bebidas"};
  c.sub_cat = {{"Bebidas", {"Gaseosas", "Aguas"}},
               {"Limpieza", {"Pisos"}},
               {"Zapatos", {"Botas"}},
               {"Álbumes", {"Fotos"}},
               {"Vacía", {}}};
  EXPECT_EQ(subcatsTexto(c),
            "Limpieza > Pisos\nBebidas > Gaseosas, Aguas\nÁlbumes > Fotos\nZapatos > Botas");
  EXPECT_EQ(subcatsTexto(Config{}), "");
}

// Each line is cut at its first separator and the rest is split at commas. In "almacén >> › Yerbas
// > Mate" the extra marks after the cut are dropped, but the later one belongs to the name, giving
// the single subcategory "Yerbas > Mate". One bad line refuses the whole text, even after a good
// one.
TEST(Subcategorias, ParseSubcats) {
  const Lista cats = {"Bebidas", "Almacén"};
  struct {
    const char* nombre;
    std::string texto;
    SubCats mapa;
    std::string error;
  } casos[] = {
      {"repeats ignoring case dropped",
       "Bebidas > Gaseosas, Aguas, gaseosas",
       {{"Bebidas", {"Gaseosas", "Aguas"}}},
       ""},
      {"a second line merges, with the angle quote and the list's spelling",
       "Bebidas > Gaseosas, Aguas\r\n\r\n  bebidas › Jugos , ,Aguas  ",
       {{"Bebidas", {"Gaseosas", "Aguas", "Jugos"}}},
       ""},
      {"leading separators dropped, the first one cuts",
       "almacén >> › Yerbas > Mate",
       {{"Almacén", {"Yerbas > Mate"}}},
       ""},
      {"a line without subcategories adds nothing", "Bebidas >\nAlmacén >  ", {}, ""},
      {"only blanks", "\n  \r\n", {}, ""},
      {"a line not understood",
       "Bebidas > Agua\nVinos",
       {},
       "Subcategorías: no se entiende la línea \"Vinos\". Escribila así: Categoría > "
       "Subcategoría 1, Subcategoría 2."},
      {"a category not in the list",
       "Vinos > Tintos",
       {},
       "Subcategorías: \"Vinos\" no está en la lista de categorías de producto. Agregala a esa "
       "lista o corregí la línea."},
  };
  for (const auto& c : casos) {
    auto r = parseSubcats(c.texto, cats);
    // An empty error marks a case that must parse. The assertions come before the result is read,
    // since a value exists only on success and a message only on failure.
    if (c.error.empty()) {
      ASSERT_TRUE(r.ok()) << c.nombre << ": " << r.error();
      EXPECT_EQ(*r, c.mapa) << c.nombre;
    } else {
      ASSERT_FALSE(r.ok()) << c.nombre;
      EXPECT_EQ(r.error(), c.error) << c.nombre;
    }
  }
  // The text refused above passes once its category is in the list, so only the list decided it.
  EXPECT_TRUE(parseSubcats("Vinos > Tintos", {"Vinos"}).ok());
}

TEST(Subcategorias, TextoAndParseRoundTrip) {
  Config c;
  c.cat_prod = {"Bebidas", "Almacén"};
  // The round trip holds because both categories are in cat_prod and neither list is empty. A
  // category outside cat_prod would be written but then refused by parseSubcats, and an empty one
  // would not be written at all.
  c.sub_cat = {{"Almacén", {"Yerbas", "Fideos"}}, {"Bebidas", {"Gaseosas"}}};
  auto r = parseSubcats(subcatsTexto(c), c.cat_prod);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r, c.sub_cat);
}

TEST(Subcategorias, Lines) {
  // Lines are trimmed, blank ones dropped, and repeats ignoring case dropped too: "b" is lost
  // because "B" came first.
  EXPECT_EQ(lines(" a \r\nB\n\nb\r\n c"), (Lista{"a", "B", "c"}));
  EXPECT_EQ(lines(""), Lista{});
}

}  // namespace
}  // namespace tarvelo
